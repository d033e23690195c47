#include "analysis/loop_chain.h"

#include <cmath>
#include <memory>

#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "signals/function_tf.h"
#include "signals/state_space.h"

namespace {

// As the dynamics engine sizes the delay buffer: floor(delay / dt) rows (a delay typed as a
// multiple of dt counts as that multiple), at most 1000, none at or below one sample period.
const double kRowTolerance = 1e-9;
const int kMaxDelayRows = 1000;

using Complex = std::complex<double>;

// Solves a x = b in place (a is n x n, row major) by elimination with partial pivoting; false
// for a singular matrix.
bool Solve(std::vector<Complex>& a, std::vector<Complex>& b, int n) {
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r) {
      if (std::abs(a[r * n + col]) > std::abs(a[pivot * n + col])) pivot = r;
    }
    if (std::abs(a[pivot * n + col]) == 0.0) return false;
    if (pivot != col) {
      for (int k = 0; k < n; ++k) std::swap(a[col * n + k], a[pivot * n + k]);
      std::swap(b[col], b[pivot]);
    }
    for (int r = col + 1; r < n; ++r) {
      const Complex factor = a[r * n + col] / a[col * n + col];
      for (int k = col; k < n; ++k) a[r * n + k] -= factor * a[col * n + k];
      b[r] -= factor * b[col];
    }
  }
  for (int r = n - 1; r >= 0; --r) {
    Complex sum = b[r];
    for (int k = r + 1; k < n; ++k) sum -= a[r * n + k] * b[k];
    b[r] = sum / a[r * n + r];
  }
  return true;
}

}  // namespace

Complex TrvLoopChain::At(double omega) const {
  const Complex z = std::polar(1.0, omega * samplePeriod);
  Complex filter = d;
  if (order > 0) {
    std::vector<Complex> a(static_cast<std::size_t>(order * order));
    std::vector<Complex> x(psi.begin(), psi.end());
    for (int r = 0; r < order; ++r) {
      for (int k = 0; k < order; ++k) a[r * order + k] = (r == k ? z : 0.0) - phi[r * order + k];
    }
    // z on the unit circle is a pole only for a filter with an integrator, which has no
    // finite answer there.
    if (!Solve(a, x, order)) return Complex(INFINITY, 0.0);
    for (int k = 0; k < order; ++k) filter += c[k] * x[k];
  }
  return gain * filter * std::pow(z, -static_cast<double>(PureDelaySamples()));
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
  TrvFunctionTF tf;
  tf.SetFromMatrix(*table);
  TrvStateSpace filter(dt);
  if (filter.FromTransferFunction(tf, 2) != 1 || filter.GetPhi() == nullptr ||
      filter.GetPsi() == nullptr || filter.GetC() == nullptr || filter.GetD() == nullptr) {
    problem = "the input filter cannot be realised";
    return false;
  }
  chain.samplePeriod = dt;
  chain.d = filter.GetD()->At(0, 0);
  // A static gain is realised with C = 0, so its state adds nothing to D.
  chain.order = filter.GetPhi()->Rows();
  if (filter.GetC()->Cols() != chain.order || filter.GetPsi()->Rows() != chain.order) {
    problem = "the input filter cannot be realised";
    return false;
  }
  chain.phi.clear();
  chain.psi.clear();
  chain.c.clear();
  for (int r = 0; r < chain.order; ++r) {
    for (int k = 0; k < chain.order; ++k) chain.phi.push_back(filter.GetPhi()->At(r, k));
    chain.psi.push_back(filter.GetPsi()->At(r, 0));
    chain.c.push_back(filter.GetC()->At(0, r));
  }

  const double delay = input.GetInputDelay();
  chain.delaySamples = 0;
  if (delay > 0.0 && delay > dt) {
    const double rows = std::floor(delay / dt + kRowTolerance);
    if (rows >= 1.0) chain.delaySamples = static_cast<int>(std::fmin(rows, kMaxDelayRows)) - 1;
  }
  return true;
}
