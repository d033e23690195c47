// Polynomials and power terms: construction from coefficient rows, text forms, cache, product.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "signals/function_poly.h"
#include "signals/function_power.h"

namespace {

// Coefficients are in ascending order: column k multiplies s^k.
TrvMatrix Row(const std::vector<double>& values) {
  TrvMatrix m(1, static_cast<int>(values.size()));
  for (size_t k = 0; k < values.size(); ++k) m.At(0, static_cast<int>(k)) = values[k];
  return m;
}

std::vector<double> RowValues(const TrvMatrix& m) {
  std::vector<double> values;
  for (int k = 0; k < m.Cols(); ++k) values.push_back(m.At(0, k));
  return values;
}

// A coefficient of 1 is dropped when the exponent is positive, but -1 keeps its digit at exponent
// 1 and loses it above that: "-1s" against "-s^2". A zero coefficient gives an empty string, and
// numbers are cut to six significant digits, so 1234567 reads 1.23457e+06.
TEST(PowerTerm, TextFormsFollowSignAndExponentRules) {
  struct Case {
    double c;
    int n;
    const char* text;
  } cases[] = {
      {40, 0, "40"},
      {1, 1, "s"},
      {-1, 1, "-1s"},
      {-1, 2, "-s^2"},
      {2.5, 3, "2.5s^3"},
      {1, 2, "s^2"},
      {0, 3, ""},
      {0.125, 1, "0.125s"},
      {1e-7, 2, "1e-07s^2"},
      {-3, 0, "-3"},
      {1234567, 1, "1.23457e+06s"},
  };
  for (const Case& c : cases) {
    TrvFunctionPower term(c.c, c.n);
    EXPECT_EQ(term.ToString(), c.text) << c.c << " s^" << c.n;
  }
  TrvFunctionPower term(2, 3);
  term.SetVariable("x");
  EXPECT_EQ(term.ToString(), "2x^3");
}

TEST(PowerTerm, ComplexPowerMatchesComplexArithmetic) {
  for (int n = 0; n <= 5; ++n) {
    TrvFunctionPower term(-1.5, n);
    // EvaluateComplex overwrites its argument with the result, so z has to be built anew for every
    // exponent.
    TrvComplex z(0.3, -1.7);
    term.EvaluateComplex(z);
    const std::complex<double> expected = -1.5 * std::pow(std::complex<double>(0.3, -1.7), n);
    EXPECT_NEAR(z.re, expected.real(), 1e-12) << n;
    EXPECT_NEAR(z.im, expected.imag(), 1e-12) << n;
    EXPECT_DOUBLE_EQ(term.Evaluate(1.3), -1.5 * std::pow(1.3, n));
  }
}

// Trailing zeros lower the order, while zeros before the last nonzero value only leave out a term:
// 0 2 0 0 becomes order 1 with one term and coefficients 0 2. An all-zero row returns 0 and yields
// order -1, yet its coefficient row still holds a single 0.
TEST(Polynomial, SetFromRowDropsTrailingZerosAndSkipsZeroTerms) {
  struct Case {
    std::vector<double> row;
    int result;
    int order;
    int terms;
    std::vector<double> coefficients;
    std::string text;
  } cases[] = {
      {{1, 0, 0}, 1, 0, 1, {1}, "1"},
      {{0, 2, 0, 0}, 1, 1, 1, {0, 2}, "2s"},
      {{40, 1}, 1, 1, 2, {40, 1}, "40 + s"},
      {{0, 0, 0}, 0, -1, 0, {0}, ""},
  };
  for (const Case& c : cases) {
    TrvFunctionPoly poly;
    TrvMatrix row = Row(c.row);
    TrvMessageCapture messages;
    EXPECT_EQ(poly.setPolynomial(&row), c.result);
    // Taken before the getters run, so the text compared below comes from setPolynomial alone.
    const std::string out = messages.Take();
    EXPECT_EQ(poly.GetOrder(), c.order);
    EXPECT_EQ(poly.TermCount(), c.terms);
    EXPECT_EQ(RowValues(*poly.GetCoefficients()), c.coefficients);
    EXPECT_EQ(poly.ToString(), c.text);
    EXPECT_EQ(out, c.result == 0
                       ? "The order of the polynomial was found to be -1, did you pass a "
                         "zero matrix as argument? [in TrvFunctionPoly::setPolynomial()]\n"
                       : "");
  }
  TrvFunctionPoly poly;
  // A null matrix has its own result, -1, distinct from the 0 of a zero matrix.
  EXPECT_EQ(poly.setPolynomial(nullptr), -1);
}

// The coefficient string writes inner zeros out and can be parsed again, whereas ToString is for
// reading: it joins terms with a plus sign even before a negative one, as in "1 + -s^3".
TEST(Polynomial, CoefficientStringReadsBackToTheSamePolynomial) {
  struct Case {
    const char* typed;
    const char* coefficients;
    const char* text;
  } cases[] = {
      {"0 2", "0 2", "2s"},
      {"40 1", "40 1", "40 + s"},
      {"0 2.5 -1 1", "0 2.5 -1 1", "2.5s + -s^2 + s^3"},
      {"1 0 0 -1", "1 0 0 -1", "1 + -s^3"},
      {"-1 -1", "-1 -1", "-1 + -1s"},
      {"0.001 0 1e+06", "0.001 0 1e+06", "0.001 + 1e+06s^2"},
  };
  for (const Case& c : cases) {
    TrvFunctionPoly poly;
    EXPECT_EQ(poly.SetFromString(c.typed), 1);
    EXPECT_EQ(poly.CoefficientString(), c.coefficients) << c.typed;
    EXPECT_EQ(poly.ToString(), c.text) << c.typed;
    TrvFunctionPoly again;
    again.SetFromString(poly.CoefficientString());
    EXPECT_EQ(RowValues(*again.GetCoefficients()), RowValues(*poly.GetCoefficients()));
  }
  TrvFunctionPoly empty;
  EXPECT_EQ(empty.CoefficientString(), "");
}

TEST(Polynomial, UnparsableTextLeavesPolynomialUnchanged) {
  TrvFunctionPoly poly;
  poly.SetFromString("40 1");
  // The result is 1 here as well, so callers cannot use it to tell whether the polynomial changed.
  EXPECT_EQ(poly.SetFromString("4; 1"), 1);
  EXPECT_EQ(poly.ToString(), "40 + s");
}

TEST(Polynomial, AddTermInvalidatesCachedCoefficients) {
  TrvFunctionPoly poly;
  poly.SetFromString("1 2");
  // Reading the coefficients first fills the cache; without this call the later check could pass
  // with no invalidation at all.
  ASSERT_EQ(RowValues(*poly.GetCoefficients()), (std::vector<double>{1, 2}));
  EXPECT_TRUE(poly.AddTerm(new TrvFunctionPower(3, 4)));
  // Adds a second term with exponent 1. The coefficient row sums both, 2 + 5 = 7, while TermCount
  // counts them separately.
  EXPECT_TRUE(poly.AddTerm(new TrvFunctionPower(5, 1)));
  EXPECT_EQ(poly.GetOrder(), 4);
  EXPECT_EQ(RowValues(*poly.GetCoefficients()), (std::vector<double>{1, 7, 0, 0, 3}));
  EXPECT_EQ(poly.CoefficientString(), "1 2 0 0 3");  // first term of each exponent

  // A local object works here because a refused term stays with the caller.
  TrvFunctionPower negative(1, -1);
  EXPECT_FALSE(poly.AddTerm(&negative));
  EXPECT_FALSE(poly.AddTerm(nullptr));
  EXPECT_EQ(poly.TermCount(), 4);
}

TEST(Polynomial, EvaluatesRealAndComplexArguments) {
  TrvFunctionPoly poly;
  poly.SetFromString("2 -3 0.5");
  EXPECT_DOUBLE_EQ(poly.Evaluate(1.5), 2 - 3 * 1.5 + 0.5 * 1.5 * 1.5);
  poly.SetCoefficient(2.0);  // scales the complex value only
  // The result is newly allocated and belongs to the caller, hence the delete below.
  TrvComplex* z = poly.EvaluateAt(0.5, 2.0);
  const std::complex<double> s(0.5, 2.0);
  // By hand: s^2 = -3.75 + 2j, so the polynomial gives -1.375 - 5j, and the factor 2 makes it
  // -2.75 - 10j.
  const std::complex<double> expected = 2.0 * (2.0 - 3.0 * s + 0.5 * s * s);
  EXPECT_NEAR(z->re, expected.real(), 1e-12);
  EXPECT_NEAR(z->im, expected.imag(), 1e-12);
  delete z;
}

TEST(Polynomial, MultConvolvesCoefficients) {
  TrvFunctionPoly a, b;
  a.SetFromString("1 1");
  b.SetFromString("1 -1");
  TrvFunctionPoly* product = a.Mult(b);
  // (1 + s)(1 - s) = 1 - s^2: the cancelled middle power keeps a 0 in the row but has no term, so
  // two terms remain.
  EXPECT_EQ(RowValues(*product->GetCoefficients()), (std::vector<double>{1, 0, -1}));
  EXPECT_EQ(product->TermCount(), 2);
  delete product;

  TrvFunctionPoly c, d;
  c.SetFromString("2 0 3");
  d.SetFromString("0 1 4");
  product = c.Mult(d);
  // (2 + 3s^2)(s + 4s^2) = 2s + 8s^2 + 3s^3 + 12s^4.
  EXPECT_EQ(RowValues(*product->GetCoefficients()), (std::vector<double>{0, 2, 8, 3, 12}));
  delete product;
}

// Failure is shown by order -1 and a message, not by a null pointer, so the caller must still
// delete the product.
TEST(Polynomial, MultWithEmptyFactorGivesEmptyPolynomialAndMessage) {
  TrvFunctionPoly a, empty;
  a.SetFromString("1 1");
  TrvMessageCapture messages;
  TrvFunctionPoly* product = a.Mult(empty);
  EXPECT_EQ(messages.Take(),
            "Polynomials could not be multiplied, as one or both had an order of less than zero! "
            "[in TrvFunctionPoly.Mult()]\n");
  EXPECT_EQ(product->GetOrder(), -1);
  EXPECT_EQ(product->TermCount(), 0);
  delete product;
}

// Unlike ToString, Print writes the exponent even when it is 0 and puts a star after the
// coefficient. Zero terms are skipped and no newline follows.
TEST(Polynomial, PrintWritesTermsSeparatedByPlus) {
  TrvFunctionPoly poly;
  poly.SetFromString("40 0 -2.5");
  TrvMessageCapture messages;
  poly.Print();
  EXPECT_EQ(messages.Take(), "40*s^0 + -2.5*s^2");
}

}  // namespace
