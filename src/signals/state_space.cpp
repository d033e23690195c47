/*
 * Converts a transfer function into matrices A, B, C and D, discretises them into Phi and Psi for
 * the sample time, and advances the system sample by sample. Both conversion methods check their
 * input, drop the old matrices and hand over to Realise, which either fills all of them or falls
 * back to the zero system. CheckTemps sizes the buffer that Step uses. Step reads the system
 * matrices and writes only the state, the output and that buffer.
 */
#include "signals/state_space.h"

#include "numerics/message_channel.h"
#include "numerics/owned_matrix.h"

namespace {

const char* const kCheckTempsError =
    "ERROR: One or all of the system matrices were NULL, could not create temporary matrices. "
    "[in TrvStateSpace::CheckTemps()]";

std::unique_ptr<TrvMatrix> ZeroMatrix(int rows, int cols) {
  auto m = std::make_unique<TrvMatrix>(rows, cols);
  m->SetZero();
  return m;
}

}  // namespace

TrvStateSpace::TrvStateSpace() {
  MakeZeroSystem();
}

TrvStateSpace::TrvStateSpace(double dt) : dt_(dt) {
  MakeZeroSystem();
}

TrvStateSpace::TrvStateSpace(double dt, TrvFunctionTF& tf, int outputs) : dt_(dt) {
  // Comes before the conversion, which can return early without building matrices; the object can
  // then still be stepped.
  MakeZeroSystem();
  FromTransferFunction(tf, outputs);
}

TrvStateSpace::TrvStateSpace(double dt, const TrvMatrix& tfMatrix, int outputs) : dt_(dt) {
  MakeZeroSystem();
  FromTFMatrix(tfMatrix, outputs);
}

TrvStateSpace::~TrvStateSpace() = default;

void TrvStateSpace::DiscardMatrices() {
  A_.reset();
  B_.reset();
  C_.reset();
  D_.reset();
  Phi_.reset();
  Psi_.reset();
  x_.reset();
  y_.reset();
}

void TrvStateSpace::MakeZeroSystem() {
  A_ = ZeroMatrix(1, 1);
  B_ = ZeroMatrix(1, 1);
  C_ = ZeroMatrix(1, 1);
  D_ = ZeroMatrix(1, 1);
  Phi_ = ZeroMatrix(1, 1);
  Psi_ = ZeroMatrix(1, 1);
  x_ = ZeroMatrix(1, 1);
  y_ = ZeroMatrix(1, 1);
  CheckTemps();
}

int TrvStateSpace::FromTransferFunction(TrvFunctionTF& tf, int outputs) {
  const int nn = tf.GetNumerator()->GetOrder();
  const int nd = tf.GetDenominator()->GetOrder();
  if (outputs < 1) {
    TrvMessage() << "ERROR: A state-space system needs at least one output, " << outputs
                 << " were asked for. [in TrvStateSpace::FromTransferFunction()]" << std::endl;
    return -1;
  }
  if (nd < nn) {
    TrvMessage() << "WARNING: The transfer function is improper, numerator order is larger than "
                    "denominator order. [in TrvStateSpace::FromTransferFunction()]"
                 << std::endl;
    return 1;
  }
  // Every extra output uses up one order of difference: orders 3 and 1 allow 3 outputs, so a
  // request for 4 is lowered to 3.
  if (nd - nn < outputs - 1) {
    const int possible = nd - nn + 1;
    TrvMessage() << "WARNING: The wanted number of outputs could not be generated: " << outputs
                 << " > " << possible << ". The number of outputs will be made equal to "
                 << possible << " [in TrvStateSpace::FromTransferFunction()]" << std::endl;
    outputs = possible;
  }
  const TrvMatrix* P = tf.getTransferFunction();
  if (!P->IsValid()) return -1;
  if (P->Cols() < 1) return 2;
  // From here on the old system is gone, so the checks that leave it unchanged stand above, and
  // Realise must refill every matrix.
  DiscardMatrices();
  return Realise(*P, outputs, "[in TrvStateSpace::FromTransferFunction()]");
}

int TrvStateSpace::FromTFMatrix(const TrvMatrix& P, int outputs) {
  if (!P.IsValid() || P.Rows() != 2 || P.Cols() < 1) return 2;
  if (outputs < 1) {
    TrvMessage() << "ERROR: A state-space system needs at least one output, " << outputs
                 << " were asked for. [in TrvStateSpace::FromTFMatrix()]" << std::endl;
    return -1;
  }
  DiscardMatrices();
  return Realise(P, outputs, "[in TrvStateSpace::FromTFMatrix()]");
}

int TrvStateSpace::Realise(const TrvMatrix& P, int p, const char* place) {
  // The last column belongs to the highest power, so a denominator padded with a zero there fails
  // the next test instead of getting a lower order.
  const int n = P.Cols() - 1;
  const double an = P.At(1, n);
  if (an == 0.0) {
    // Every coefficient of the realisation is divided by it.
    TrvMessage() << "ERROR: The leading denominator coefficient is zero, the transfer function "
                    "cannot be converted. "
                 << place << std::endl;
    MakeZeroSystem();
    return -1;
  }
  if (n > kMaxOrder) {
    TrvMessage() << "ERROR: The transfer function has order " << n << ", above the highest order "
                 << kMaxOrder << " that can be simulated. " << place << std::endl;
    MakeZeroSystem();
    return -1;
  }
  if (n == 0) {
    if (p > 1) {
      TrvMessage() << "To many outputs: " << p
                   << ". Position system can only have 1 output [in "
                      "TrvStateSpace.FromTransferFunction()]"
                   << std::endl;
      MakeZeroSystem();
      return -1;
    }
    MakeZeroSystem();
    D_->At(0, 0) = P.At(0, 0) / an;
    // With Phi and C zero, the state after a step equals the output, gain times u. Rows 6 and 2
    // give a gain of 3.
    Psi_->At(0, 0) = D_->At(0, 0);
    return 1;
  }

  A_ = ZeroMatrix(n, n);
  B_ = ZeroMatrix(n, 1);
  C_ = ZeroMatrix(p, n);
  D_ = ZeroMatrix(p, 1);
  x_ = ZeroMatrix(n, 1);
  y_ = ZeroMatrix(p, 1);
  const double bn = P.At(0, n);
  // Row i takes the coefficients of power n - 1 - i. For 1/(s^2 + 3s + 2) this gives A = [-3 1; -2
  // 0] and B = [0; 1].
  for (int i = 0; i < n; ++i) {
    const int k = n - 1 - i;
    const double ak = P.At(1, k);
    A_->At(i, 0) = -ak / an;
    if (i < n - 1) A_->At(i, i + 1) = 1.0;
    // Subtracting bn * ak / an removes the part that D passes straight through: s/(s + 1) becomes
    // 1 - 1/(s + 1), with D = 1 and B = -1.
    B_->At(i, 0) = (P.At(0, k) - bn * ak / an) / an;
  }
  C_->At(0, 0) = 1.0;
  D_->At(0, 0) = bn / an;
  // Each further output row is the previous one times A: the next time derivative.
  for (int r = 1; r < p; ++r) {
    double feedThrough = 0.0;
    for (int j = 0; j < n; ++j) {
      double sum = 0.0;
      for (int k = 0; k < n; ++k) sum += C_->At(r - 1, k) * A_->At(k, j);
      C_->At(r, j) = sum;
      // The derivative of C x + D u also holds D times the derivative of u, which has no place in
      // these matrices; it drops out while D of the row above is 0, as the output limit in
      // FromTransferFunction ensures.
      feedThrough += C_->At(r - 1, j) * B_->At(j, 0);
    }
    D_->At(r, 0) = feedThrough;
  }

  TrvMatrix Adt(*A_);
  Adt *= dt_;
  TrvOwnedMatrix phi(Adt.ExpSeries(1e-16));
  // If the series fails, Phi_ stays null after DiscardMatrices, and CheckTemps below turns that
  // into the zero system.
  if (phi != nullptr && phi->IsValid()) Phi_.reset(phi.release());

  // Psi = (I + sum over i >= 2 of (A dt)^(i-1) / i!) B dt: the zero-order-hold input integral.
  TrvMatrix S(n, n);
  S.SetZero();
  for (int i = 0; i < n; ++i) S.At(i, i) = 1.0;
  TrvMatrix term(Adt);
  TrvMatrix scratch(n, n);
  for (int i = 2; i <= 49; ++i) {
    const double factorial = TrvMatrix::Factorial(i);
    for (int r = 0; r < n; ++r) {
      // The factorial goes into scratch only, so term remains the plain power of A dt for the next
      // pass.
      for (int c = 0; c < n; ++c) scratch.At(r, c) = term.At(r, c) / factorial;
    }
    if (!(scratch.MaxAbs() > 1e-16)) break;
    S += scratch;
    term *= Adt;
  }
  Psi_ = ZeroMatrix(n, 1);
  for (int r = 0; r < n; ++r) {
    double sum = 0.0;
    for (int c = 0; c < n; ++c) sum += S.At(r, c) * B_->At(c, 0);
    // No inverse of A is needed, so an integrator works: for 1/s, S stays 1 and Psi is dt. For
    // 40/(s + 40) with dt = 0.02, S is about 0.6883 and Psi about 0.5507, while Phi is about
    // 0.4493.
    Psi_->At(r, 0) = sum * dt_;
  }

  if (CheckTemps() != "ok") {
    TrvMessage() << kCheckTempsError << std::endl;
    MakeZeroSystem();
    return -1;
  }
  return 1;
}

std::string TrvStateSpace::CheckTemps() {
  if (!A_ || !B_ || !C_ || !D_ || !Phi_ || !Psi_) return kCheckTempsError;
  // Step compares this length with the order, so it has to follow every change in the size of A_.
  next_.assign(static_cast<size_t>(A_->Rows()), 0.0);
  return "ok";
}

const TrvMatrix* TrvStateSpace::Step(TrvMatrix& x, double u) {
  const int n = Phi_->Rows();
  const int p = C_->Rows();
  if (!x.IsValid() || x.Rows() != n || x.Cols() < 1 || next_.size() != static_cast<size_t>(n)) {
    TrvMessage() << "ERROR: The state vector does not fit the system. [in TrvStateSpace::Step()]"
                 << std::endl;
    return y_.get();
  }
  // The output belongs to the state before the update: y(k) = C x(k) + D u(k).
  for (int i = 0; i < p; ++i) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += C_->At(i, j) * x.At(j, 0);
    y_->At(i, 0) = sum + D_->At(i, 0) * u;
  }
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += Phi_->At(i, j) * x.At(j, 0);
    // Collected aside, because each row needs the complete old x; writing x here would feed new
    // values into later rows.
    next_[static_cast<size_t>(i)] = sum + Psi_->At(i, 0) * u;
  }
  for (int i = 0; i < n; ++i) {
    // x_ is a copy for GetState; the next step starts from the caller's x.
    x_->At(i, 0) = next_[static_cast<size_t>(i)];
    x.At(i, 0) = next_[static_cast<size_t>(i)];
  }
  return y_.get();
}

void TrvStateSpace::Print() const {
  TrvMessage() << "Matrices of TrvStateSpace" << std::endl;
  const struct {
    const char* label;
    const TrvMatrix* matrix;
  } items[] = {{"A matrix:", A_.get()},     {"B matrix:", B_.get()},
               {"C matrix:", C_.get()},     {"D matrix:", D_.get()},
               {"Phi matrix:", Phi_.get()}, {"Psi matrix:", Psi_.get()},
               {"State vector:", x_.get()}, {"Output vector:", y_.get()}};
  for (const auto& item : items) {
    if (item.matrix == nullptr) continue;
    TrvMessage() << item.label << std::endl;
    item.matrix->Print();
  }
}
