/*
 * Works out from the experiment's settings which controls can be used, and sets their widgets to
 * match. TrvApplyEnabling walks the setting rows and extra rules of the window's pages and hands
 * each to Apply, which asks TrvRuleDecides and touches the widget only if it gets an answer. The
 * list functions go the other way: ControlsUnder collects from a fresh set of tables the names
 * that carry one rule, so they need neither a window nor an experiment.
 */
#include "gui/main_window/main_window_enabling.h"

#include "experiment/device_index.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "gui/gui_state.h"
#include "gui/main_window/main_window_pages.h"
#include "gui/main_window/window_controls.h"

bool TrvRuleDecides(TrvEnabledWhen rule, const TrvExperimentSettings& experiment, bool& sensitive) {
  using When = TrvEnabledWhen;
  const TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  const int task = general.GetTaskType();
  const int dimension = general.GetDimension();
  const bool axesKnown = dimension >= TrvDimension::kHorizontal && dimension <= TrvDimension::kBoth;
  const int device = TrvDeviceIndexOf(general.GetInputDevice());
  switch (rule) {
    case When::kAlways:
      return false;
    case When::kStepTask:
    case When::kNotStepTask:
      // Comparing the two tests serves both rules at once: for a pursuit task under kNotStepTask
      // both sides are false, so the control is enabled.
      sensitive = (task == TrvTask::kStep) == (rule == When::kStepTask);
      return true;
    case When::kPursuitTask:
      sensitive = task == TrvTask::kPursuit;
      return true;
    case When::kHorizontalAxis:
    case When::kVerticalAxis: {
      const int axis =
          rule == When::kHorizontalAxis ? TrvDimension::kHorizontal : TrvDimension::kVertical;
      // The axis is tested as a bit of the dimension, so a dimension holding both bits satisfies
      // both axis rules. The value is written even when the dimension is unknown, so a caller must
      // look at the result before using it.
      sensitive = (dimension & axis) != 0;
      return axesKnown;
    }
    case When::kBothAxes:
      sensitive = dimension == TrvDimension::kBoth;
      return axesKnown;
    case When::kMouse:
    case When::kJoystick:
    case When::kKeyboard: {
      const int index = rule == When::kMouse      ? kTrvMouse
                        : rule == When::kJoystick ? kTrvJoystick
                                                  : kTrvKeyboard;
      sensitive = device == index;
      return device >= 0;
    }
    case When::kWindowed:
      sensitive = general.GetWindowed();
      return true;
    case When::kPredictorOn:
      sensitive = experiment.GetSystemSettings()->GetPredictorOn();
      return true;
  }
  return false;
}

namespace {

// The controls of the tables under rule: the setting rows only, or every row and rule.
std::vector<std::string> ControlsUnder(TrvEnabledWhen rule, bool settingsOnly) {
  TrvMainWindowPages tables;  // the tables only; nothing is built
  std::vector<std::string> names;
  for (const TrvMainWindowPage* page : tables.All()) {
    for (const TrvSettingBinding& row : page->Settings()) {
      if (row.enabled == rule) names.push_back(row.widget);
    }
    if (settingsOnly) continue;
    for (const TrvEnablingRule& other : page->OtherControls()) {
      if (other.enabled == rule) names.push_back(other.widget);
    }
  }
  return names;
}

void Apply(TrvGuiState& state, const TrvExperimentSettings& experiment, const char* widget,
           TrvEnabledWhen rule) {
  bool sensitive = true;
  // Without a decision the widget keeps the state it had; the starting value of true is not
  // applied.
  if (TrvRuleDecides(rule, experiment, sensitive)) TrvSetSensitive(state, widget, sensitive);
}

}  // namespace

std::vector<std::string> TrvStepControls() {
  return ControlsUnder(TrvEnabledWhen::kStepTask, true);
}

// The argument is an axis index, not a TrvDimension value. Buttons and lists count here as well as
// setting rows, but controls under kBothAxes are left out.
std::vector<std::string> TrvAxisControls(int axis) {
  return ControlsUnder(axis == 0 ? TrvEnabledWhen::kHorizontalAxis : TrvEnabledWhen::kVerticalAxis,
                       false);
}

// A code other than joystick or keyboard gives the mouse's controls.
std::vector<std::string> TrvDeviceControls(int device) {
  const TrvEnabledWhen rule = device == TrvInputDevice::kJoystick   ? TrvEnabledWhen::kJoystick
                              : device == TrvInputDevice::kKeyboard ? TrvEnabledWhen::kKeyboard
                                                                    : TrvEnabledWhen::kMouse;
  return ControlsUnder(rule, false);
}

void TrvApplyEnabling(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  TrvMainWindowPages* pages = TrvPagesOf(state);
  if (experiment == nullptr || pages == nullptr) return;
  for (const TrvMainWindowPage* page : pages->All()) {
    for (const TrvSettingBinding& row : page->Settings()) {
      Apply(state, *experiment, row.widget, row.enabled);
    }
    for (const TrvEnablingRule& other : page->OtherControls()) {
      Apply(state, *experiment, other.widget, other.enabled);
    }
  }
}
