#include "analysis/loop_chain.h"

#include <cmath>
#include <memory>

#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"

namespace {

// As the dynamics engine sizes the delay buffer: floor(delay / dt) rows (a delay typed as a
// multiple of dt counts as that multiple), at most 1000, none at or below one sample period.
const double kRowTolerance = 1e-9;
const int kMaxDelayRows = 1000;

using Complex = std::complex<double>;

}  // namespace

Complex TrvLoopChain::At(double omega) const {
  const Complex z = std::polar(1.0, omega * samplePeriod);
  // z on the unit circle is a pole only for a filter with an integrator, which has no finite
  // answer there.
  return gain * filter.At(omega) * std::pow(z, -static_cast<double>(PureDelaySamples()));
}

bool TrvMakeLoopChain(const TrvExperimentSettings& experiment, TrvLoopChain& chain,
                      std::string& problem) {
  const TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  const TrvInputSettings& input = *experiment.GetInputSettings();
  const double dt = general.GetSampleTime();
  if (!(dt > 0.0) || !std::isfinite(dt)) {
    problem = "the sample time is not usable";
    return false;
  }
  const int device = general.GetInputDevice();
  if (device != TrvInputDevice::kMouse && device != TrvInputDevice::kJoystick &&
      device != TrvInputDevice::kKeyboard) {
    problem = "unknown input device " + std::to_string(device);
    return false;
  }
  const TrvMatrix* table = TrvDeviceFilter(input, device);
  chain.gain = TrvDeviceGain(input, device);
  // A missing filter is replaced by the default one when the loop starts.
  const TrvMatrix defaultFilter("40 0; 40 1");
  if (table == nullptr || !table->IsValid()) table = &defaultFilter;
  // Realised as the dynamics engine does it, through the transfer function with two outputs.
  if (!TrvMakeDiscreteResponse(*table, dt, 2, chain.filter, problem)) {
    problem = "the input filter cannot be realised";
    return false;
  }
  chain.samplePeriod = dt;

  const double delay = input.GetInputDelay();
  chain.delaySamples = 0;
  if (delay > 0.0 && delay > dt) {
    const double rows = std::floor(delay / dt + kRowTolerance);
    if (rows >= 1.0) chain.delaySamples = static_cast<int>(std::fmin(rows, kMaxDelayRows)) - 1;
  }
  return true;
}
