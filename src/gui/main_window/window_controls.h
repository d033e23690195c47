// Small accessors the main window's handlers share: finding a control by name, writing and
// reading it, and reaching the experiment through the controller.
#pragma once

#include <gtk/gtk.h>

#include <string>

struct TrvGuiState;
class TrvExperimentSettings;

// The named widget of the main window; null, with the warning "Widget not found: %s", when
// there is none (null quietly while there is no main window).
GtkWidget* TrvControl(const TrvGuiState& state, const std::string& name);
// The same, quietly null: for the widgets only some controls have (captions).
GtkWidget* TrvOptionalControl(const TrvGuiState& state, const std::string& name);

// The controller's experiment, or null when there is no controller or experiment.
TrvExperimentSettings* TrvCurrentExperiment(const TrvGuiState& state);

void TrvSetLabel(const TrvGuiState& state, const std::string& name, const std::string& text);
std::string TrvEntryText(const TrvGuiState& state, const std::string& name);
// Only when the value differs, so that no "changed" is emitted for nothing.
void TrvSetComboIndex(const TrvGuiState& state, const std::string& name, int index);
int TrvComboIndex(const TrvGuiState& state, const std::string& name);
double TrvSpinValue(const TrvGuiState& state, const std::string& name);
bool TrvToggleActive(const TrvGuiState& state, const std::string& name);
// The control and the captions registered for it.
void TrvSetSensitive(const TrvGuiState& state, const std::string& name, bool sensitive);
bool TrvIsSensitive(const TrvGuiState& state, const std::string& name);

// A line in the status bar in place of the one shown.
void TrvSetStatus(const TrvGuiState& state, const std::string& text);
std::string TrvStatusText(const TrvGuiState& state);

// A watch cursor on the main window while a long load, analysis or run lasts.
class TrvBusyCursor {
 public:
  TrvBusyCursor(const TrvGuiState& state, const std::string& status);
  ~TrvBusyCursor();
  TrvBusyCursor(const TrvBusyCursor&) = delete;
  TrvBusyCursor& operator=(const TrvBusyCursor&) = delete;

 private:
  GtkWidget* window_;
};
