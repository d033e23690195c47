/*
 * Turns a transfer function table into discrete state-space matrices and evaluates them at one
 * frequency. TrvMakeDiscreteResponse has to succeed first: it copies the matrices into flat
 * row-major vectors, which At then indexes by order without checking their sizes. At solves one
 * complex linear system per frequency through Solve, so no inverse is ever formed.
 */
#include "analysis/discrete_response.h"

#include <cmath>

#include "numerics/matrix.h"
#include "signals/function_tf.h"
#include "signals/state_space.h"

namespace {

using Complex = std::complex<double>;

// Solves a x = b in place (a is n x n, row major) by elimination with partial pivoting; false
// for a singular matrix.
bool Solve(std::vector<Complex>& a, std::vector<Complex>& b, int n) {
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r) {
      // Taking the largest entry as pivot keeps every elimination factor at magnitude 1 or less,
      // which limits rounding growth.
      if (std::abs(a[r * n + col]) > std::abs(a[pivot * n + col])) pivot = r;
    }
    if (std::abs(a[pivot * n + col]) == 0.0) return false;
    if (pivot != col) {
      for (int k = 0; k < n; ++k) std::swap(a[col * n + k], a[pivot * n + k]);
      std::swap(b[col], b[pivot]);
    }
    for (int r = col + 1; r < n; ++r) {
      // Taken before the inner loop, because that loop starts at k = col and overwrites a[r * n +
      // col].
      const Complex factor = a[r * n + col] / a[col * n + col];
      for (int k = col; k < n; ++k) a[r * n + k] -= factor * a[col * n + k];
      b[r] -= factor * b[col];
    }
  }
  // Back substitution runs upwards, so b[k] for k > r already holds solved unknowns.
  for (int r = n - 1; r >= 0; --r) {
    Complex sum = b[r];
    for (int k = r + 1; k < n; ++k) sum -= a[r * n + k] * b[k];
    b[r] = sum / a[r * n + r];
  }
  return true;
}

}  // namespace

// Solves (zI - Phi) x = Psi, then adds C x to D. With order 1, phi 0.5, psi 0.5, c 1 and d 0 at
// omega 0, z is 1, x is 0.5 / 0.5 = 1 and the result is 1.
Complex TrvDiscreteResponse::At(double omega) const {
  const Complex z = std::polar(1.0, omega * samplePeriod);
  Complex value = d;
  if (order == 0) return value;
  std::vector<Complex> a(static_cast<std::size_t>(order * order));
  std::vector<Complex> x(psi.begin(), psi.end());
  for (int r = 0; r < order; ++r) {
    for (int k = 0; k < order; ++k) a[r * order + k] = (r == k ? z : 0.0) - phi[r * order + k];
  }
  if (!Solve(a, x, order)) return Complex(INFINITY, 0.0);
  for (int k = 0; k < order; ++k) value += c[k] * x[k];
  return value;
}

bool TrvMakeDiscreteResponse(const TrvMatrix& table, double sampleTime, int outputs,
                             TrvDiscreteResponse& response, std::string& problem) {
  if (!(sampleTime > 0.0) || !std::isfinite(sampleTime)) {
    problem = "the sample time is not usable";
    return false;
  }
  TrvFunctionTF tf;
  TrvStateSpace system(sampleTime);
  // The order matters: the realisation needs a filled tf, and the matrices are looked at only
  // after it succeeded.
  if (!table.IsValid() || tf.SetFromMatrix(table) != 1 ||
      system.FromTransferFunction(tf, outputs) != 1 || system.GetPhi() == nullptr ||
      system.GetPsi() == nullptr || system.GetC() == nullptr || system.GetD() == nullptr) {
    problem = "the transfer function cannot be realised";
    return false;
  }
  const int order = system.GetPhi()->Rows();
  // A static gain is realised with C = 0, so its state adds nothing to D.
  if (system.GetC()->Cols() != order || system.GetPsi()->Rows() != order) {
    problem = "the transfer function cannot be realised";
    return false;
  }
  // Nothing in response is written before this point, so a failed call leaves it as it was.
  response.samplePeriod = sampleTime;
  response.order = order;
  response.d = system.GetD()->At(0, 0);
  response.phi.clear();
  response.psi.clear();
  response.c.clear();
  for (int r = 0; r < order; ++r) {
    for (int k = 0; k < order; ++k) response.phi.push_back(system.GetPhi()->At(r, k));
    response.psi.push_back(system.GetPsi()->At(r, 0));
    response.c.push_back(system.GetC()->At(0, r));
  }
  response.hasSecond = system.GetC()->Rows() >= 2 && system.GetD()->Rows() >= 2;
  response.c2.clear();
  response.d2 = response.hasSecond ? system.GetD()->At(1, 0) : 0.0;
  for (int r = 0; response.hasSecond && r < order; ++r) {
    response.c2.push_back(system.GetC()->At(1, r));
  }
  return true;
}
