/*
 * Pins the arithmetic, the guarded magnitude and argument, and the printed form of the complex
 * number type. In-place operations change the object and can be chained, while the product and
 * quotient forms return new objects that the caller must free.
 */
#include "numerics/complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const double kPi = 3.14159265358979323846;

TEST(TrvComplex, MagnitudeIsFloored) {
  struct Case {
    double re, im, magnitude;
  };
  const Case cases[] = {{0, 0, 1e-15}, {1e-16, 0, 1e-15}, {3, 4, 5}, {0, -2, 2}, {1e-15, 0, 1e-15}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TrvComplex(c.re, c.im).Magnitude(), c.magnitude);
  EXPECT_DOUBLE_EQ(TrvComplex(1e-16, 0).MagnitudeSquared(), 1e-32);  // no floor
}

TEST(TrvComplex, ArgumentGuardsTinyRealPart) {
  struct Case {
    double re, im, argument;
  };
  // A real part of 1e-17 counts as zero, so the sign of the imaginary part gives plus or minus
  // pi/2; when both parts are that small the argument is 0.
  const Case cases[] = {{0, 2, kPi / 2}, {1e-17, -1, -kPi / 2}, {0, 0, 0},
                        {-1, 0, kPi},    {1, 1, kPi / 4},       {1e-17, 1e-17, 0}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(TrvComplex(c.re, c.im).Argument(), c.argument) << c.re << " " << c.im;
}

TEST(TrvComplex, Arithmetic) {
  TrvComplex z(1, 0);
  z.Divide(TrvComplex(0, 2));
  EXPECT_DOUBLE_EQ(z.re, 0.0);
  EXPECT_DOUBLE_EQ(z.im, -0.5);

  TrvComplex a(1, 2);
  const TrvComplex b(3, -1);
  // (1 + 2i)(3 - i) = 3 - i + 6i + 2 = 5 + 5i.
  std::unique_ptr<TrvComplex> p(a.Product(b));
  EXPECT_DOUBLE_EQ(p->re, 5);
  EXPECT_DOUBLE_EQ(p->im, 5);
  std::unique_ptr<TrvComplex> q(p->Quotient(b));
  EXPECT_DOUBLE_EQ(q->re, 1);
  EXPECT_DOUBLE_EQ(q->im, 2);
  EXPECT_EQ(a.re, 1);  // the new-object forms leave this alone

  // Step by step: 4 + i, 8 + 2i, 7 + i, 1.75 + 0.25i.
  a.Add(b).Scale(2).Subtract(TrvComplex(1, 1)).DivideBy(4);
  EXPECT_DOUBLE_EQ(a.re, 1.75);
  EXPECT_DOUBLE_EQ(a.im, 0.25);
  // Operand and target are one object, so the old real part must still be used for the imaginary
  // one.
  a.Multiply(a);
  EXPECT_DOUBLE_EQ(a.re, 1.75 * 1.75 - 0.25 * 0.25);
  EXPECT_DOUBLE_EQ(a.im, 2 * 1.75 * 0.25);
  a.Assign(b);
  EXPECT_EQ(a.re, 3);
  EXPECT_EQ(a.im, -1);
}

TEST(TrvComplex, Text) {
  EXPECT_EQ(TrvComplex(1.5, 2).ToString(), "Img Nbr: 1.5 + 2i\n");
  EXPECT_EQ(TrvComplex(1.5, -2).ToString(), "Img Nbr: 1.5 -2i\n");
  std::unique_ptr<TrvComplex> c(TrvComplex::Create(0.02, 0));
  EXPECT_EQ(c->ToString(), "Img Nbr: 0.02 + 0i\n");
  EXPECT_EQ(TrvNumber(0.5).ToString(), "Nbr: 0.5\n");
}

}  // namespace
