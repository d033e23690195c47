#include "analysis/subject_fit.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "analysis/analysis_results.h"
#include "analysis/bin_reliability.h"
#include "analysis/discrete_response.h"
#include "analysis/loop_stability.h"
#include "experiment/experiment_settings.h"
#include "numerics/array.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"
#include "signals/sine_column.h"

namespace {

using Complex = std::complex<double>;
const Complex kJ(0.0, 1.0);

// Start grid of the delay, s: a human answers within a second; the step is fine enough for
// the cost's period at the highest forcing frequencies (0.2 s at 30 rad/s).
const double kGridLongestDelay = kTrvLongestSubjectDelay;
const double kGridStep = 0.0025;
// The fit is run from this many of the grid's best local minima; the lowest cost wins.
const int kStarts = 3;
const int kMaxIterations = 200;
// Refits with the variances of the fitted model. One is enough: with two, three or five the
// coverage of simulated subjects' parameters over 60 seeds moved by at most one fit.
const int kReweightings = 1;
// Relative cost (squared) below which a fit counts as exact: rounding, not the subject.
const double kCostFloor = 1e-12;

// Parameter slots of the full model; a model or a bound fixes some of them at 0.
enum Slot { kGain, kLead, kLag, kDelay, kSlots };

// K, TL, TI, tau.
using Parameters = std::array<double, kSlots>;

// The slots the model fits: K and tau always, TL in lead and lead-lag, TI in lag and lead-lag.
std::vector<int> ModelSlots(TrvSubjectModel model) {
  switch (model) {
    case TrvSubjectModel::kGainDelay:
      return {kGain, kDelay};
    case TrvSubjectModel::kLead:
      return {kGain, kLead, kDelay};
    case TrvSubjectModel::kLag:
      return {kGain, kLag, kDelay};
    case TrvSubjectModel::kLeadLag:
      break;
  }
  return {kGain, kLead, kLag, kDelay};
}

// The model at omega with its delay term e^(-j omega tau) given.
Complex ModelWith(const Parameters& p, double omega, const Complex& delayTurn) {
  return p[kGain] * (1.0 + p[kLead] * kJ * omega) / (1.0 + p[kLag] * kJ * omega) * delayTurn;
}

Complex Model(const Parameters& p, double omega) {
  return ModelWith(p, omega, std::polar(1.0, -omega * p[kDelay]));
}

// The delays of the start grid and e^(-j w_i tau) at each of them for every bin: every face
// of every model walks the same grid over the same bins, so the turns are computed once.
struct DelayGrid {
  std::vector<double> delays;  // s, from 0 in steps of kGridStep (added up) to the longest
  std::size_t bins = 0;
  std::vector<Complex> turns;  // delays.size() rows of `bins` values

  explicit DelayGrid(const std::vector<TrvFitPoint>& points) : bins(points.size()) {
    for (double delay = 0.0; delay <= kGridLongestDelay + 1e-12; delay += kGridStep) {
      delays.push_back(delay);
      for (const TrvFitPoint& point : points)
        turns.push_back(std::polar(1.0, -point.omega * delay));
    }
  }
  const Complex* TurnsAt(std::size_t row) const { return turns.data() + row * bins; }
};

// The data of one fit, shared with GSL's callbacks. free lists the slots the solver moves,
// in slot order; every other slot is 0.
struct Problem {
  const DelayGrid* grid = nullptr;  // of these bins
  std::vector<int> free;
  // The weights times this are 1 / sqrt(printed gain variance) of each bin, which is the
  // variance of Hp as a whole: each of the real and imaginary residuals has half of it. 0
  // when the bins have no variances.
  double absoluteScale = 0.0;
  std::vector<double> omega;
  std::vector<Complex> measured;
  std::vector<Complex> chain;
  std::vector<double> weight;

  bool IsFree(int slot) const { return std::find(free.begin(), free.end(), slot) != free.end(); }
  Parameters Unpack(const double* x) const {
    Parameters p{};
    for (std::size_t k = 0; k < free.size(); ++k) p[free[k]] = x[k];
    return p;
  }
  std::vector<double> Pack(const Parameters& p) const {
    std::vector<double> x;
    for (int slot : free) x.push_back(p[slot]);
    return x;
  }
};

int Residuals(const gsl_vector* x, void* data, gsl_vector* f) {
  const Problem& problem = *static_cast<const Problem*>(data);
  const Parameters p = problem.Unpack(x->data);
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
  const Parameters p = problem.Unpack(x->data);
  for (std::size_t i = 0; i < problem.omega.size(); ++i) {
    const double w = problem.omega[i];
    const Complex delay = std::polar(1.0, -w * p[kDelay]);
    const Complex lag = 1.0 + p[kLag] * kJ * w;
    const Complex shape = (1.0 + p[kLead] * kJ * w) / lag * delay;  // model / K
    const Complex factor = problem.weight[i] * problem.chain[i];
    const Complex model = p[kGain] * shape;
    Complex columns[kSlots];
    columns[kGain] = factor * shape;
    columns[kLead] = factor * p[kGain] * kJ * w / lag * delay;
    columns[kLag] = factor * -model * kJ * w / lag;
    columns[kDelay] = factor * -kJ * w * model;
    for (std::size_t k = 0; k < problem.free.size(); ++k) {
      gsl_matrix_set(jacobian, 2 * i, k, columns[problem.free[k]].real());
      gsl_matrix_set(jacobian, 2 * i + 1, k, columns[problem.free[k]].imag());
    }
  }
  return GSL_SUCCESS;
}

// The cost of p, whose delay is the grid's at the given turns.
double Cost(const Problem& problem, const Parameters& p, const Complex* turns) {
  double sum = 0.0;
  for (std::size_t i = 0; i < problem.omega.size(); ++i) {
    sum +=
        std::norm(problem.weight[i] * (ModelWith(p, problem.omega[i], turns[i]) * problem.chain[i] -
                                       problem.measured[i]));
  }
  return sum;
}

// Solves the n x n system a x = b (n <= 3, row major) by elimination with partial pivoting;
// false when singular.
bool SolveSmall(double a[3][3], double b[3], int n, double x[3]) {
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    if (!(std::fabs(a[pivot][col]) > 0.0)) return false;
    for (int k = 0; k < n; ++k) std::swap(a[col][k], a[pivot][k]);
    std::swap(b[col], b[pivot]);
    for (int r = col + 1; r < n; ++r) {
      const double factor = a[r][col] / a[col][col];
      for (int k = col; k < n; ++k) a[r][k] -= factor * a[col][k];
      b[r] -= factor * b[col];
    }
  }
  for (int r = n - 1; r >= 0; --r) {
    double sum = b[r];
    for (int k = r + 1; k < n; ++k) sum -= a[r][k] * x[k];
    x[r] = sum / a[r][r];
  }
  return true;
}

// For a fixed delay the rest of the model is linear in K, K TL and (in the equation-error
// form Hp (1 + TI jw) = K (1 + TL jw) g) TI: the start values at that delay, by the normal
// equations of those of the three that are free.
// turns: e^(-j w_i delay) for every bin.
bool LinearStart(const Problem& problem, double delay, const Complex* turns, Parameters& p) {
  const bool lead = problem.IsFree(kLead);
  const bool lag = problem.IsFree(kLag);
  double a[3][3] = {}, b[3] = {}, x[3] = {};
  int n = 0;
  for (std::size_t i = 0; i < problem.omega.size(); ++i) {
    const double w = problem.omega[i];
    const double weight = problem.weight[i];
    const Complex g = problem.chain[i] * turns[i];
    Complex column[3];
    n = 0;
    column[n++] = weight * g;
    if (lead) column[n++] = weight * kJ * w * g;
    if (lag) column[n++] = weight * -kJ * w * problem.measured[i];
    const Complex target = weight * problem.measured[i];
    for (int r = 0; r < n; ++r) {
      // Real and imaginary rows together: Re(conj(c_r) c_k) = re re + im im.
      b[r] += (std::conj(column[r]) * target).real();
      for (int k = 0; k < n; ++k) a[r][k] += (std::conj(column[r]) * column[k]).real();
    }
  }
  if (!SolveSmall(a, b, n, x)) return false;
  p = Parameters{};
  p[kGain] = x[0];
  p[kDelay] = delay;
  int next = 1;
  if (lead) {
    p[kLead] = x[0] != 0.0 ? x[next] / x[0] : 0.0;
    ++next;
  }
  if (lag) p[kLag] = x[next];
  return std::isfinite(p[kGain]) && std::isfinite(p[kLead]) && std::isfinite(p[kLag]);
}

// Relative weights 1 / standard deviation of each bin. Bins without a variance take the
// median of the others; without any variance every bin counts the same.
std::vector<double> Weights(const std::vector<double>& variances, bool& weighted,
                            double& absoluteScale) {
  absoluteScale = 0.0;
  std::vector<double> known;
  for (double variance : variances) {
    if (variance > 0.0 && std::isfinite(variance)) known.push_back(variance);
  }
  weighted = !known.empty();
  std::vector<double> weights(variances.size(), 1.0);
  if (!weighted) return weights;
  std::nth_element(known.begin(), known.begin() + known.size() / 2, known.end());
  const double median = known[known.size() / 2];
  double sum = 0.0;
  for (std::size_t i = 0; i < variances.size(); ++i) {
    const double v = variances[i];
    weights[i] = 1.0 / std::sqrt(v > 0.0 && std::isfinite(v) ? v : median);
    sum += weights[i];
  }
  // Scaled to a mean of 1: the standard errors come from the scatter, not from the scale.
  for (double& weight : weights) weight *= static_cast<double>(weights.size()) / sum;
  absoluteScale = sum / static_cast<double>(weights.size());
  return weights;
}

struct Solution {
  bool ok = false;
  Parameters x{};
  Parameters errors{};  // 0 for every slot that is not free
  double cost = INFINITY;
  int iterations = 0;
  int held = 0;                        // how many slots are held at their bound 0
  std::array<bool, kSlots> atBound{};  // which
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
  // The scatter of the residuals scales the errors (the reduced chi-square), but never below
  // what the printed variances give when each residual is taken to carry all of its bin's
  // variance: twice the variance of a part. That margin stays on purpose: the bins' errors
  // have heavier tails than a normal law (their remnant comes from two to four neighbouring
  // bins), and without it a simulated lead-lag subject's TL, TI and tau lay within two standard
  // errors in 85 to 93 % of 60 fits, with it in 90 to 97 % (measured before the reweighting).
  double residualVariance = chi / static_cast<double>(n - p);
  if (problem.absoluteScale > 0.0) {
    residualVariance =
        std::max(residualVariance, 1.0 / (problem.absoluteScale * problem.absoluteScale));
  }
  solution.x = problem.Unpack(x->data);
  for (std::size_t k = 0; k < p; ++k) {
    solution.errors[problem.free[k]] =
        std::sqrt(gsl_matrix_get(covariance.get(), k, k) * residualVariance);
  }
  solution.cost = chi;
  solution.iterations = static_cast<int>(gsl_multifit_nlinear_niter(work.get()));
  solution.ok = std::isfinite(chi);
  for (double value : solution.x) solution.ok = solution.ok && std::isfinite(value);
  return solution;
}

// A subject has no negative lead, lag or delay (a negative lag is an unstable pole).
bool Feasible(const Solution& solution) {
  return solution.x[kLead] >= 0.0 && solution.x[kLag] >= 0.0 && solution.x[kDelay] >= 0.0;
}

// The best feasible solution with problem.free as the free slots: from the best local minima
// of a grid over the delay (only tau = 0 when the delay is held), the lowest cost wins.
Solution FitFace(Problem& problem) {
  std::vector<std::pair<double, Parameters>> grid;
  const double longest = problem.IsFree(kDelay) ? kGridLongestDelay : 0.0;
  const DelayGrid& delays = *problem.grid;
  for (std::size_t row = 0; row < delays.delays.size(); ++row) {
    const double delay = delays.delays[row];
    if (!(delay <= longest + 1e-12)) break;
    const Complex* turns = delays.TurnsAt(row);
    Parameters start;
    if (LinearStart(problem, delay, turns, start)) {
      grid.push_back({Cost(problem, start, turns), start});
    }
  }
  std::vector<std::pair<double, Parameters>> minima;
  for (std::size_t i = 0; i < grid.size(); ++i) {
    const bool belowLeft = i == 0 || grid[i].first <= grid[i - 1].first;
    const bool belowRight = i + 1 == grid.size() || grid[i].first <= grid[i + 1].first;
    if (belowLeft && belowRight) minima.push_back(grid[i]);
  }
  std::sort(minima.begin(), minima.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  if (minima.size() > static_cast<std::size_t>(kStarts)) minima.resize(kStarts);
  Solution best;
  for (const auto& start : minima) {
    Solution solution = RunSolver(problem, problem.Pack(start.second));
    if (solution.ok && Feasible(solution) && solution.cost < best.cost) best = solution;
  }
  return best;
}

// The weighted measured power: the scale of "exact" for the cost.
double DataScale(const Problem& problem) {
  double sum = 0.0;
  for (std::size_t i = 0; i < problem.omega.size(); ++i) {
    sum += std::norm(problem.weight[i] * problem.measured[i]);
  }
  return sum;
}

// The best solution over the faces of the bounds. TL, TI and tau are kept non-negative as an
// active set: the bounded optimum is the free optimum of some face where a subset of them is
// held at 0, so every face is fitted and the best feasible one wins. GSL's solver has no
// bounds, and a transform such as TL = u^2 would leave a parameter at its bound with no
// usable standard error. Not ok when no face converges.
Solution FitFaces(Problem& problem, const std::vector<int>& slots, double dataScale) {
  const std::vector<int> bounded(slots.begin() + 1, slots.end());
  std::vector<Solution> faces;
  for (unsigned mask = 0; mask < (1u << bounded.size()); ++mask) {
    problem.free = {kGain};
    std::array<bool, kSlots> atBound{};
    int held = 0;
    for (std::size_t k = 0; k < bounded.size(); ++k) {
      if (mask & (1u << k)) {
        atBound[bounded[k]] = true;
        ++held;
      } else {
        problem.free.push_back(bounded[k]);
      }
    }
    Solution solution = FitFace(problem);
    solution.held = held;
    solution.atBound = atBound;
    if (solution.ok) faces.push_back(solution);
  }
  double lowest = INFINITY;
  for (const Solution& face : faces) lowest = std::min(lowest, face.cost);
  // A face that fits as well as the lowest, to rounding, holds a parameter that does nothing
  // there (a lead of 1e-9 s trades one to one against the delay): the fewest free ones win.
  const double slack = 1e-6 * lowest + 1e-12 * dataScale;
  const Solution* best = nullptr;
  for (const Solution& face : faces) {
    if (face.cost > lowest + slack) continue;
    if (best == nullptr || face.held > best->held ||
        (face.held == best->held && face.cost < best->cost)) {
      best = &face;
    }
  }
  return best != nullptr ? *best : Solution();
}

// Every point knows its element and variance factor, so its variance can follow the model.
bool CanReweight(const std::vector<TrvFitPoint>& points) {
  for (const TrvFitPoint& point : points) {
    if (!(point.varianceFactor > 0.0) || !std::isfinite(point.varianceFactor) ||
        !std::isfinite(std::abs(point.inverseElement))) {
      return false;
    }
  }
  return !points.empty();
}

// Corrected Akaike information criterion of a least-squares fit with n residuals and k free
// parameters. A cost below rounding (exact data) counts as that floor, so exact fits differ
// only by their parameter count.
double Criterion(double cost, double dataScale, int n, int k) {
  const double floor = kCostFloor * dataScale;
  const double rss = std::max(cost, floor > 0.0 ? floor : 1e-300);
  double value = n * std::log(rss / n) + 2.0 * k;
  if (n - k - 1 > 0) value += 2.0 * k * (k + 1) / (n - k - 1);
  return value;
}

std::string Number(double value) {
  return TrvFormatDouble(value);
}

// Why the numbers of a converged fit describe no subject, or "" when they may be reported.
std::string Implausible(const TrvSubjectFit& fit) {
  if (!(fit.gain > 0.0)) return "the gain K comes out " + Number(fit.gain) + ", not positive";
  if (fit.delay >= kTrvLongestSubjectDelay * (1.0 - 1e-9)) {
    return "tau runs to the edge of its search (" + Number(kTrvLongestSubjectDelay) + " s)";
  }
  if (fit.lead >= kTrvLongestSubjectTimeConstant) {
    return "TL runs to the bound of its search (" + Number(kTrvLongestSubjectTimeConstant) + " s)";
  }
  if (fit.lag >= kTrvLongestSubjectTimeConstant) {
    return "TI runs to the bound of its search (" + Number(kTrvLongestSubjectTimeConstant) + " s)";
  }
  if (fit.gainError > fit.gain) return "the standard error of K exceeds its value";
  if (!fit.delayAtBound && fit.delayError > fit.delay) {
    return "the standard error of tau exceeds its value";
  }
  return "";
}

// The parameters, standard errors and bound flags of a solution.
void TakeParameters(const Solution& solution, TrvSubjectFit& fit) {
  const Parameters& p = solution.x;
  fit.gain = p[kGain];
  fit.lead = p[kLead];
  fit.lag = p[kLag];
  fit.delay = p[kDelay];
  fit.gainError = solution.errors[kGain];
  fit.leadError = solution.errors[kLead];
  fit.lagError = solution.errors[kLag];
  fit.delayError = solution.errors[kDelay];
  fit.leadAtBound = solution.atBound[kLead];
  fit.lagAtBound = solution.atBound[kLag];
  fit.delayAtBound = solution.atBound[kDelay];
  fit.iterations = solution.iterations;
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
    case TrvSubjectModel::kLag:
      return "lag";
  }
  return "lead-lag";
}

bool TrvSubjectModelFromName(const std::string& name, TrvSubjectModel& model) {
  for (int m = 0; m < kTrvSubjectModelCount; ++m) {
    const TrvSubjectModel candidate = static_cast<TrvSubjectModel>(m);
    if (name == TrvSubjectModelName(candidate)) {
      model = candidate;
      return true;
    }
  }
  return false;
}

Complex TrvSubjectFit::At(double omega) const {
  return Model({gain, lead, lag, delay}, omega);
}

namespace {

// TrvFitSubject with the delay grid of these points shared between calls: made by the first
// call that needs it.
TrvSubjectFit FitSubject(const std::vector<TrvFitPoint>& points, const TrvLoopChain& chain,
                         TrvSubjectModel model, std::unique_ptr<DelayGrid>& grid) {
  // GSL's default handler aborts the program on an error; the fit reports through its result.
  // Set once: `table` fits on many threads, and each setting it again was a data race.
  static const bool gslHandlerOff = [] {
    gsl_set_error_handler_off();
    return true;
  }();
  (void)gslHandlerOff;
  TrvSubjectFit fit;
  fit.model = model;
  fit.points = static_cast<int>(points.size());
  const std::vector<int> slots = ModelSlots(model);
  if (2 * fit.points <= static_cast<int>(slots.size())) {
    fit.problem = "too few trusted bins (" + std::to_string(fit.points) + ") for the " +
                  std::string(TrvSubjectModelName(model)) + " model";
    return fit;
  }
  Problem problem;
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
  std::vector<double> variances;
  for (const TrvFitPoint& point : points) variances.push_back(point.variance);
  problem.weight = Weights(variances, fit.weighted, problem.absoluteScale);
  if (!grid) grid.reset(new DelayGrid(points));
  problem.grid = grid.get();
  double dataScale = DataScale(problem);
  Solution solution = FitFaces(problem, slots, dataScale);
  if (!solution.ok) {
    fit.problem = "the fit did not converge";
    return fit;
  }
  // The printed variance of a bin is |Hp + 1/Hsys|^2 times a factor of its signal-to-noise
  // ratio, with the measured Hp. Where noise drags U/E towards -1/Hsys that variance shrinks
  // with the very error it should measure, and such a bin pulls the fit hardest. So the fit
  // is repeated with the variances of the fitted model (iteratively reweighted least squares).
  // A model that describes no subject has no variances worth taking.
  for (int pass = 0; pass < kReweightings && CanReweight(points); ++pass) {
    TrvSubjectFit provisional;
    TakeParameters(solution, provisional);
    if (!Implausible(provisional).empty()) break;
    const Parameters& x = solution.x;
    for (std::size_t i = 0; i < points.size(); ++i) {
      variances[i] =
          std::norm(Model(x, points[i].omega) * problem.chain[i] + points[i].inverseElement) *
          points[i].varianceFactor;
    }
    Problem reweighted = problem;
    reweighted.weight = Weights(variances, fit.weighted, reweighted.absoluteScale);
    const double scale = DataScale(reweighted);
    Solution next = FitFaces(reweighted, slots, scale);
    if (!next.ok) break;
    problem = reweighted;
    dataScale = scale;
    solution = next;
  }
  const Solution* best = &solution;
  const Parameters& p = best->x;
  TakeParameters(*best, fit);
  double sum = 0.0;
  for (std::size_t i = 0; i < problem.omega.size(); ++i) {
    sum += std::norm(Model(p, problem.omega[i]) * problem.chain[i] - problem.measured[i]);
  }
  fit.rmsResidual = std::sqrt(sum / static_cast<double>(problem.omega.size()));
  double power = 0.0;
  for (const Complex& hp : problem.measured) power += std::norm(hp);
  fit.vaf = 100.0 * (1.0 - sum / power);
  fit.freeParameters = static_cast<int>(slots.size()) - best->held;
  fit.criterion = Criterion(best->cost, dataScale, 2 * fit.points, fit.freeParameters);
  fit.problem = Implausible(fit);
  fit.ok = fit.problem.empty();
  return fit;
}

}  // namespace

TrvSubjectFit TrvFitSubject(const std::vector<TrvFitPoint>& points, const TrvLoopChain& chain,
                            TrvSubjectModel model) {
  std::unique_ptr<DelayGrid> grid;
  return FitSubject(points, chain, model, grid);
}

const TrvSubjectFit& TrvSubjectFits::Chosen() const {
  return chosen >= 0 ? models[chosen] : Of(TrvSubjectModel::kLeadLag);
}

void TrvChooseSubjectModel(TrvSubjectFits& fits) {
  fits.chosen = -1;
  double lowest = INFINITY;
  for (const TrvSubjectFit& fit : fits.models) {
    if (fit.ok) lowest = std::min(lowest, fit.criterion);
  }
  for (int m = 0; m < kTrvSubjectModelCount; ++m) {
    const TrvSubjectFit& fit = fits.models[m];
    if (!fit.ok || !(fit.criterion <= lowest + kTrvCriterionTie)) continue;
    if (fits.chosen < 0) {
      fits.chosen = m;
      continue;
    }
    const TrvSubjectFit& best = fits.models[fits.chosen];
    // On an exact tie the model of fewer parameters of its own wins: a lead-lag fit holding
    // TL at 0 is the lag model, and is named so.
    const std::size_t own = ModelSlots(fit.model).size();
    const std::size_t bestOwn = ModelSlots(best.model).size();
    if (fit.freeParameters < best.freeParameters ||
        (fit.freeParameters == best.freeParameters &&
         (fit.criterion < best.criterion || (fit.criterion == best.criterion && own < bestOwn)))) {
      fits.chosen = m;
    }
  }
}

TrvSubjectFits TrvFitSubjectModels(const std::vector<TrvFitPoint>& points,
                                   const TrvLoopChain& chain) {
  TrvSubjectFits fits;
  std::unique_ptr<DelayGrid> grid;
  for (int m = 0; m < kTrvSubjectModelCount; ++m) {
    fits.models[m] = FitSubject(points, chain, static_cast<TrvSubjectModel>(m), grid);
  }
  TrvChooseSubjectModel(fits);
  return fits;
}

std::vector<TrvFitPoint> TrvFitPointsOf(const TrvAnalysisResults& results, bool allBins) {
  std::vector<TrvFitPoint> points;
  const TrvList* hp = results.GetPilotResponse();
  const TrvMatrix* sines = results.GetForcingSines();
  if (hp == nullptr || sines == nullptr || sines->Cols() <= TrvSineColumn::kFrequency)
    return points;
  const TrvArray* variance = results.GetGainVariance();
  const TrvList* system = results.GetSystemResponse();
  const std::vector<TrvBinStatus>& status = results.GetBinStatus();
  for (int i = 0; i < hp->Count() && i < sines->Rows(); ++i) {
    const TrvComplex* value = hp->GetAs<TrvComplex>(i);
    if (value == nullptr) continue;
    // Results made without a status (by hand) count every bin as trusted. Bins whose printed
    // variance is not trusted are left out: weighted by it, a bin near the threshold with U/E
    // drawn towards -1/Hsys pulls the fit far more than its true scatter deserves.
    if (i < static_cast<int>(status.size())) {
      if (status[i] == TrvBinStatus::kUnmeasurable) continue;
      if (status[i] != TrvBinStatus::kTrusted && !allBins) continue;
    }
    TrvFitPoint point;
    point.omega = sines->At(i, TrvSineColumn::kFrequency);
    point.hp = Complex(value->re, value->im);
    if (variance != nullptr && i < variance->Count()) point.variance = variance->Get(i);
    const TrvComplex* element =
        system != nullptr && i < system->Count() ? system->GetAs<TrvComplex>(i) : nullptr;
    if (element != nullptr && point.variance > 0.0) {
      const Complex h(element->re, element->im);
      const double spread = std::norm(point.hp + 1.0 / h);
      if (std::abs(h) > 0.0 && spread > 0.0) {
        point.inverseElement = 1.0 / h;
        point.varianceFactor = point.variance / spread;
      }
    }
    points.push_back(point);
  }
  return points;
}

TrvSubjectFits TrvFitSubjectModelsToResults(const TrvExperimentSettings& experiment,
                                            const TrvAnalysisResults& results, int axis,
                                            bool allBins) {
  TrvSubjectFits fits;
  std::string problem;
  TrvLoopChain chain;
  std::vector<TrvFitPoint> points;
  if (TrvMakeLoopChain(experiment, chain, problem)) {
    points = TrvFitPointsOf(results, allBins);
    if (points.empty() && results.GetPilotResponse() == nullptr) {
      problem = "no describing function to fit";
    } else if (points.empty()) {
      problem = "no trusted bins are left";
    }
  }
  if (!problem.empty()) {
    for (int m = 0; m < kTrvSubjectModelCount; ++m) {
      fits.models[m].model = static_cast<TrvSubjectModel>(m);
      fits.models[m].problem = problem;
    }
    return fits;
  }
  fits = TrvFitSubjectModels(points, chain);
  const TrvSystemSettings* systems = experiment.GetSystemSettings();
  const TrvMatrix* table = systems == nullptr ? nullptr
                           : axis == 1        ? systems->GetHorizontalSystem()
                                              : systems->GetVerticalSystem();
  TrvDiscreteResponse element;
  const bool known =
      table != nullptr && TrvMakeDiscreteResponse(*table, chain.samplePeriod, 3, element, problem);
  const TrvSubjectFit* checked[kTrvSubjectModelCount];
  int count = 0;
  for (const TrvSubjectFit& fit : fits.models) {
    if (fit.ok && known) checked[count++] = &fit;
  }
  bool stable[kTrvSubjectModelCount];
  TrvFittedLoopsStable(element, chain, checked, count, stable);
  for (int i = 0; i < count; ++i) {
    if (stable[i]) continue;
    TrvSubjectFit& fit = fits.models[checked[i] - fits.models];
    fit.ok = false;
    fit.problem = "the fitted model makes the loop unstable";
  }
  TrvChooseSubjectModel(fits);
  return fits;
}

TrvSubjectFit TrvFitSubjectToResults(const TrvExperimentSettings& experiment,
                                     const TrvAnalysisResults& results, int axis,
                                     TrvSubjectModel model, bool allBins) {
  return TrvFitSubjectModelsToResults(experiment, results, axis, allBins).Of(model);
}
