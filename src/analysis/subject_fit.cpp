#include "analysis/subject_fit.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "analysis/analysis_results.h"
#include "numerics/array.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"

namespace {

using Complex = std::complex<double>;
const Complex kJ(0.0, 1.0);

// Start grid of the delay, s: a human answers within a second; the step is fine enough for
// the cost's period at the highest forcing frequencies (0.2 s at 30 rad/s).
const double kGridLongestDelay = 1.0;
const double kGridStep = 0.0025;
// The fit is run from this many of the grid's best local minima; the lowest cost wins.
const int kStarts = 3;
const int kMaxIterations = 200;

int ParameterCount(TrvSubjectModel model) {
  switch (model) {
    case TrvSubjectModel::kGainDelay:
      return 2;
    case TrvSubjectModel::kLead:
      return 3;
    case TrvSubjectModel::kLeadLag:
      return 4;
  }
  return 4;
}

// K, TL, TI, tau of a parameter vector of the model.
struct Parameters {
  double gain = 0.0, lead = 0.0, lag = 0.0, delay = 0.0;
};

Parameters Unpack(TrvSubjectModel model, const double* x) {
  Parameters p;
  p.gain = x[0];
  switch (model) {
    case TrvSubjectModel::kGainDelay:
      p.delay = x[1];
      break;
    case TrvSubjectModel::kLead:
      p.lead = x[1];
      p.delay = x[2];
      break;
    case TrvSubjectModel::kLeadLag:
      p.lead = x[1];
      p.lag = x[2];
      p.delay = x[3];
      break;
  }
  return p;
}

std::vector<double> Pack(TrvSubjectModel model, const Parameters& p) {
  switch (model) {
    case TrvSubjectModel::kGainDelay:
      return {p.gain, p.delay};
    case TrvSubjectModel::kLead:
      return {p.gain, p.lead, p.delay};
    case TrvSubjectModel::kLeadLag:
      break;
  }
  return {p.gain, p.lead, p.lag, p.delay};
}

Complex Model(const Parameters& p, double omega) {
  return p.gain * (1.0 + p.lead * kJ * omega) / (1.0 + p.lag * kJ * omega) *
         std::polar(1.0, -omega * p.delay);
}

// The data of one fit, shared with GSL's callbacks.
struct Problem {
  TrvSubjectModel model;
  std::vector<double> omega;
  std::vector<Complex> measured;
  std::vector<Complex> chain;
  std::vector<double> weight;
};

int Residuals(const gsl_vector* x, void* data, gsl_vector* f) {
  const Problem& problem = *static_cast<const Problem*>(data);
  const Parameters p = Unpack(problem.model, x->data);
  for (std::size_t i = 0; i < problem.omega.size(); ++i) {
    const Complex r =
        problem.weight[i] * (Model(p, problem.omega[i]) * problem.chain[i] - problem.measured[i]);
    gsl_vector_set(f, 2 * i, r.real());
    gsl_vector_set(f, 2 * i + 1, r.imag());
  }
  return GSL_SUCCESS;
}

int Jacobian(const gsl_vector* x, void* data, gsl_matrix* jacobian) {
  const Problem& problem = *static_cast<const Problem*>(data);
  const Parameters p = Unpack(problem.model, x->data);
  for (std::size_t i = 0; i < problem.omega.size(); ++i) {
    const double w = problem.omega[i];
    const Complex delay = std::polar(1.0, -w * p.delay);
    const Complex lag = 1.0 + p.lag * kJ * w;
    const Complex shape = (1.0 + p.lead * kJ * w) / lag * delay;  // model / K
    const Complex factor = problem.weight[i] * problem.chain[i];
    const Complex model = p.gain * shape;
    const Complex byGain = factor * shape;
    const Complex byLead = factor * p.gain * kJ * w / lag * delay;
    const Complex byLag = factor * -model * kJ * w / lag;
    const Complex byDelay = factor * -kJ * w * model;
    Complex columns[4];
    int n = 0;
    columns[n++] = byGain;
    if (problem.model != TrvSubjectModel::kGainDelay) columns[n++] = byLead;
    if (problem.model == TrvSubjectModel::kLeadLag) columns[n++] = byLag;
    columns[n++] = byDelay;
    for (int k = 0; k < n; ++k) {
      gsl_matrix_set(jacobian, 2 * i, k, columns[k].real());
      gsl_matrix_set(jacobian, 2 * i + 1, k, columns[k].imag());
    }
  }
  return GSL_SUCCESS;
}

double Cost(const Problem& problem, const Parameters& p) {
  double sum = 0.0;
  for (std::size_t i = 0; i < problem.omega.size(); ++i) {
    sum += std::norm(problem.weight[i] *
                     (Model(p, problem.omega[i]) * problem.chain[i] - problem.measured[i]));
  }
  return sum;
}

// Least squares of a small real system by its normal equations; false when singular.
bool SolveLeastSquares(const std::vector<std::vector<double>>& rows, const std::vector<double>& rhs,
                       int n, std::vector<double>& x) {
  std::vector<double> a(n * n, 0.0), b(n, 0.0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (int i = 0; i < n; ++i) {
      b[i] += rows[r][i] * rhs[r];
      for (int k = 0; k < n; ++k) a[i * n + k] += rows[r][i] * rows[r][k];
    }
  }
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r) {
      if (std::fabs(a[r * n + col]) > std::fabs(a[pivot * n + col])) pivot = r;
    }
    if (!(std::fabs(a[pivot * n + col]) > 0.0)) return false;
    for (int k = 0; k < n; ++k) std::swap(a[col * n + k], a[pivot * n + k]);
    std::swap(b[col], b[pivot]);
    for (int r = col + 1; r < n; ++r) {
      const double factor = a[r * n + col] / a[col * n + col];
      for (int k = col; k < n; ++k) a[r * n + k] -= factor * a[col * n + k];
      b[r] -= factor * b[col];
    }
  }
  x.assign(n, 0.0);
  for (int r = n - 1; r >= 0; --r) {
    double sum = b[r];
    for (int k = r + 1; k < n; ++k) sum -= a[r * n + k] * x[k];
    x[r] = sum / a[r * n + r];
  }
  return true;
}

// For a fixed delay the rest of the model is linear in K, K TL and (in the equation-error
// form Hp (1 + TI jw) = K (1 + TL jw) g) TI: the start values at that delay.
bool LinearStart(const Problem& problem, double delay, Parameters& p) {
  const int n = ParameterCount(problem.model) - 1;
  std::vector<std::vector<double>> rows;
  std::vector<double> rhs;
  for (std::size_t i = 0; i < problem.omega.size(); ++i) {
    const double w = problem.omega[i];
    const double weight = problem.weight[i];
    const Complex g = problem.chain[i] * std::polar(1.0, -w * delay);
    Complex column[3];
    column[0] = weight * g;
    column[1] = weight * kJ * w * g;
    column[2] = weight * -kJ * w * problem.measured[i];
    const Complex target = weight * problem.measured[i];
    std::vector<double> re(n), im(n);
    for (int k = 0; k < n; ++k) {
      re[k] = column[k].real();
      im[k] = column[k].imag();
    }
    rows.push_back(re);
    rhs.push_back(target.real());
    rows.push_back(im);
    rhs.push_back(target.imag());
  }
  std::vector<double> x;
  if (!SolveLeastSquares(rows, rhs, n, x)) return false;
  p = Parameters();
  p.gain = x[0];
  p.delay = delay;
  if (n >= 2) p.lead = x[0] != 0.0 ? x[1] / x[0] : 0.0;
  if (n >= 3) p.lag = x[2];
  return std::isfinite(p.gain) && std::isfinite(p.lead) && std::isfinite(p.lag);
}

// Relative weights 1 / standard deviation of each bin. Bins without a variance take the
// median of the others; without any variance every bin counts the same.
std::vector<double> Weights(const std::vector<TrvFitPoint>& points, bool& weighted) {
  std::vector<double> known;
  for (const TrvFitPoint& point : points) {
    if (point.variance > 0.0 && std::isfinite(point.variance)) known.push_back(point.variance);
  }
  weighted = !known.empty();
  std::vector<double> weights(points.size(), 1.0);
  if (!weighted) return weights;
  std::nth_element(known.begin(), known.begin() + known.size() / 2, known.end());
  const double median = known[known.size() / 2];
  double sum = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double v = points[i].variance;
    weights[i] = 1.0 / std::sqrt(v > 0.0 && std::isfinite(v) ? v : median);
    sum += weights[i];
  }
  // Scaled to a mean of 1: the standard errors come from the scatter, not from the scale.
  for (double& weight : weights) weight *= static_cast<double>(weights.size()) / sum;
  return weights;
}

struct Solution {
  bool ok = false;
  std::vector<double> x;
  std::vector<double> errors;
  double cost = INFINITY;
  int iterations = 0;
};

Solution RunSolver(Problem& problem, const std::vector<double>& start) {
  Solution solution;
  const std::size_t n = 2 * problem.omega.size();
  const std::size_t p = start.size();
  gsl_multifit_nlinear_fdf fdf;
  fdf.f = Residuals;
  fdf.df = Jacobian;
  fdf.fvv = nullptr;
  fdf.n = n;
  fdf.p = p;
  fdf.params = &problem;
  gsl_multifit_nlinear_parameters settings = gsl_multifit_nlinear_default_parameters();
  settings.trs = gsl_multifit_nlinear_trs_lm;
  std::unique_ptr<gsl_multifit_nlinear_workspace, void (*)(gsl_multifit_nlinear_workspace*)> work(
      gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &settings, n, p),
      gsl_multifit_nlinear_free);
  std::unique_ptr<gsl_matrix, void (*)(gsl_matrix*)> covariance(gsl_matrix_alloc(p, p),
                                                                gsl_matrix_free);
  if (!work || !covariance) return solution;
  gsl_vector_const_view x0 = gsl_vector_const_view_array(start.data(), p);
  if (gsl_multifit_nlinear_init(&x0.vector, &fdf, work.get()) != GSL_SUCCESS) return solution;
  int info = 0;
  const int status = gsl_multifit_nlinear_driver(kMaxIterations, 1e-12, 1e-12, 0.0, nullptr,
                                                 nullptr, &info, work.get());
  if (status != GSL_SUCCESS && status != GSL_EMAXITER) return solution;
  const gsl_vector* x = gsl_multifit_nlinear_position(work.get());
  const gsl_vector* f = gsl_multifit_nlinear_residual(work.get());
  const gsl_matrix* jacobian = gsl_multifit_nlinear_jac(work.get());
  double chi = 0.0;
  gsl_blas_ddot(f, f, &chi);
  if (gsl_multifit_nlinear_covar(jacobian, 0.0, covariance.get()) != GSL_SUCCESS) return solution;
  const double residualVariance = chi / static_cast<double>(n - p);
  solution.x.assign(x->data, x->data + p);
  for (std::size_t k = 0; k < p; ++k) {
    solution.errors.push_back(std::sqrt(gsl_matrix_get(covariance.get(), k, k) * residualVariance));
  }
  solution.cost = chi;
  solution.iterations = static_cast<int>(gsl_multifit_nlinear_niter(work.get()));
  solution.ok = std::isfinite(chi);
  for (double value : solution.x) solution.ok = solution.ok && std::isfinite(value);
  return solution;
}

}  // namespace

const char* TrvSubjectModelName(TrvSubjectModel model) {
  switch (model) {
    case TrvSubjectModel::kGainDelay:
      return "gain-delay";
    case TrvSubjectModel::kLead:
      return "lead";
    case TrvSubjectModel::kLeadLag:
      return "lead-lag";
  }
  return "lead-lag";
}

bool TrvSubjectModelFromName(const std::string& name, TrvSubjectModel& model) {
  for (TrvSubjectModel candidate :
       {TrvSubjectModel::kGainDelay, TrvSubjectModel::kLead, TrvSubjectModel::kLeadLag}) {
    if (name == TrvSubjectModelName(candidate)) {
      model = candidate;
      return true;
    }
  }
  return false;
}

Complex TrvSubjectFit::At(double omega) const {
  Parameters p;
  p.gain = gain;
  p.lead = lead;
  p.lag = lag;
  p.delay = delay;
  return Model(p, omega);
}

TrvSubjectFit TrvFitSubject(const std::vector<TrvFitPoint>& points, const TrvLoopChain& chain,
                            TrvSubjectModel model) {
  // GSL's default handler aborts the program on an error; the fit reports through its result.
  gsl_set_error_handler_off();
  TrvSubjectFit fit;
  fit.model = model;
  fit.points = static_cast<int>(points.size());
  const int parameters = ParameterCount(model);
  if (2 * fit.points <= parameters) {
    fit.problem =
        "too few forcing frequencies for the " + std::string(TrvSubjectModelName(model)) + " model";
    return fit;
  }
  Problem problem;
  problem.model = model;
  for (const TrvFitPoint& point : points) {
    const Complex c = chain.At(point.omega);
    if (!(point.omega > 0.0) || !std::isfinite(std::abs(point.hp)) || !std::isfinite(std::abs(c))) {
      fit.problem = "a forcing frequency has no usable describing function";
      return fit;
    }
    problem.omega.push_back(point.omega);
    problem.measured.push_back(point.hp);
    problem.chain.push_back(c);
  }
  bool allZero = true;
  for (const Complex& hp : problem.measured) allZero = allZero && std::abs(hp) == 0.0;
  if (allZero) {
    fit.problem = "the describing function is zero at every forcing frequency";
    return fit;
  }
  problem.weight = Weights(points, fit.weighted);

  // The grid: every delay's linear start and its true cost; the best local minima go on.
  std::vector<std::pair<double, Parameters>> grid;
  for (double delay = 0.0; delay <= kGridLongestDelay + 1e-12; delay += kGridStep) {
    Parameters start;
    if (LinearStart(problem, delay, start)) grid.push_back({Cost(problem, start), start});
  }
  std::vector<std::pair<double, Parameters>> minima;
  for (std::size_t i = 0; i < grid.size(); ++i) {
    const bool belowLeft = i == 0 || grid[i].first <= grid[i - 1].first;
    const bool belowRight = i + 1 == grid.size() || grid[i].first <= grid[i + 1].first;
    if (belowLeft && belowRight) minima.push_back(grid[i]);
  }
  if (minima.empty()) {
    fit.problem = "no start for the fit (the describing function is zero)";
    return fit;
  }
  std::sort(minima.begin(), minima.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  if (minima.size() > static_cast<std::size_t>(kStarts)) minima.resize(kStarts);

  Solution best;
  for (const auto& start : minima) {
    Solution solution = RunSolver(problem, Pack(model, start.second));
    if (solution.ok && solution.cost < best.cost) best = solution;
  }
  if (!best.ok) {
    fit.problem = "the fit did not converge";
    return fit;
  }
  const Parameters p = Unpack(model, best.x.data());
  const Parameters se = Unpack(model, best.errors.data());
  fit.gain = p.gain;
  fit.lead = p.lead;
  fit.lag = p.lag;
  fit.delay = p.delay;
  fit.gainError = se.gain;
  fit.leadError = se.lead;
  fit.lagError = se.lag;
  fit.delayError = se.delay;
  fit.iterations = best.iterations;
  double sum = 0.0;
  for (std::size_t i = 0; i < problem.omega.size(); ++i) {
    sum += std::norm(Model(p, problem.omega[i]) * problem.chain[i] - problem.measured[i]);
  }
  fit.rmsResidual = std::sqrt(sum / static_cast<double>(problem.omega.size()));
  fit.ok = true;
  return fit;
}

std::vector<TrvFitPoint> TrvFitPointsOf(const TrvAnalysisResults& results) {
  std::vector<TrvFitPoint> points;
  const TrvList* hp = results.GetPilotResponse();
  const TrvMatrix* sines = results.GetForcingSines();
  if (hp == nullptr || sines == nullptr || sines->Cols() < 2) return points;
  const TrvArray* variance = results.GetGainVariance();
  for (int i = 0; i < hp->Count() && i < sines->Rows(); ++i) {
    const TrvComplex* value = hp->GetAs<TrvComplex>(i);
    if (value == nullptr) continue;
    TrvFitPoint point;
    point.omega = sines->At(i, 1);
    point.hp = Complex(value->re, value->im);
    if (variance != nullptr && i < variance->Count()) point.variance = variance->Get(i);
    points.push_back(point);
  }
  return points;
}

TrvSubjectFit TrvFitSubjectToResults(const TrvExperimentSettings& experiment,
                                     const TrvAnalysisResults& results, TrvSubjectModel model) {
  TrvSubjectFit fit;
  fit.model = model;
  TrvLoopChain chain;
  if (!TrvMakeLoopChain(experiment, chain, fit.problem)) return fit;
  const std::vector<TrvFitPoint> points = TrvFitPointsOf(results);
  if (points.empty()) {
    fit.problem = "no describing function to fit";
    return fit;
  }
  return TrvFitSubject(points, chain, model);
}
