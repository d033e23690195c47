// A main-window control that edits one setting, said once: which widget, what kind of control,
// where it sits and what its caption reads, how it shows and writes its setting, what else is
// shown again afterwards, whether the stored runs must agree with it, and when it can be used.
// Each page keeps one table of these; building, connecting, refilling and enabling the page's
// controls all walk it, so a new setting's control is one row (with its widget's name).
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "gui/common/widget_builder.h"

class TrvExperimentSettings;

enum class TrvControlKind {
  kNumberEntry,  // a typed number ("changed"); text that is no number keeps the setting
  kTextEntry,    // free text ("changed")
  kToggle,       // a check button ("toggled")
  kSpin,         // a spin button ("value-changed"); its own value again is no change
  kChoice,       // a list of fixed entries ("changed"); the value is the entry's index
};

// What the control shows, in the member its kind uses.
struct TrvShownValue {
  double number = 0.0;  // number entries and spin buttons
  std::string text;     // text entries
  bool active = false;  // check buttons
  int index = -1;       // lists; -1 for a setting no entry shows (the list is left as it is)
};

// When the control can be used; the rules that follow the dimension or the device decide
// nothing while that setting holds no known value.
enum class TrvEnabledWhen {
  kAlways,
  kStepTask,        // the step-response series
  kNotStepTask,     // a fixed target
  kPursuitTask,     // a moving target whose path can be shown ahead
  kHorizontalAxis,  // the dimension includes it
  kVerticalAxis,
  kBothAxes,  // the dimension holds both: a choice between their results means something
  kMouse,     // the input device
  kJoystick,
  kKeyboard,
  kWindowed,     // the tracking window is not full screen
  kPredictorOn,  // the display predicts the output
};

// Whether a new value makes the stored runs disagree with the experiment (the user is asked
// before they are discarded).
enum class TrvPairedWithRuns {
  kNo,
  kWhenChanged,  // any other value
  kWhenTiming,   // only when the sample time or the analysed window changes; the forcing
                 // functions are then made again for the new window
};

// What must be shown again after the setting was written (bits).
enum TrvRefreshAfter : unsigned {
  kTrvRefreshNothing = 0,
  kTrvRefreshStatusBar = 1,      // the experiment's summary
  kTrvRefreshEnabling = 2,       // which controls can be used
  kTrvRefreshTitle = 4,          // the window title
  kTrvRefreshSameSetting = 8,    // every control showing this setting, this one as stored
  kTrvRefreshTaskMode = 16,      // the windows page through the step results or the others
  kTrvRefreshResultsAxis = 32,   // the results shown follow the dimension
  kTrvRefreshStepLimits = 64,    // the step limits bound their partners
  kTrvRefreshRunLabel = 128,     // the run number and the Run button
  kTrvRefreshWholeWindow = 256,  // everything the window shows
};

// Where the control sits: in which of its page's containers (0 the first), at which pixels,
// and its caption (untranslated, marked with N_) with the caption's place. A check button's
// caption is its own label; null for a control without one.
struct TrvControlPlace {
  int area;
  int x;
  int y;
  int width;
  int height;
  const char* caption;
  int captionX;
  int captionY;
};

// What the kind needs to build the control.
struct TrvControlLook {
  const char* text = "";                            // an entry's first text
  bool active = false;                              // a check button first on
  TrvSpinRange range{0, 0, 0, 0, 0};                // a spin button's range
  bool typedText = false;                           // a spin button reads typed numbers itself
  std::vector<const char*> (*entries)() = nullptr;  // a list's entries, translated
};
TrvControlLook TrvEntryLook(const char* text);
TrvControlLook TrvCheckLook(bool active);
// A spin button that reads typed text as the user's numbers (refusing what is none).
TrvControlLook TrvTypedSpinLook(const TrvSpinRange& range);
// A spin button that leaves typed text to GTK.
TrvControlLook TrvSpinLook(const TrvSpinRange& range);
TrvControlLook TrvChoiceLook(std::vector<const char*> (*entries)());

struct TrvSettingBinding {
  const char* widget;
  TrvControlKind kind;
  TrvControlPlace place;
  TrvControlLook look;
  TrvShownValue (*read)(const TrvExperimentSettings& experiment);
  void (*write)(TrvExperimentSettings& experiment, const TrvShownValue& value);
  unsigned refreshAfter;
  TrvPairedWithRuns runs;
  TrvEnabledWhen enabled;
};

// A control of a page that is no setting (a button, a shown transfer function) but can be
// used only at times.
struct TrvEnablingRule {
  const char* widget;
  TrvEnabledWhen enabled;
};

TrvShownValue TrvNumberValue(double number);
TrvShownValue TrvTextValue(std::string text);
TrvShownValue TrvActiveValue(bool active);
TrvShownValue TrvIndexValue(int index);

// The row's control placed in areas[row.place.area] with its caption, registered under its
// name.
GtkWidget* TrvBuildSetting(TrvWidgetBuilder& builder, const std::vector<GtkWidget*>& areas,
                           const TrvSettingBinding& row);
// The control shows the value; no signal is emitted when it shows it already.
void TrvShowSetting(GtkWidget* control, const TrvSettingBinding& row, const TrvShownValue& value);
// The signal the control emits when the user changes it.
const char* TrvEditedSignal(TrvControlKind kind);
// The user's value differs from the setting's.
bool TrvValueDiffers(const TrvSettingBinding& row, const TrvShownValue& a, const TrvShownValue& b);
