// Discrete-time state-space system made once from a transfer function and stepped once per
// simulation sample: an observable canonical realisation whose extra outputs are the successive
// time derivatives of the first, discretised exactly for a zero-order-hold input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "numerics/matrix.h"
#include "numerics/object.h"
#include "signals/function_tf.h"

class TrvStateSpace : public TrvObject {
 public:
  // Highest order realised. The discretisation costs about order^3 per series term, so a typed
  // or damaged table of thousands of coefficients would stall the program for minutes.
  static const int kMaxOrder = 100;

  // A fresh system is the 1 x 1 zero system, which can be stepped. dt is the sample time [s], > 0.
  TrvStateSpace();
  explicit TrvStateSpace(double dt);
  // These run FromTransferFunction / FromTFMatrix and ignore the result code.
  TrvStateSpace(double dt, TrvFunctionTF& tf, int outputs);
  TrvStateSpace(double dt, const TrvMatrix& tfMatrix, int outputs);
  ~TrvStateSpace() override;
  TrvStateSpace(const TrvStateSpace&) = delete;
  TrvStateSpace& operator=(const TrvStateSpace&) = delete;

  // Realises tf with `outputs` outputs (output r is the r-th derivative of output 0; the count is
  // lowered to the relative degree + 1 with a warning). Returns 1 when done (also after the
  // improper-function warning, which leaves the object as it was), 2 when the coefficient matrix
  // has no columns, -1 for fewer than one output (object unchanged) or when the system cannot be
  // built (the object is then the 1 x 1 zero system).
  int FromTransferFunction(TrvFunctionTF& tf, int outputs);
  // The same from a 2 x (n + 1) coefficient matrix (numerator row, denominator row, ascending
  // powers) with `outputs` taken as given. 2 for any other shape; -1 for a zero leading
  // denominator coefficient, an order above kMaxOrder or a static gain with more than one output
  // (1 x 1 zero system left), and for fewer than one output (object unchanged).
  int FromTFMatrix(const TrvMatrix& P, int outputs);
  // "ok" when all system matrices exist (after sizing the stepping workspace), else an error text.
  std::string CheckTemps();

  // One sample: returns y = C x + D u (owned by this object, valid until the next step) and
  // replaces the caller's n x 1 state x by Phi x + Psi u, both from the old x. Allocates nothing.
  // A state of the wrong size is left alone and the last output returned.
  const TrvMatrix* Step(TrvMatrix& x, double u);

  const TrvMatrix* GetState() const { return x_.get(); }   // n x 1, last state
  const TrvMatrix* GetOutput() const { return y_.get(); }  // p x 1, last output
  const TrvMatrix* GetA() const { return A_.get(); }
  const TrvMatrix* GetB() const { return B_.get(); }
  const TrvMatrix* GetC() const { return C_.get(); }
  const TrvMatrix* GetD() const { return D_.get(); }
  const TrvMatrix* GetPhi() const { return Phi_.get(); }
  const TrvMatrix* GetPsi() const { return Psi_.get(); }
  double GetSampleTime() const { return dt_; }
  int GetOrder() const { return A_ ? A_->Rows() : 0; }        // n
  int GetOutputCount() const { return C_ ? C_->Rows() : 0; }  // p

  // "Matrices of TrvStateSpace" and every matrix with its label, on standard output.
  void Print() const override;

 private:
  int Realise(const TrvMatrix& P, int outputs, const char* place);
  void MakeZeroSystem();
  void DiscardMatrices();

  double dt_ = 0.02;
  std::unique_ptr<TrvMatrix> A_, B_, C_, D_, Phi_, Psi_, x_, y_;
  std::vector<double> next_;  // workspace for the new state, so Step never allocates
};
