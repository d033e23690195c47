// Which controls of the main window can be used for the chosen task, axes and input device.
#pragma once

#include <string>
#include <vector>

struct TrvGuiState;

// The controls (their captions go with them) that only one choice uses.
const std::vector<std::string>& TrvStepControls();              // the step-response series
const std::vector<std::string>& TrvAxisControls(int axis);      // 0 horizontal, 1 vertical
const std::vector<std::string>& TrvDeviceControls(int device);  // 1 mouse, 2 joystick, 4 keys

// Enables the controls for the experiment's task (state.stepMode), dimension and device, the
// resolution list for the window mode and the predictor order for the predictor.
void TrvApplyEnabling(TrvGuiState& state);

// Each step spin button bounds its partner: minimum size <= maximum size, and the same for
// the distances.
void TrvApplyStepLimits(TrvGuiState& state);
