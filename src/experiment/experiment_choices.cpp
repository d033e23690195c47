#include "experiment/experiment_choices.h"

#include "experiment/input_settings.h"

const TrvSampleRate kTrvSampleRates[kTrvSampleRateCount] = {
    {100, 0.01}, {80, 0.0125}, {75, 0.01333}, {50, 0.02}, {35, 0.0286},
    {25, 0.04},  {20, 0.05},   {10, 0.1},     {5, 0.2}};

double TrvSamplePeriodOf(double hertz) {
  for (const TrvSampleRate& rate : kTrvSampleRates) {
    if (rate.hertz == hertz) return rate.period;
  }
  return 0.0;
}

const char* TrvTaskName(int taskType) {
  switch (taskType) {
    case 1:
      return "pursuit following";
    case 2:
      return "compensatory following";
    case 3:
      return "compensatory disturbance";
    case 4:
      return "step response";
    default:
      return "unknown";
  }
}

const char* TrvDeviceName(int inputDevice) {
  switch (inputDevice) {
    case 1:
      return "mouse";
    case 2:
      return "joystick";
    case 4:
      return "keyboard";
    default:
      return "unknown";
  }
}

const char* TrvDimensionName(int dimension) {
  switch (dimension) {
    case 1:
      return "horizontal";
    case 2:
      return "vertical";
    case 3:
      return "horizontal and vertical";
    default:
      return "";
  }
}

const char* TrvFilterTypeName(int filterType) {
  switch (filterType) {
    case 1:
      return "First Order Low Pass";
    case 2:
      return "Second Order Low Pass";
    case 3:
      return "Square Spectrum";
    default:
      return "";
  }
}

std::vector<int> TrvAnalysedAxes(int dimension) {
  switch (dimension) {
    case 1:
      return {1};
    case 2:
      return {2};
    case 3:
      return {1, 2};
    default:
      return {};
  }
}

const TrvMatrix* TrvDeviceFilter(const TrvInputSettings& input, int inputDevice) {
  switch (inputDevice) {
    case 2:
      return input.GetJoystickFilter();
    case 4:
      return input.GetKeyboardFilter();
    default:
      return input.GetMouseFilter();
  }
}

double TrvDeviceGain(const TrvInputSettings& input, int inputDevice) {
  switch (inputDevice) {
    case 2:
      return input.GetJoystickGain();
    case 4:
      return input.GetKeyboardGain();
    default:
      return input.GetMouseGain();
  }
}
