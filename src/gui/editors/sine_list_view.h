// A forcing function's sine list: one row per sine with its index, amplitude, frequency
// (rad/s) and phase (rad). Amplitude and phase are edited in place and read in the C locale
// (a value that is not finite is refused); the frequency is not editable, since it stands for
// the prime multiple the analysis reads.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

class TrvMatrix;

// Replaces the view's model and columns by the rows of table (3 columns; anything else
// gives an empty list). edited runs after every accepted cell edit.
// refused is called with the reason when a typed cell is no number (the cell keeps its value).
void TrvFillSineList(GtkWidget* treeView, const TrvMatrix* table, std::function<void()> edited,
                     std::function<void(const std::string& why)> refused = nullptr);

// A new store of the model columns below, one row per sine of table (none for anything but a
// table of 3 columns), its amplitude and phase editable or not; the caller owns it.
GtkListStore* TrvNewSineStore(const TrvMatrix* table, bool editable);

// The list as a new n x 3 table (amplitude, frequency, phase) owned by the caller; null for
// an empty list.
TrvMatrix* TrvReadSineList(GtkWidget* treeView);

// Model columns; the view shows them in this order.
enum TrvSineListColumn {
  kTrvSineIndex,
  kTrvSineAmplitude,
  kTrvSineFrequency,
  kTrvSinePhase,
  kTrvSineEditable,
};
