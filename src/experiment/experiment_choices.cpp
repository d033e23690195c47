/*
 * Turns stored setting codes into display names, into the axes an analysis covers, and into the
 * filter and gain of one input device. Each function is a single switch on the code it is given
 * and keeps no state, so a code that no setting has still gets an answer: a fixed name, an empty
 * text, an empty list or the mouse's values.
 */
#include "experiment/experiment_choices.h"

#include "experiment/input_settings.h"
#include "experiment/setting_codes.h"

const char* TrvTaskName(int taskType) {
  switch (taskType) {
    case TrvTask::kPursuit:
      return "pursuit following";
    case TrvTask::kCompensatory:
      return "compensatory following";
    case TrvTask::kDisturbance:
      return "compensatory disturbance";
    case TrvTask::kStep:
      return "step response";
    default:
      return "unknown";
  }
}

const char* TrvDeviceName(int inputDevice) {
  switch (inputDevice) {
    case TrvInputDevice::kMouse:
      return "mouse";
    case TrvInputDevice::kJoystick:
      return "joystick";
    case TrvInputDevice::kKeyboard:
      return "keyboard";
    default:
      return "unknown";
  }
}

const char* TrvDimensionName(int dimension) {
  switch (dimension) {
    case TrvDimension::kHorizontal:
      return "horizontal";
    case TrvDimension::kVertical:
      return "vertical";
    case TrvDimension::kBoth:
      return "horizontal and vertical";
    default:
      return "";
  }
}

const char* TrvFilterTypeName(int filterType) {
  switch (filterType) {
    case TrvFilter::kFirstOrderLowPass:
      return "First Order Low Pass";
    case TrvFilter::kSecondOrderLowPass:
      return "Second Order Low Pass";
    case TrvFilter::kSquareSpectrum:
      return "Square Spectrum";
    default:
      return "";
  }
}

// These axis numbers start at 1, unlike the axis indices 0..2 of the forcing-function settings:
// kBoth gives {1, 2} here, where the arrays there use 0 and 1.
std::vector<int> TrvAnalysedAxes(int dimension) {
  switch (dimension) {
    case TrvDimension::kHorizontal:
      return {1};
    case TrvDimension::kVertical:
      return {2};
    case TrvDimension::kBoth:
      return {1, 2};
    default:
      return {};
  }
}

// Must fall back to the same device as TrvDeviceGain; otherwise an unknown code would pair one
// device's filter with another's gain.
const TrvMatrix* TrvDeviceFilter(const TrvInputSettings& input, int inputDevice) {
  switch (inputDevice) {
    case TrvInputDevice::kJoystick:
      return input.GetJoystickFilter();
    case TrvInputDevice::kKeyboard:
      return input.GetKeyboardFilter();
    default:
      return input.GetMouseFilter();
  }
}

double TrvDeviceGain(const TrvInputSettings& input, int inputDevice) {
  switch (inputDevice) {
    case TrvInputDevice::kJoystick:
      return input.GetJoystickGain();
    case TrvInputDevice::kKeyboard:
      return input.GetKeyboardGain();
    default:
      return input.GetMouseGain();
  }
}
