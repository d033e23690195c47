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
  explicit Stepper(const TrvDiscreteResponse& system)
      : s_(system), x_(static_cast<std::size_t>(system.order), 0.0), next_(x_) {}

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

bool TrvFittedLoopStable(const TrvDiscreteResponse& element, const TrvLoopChain& chain,
                         const TrvSubjectFit& fit) {
  const double dt = chain.samplePeriod;
  if (!(dt > 0.0)) return false;
  const int modelDelay = static_cast<int>(std::lround(std::min(fit.delay, 1e4 * dt) / dt));
  const int delay = chain.PureDelaySamples() + std::max(modelDelay, 0);
  std::vector<double> errors(static_cast<std::size_t>(delay), 0.0);
  Stepper filter(chain.filter);
  Stepper plant(element);
  const double lagA0 = 1.0 + 2.0 * fit.lag / dt;
  const double lagA1 = 1.0 - 2.0 * fit.lag / dt;
  double previousInput = 0.0, previousLead = 0.0, previousLag = 0.0;
  double early = 0.0, late = 0.0;
  // errors[slot] is the error of `delay` samples ago (the loop order, the delay buffer and the
  // model's delay); slot runs round the buffer without a division per sample.
  std::size_t slot = 0;
  for (int k = 0; k < kTrvStabilitySamples; ++k) {
    const double seen = errors[slot];
    const double lead = seen + fit.lead * (seen - previousInput) / dt;
    double lagged = lead;
    if (fit.lag > 0.0) lagged = (lead + previousLead - lagA1 * previousLag) / lagA0;
    previousInput = seen;
    previousLead = lead;
    previousLag = lagged;
    const double y = plant.Step(chain.gain * filter.Step(fit.gain * lagged));
    if (!std::isfinite(y)) return false;
    errors[slot] = (k == 0 ? 1.0 : 0.0) - y;
    if (++slot == errors.size()) slot = 0;
    if (k < kTrvStabilitySamples / 4) early = std::max(early, std::fabs(y));
    if (k >= 3 * kTrvStabilitySamples / 4) late = std::max(late, std::fabs(y));
  }
  return late < early || (late == 0.0 && early == 0.0);
}
