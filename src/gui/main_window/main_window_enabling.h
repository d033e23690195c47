// Which controls of the main window can be used, as the rows and rules of the pages' tables
// say for the experiment's task, dimension, device, window mode and predictor.
#pragma once

#include <string>
#include <vector>

#include "gui/main_window/setting_bindings.h"

struct TrvGuiState;

// True with sensitive set when the rule decides for experiment; false for kAlways, and for
// a dimension or device rule while that setting holds no known value.
bool TrvRuleDecides(TrvEnabledWhen rule, const TrvExperimentSettings& experiment, bool& sensitive);

// The controls (their captions go with them) that only one choice uses, from the tables.
std::vector<std::string> TrvStepControls();              // the step-series settings
std::vector<std::string> TrvAxisControls(int axis);      // 0 horizontal, 1 vertical
std::vector<std::string> TrvDeviceControls(int device);  // 1 mouse, 2 joystick, 4 keys

// Enables every control of every page as its rule decides.
void TrvApplyEnabling(TrvGuiState& state);
