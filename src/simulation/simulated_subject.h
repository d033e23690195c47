// A model subject for runs without a person and without a window: the precision model
//   Hp(s) = K (1 + TL s) / (1 + TI s) e^(-tau s)
// plus an optional zero-mean Gaussian remnant on its output, drawn from a seeded generator so
// that a simulation is reproducible. It drives the same sample path as a real run (dynamics
// Run, then data Add) on a virtual clock that advances by the sample period, with no
// count-down, and leaves the frame for the controller's fold-and-analyse path.
//
// Each sample, per axis in use, the subject reads the error it would see on the task's display
// as it was at the previous sample (forcing value - output in the following tasks, 0 - output
// in the disturbance task, step reference - output in the step task) and writes its response
// as the raw value of the experiment's input device, clamped into that device's limits. The
// input filter, device gain and input delay of the experiment then act on it as on a hand.
// The loop is a run session, as in the real-time engine; a set-up that fails is refused
// here, where the window run would fall back on the default loop.
//
// Discrete form at sample period dt (what the loop really applies to the error samples e_k),
// built so that its frequency response follows the continuous model up to the highest forcing
// frequencies (the fit of analysis/subject_fit.h must find the parameters given here):
//   delay:  e(k - tau/dt), linear interpolation between samples when tau is not a multiple
//           of dt;
//   lead:   v = e_d + TL de_d/dt with the derivative by a centred difference on the delay line
//           (five points when tau spans two samples, three for one: no phase error, gain error
//           (w dt)^4 / 30); without any delay a backward difference;
//   TI > 0: the lag 1/(1 + TI s) on v by the fourth-order Adams-Moulton rule when TI >= dt,
//           else by the bilinear transform (stable for any TI);
//   then times K, plus the remnant;
//   in a pursuit task with Kf != 0, plus Kf times the target's value at t_shown + P - tau, with
//   t_shown the time of the target the display showed at the previous sample and P the
//   preview time the display draws ahead of it (0 without preview): a simple model of
//   anticipation, acting on what the subject saw tau ago of the path ahead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "numerics/object.h"
#include "simulation/frame_source.h"
#include "simulation/runtime_state.h"

class TrvArray;
class TrvExperimentSettings;
class TrvMatrix;
class TrvRandomGenerator;
class TrvRunSession;

struct TrvSubjectParameters {
  double gain = 3.0;         // K, raw device units per unit of error; finite
  double lead = 0.0;         // TL, s, >= 0 (0: no lead)
  double lag = 0.0;          // TI, s, >= 0 (0: no lag)
  double delay = 0.2;        // tau, s, >= 0
  double remnant = 0.0;      // standard deviation of the output noise, raw units, >= 0
  double previewGain = 0.0;  // Kf of the feedforward from the target's path; finite
  long long seed = 1;        // remnant generator seed, 0 .. kMaxSeed
};

class TrvSimulatedSubject : public TrvObject, public TrvFrameSource {
 public:
  // Largest seed; every seed in 0..kMaxSeed gives its own noise sequence.
  static const long long kMaxSeed = 31329LL * 30082LL - 1;
  // Longest run simulated, samples (over five hours at 100 Hz, against the main window's
  // 1400 s); a longer one comes from a damaged file and would only exhaust the memory.
  static const long long kMaxSamples = 2000000;

  explicit TrvSimulatedSubject(const TrvSubjectParameters& parameters);
  ~TrvSimulatedSubject() override;
  TrvSimulatedSubject(const TrvSimulatedSubject&) = delete;
  TrvSimulatedSubject& operator=(const TrvSimulatedSubject&) = delete;

  // Empty when the parameters are usable, else one line saying what is wrong.
  static std::string Check(const TrvSubjectParameters& parameters);
  // Check, and also that the subject acts within the experiment's run: a delay as long as the
  // run leaves nothing but the subject's silence to analyse (|Hp| near 0, S/N without meaning);
  // and a preview gain only where the display shows the moving target (the pursuit task).
  static std::string CheckFor(const TrvSubjectParameters& parameters,
                              const TrvExperimentSettings& experiment);

  // One run of the experiment for its experiment time (or until a step task ends itself).
  // Writes the time on target into the output settings, as a real run does, and the step
  // targets drawn for a step task into the system settings. Returns the trimmed frame (owned
  // by the subject, valid until the next run), or null after an "ERROR: ..." line on standard
  // output, also kept in GetRunError.
  const TrvMatrix* RunExperiment(TrvExperimentSettings* experiment) override;
  // Elapsed run time at the end of the last run, s.
  double GetRunSeconds() const override { return runSeconds_; }
  std::string GetRunError() const override { return error_; }
  TrvRunLimitCount GetLimitCount() const override;
  // The state of the last run (clock, time on target, last signals).
  const TrvRuntimeState& GetRuntimeState() const;

  // The model alone, for one axis at a time: Reset clears the memory of all three axes for
  // the sample period dt (s, > 0) and restarts the remnant sequence; Respond takes the next
  // error sample of an axis (0..2) and returns the response (remnant included, unclamped).
  // Reset allocates; Respond does not.
  bool Reset(double samplePeriod);
  double Respond(int axis, double error);

 private:
  struct AxisMemory {
    std::vector<double> errors;  // ring buffer of past errors for the delay and the lead
    int newest = -1;             // index of the latest error in the ring
    double lead[3] = {0, 0, 0};  // past lag inputs v, newest first
    double lag[3] = {0, 0, 0};   // past lag outputs, newest first
  };

  // The error of `back` samples before the newest, delayed by the fraction of a sample.
  double Delayed(const AxisMemory& m, int back) const;

  const TrvMatrix* Fail(const std::string& message);
  double NextGaussian();

  TrvSubjectParameters parameters_;
  double samplePeriod_ = 0.02;
  int delaySamples_ = 0;        // whole samples of the delay
  double delayFraction_ = 0.0;  // the part of a sample beyond them, 0 .. 1
  int leadPoints_ = 0;          // 5, 3 (centred) or 2 (backward) points of the derivative
  AxisMemory axes_[3];
  std::unique_ptr<TrvRandomGenerator> random_;
  std::unique_ptr<TrvArray> uniforms_;  // two uniforms per Gaussian draw

  // Made anew for every run; idle_ stands for its state before the first one.
  std::unique_ptr<TrvRunSession> session_;
  TrvRuntimeState idle_;
  double runSeconds_ = 0.0;
  std::string error_;
};
