// Transfer functions: matrix and text forms, cache invalidation, evaluation, product, dump.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "common/matrix_rows.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "signals/function_tf.h"

namespace {

using Matrix = Rows;

// Coefficients run from the constant upwards. The matrix is as wide as the longer polynomial: "1
// 0; 0 1;" pads the numerator to two columns, while "1 1 0 0; 2 3 1 0" loses the last column
// because it is zero in both rows.
TEST(TransferFunction, TextFormGivesPolynomialsAndPaddedMatrix) {
  struct Case {
    const char* text;
    const char* numerator;
    const char* denominator;
    Matrix matrix;
  } cases[] = {
      {"1 0; 0 1;", "1", "s", {{1, 0}, {0, 1}}},
      {"40 0; 40 1", "40", "40 + s", {{40, 0}, {40, 1}}},
      {"1 0 0; 0 0 1", "1", "s^2", {{1, 0, 0}, {0, 0, 1}}},
      {"1 1 0 0; 2 3 1 0", "1 + s", "2 + 3s + s^2", {{1, 1, 0}, {2, 3, 1}}},
      {"0 0; 1 1", "", "1 + s", {{0, 0}, {1, 1}}},
  };
  for (const Case& c : cases) {
    TrvFunctionTF tf;
    TrvMessageCapture messages;  // the all-zero numerator writes its message
    EXPECT_EQ(tf.SetFromString(c.text), 1);
    messages.Take();
    EXPECT_EQ(tf.GetNumerator()->ToString(), c.numerator) << c.text;
    EXPECT_EQ(tf.GetDenominator()->ToString(), c.denominator) << c.text;
    // The function has no text of its own even when it is set; the readable form comes from its
    // two polynomials.
    EXPECT_EQ(tf.ToString(), "");
    TrvMatrix* m = tf.getTransferFunction();
    ASSERT_TRUE(m->IsValid());
    EXPECT_EQ(ToRows(*m), c.matrix) << c.text;
  }
}

TEST(TransferFunction, MatrixWithOneRowOrBadTextChangesNothing) {
  TrvFunctionTF tf;
  tf.SetFromString("40 0; 40 1");
  TrvMatrix oneRow(1, 2);
  EXPECT_EQ(tf.SetFromMatrix(oneRow), 0);
  // The text form returns 1 even when it takes nothing over, so the unchanged matrix below is the
  // real check.
  EXPECT_EQ(tf.SetFromString("40; 1"), 1);
  EXPECT_EQ(ToRows(*tf.getTransferFunction()), (Matrix{{40, 0}, {40, 1}}));
}

TEST(TransferFunction, SettingAPolynomialInvalidatesTheMatrix) {
  TrvFunctionTF tf;
  tf.SetFromString("1 0; 0 1");
  // This first read builds the matrix. Without it the later reads could not reveal a stale copy.
  ASSERT_EQ(ToRows(*tf.getTransferFunction()), (Matrix{{1, 0}, {0, 1}}));
  auto* numerator = new TrvFunctionPoly();
  numerator->SetFromString("2 3");
  // The variable is set to x on purpose: the function puts its own s in its place, as the text "2
  // + 3s" shows.
  numerator->SetVariable("x");
  // The function takes over the new polynomial, so the test does not delete it.
  EXPECT_TRUE(tf.SetNumerator(numerator));
  EXPECT_EQ(tf.GetNumerator()->ToString(), "2 + 3s");
  EXPECT_EQ(ToRows(*tf.getTransferFunction()), (Matrix{{2, 3}, {0, 1}}));
  auto* denominator = new TrvFunctionPoly();
  denominator->SetFromString("1 0 0 4");
  EXPECT_TRUE(tf.SetDenominator(denominator));
  // The cubic denominator widens the table to four columns, and the numerator set earlier is
  // padded with zeros to match.
  EXPECT_EQ(ToRows(*tf.getTransferFunction()), (Matrix{{2, 3, 0, 0}, {1, 0, 0, 4}}));
  EXPECT_FALSE(tf.SetNumerator(nullptr));
}

TEST(TransferFunction, MissingPolynomialGivesErrorMatrix) {
  TrvFunctionTF tf;
  TrvMessageCapture messages;
  // The result is the error matrix and not null, so callers have to test it with IsErrorMatrix.
  TrvMatrix* m = tf.getTransferFunction();
  EXPECT_EQ(messages.Take(),
            "\nBoth the denominator and numerator should not be NULL [in "
            "TrvFunctionTF::getTransferFunction()]\n");
  EXPECT_TRUE(TrvMatrix::IsErrorMatrix(m));
  EXPECT_EQ(tf.Evaluate(1.0), 0.0);
}

TEST(TransferFunction, EvaluatesAtPolesZerosAndOnTheImaginaryAxis) {
  TrvFunctionTF integrator;
  integrator.SetFromString("1 0; 0 1;");
  // At the pole s = 0 the division has no value, and 1e100 stands in for infinity.
  EXPECT_EQ(integrator.Evaluate(0.0), 1e100);
  EXPECT_DOUBLE_EQ(integrator.Evaluate(4.0), 0.25);
  // The argument is both input and result: 2j goes in and 1 / 2j = -0.5j comes back in the same
  // object.
  TrvComplex z(0.0, 2.0);
  integrator.EvaluateComplex(z);
  EXPECT_DOUBLE_EQ(z.re, 0.0);
  EXPECT_DOUBLE_EQ(z.im, -0.5);

  TrvFunctionTF lowPass;
  lowPass.SetFromString("40 0; 40 1");
  for (double w : {0.1, 1.0, 40.0, 333.0}) {
    // EvaluateAt and EvaluateClosedLoopAt return new objects that the caller must delete, unlike
    // the in-place forms.
    TrvComplex* h = lowPass.EvaluateAt(0.0, w);
    const std::complex<double> expected = 40.0 / (40.0 + std::complex<double>(0.0, w));
    EXPECT_NEAR(h->re, expected.real(), 1e-15) << w;
    EXPECT_NEAR(h->im, expected.imag(), 1e-15) << w;
    delete h;
    TrvComplex* closed = lowPass.EvaluateClosedLoopAt(0.0, w);
    // With unit feedback the loop closes as h / (1 + h), which for this filter is 40 / (80 + jw).
    const std::complex<double> closedExpected = expected / (1.0 + expected);
    EXPECT_NEAR(closed->re, closedExpected.real(), 1e-15) << w;
    EXPECT_NEAR(closed->im, closedExpected.imag(), 1e-15) << w;
    delete closed;
  }
  // At w = 40 the filter gives 40 / (40 + 40j) = 0.5 - 0.5j. At zero it gives 1, so the closed
  // loop gives 1 / (1 + 1) = 0.5.
  TrvComplex at40(0.0, 40.0);
  lowPass.EvaluateComplex(at40);
  EXPECT_DOUBLE_EQ(at40.re, 0.5);
  EXPECT_DOUBLE_EQ(at40.im, -0.5);
  TrvComplex zero(0.0, 0.0);
  lowPass.EvaluateClosedLoop(zero);
  EXPECT_DOUBLE_EQ(zero.re, 0.5);
  EXPECT_DOUBLE_EQ(zero.im, 0.0);

  lowPass.SetCoefficient(3.0);  // scales the complex response
  TrvComplex scaled(0.0, 40.0);
  lowPass.EvaluateComplex(scaled);
  EXPECT_DOUBLE_EQ(scaled.re, 1.5);
  EXPECT_DOUBLE_EQ(scaled.im, -1.5);
}

TEST(TransferFunction, MultMultipliesNumeratorsAndDenominators) {
  TrvFunctionTF a, b;
  a.SetFromString("1 0; 0 1");
  b.SetFromString("40 0; 40 1");
  TrvFunctionTF* product = a.Mult(b);
  // 1/s times 40 / (40 + s) is 40 / (40 s + s^2), so the denominator row starts with a zero
  // constant.
  EXPECT_EQ(ToRows(*product->getTransferFunction()), (Matrix{{40, 0, 0}, {0, 40, 1}}));
  // At s = 2 both sides are 0.5 * 40 / 42, about 0.476. The product is a new object, deleted
  // below.
  EXPECT_DOUBLE_EQ(product->Evaluate(2.0), a.Evaluate(2.0) * b.Evaluate(2.0));
  delete product;
}

// Print leaves out zero terms but writes coefficients of 1 in full, unlike ToString: "1 0 0"
// prints as 1*s^0.
TEST(TransferFunction, PrintCentresTheShorterPolynomialOverABar) {
  struct Case {
    const char* text;
    const char* dump;
  } cases[] = {
      {"40 0; 40 1", "\n40*s^0\n-------------\n40*s^0 + 1*s^1\n"},
      {"1 0 0; 1 2 3", "\n      1*s^0\n---------------------\n1*s^0 + 2*s^1 + 3*s^2\n"},
      {"1 2 3; 5 0 0", "\n1*s^0 + 2*s^1 + 3*s^2\n---------------------\n      5*s^0\n"},
      {"1 1; 1 1", "\n1*s^0 + 1*s^1\n-------------\n1*s^0 + 1*s^1\n"},
  };
  for (const Case& c : cases) {
    TrvFunctionTF tf;
    tf.SetFromString(c.text);
    TrvMessageCapture messages;
    tf.Print();
    EXPECT_EQ(messages.Take(), c.dump) << c.text;
  }
  // A function without polynomials prints nothing at all, not even the bar.
  TrvFunctionTF empty;
  TrvMessageCapture messages;
  empty.Print();
  EXPECT_EQ(messages.Take(), "");
}

}  // namespace
