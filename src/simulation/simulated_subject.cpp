#include "simulation/simulated_subject.h"

#include <algorithm>
#include <cmath>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"
#include "signals/random_generator.h"
#include "simulation/data_engine.h"
#include "simulation/runtime_state.h"
#include "simulation/system_dynamics_engine.h"

namespace {

const char kPlace[] = " [in TrvSimulatedSubject::Run()]";
const double kTwoPi = 6.283185307179586;
// A delay or run time typed as a multiple of the sample period comes out a hair off the
// integer when divided by it; within this many samples it counts as the integer.
const double kSampleTolerance = 1e-9;

// Index of the device an inputDevice code names, or -1.
int DeviceIndex(int inputDevice) {
  switch (inputDevice) {
    case TrvInputDevice::kMouse:
      return kTrvMouse;
    case TrvInputDevice::kJoystick:
      return kTrvJoystick;
    case TrvInputDevice::kKeyboard:
      return kTrvKeyboard;
    default:
      return -1;
  }
}

}  // namespace

TrvSimulatedSubject::TrvSimulatedSubject(const TrvSubjectParameters& parameters)
    : parameters_(parameters), uniforms_(new TrvArray(2)), state_(new TrvRuntimeState()) {}

TrvSimulatedSubject::~TrvSimulatedSubject() = default;

std::string TrvSimulatedSubject::Check(const TrvSubjectParameters& p) {
  if (!std::isfinite(p.gain)) return "the gain must be a finite number";
  if (!std::isfinite(p.lead) || p.lead < 0.0) return "the lead time must be 0 or more seconds";
  if (!std::isfinite(p.lag) || p.lag < 0.0) return "the lag time must be 0 or more seconds";
  if (!std::isfinite(p.delay) || p.delay < 0.0) return "the time delay must be 0 or more seconds";
  if (!std::isfinite(p.remnant) || p.remnant < 0.0) {
    return "the remnant standard deviation must be 0 or more";
  }
  if (p.seed < 0 || p.seed > kMaxSeed) {
    return "the seed must lie between 0 and " + std::to_string(kMaxSeed);
  }
  return "";
}

bool TrvSimulatedSubject::Reset(double samplePeriod) {
  if (!(samplePeriod > 0.0) || !std::isfinite(samplePeriod) || !Check(parameters_).empty()) {
    return false;
  }
  const double samples = parameters_.delay / samplePeriod;
  if (samples > static_cast<double>(kMaxSamples)) return false;
  samplePeriod_ = samplePeriod;
  const double nearest = std::round(samples);
  if (std::fabs(samples - nearest) < kSampleTolerance) {
    delaySamples_ = static_cast<int>(nearest);
    delayFraction_ = 0.0;
  } else {
    delaySamples_ = static_cast<int>(std::floor(samples));
    delayFraction_ = samples - delaySamples_;
  }

  const double lead = parameters_.lead / samplePeriod;
  const double lag = parameters_.lag / samplePeriod;
  if (parameters_.lag > 0.0) {
    const double a0 = 1.0 + 2.0 * lag;
    b0_ = (1.0 + 2.0 * lead) / a0;
    b1_ = (1.0 - 2.0 * lead) / a0;
    a1_ = (1.0 - 2.0 * lag) / a0;
  } else {
    b0_ = 1.0 + lead;
    b1_ = -lead;
    a1_ = 0.0;
  }

  for (AxisMemory& axis : axes_) {
    axis.errors.assign(static_cast<std::size_t>(delaySamples_) + 2, 0.0);
    axis.newest = -1;
    axis.lastDelayed = 0.0;
    axis.lastFiltered = 0.0;
  }
  const long long seed = parameters_.seed;
  random_.reset(
      new TrvRandomGenerator(static_cast<int>(seed % 31329), static_cast<int>(seed / 31329)));
  return random_->IsInitialised();
}

double TrvSimulatedSubject::NextGaussian() {
  // Box-Muller; 1 - u lies in (0, 1], so the logarithm is finite.
  random_->Generate(*uniforms_);
  const double radius = std::sqrt(-2.0 * std::log(1.0 - uniforms_->Get(0)));
  return radius * std::cos(kTwoPi * uniforms_->Get(1));
}

double TrvSimulatedSubject::Respond(int axis, double error) {
  if (axis < 0 || axis > 2) return 0.0;
  AxisMemory& m = axes_[axis];
  const int size = static_cast<int>(m.errors.size());
  if (size == 0) return 0.0;
  m.newest = (m.newest + 1) % size;
  m.errors[m.newest] = error;
  // Samples before the first one are zero, as the ring starts zeroed.
  const double late = m.errors[(m.newest - delaySamples_ + size) % size];
  const double later = m.errors[(m.newest - delaySamples_ - 1 + 2 * size) % size];
  const double delayed = (1.0 - delayFraction_) * late + delayFraction_ * later;

  const double filtered = b0_ * delayed + b1_ * m.lastDelayed - a1_ * m.lastFiltered;
  m.lastDelayed = delayed;
  m.lastFiltered = filtered;
  double response = parameters_.gain * filtered;
  if (parameters_.remnant > 0.0) response += parameters_.remnant * NextGaussian();
  return response;
}

const TrvMatrix* TrvSimulatedSubject::Fail(const std::string& message) {
  error_ = message;
  TrvMessage() << "ERROR: " << message << kPlace << std::endl;
  return nullptr;
}

const TrvMatrix* TrvSimulatedSubject::Run(TrvExperimentSettings* experiment) {
  error_.clear();
  runSeconds_ = 0.0;
  if (experiment == nullptr) return Fail("no experiment to run");
  const TrvGeneralSettings* general = experiment->GetGeneralSettings();
  const double dt = general->GetSampleTime();
  const double duration = general->GetExperimentTime();
  if (!(dt > 0.0) || !std::isfinite(dt)) {
    return Fail("the sample time " + TrvFormatDouble(dt) + " s cannot be simulated");
  }
  if (!(duration > 0.0) || !std::isfinite(duration) ||
      duration / dt > static_cast<double>(kMaxSamples)) {
    return Fail("an experiment time of " + TrvFormatDouble(duration) + " s at " +
                TrvFormatDouble(dt) + " s per sample cannot be simulated");
  }
  const int device = DeviceIndex(general->GetInputDevice());
  if (device < 0) {
    return Fail("unknown input device " + std::to_string(general->GetInputDevice()));
  }
  if (!Reset(dt)) return Fail("the subject's time delay is too long for the sample time");

  state_.reset(new TrvRuntimeState());
  dynamics_.reset(new TrvSystemDynamicsEngine());
  data_.reset(new TrvDataEngine());
  state_->InitFrom(experiment);
  if (!dynamics_->SetSystemDynamics(experiment)) {
    return Fail("the task system could not be built from the experiment");
  }
  if (!dynamics_->Init(state_.get())) {
    return Fail(
        "the control loop could not be initialised (is the input delay shorter than "
        "the experiment time?)");
  }
  if (data_->Init(state_.get(), state_->GetSampleCount()) != 1) {
    return Fail("no data frame of " + std::to_string(state_->GetSampleCount()) + " rows");
  }

  // No count-down: the run starts at once on a clock of its own.
  state_->SetCountDown(0.0);
  state_->SetStartTime(0.0);
  state_->SetClockTime(0.0);
  const int axes = state_->GetDimensionMask();
  const bool centreTarget = state_->GetTaskType() == TrvTask::kDisturbance;
  TrvMatrix& raw = state_->RawInput(device);
  const TrvMatrix& limits = state_->DeviceLimits(device);
  const TrvMatrix& forcing = state_->ForcingValues();

  for (long long k = 1;; ++k) {
    // The sample fires one period after the previous one, like the real loop's sample timer;
    // the clock is set from k so that it does not drift by accumulated rounding.
    const double now = static_cast<double>(k) * dt;
    state_->AdvanceClock(now - state_->GetClockTime());
    const bool last = state_->ElapsedRunTime() >= duration - kSampleTolerance * dt;
    for (int axis = 0; axis < 3; ++axis) {
      if ((axes & (1 << axis)) == 0) continue;
      // What the display showed at the previous sample.
      const double output = state_->ControlledElementOutput(axis).At(0, 0);
      const double target = centreTarget ? 0.0 : forcing.At(0, axis);
      const double response = Respond(axis, target - output);
      raw.At(0, axis) = std::min(std::max(response, limits.At(0, axis)), limits.At(1, axis));
    }
    dynamics_->Run(state_.get());
    data_->Add(state_.get());
    if (last || state_->IsRunDone()) break;
  }

  data_->TrimFrame();
  experiment->GetOutputSettings()->SetTimeOnTarget(state_->GetTimeOnTarget());
  runSeconds_ = state_->ElapsedRunTime();
  return data_->GetFrame();
}
