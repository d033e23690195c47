/*
 * Holds a numerator and a denominator polynomial and turns them into values, a two-row coefficient
 * matrix or a printed fraction. The setters lower the cache flag, and getTransferFunction then
 * rebuilds the matrix on request, while SetFromMatrix rebuilds it at once. Evaluation reads the
 * polynomials directly and does not touch the cache. The closed-loop methods build on the
 * open-loop complex value.
 */
#include "signals/function_tf.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "numerics/message_channel.h"

TrvFunctionTF::TrvFunctionTF() = default;

TrvFunctionTF::~TrvFunctionTF() {
  delete numerator_;
  delete denominator_;
  delete matrix_;
}

TrvFunctionPoly* TrvFunctionTF::GetNumerator() {
  if (numerator_ == nullptr) numerator_ = new TrvFunctionPoly();
  return numerator_;
}

TrvFunctionPoly* TrvFunctionTF::GetDenominator() {
  if (denominator_ == nullptr) denominator_ = new TrvFunctionPoly();
  return denominator_;
}

bool TrvFunctionTF::SetNumerator(TrvFunctionPoly* poly) {
  if (poly == nullptr) return false;
  // Handing back the polynomial already held must not delete it, as it is used again just below.
  if (poly != numerator_) delete numerator_;
  numerator_ = poly;
  numerator_->SetVariable("s");
  cacheValid_ = false;
  return true;
}

bool TrvFunctionTF::SetDenominator(TrvFunctionPoly* poly) {
  if (poly == nullptr) return false;
  if (poly != denominator_) delete denominator_;
  denominator_ = poly;
  denominator_->SetVariable("s");
  cacheValid_ = false;
  return true;
}

// Needs both polynomials to exist, which its callers ensure. The longer one sets the width: orders
// 0 and 1 give two columns.
TrvMatrix* TrvFunctionTF::BuildMatrix() {
  // Both polynomials empty still gives one column, so the matrix is always a valid 2-row form.
  const int width = std::max({numerator_->GetOrder(), denominator_->GetOrder(), 0}) + 1;
  auto* m = new TrvMatrix(2, width);
  if (!m->IsValid() || !m->SetSubMatrix(*numerator_->GetCoefficients(), 0, 0) ||
      !m->SetSubMatrix(*denominator_->GetCoefficients(), 1, 0)) {
    delete m;
    return nullptr;
  }
  return m;
}

int TrvFunctionTF::SetFromMatrix(const TrvMatrix& m) {
  if (!m.IsValid() || m.Rows() < 2) return 0;
  delete numerator_;
  delete denominator_;
  delete matrix_;
  matrix_ = nullptr;
  numerator_ = new TrvFunctionPoly();
  denominator_ = new TrvFunctionPoly();
  numerator_->SetPolynomialFromRow(m, 0);
  denominator_->SetPolynomialFromRow(m, 1);
  numerator_->SetVariable("s");
  denominator_->SetVariable("s");
  matrix_ = BuildMatrix();
  // A failed build leaves the flag down, so getTransferFunction tries again instead of returning
  // null.
  cacheValid_ = matrix_ != nullptr;
  return 1;
}

int TrvFunctionTF::SetFromString(const std::string& text) {
  TrvMatrix m(text);
  if (m.IsValid()) SetFromMatrix(m);
  return 1;
}

TrvMatrix* TrvFunctionTF::getTransferFunction() {
  if (cacheValid_ && matrix_ != nullptr) return matrix_;
  delete matrix_;
  matrix_ = nullptr;
  cacheValid_ = false;
  if (numerator_ == nullptr || denominator_ == nullptr) {
    // The shared error matrix is returned without being stored in matrix_, since the destructor
    // would delete it.
    return TrvMatrix::ErrorMatrix(
        "Both the denominator and numerator should not be NULL [in "
        "TrvFunctionTF::getTransferFunction()]");
  }
  matrix_ = BuildMatrix();
  if (matrix_ == nullptr) {
    return TrvMatrix::ErrorMatrix(
        "Something went wrong while constructing the transfer function matrix [in "
        "TrvFunctionTF::getTransferFunction()]");
  }
  cacheValid_ = true;
  return matrix_;
}

TrvFunctionTF* TrvFunctionTF::Mult(TrvFunctionTF& tf) {
  auto* product = new TrvFunctionTF();
  // The getters create an absent polynomial, so both factors exist, and the setter takes over the
  // new product.
  product->SetNumerator(GetNumerator()->Mult(*tf.GetNumerator()));
  product->SetDenominator(GetDenominator()->Mult(*tf.GetDenominator()));
  return product;
}

double TrvFunctionTF::Evaluate(double x) const {
  if (numerator_ == nullptr || denominator_ == nullptr) return 0.0;
  const double d = denominator_->Evaluate(x);
  if (d == 0.0) return 1e100;
  return numerator_->Evaluate(x) / d;
}

TrvComplex& TrvFunctionTF::EvaluateComplex(TrvComplex& z) const {
  if (numerator_ == nullptr || denominator_ == nullptr) {
    z.re = 0.0;
    z.im = 0.0;
    return z;
  }
  // The denominator needs its own copy of the point, because evaluating the numerator overwrites
  // z.
  TrvComplex d(z.re, z.im);
  denominator_->EvaluateComplex(d);
  numerator_->EvaluateComplex(z);
  z.Divide(d);
  return z.Scale(coefficient_);
}

TrvComplex* TrvFunctionTF::EvaluateAt(double re, double im) const {
  auto* z = new TrvComplex(re, im);
  EvaluateComplex(*z);
  return z;
}

TrvComplex& TrvFunctionTF::EvaluateClosedLoop(TrvComplex& z) const {
  EvaluateComplex(z);
  // Built before the division changes z; an open-loop value of 3 gives 3 / 4 = 0.75.
  TrvComplex onePlus(z.re + 1.0, z.im);
  return z.Divide(onePlus);
}

TrvComplex* TrvFunctionTF::EvaluateClosedLoopAt(double re, double im) const {
  auto* z = new TrvComplex(re, im);
  EvaluateClosedLoop(*z);
  return z;
}

void TrvFunctionTF::Print() const {
  if (numerator_ == nullptr || denominator_ == nullptr) return;
  const int ln = numerator_->TermCount();
  const int ld = denominator_->TermCount();
  const bool numeratorLonger = ln > ld;
  const int longest = numeratorLonger ? ln : ld;
  // Shifts the shorter line by six blanks per term for half the difference, in whole numbers: 1
  // term over 4 gives 3 / 2 = 1, so 6 blanks, and a bar of 4 * 8 - 3 = 29 hyphens. The max stops
  // the bar length from going negative when both are empty.
  const std::string pad(static_cast<size_t>(std::abs(ln - ld) / 2 * 6), ' ');
  const std::string bar(static_cast<size_t>(std::max(longest * 8 - 3, 0)), '-');
  TrvMessage() << std::endl;
  if (!numeratorLonger) TrvMessage() << pad;
  numerator_->Print();
  TrvMessage() << std::endl << bar << std::endl;
  if (numeratorLonger) TrvMessage() << pad;
  denominator_->Print();
  TrvMessage() << std::endl;
}
