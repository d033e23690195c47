/*
 * Keeps a polynomial in two forms: a list of power terms, which evaluation and text output walk
 * through, and a coefficient row used for multiplication. Setting from a matrix fills both at
 * once, whereas adding a term only marks the row stale and GetCoefficients() rebuilds it on
 * demand. The order is -1 while there are no terms.
 */
#include "signals/function_poly.h"

#include "numerics/message_channel.h"

TrvFunctionPoly::TrvFunctionPoly() = default;

TrvFunctionPoly::~TrvFunctionPoly() {
  delete coefficients_;
}

TrvFunctionPower* TrvFunctionPoly::Term(int index) const {
  // Only power terms are ever appended to a polynomial.
  return static_cast<TrvFunctionPower*>(GetTerm(index));
}

// Terms, cached row and order are cleared together because they describe the same polynomial; the
// variable name and overall coefficient survive.
void TrvFunctionPoly::Reset() {
  delete coefficients_;
  coefficients_ = nullptr;
  cacheValid_ = false;
  ClearTerms();
  order_ = -1;
}

int TrvFunctionPoly::setPolynomial(const TrvMatrix* m) {
  if (m == nullptr) return -1;
  return SetPolynomialFromRow(*m, 0);
}

int TrvFunctionPoly::SetPolynomialFromRow(const TrvMatrix& m, int row) {
  // Checked before Reset(), so a rejected call leaves the polynomial unchanged. Because Reset()
  // frees the cached row, m must not be this polynomial's own GetCoefficients() result.
  if (!m.IsValid() || row < 0 || row >= m.Rows()) return -1;
  Reset();
  order_ = m.Cols() - 1;
  while (order_ >= 0 && m.At(row, order_) == 0.0) --order_;
  if (order_ < 0) {
    TrvMessage()
        << "The order of the polynomial was found to be " << order_
        << ", did you pass a zero matrix as argument? [in TrvFunctionPoly::setPolynomial()]"
        << std::endl;
    return 0;
  }
  coefficients_ = new TrvMatrix(1, order_ + 1);
  for (int k = 0; k <= order_; ++k) {
    const double c = m.At(row, k);
    // Zero coefficients get no term but keep their column: the row 0 2 0 has order 1, one term 2 s
    // and the cached row 0 2.
    if (c != 0.0) {
      auto* term = new TrvFunctionPower(c, k);
      term->SetVariable(variable_);
      AppendTerm(term);
    }
    coefficients_->At(0, k) = c;
  }
  cacheValid_ = true;
  return 1;
}

int TrvFunctionPoly::SetFromString(const std::string& text) {
  TrvMatrix m(text);
  // Text that does not parse leaves the current polynomial in place.
  if (m.IsValid()) setPolynomial(&m);
  return 1;
}

const TrvMatrix* TrvFunctionPoly::GetCoefficients() {
  if (cacheValid_ && coefficients_ != nullptr) return coefficients_;
  delete coefficients_;
  coefficients_ = new TrvMatrix(1, order_ >= 0 ? order_ + 1 : 1);
  for (int i = 0; i < TermCount(); ++i) {
    const TrvFunctionPower* term = Term(i);
    const int e = term->GetExponent();
    // Adds rather than assigns, since AddTerm() accepts repeated exponents: 2 s and 3 s share
    // column 1 as 5.
    if (e >= 0 && e <= order_) coefficients_->At(0, e) += term->GetCoefficient();
  }
  cacheValid_ = true;
  return coefficients_;
}

bool TrvFunctionPoly::AddTerm(TrvFunctionPower* term) {
  if (term == nullptr || term->GetExponent() < 0) return false;
  if (!AppendTerm(term)) return false;
  if (term->GetExponent() > order_) order_ = term->GetExponent();
  cacheValid_ = false;
  return true;
}

TrvFunctionPoly* TrvFunctionPoly::Mult(TrvFunctionPoly& p) {
  if (order_ < 0 || p.order_ < 0) {
    TrvMessage() << "Polynomials could not be multiplied, as one or both had an order of less than "
                    "zero! [in TrvFunctionPoly.Mult()]"
                 << std::endl;
    return new TrvFunctionPoly();
  }
  // Multiplies by convolving the rows: (40 + s)(1 + 2 s) gives 40, 80 + 1 = 81 and 2. The overall
  // coefficients of the two factors do not enter. p may be this same polynomial, as the second
  // call then returns the row just cached.
  const TrvMatrix& P = *GetCoefficients();
  const TrvMatrix& Q = *p.GetCoefficients();
  TrvMatrix R(1, P.Cols() + Q.Cols() - 1);
  for (int i = 0; i < P.Cols(); ++i) {
    if (P.At(0, i) == 0.0) continue;
    for (int j = 0; j < Q.Cols(); ++j) {
      if (Q.At(0, j) != 0.0) R.At(0, i + j) += Q.At(0, j) * P.At(0, i);
    }
  }
  auto* product = new TrvFunctionPoly();
  product->setPolynomial(&R);
  return product;
}

std::string TrvFunctionPoly::ToString() const {
  std::string text;
  for (int i = 0; i < TermCount(); ++i) {
    if (i > 0) text += " + ";
    text += Term(i)->ToString();
  }
  return text;
}

void TrvFunctionPoly::Print() const {
  for (int i = 0; i < TermCount(); ++i) {
    if (i > 0) TrvMessage() << " + ";
    Term(i)->Print();
  }
}

// Works from the terms because GetCoefficients() may rebuild the cache and so cannot be called
// from a const method.
std::string TrvFunctionPoly::CoefficientString() const {
  int highest = -1;
  for (int i = 0; i < TermCount(); ++i) {
    if (Term(i)->GetExponent() > highest) highest = Term(i)->GetExponent();
  }
  std::string text;
  for (int e = 0; e <= highest; ++e) {
    if (e > 0) text += " ";
    const TrvFunctionPower* found = nullptr;
    for (int i = 0; i < TermCount() && found == nullptr; ++i) {
      if (Term(i)->GetExponent() == e) found = Term(i);
    }
    text += found != nullptr ? found->CoefficientString() : std::string("0");
  }
  return text;
}

// Leaves out the overall coefficient, which EvaluateRange() multiplies in; EvaluateComplex()
// applies it itself.
double TrvFunctionPoly::Evaluate(double x) const {
  double sum = 0.0;
  for (int i = 0; i < TermCount(); ++i) sum += Term(i)->Evaluate(x);
  return sum;
}

TrvComplex& TrvFunctionPoly::EvaluateComplex(TrvComplex& z) const {
  TrvComplex sum(0.0, 0.0);
  for (int i = 0; i < TermCount(); ++i) {
    // A term overwrites its argument with its value, so each one gets a fresh copy and z stays
    // intact until the sum is complete.
    TrvComplex value(z.re, z.im);
    sum.Add(Term(i)->EvaluateComplex(value));
  }
  z.Assign(sum);
  return z.Scale(coefficient_);
}

TrvComplex* TrvFunctionPoly::EvaluateAt(double re, double im) const {
  auto* z = new TrvComplex(re, im);
  EvaluateComplex(*z);
  return z;
}
