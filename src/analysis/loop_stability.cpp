#include "analysis/loop_stability.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/discrete_response.h"
#include "analysis/loop_chain.h"
#include "analysis/subject_fit.h"

namespace {

// A discrete state-space system stepped as the loop steps it: y = C x + D u, x <- Phi x + Psi u.
class Stepper {
 public:
  // Keeps a reference, so the system must outlive the stepper. The state starts at zero.
  explicit Stepper(const TrvDiscreteResponse& system)
      : s_(system), x_(static_cast<std::size_t>(system.order), 0.0), next_(x_) {}

  // The output uses the state before the update, and next_ keeps every row reading that same old
  // state.
  double Step(double u) {
    const int n = s_.order;
    double y = s_.d * u;
    for (int k = 0; k < n; ++k) y += s_.c[k] * x_[k];
    for (int r = 0; r < n; ++r) {
      double sum = s_.psi[r] * u;
      for (int k = 0; k < n; ++k) sum += s_.phi[r * n + k] * x_[k];
      next_[r] = sum;
    }
    x_.swap(next_);
    return y;
  }

 private:
  const TrvDiscreteResponse& s_;
  std::vector<double> x_, next_;
};

}  // namespace

namespace {

// One loop being simulated: the model with its delay buffer, the chain's filter and the
// element; finished once its answer is no longer finite.
struct Loop {
  Loop(const TrvDiscreteResponse& element, const TrvLoopChain& chain, const TrvSubjectFit& f)
      : fit(f), filter(chain.filter), plant(element) {
    const double dt = chain.samplePeriod;
    const int modelDelay = static_cast<int>(std::lround(std::min(fit.delay, 1e4 * dt) / dt));
    const int delay = chain.PureDelaySamples() + std::max(modelDelay, 0);
    errors.assign(static_cast<std::size_t>(delay), 0.0);
    lagA0 = 1.0 + 2.0 * fit.lag / dt;
    lagA1 = 1.0 - 2.0 * fit.lag / dt;
  }

  // Sample k of the impulse response; false once it is not finite.
  bool Step(int k, double dt, double chainGain) {
    const double seen = errors[slot];
    const double lead = seen + fit.lead * (seen - previousInput) / dt;
    double lagged = lead;
    if (fit.lag > 0.0) lagged = (lead + previousLead - lagA1 * previousLag) / lagA0;
    previousInput = seen;
    previousLead = lead;
    previousLag = lagged;
    const double y = plant.Step(chainGain * filter.Step(fit.gain * lagged));
    if (!std::isfinite(y)) return false;
    errors[slot] = (k == 0 ? 1.0 : 0.0) - y;
    if (++slot == errors.size()) slot = 0;
    if (k < kTrvStabilitySamples / 4) early = std::max(early, std::fabs(y));
    if (k >= 3 * kTrvStabilitySamples / 4) late = std::max(late, std::fabs(y));
    return true;
  }

  bool Stable() const { return late < early || (late == 0.0 && early == 0.0); }

  const TrvSubjectFit& fit;
  // errors[slot] is the error of `delay` samples ago (the loop order, the delay buffer and the
  // model's delay); slot runs round the buffer without a division per sample.
  std::vector<double> errors;
  std::size_t slot = 0;
  Stepper filter;
  Stepper plant;
  double lagA0 = 1.0, lagA1 = 1.0;
  double previousInput = 0.0, previousLead = 0.0, previousLag = 0.0;
  double early = 0.0, late = 0.0;
  bool running = true;
};

}  // namespace

bool TrvFittedLoopStable(const TrvDiscreteResponse& element, const TrvLoopChain& chain,
                         const TrvSubjectFit& fit) {
  bool stable = false;
  const TrvSubjectFit* fits[1] = {&fit};
  TrvFittedLoopsStable(element, chain, fits, 1, &stable);
  return stable;
}

void TrvFittedLoopsStable(const TrvDiscreteResponse& element, const TrvLoopChain& chain,
                          const TrvSubjectFit* const* fits, int count, bool* stable) {
  for (int i = 0; i < count; ++i) stable[i] = false;
  const double dt = chain.samplePeriod;
  if (!(dt > 0.0) || count < 1) return;
  std::vector<Loop> loops;
  loops.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) loops.emplace_back(element, chain, *fits[i]);
  // Sample by sample across the loops: each is one long chain of dependent steps, and stepped
  // side by side the processor overlaps them.
  for (int k = 0; k < kTrvStabilitySamples; ++k) {
    for (Loop& loop : loops) {
      if (loop.running) loop.running = loop.Step(k, dt, chain.gain);
    }
  }
  for (int i = 0; i < count; ++i) {
    const Loop& loop = loops[static_cast<std::size_t>(i)];
    stable[i] = loop.running && loop.Stable();
  }
}
