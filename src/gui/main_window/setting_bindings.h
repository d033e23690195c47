// The settings a main-window control edits directly, one table per page: which widget, what
// kind of control, how it reads its setting, how the user's change is written, and what else
// is shown again afterwards. Connecting and refilling the controls walk these tables, so a
// new setting of one of these kinds is one row here, its field in the settings and its widget
// in the page builder.
#pragma once

#include <string>
#include <vector>

struct TrvGuiState;
class TrvExperimentSettings;

enum class TrvControlKind {
  kNumberEntry,  // a typed number ("changed"); text that is no number keeps the setting
  kTextEntry,    // free text ("changed")
  kToggle,       // a check button ("toggled")
};

// What the control shows, in the member its kind uses.
struct TrvShownValue {
  double number = 0.0;
  std::string text;
  bool active = false;
};

// What must be shown again after the setting was written (bits).
enum TrvRefreshAfter : unsigned {
  kTrvRefreshNothing = 0,
  kTrvRefreshStatusBar = 1,  // the experiment's summary
  kTrvRefreshEnabling = 2,   // which controls can be used
  kTrvRefreshTitle = 4,      // the window title
};

struct TrvSettingBinding {
  const char* widget;
  TrvControlKind kind;
  TrvShownValue (*read)(const TrvExperimentSettings& experiment);
  void (*write)(TrvExperimentSettings& experiment, const TrvShownValue& value);
  unsigned refreshAfter;
  // A new value makes the stored runs disagree with the experiment: the user is asked first.
  bool pairedWithRuns;
};

// The tables of the General, System and Input pages.
const std::vector<TrvSettingBinding>& TrvGeneralPageBindings();
const std::vector<TrvSettingBinding>& TrvSystemPageBindings();
const std::vector<TrvSettingBinding>& TrvInputPageBindings();
// All of them, page by page.
const std::vector<const std::vector<TrvSettingBinding>*>& TrvAllPageBindings();

// Connects every row's control to write its setting (through the guarded setting handler).
void TrvConnectBindings(TrvGuiState& state);
// Every row's control shows its setting; call inside a refresh scope.
void TrvShowBindings(TrvGuiState& state, const TrvExperimentSettings& experiment);
