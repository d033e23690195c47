/*
 * Computes a subject's control response from the displayed error and plays whole runs with it on a
 * simulated clock. Reset sizes an error ring per axis and seeds the noise; Respond then takes each
 * error through delay, lead, lag, gain and noise, so Reset has to come first. RunExperiment checks
 * the settings, resets the model, builds a fresh session and loops: set the clock, read the last
 * output, write the raw device value, take the sample. The getters read the session afterwards.
 */
#include "simulation/simulated_subject.h"

#include <algorithm>
#include <cmath>

#include "experiment/device_index.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"
#include "signals/random_generator.h"
#include "simulation/data_engine.h"
#include "simulation/forcing_preview.h"
#include "simulation/run_session.h"
#include "simulation/system_dynamics_engine.h"

namespace {

const char kPlace[] = " [in TrvSimulatedSubject::Run()]";
const double kTwoPi = 6.283185307179586;
// A delay or run time typed as a multiple of the sample period comes out a hair off the
// integer when divided by it; within this many samples it counts as the integer.
const double kSampleTolerance = 1e-9;

}  // namespace

TrvSimulatedSubject::TrvSimulatedSubject(const TrvSubjectParameters& parameters)
    : parameters_(parameters), uniforms_(new TrvArray(2)) {}

TrvSimulatedSubject::~TrvSimulatedSubject() = default;

TrvRunLimitCount TrvSimulatedSubject::GetLimitCount() const {
  return session_ ? session_->GetDataEngine()->GetLimitCount() : TrvRunLimitCount();
}

const TrvRuntimeState& TrvSimulatedSubject::GetRuntimeState() const {
  return session_ ? *session_->GetState() : idle_;
}

std::string TrvSimulatedSubject::Check(const TrvSubjectParameters& p) {
  if (!std::isfinite(p.gain)) return "the gain must be a finite number";
  if (!std::isfinite(p.lead) || p.lead < 0.0) return "the lead time must be 0 or more seconds";
  if (!std::isfinite(p.lag) || p.lag < 0.0) return "the lag time must be 0 or more seconds";
  if (!std::isfinite(p.delay) || p.delay < 0.0) return "the time delay must be 0 or more seconds";
  if (!std::isfinite(p.remnant) || p.remnant < 0.0) {
    return "the remnant standard deviation must be 0 or more";
  }
  if (!std::isfinite(p.previewGain)) return "the preview gain must be a finite number";
  if (p.seed < 0 || p.seed > kMaxSeed) {
    return "the seed must lie between 0 and " + std::to_string(kMaxSeed);
  }
  return "";
}

std::string TrvSimulatedSubject::CheckFor(const TrvSubjectParameters& p,
                                          const TrvExperimentSettings& experiment) {
  const std::string problem = Check(p);
  if (!problem.empty()) return problem;
  const double runSeconds = experiment.GetGeneralSettings()->GetExperimentTime();
  if (p.delay >= runSeconds) {
    return "the time delay of " + TrvFormatDouble(p.delay) +
           " s must be shorter than the experiment time of " + TrvFormatDouble(runSeconds) + " s";
  }
  // RunExperiment does not call this check; for other tasks it sets the feedforward to zero
  // instead of refusing the run.
  if (p.previewGain != 0.0 && experiment.GetGeneralSettings()->GetTaskType() != TrvTask::kPursuit) {
    return "a preview gain needs the pursuit task: no other display shows where the target goes";
  }
  return "";
}

bool TrvSimulatedSubject::Reset(double samplePeriod) {
  // The negated comparison refuses NaN as well. Nothing has been changed at this point, so a
  // refusal leaves the earlier memory intact.
  if (!(samplePeriod > 0.0) || !std::isfinite(samplePeriod) || !Check(parameters_).empty()) {
    return false;
  }
  const double samples = parameters_.delay / samplePeriod;
  if (samples > static_cast<double>(kMaxSamples)) return false;
  samplePeriod_ = samplePeriod;
  // A delay of 0.03 s at 0.02 s per sample gives 1.5: one whole sample and a fraction of 0.5. A
  // quotient of 2.9999999999 becomes 3 with no fraction, where floor would give 2 and a fraction
  // near 1.
  const double nearest = std::round(samples);
  if (std::fabs(samples - nearest) < kSampleTolerance) {
    delaySamples_ = static_cast<int>(nearest);
    delayFraction_ = 0.0;
  } else {
    delaySamples_ = static_cast<int>(std::floor(samples));
    delayFraction_ = samples - delaySamples_;
  }

  // A centred difference at the delayed instant needs samples newer than it, and these exist only
  // when the delay spans them: two for the five-point form, one for the three-point form.
  leadPoints_ = delaySamples_ >= 2 ? 5 : delaySamples_ == 1 ? 3 : 2;

  for (AxisMemory& axis : axes_) {
    // Two samples beyond the delay for the derivative and one for the interpolation.
    axis.errors.assign(static_cast<std::size_t>(delaySamples_) + 4, 0.0);
    axis.newest = -1;
    for (int i = 0; i < 3; ++i) axis.lead[i] = axis.lag[i] = 0.0;
  }
  const long long seed = parameters_.seed;
  // Splits the seed into a remainder of 0..31328 and a quotient of 0..30081, a different pair for
  // each allowed seed; 31330 gives 1 and 1.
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

double TrvSimulatedSubject::Delayed(const AxisMemory& m, int back) const {
  const int size = static_cast<int>(m.errors.size());
  // The second modulo brings a negative index back into the ring: size 5, newest 0 and back 2 give
  // slot 3. The value named later is one sample older than late; a fraction of 0.25 weights them
  // 0.75 for late and 0.25 for later.
  const double late = m.errors[((m.newest - back) % size + size) % size];
  const double later = m.errors[((m.newest - back - 1) % size + size) % size];
  return (1.0 - delayFraction_) * late + delayFraction_ * later;
}

double TrvSimulatedSubject::Respond(int axis, double error) {
  if (axis < 0 || axis > 2) return 0.0;
  AxisMemory& m = axes_[axis];
  const int size = static_cast<int>(m.errors.size());
  // The ring is empty until Reset has sized it, and this return also keeps NextGaussian from using
  // a generator that does not exist yet.
  if (size == 0) return 0.0;
  m.newest = (m.newest + 1) % size;
  m.errors[m.newest] = error;
  // Samples before the first one are zero, as the ring starts zeroed.
  const int d = delaySamples_;
  const double delayed = Delayed(m, d);
  const double dt = samplePeriod_;

  double slope = 0.0;
  if (parameters_.lead > 0.0) {
    if (leadPoints_ == 5) {
      slope = (-Delayed(m, d - 2) + 8.0 * Delayed(m, d - 1) - 8.0 * Delayed(m, d + 1) +
               Delayed(m, d + 2)) /
              (12.0 * dt);
    } else if (leadPoints_ == 3) {
      slope = (Delayed(m, d - 1) - Delayed(m, d + 1)) / (2.0 * dt);
    } else {
      slope = (delayed - Delayed(m, d + 1)) / dt;
    }
  }
  const double v = delayed + parameters_.lead * slope;

  double filtered = v;
  const double TI = parameters_.lag;
  if (TI > 0.0) {
    if (TI >= dt) {
      // y' = (v - y) / TI by Adams-Moulton of order four, solved for the new y.
      const double h = dt / (24.0 * TI);
      // The 9h in the divisor comes from moving the new y to the left side. With a lag of 0.1 s,
      // 0.02 s per sample and zero history, v = 1 gives 0.075 / 1.075, about 0.07.
      filtered = (m.lag[0] + h * (9.0 * v + 19.0 * (m.lead[0] - m.lag[0]) -
                                  5.0 * (m.lead[1] - m.lag[1]) + (m.lead[2] - m.lag[2]))) /
                 (1.0 + 9.0 * h);
    } else {
      // A lag of 0.01 s at 0.02 s per sample gives a = 1: the old output drops out and the result
      // is the mean of the new and previous v.
      const double a = 2.0 * TI / dt;
      filtered = (v + m.lead[0] - (1.0 - a) * m.lag[0]) / (1.0 + a);
    }
  }
  // Runs from the oldest entry so that no value is overwritten before it is moved. Gain and noise
  // are applied after the history is stored, so neither feeds back into the lag.
  for (int i = 2; i > 0; --i) {
    m.lead[i] = m.lead[i - 1];
    m.lag[i] = m.lag[i - 1];
  }
  m.lead[0] = v;
  m.lag[0] = filtered;
  double response = parameters_.gain * filtered;
  if (parameters_.remnant > 0.0) response += parameters_.remnant * NextGaussian();
  return response;
}

const TrvMatrix* TrvSimulatedSubject::Fail(const std::string& message) {
  error_ = message;
  TrvMessage() << "ERROR: " << message << kPlace << std::endl;
  return nullptr;
}

const TrvMatrix* TrvSimulatedSubject::RunExperiment(TrvExperimentSettings* experiment) {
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
  const int device = TrvDeviceIndexOf(general->GetInputDevice());
  if (device < 0) {
    return Fail("unknown input device " + std::to_string(general->GetInputDevice()));
  }
  if (!Reset(dt)) return Fail("the subject's time delay is too long for the sample time");

  session_.reset(new TrvRunSession());
  TrvRuntimeState& state = *session_->GetState();
  // The same seed gives the same step targets too, so a simulation repeats exactly.
  session_->GetDynamicsEngine()->SetStepSeed(parameters_.seed);
  const TrvRunSetup setup = session_->Prepare(experiment);
  if (!setup.dynamicsSet) return Fail("the task system could not be built from the experiment");
  if (!setup.loopInitialised) {
    return Fail(
        "the control loop could not be initialised (is the input delay shorter than "
        "the experiment time?)");
  }
  if (!session_->ReserveFrame()) {
    return Fail("no data frame of " + std::to_string(state.GetSampleCount()) + " rows");
  }

  // No count-down: the run starts at once on a clock of its own.
  state.SetCountDown(0.0);
  state.SetStartTime(0.0);
  state.SetClockTime(0.0);
  const int axes = state.GetDimensionMask();
  const bool centreTarget = state.GetTaskType() == TrvTask::kDisturbance;
  TrvMatrix& raw = state.RawInput(device);
  const TrvMatrix& limits = state.DeviceLimits(device);
  const TrvMatrix& forcing = state.ForcingValues();
  // The path the display draws ahead of the target, from the same sines.
  const double feedforward =
      general->GetTaskType() == TrvTask::kPursuit ? parameters_.previewGain : 0.0;
  // With 1 s of preview and a delay of 0.2 s this is 0.8 s ahead; without preview it is -0.2 s, a
  // point the target has already passed.
  const double lookAhead =
      (general->ShowsPreview() ? general->GetPreviewTime() : 0.0) - parameters_.delay;
  TrvForcingPreview path;
  if (feedforward != 0.0) {
    const TrvForcingFunctionSettings& sines = *experiment->GetForcingFunctionSettings();
    path.Set(0.0, dt, (axes & 1) ? sines.GetSineTable(0) : nullptr,
             (axes & 2) ? sines.GetSineTable(1) : nullptr);
  }

  for (long long k = 1;; ++k) {
    // The sample fires one period after the previous one, like the real loop's sample timer;
    // the clock is set from k so that it does not drift by accumulated rounding.
    const double now = static_cast<double>(k) * dt;
    state.AdvanceClock(now - state.GetClockTime());
    // Decided before the sample is taken, so the sample that reaches the run time is still
    // included: 10 s at 0.02 s ends with k = 500. The tolerance prevents a 501st sample when
    // rounding leaves the clock a hair short.
    const bool last = state.ElapsedRunTime() >= duration - kSampleTolerance * dt;
    for (int axis = 0; axis < 3; ++axis) {
      // Bit 0 stands for axis 0, so a mask of 5 runs axes 0 and 2 and skips axis 1.
      if ((axes & (1 << axis)) == 0) continue;
      // What the display showed at the previous sample.
      const double output = state.ControlledElementOutput(axis).At(0, 0);
      const double target = centreTarget ? 0.0 : forcing.At(0, axis);
      double response = Respond(axis, target - output);
      // The target shown at the previous sample is the forcing value of sample k - 2.
      if (feedforward != 0.0) {
        response += feedforward * path.ValueAt(axis, static_cast<double>(k - 2) * dt + lookAhead);
      }
      // Row 0 holds the lower limit and row 1 the upper. The clamp follows the feedforward so that
      // the sum stays within the device's range.
      raw.At(0, axis) = std::min(std::max(response, limits.At(0, axis)), limits.At(1, axis));
    }
    // Called once the axes in use have their raw values, because the outputs read above must still
    // be those of the previous sample.
    session_->Sample();
    if (last || state.IsRunDone()) break;
  }

  const TrvMatrix* frame = session_->Close(experiment);
  runSeconds_ = state.ElapsedRunTime();
  return frame;
}
