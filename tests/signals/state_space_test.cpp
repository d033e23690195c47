// State-space realisation and zero-order-hold discretisation against closed forms.
#include "signals/state_space.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/matrix_rows.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "signals/function_tf.h"

namespace {

using Matrix = Rows;

// Copies the values out as nested rows, so one EXPECT_EQ against a literal compares the shape and
// each element exactly.
Matrix RowsOf(const TrvMatrix* m) {
  return ToRows(*m);
}

// A zero state of n rows. Step takes the state by reference and overwrites it with the next one,
// so a test that steps needs its own column.
TrvMatrix Column(int n) {
  TrvMatrix x(n, 1);
  x.SetZero();
  return x;
}

// For gain / (s + a) with the input held over dt, phi = e^(-a dt) and psi = gain (1 - phi) / a.
// The case {40, 40, 0.02} gives a dt = 0.8, phi of about 0.4493 and psi of about 0.5507.
TEST(StateSpace, FirstOrderLagMatchesExponentialClosedForm) {
  struct Case {
    double gain, a, dt;
  } cases[] = {{1, 1, 0.02}, {40, 40, 0.02}, {3, 0.5, 0.01}, {1, 200, 0.005}, {2, 7, 0.1}};
  for (const Case& c : cases) {
    // Row 0 is the numerator and row 1 the denominator, with the power of s rising by column, so
    // this table reads gain / (a + s).
    TrvMatrix P(2, 2);
    P.At(0, 0) = c.gain;
    P.At(0, 1) = 0;
    P.At(1, 0) = c.a;
    P.At(1, 1) = 1;
    TrvStateSpace ss(c.dt);
    ASSERT_EQ(ss.FromTFMatrix(P, 1), 1);
    const double phi = std::exp(-c.a * c.dt);
    EXPECT_DOUBLE_EQ(ss.GetA()->At(0, 0), -c.a);
    EXPECT_DOUBLE_EQ(ss.GetB()->At(0, 0), c.gain);
    EXPECT_NEAR(ss.GetPhi()->At(0, 0), phi, 1e-15) << c.a << " " << c.dt;
    // Psi cannot exceed gain / a, so the tolerance scales with that bound: 6e-15 for gain 3 and a
    // 0.5, but 5e-18 for gain 1 and a 200.
    EXPECT_NEAR(ss.GetPsi()->At(0, 0), c.gain * (1 - phi) / c.a, 1e-15 * c.gain / c.a);
  }
}

TEST(StateSpace, LowPassFilterKeepsTwoOutputs) {
  TrvFunctionTF tf;
  tf.SetFromString("40 0; 40 1");
  TrvStateSpace ss(0.02, tf, 2);
  EXPECT_EQ(ss.GetOrder(), 1);
  EXPECT_EQ(ss.GetOutputCount(), 2);
  // Here a dt = 40 * 0.02 = 0.8 and gain / a = 1, which reduces psi to 1 - phi.
  EXPECT_NEAR(ss.GetPhi()->At(0, 0), std::exp(-0.8), 1e-15);
  EXPECT_NEAR(ss.GetPsi()->At(0, 0), 1 - std::exp(-0.8), 1e-15);
  // The second output is the rate: C1 = C0 A, D1 = C0 B.
  EXPECT_EQ(RowsOf(ss.GetC()), (Matrix{{1}, {-40}}));
  EXPECT_EQ(RowsOf(ss.GetD()), (Matrix{{0}, {40}}));
}

TEST(StateSpace, DoubleIntegratorGivesPositionVelocityAcceleration) {
  TrvFunctionTF tf;
  tf.SetFromString("1 0 0; 0 0 1");
  const double dt = 0.02;
  TrvStateSpace ss(dt, tf, 3);
  EXPECT_EQ(RowsOf(ss.GetA()), (Matrix{{0, 1}, {0, 0}}));
  EXPECT_EQ(RowsOf(ss.GetB()), (Matrix{{0}, {1}}));
  // The first two outputs are the states themselves. The third is the acceleration, which for
  // 1/s^2 is the input, so its C row is zero and its D entry is 1.
  EXPECT_EQ(RowsOf(ss.GetC()), (Matrix{{1, 0}, {0, 1}, {0, 0}}));
  EXPECT_EQ(RowsOf(ss.GetD()), (Matrix{{0}, {0}, {1}}));
  // A squared is zero, so the exponential series ends at I + A dt and Phi can be compared exactly.
  // Integrating it over the sample gives Psi = (dt^2 / 2, dt) = (0.0002, 0.02).
  EXPECT_EQ(RowsOf(ss.GetPhi()), (Matrix{{1, dt}, {0, 1}}));
  EXPECT_NEAR(ss.GetPsi()->At(0, 0), dt * dt / 2, 1e-18);
  EXPECT_NEAR(ss.GetPsi()->At(1, 0), dt, 1e-18);
}

TEST(StateSpace, IntegratorLowersTheOutputCountWithAWarning) {
  TrvFunctionTF tf;
  tf.SetFromString("1 0; 0 1;");
  TrvStateSpace ss(0.02);
  TrvMessageCapture messages;
  // An order 1 system offers the output and one derivative, hence 2 outputs. Asking for 3 is
  // corrected rather than refused, so the result is still 1.
  EXPECT_EQ(ss.FromTransferFunction(tf, 3), 1);
  EXPECT_EQ(messages.Take(),
            "WARNING: The wanted number of outputs could not be generated: 3 > 2. The number of "
            "outputs will be made equal to 2 [in TrvStateSpace::FromTransferFunction()]\n");
  EXPECT_EQ(RowsOf(ss.GetA()), (Matrix{{0}}));
  EXPECT_EQ(RowsOf(ss.GetPhi()), (Matrix{{1}}));
  EXPECT_DOUBLE_EQ(ss.GetPsi()->At(0, 0), 0.02);
  EXPECT_EQ(RowsOf(ss.GetC()), (Matrix{{1}, {0}}));
  EXPECT_EQ(RowsOf(ss.GetD()), (Matrix{{0}, {1}}));
  TrvMatrix x = Column(1);
  // The output is taken from the state before the update: y = C * 0 + D * 1 = (0, 1). Only then
  // does x become Phi * 0 + Psi * 1 = 0.02, which GetState reports as well.
  const TrvMatrix* y = ss.Step(x, 1.0);
  EXPECT_EQ(RowsOf(y), (Matrix{{0}, {1}}));
  EXPECT_DOUBLE_EQ(x.At(0, 0), 0.02);
  EXPECT_DOUBLE_EQ(ss.GetState()->At(0, 0), 0.02);
}

TEST(StateSpace, ProperFunctionReproducesItsFeedThrough) {
  TrvFunctionTF tf;
  tf.SetFromString("1 1; 2 1");  // (s + 1) / (s + 2)
  TrvStateSpace ss(0.02, tf, 1);
  // Division gives (s + 1) / (s + 2) = 1 - 1 / (s + 2). The constant 1 becomes D, the remainder -1
  // becomes B and the pole gives A = -2.
  EXPECT_EQ(RowsOf(ss.GetA()), (Matrix{{-2}}));
  EXPECT_EQ(RowsOf(ss.GetB()), (Matrix{{-1}}));
  EXPECT_EQ(RowsOf(ss.GetC()), (Matrix{{1}}));
  EXPECT_EQ(RowsOf(ss.GetD()), (Matrix{{1}}));
}

TEST(StateSpace, SteppedSecondOrderSystemFollowsAnalyticStepResponse) {
  const double w = 3.0, zeta = 0.3, dt = 0.01;
  TrvMatrix P(2, 3);
  P.SetZero();
  // The table is w^2 / (w^2 + 2 zeta w s + s^2), here 9 / (9 + 1.8 s + s^2), which has unit static
  // gain, so the position settles at 1.
  P.At(0, 0) = w * w;
  P.At(1, 0) = w * w;
  P.At(1, 1) = 2 * zeta * w;
  P.At(1, 2) = 1;
  TrvStateSpace ss(dt, P, 3);
  ASSERT_EQ(ss.GetOrder(), 2);
  TrvMatrix x = Column(2);
  const double root = std::sqrt(1 - zeta * zeta);
  const double wd = w * root;
  for (int k = 0; k < 1000; ++k) {
    const double t = k * dt;
    const double decay = std::exp(-zeta * w * t);
    const double position = 1 - decay * (std::cos(wd * t) + zeta / root * std::sin(wd * t));
    const double velocity = w / root * decay * std::sin(wd * t);
    // The acceleration follows from the differential equation with input 1, so it needs no
    // differentiated formula of its own.
    const double acceleration = w * w * (1 - position) - 2 * zeta * w * velocity;
    const TrvMatrix* y = ss.Step(x, 1.0);  // output of the state before the update
    // A zero-order hold is exact for a constant input, so only rounding separates the two over the
    // 10 s. The tolerance loosens tenfold with each derivative.
    ASSERT_NEAR(y->At(0, 0), position, 1e-12) << t;
    ASSERT_NEAR(y->At(1, 0), velocity, 1e-11) << t;
    ASSERT_NEAR(y->At(2, 0), acceleration, 1e-10) << t;
  }
}

TEST(StateSpace, StaticGainScalesTheInput) {
  // A gain has order 0 but is still held as a 1 x 1 system, so callers can step it with a one-row
  // state.
  TrvStateSpace ss(0.02, FromRows({{2}, {1}}), 1);
  EXPECT_EQ(RowsOf(ss.GetD()), (Matrix{{2}}));
  EXPECT_EQ(RowsOf(ss.GetPsi()), (Matrix{{2}}));
  EXPECT_EQ(RowsOf(ss.GetPhi()), (Matrix{{0}}));
  TrvMatrix x = Column(1);
  // The inputs must give 2, -7 and 0.5: nothing of an earlier input may carry over into a later
  // output.
  for (double u : {1.0, -3.5, 0.25}) EXPECT_EQ(ss.Step(x, u)->At(0, 0), 2 * u);
}

TEST(StateSpace, ImproperFunctionKeepsThePreviousSystem) {
  TrvStateSpace ss(0.02, TrvMatrix("40 0; 40 1"), 1);
  TrvFunctionTF improper;
  improper.SetFromString("1 0 1; 1 1 0");
  TrvMessageCapture messages;
  // The result is 1 although nothing was converted. The warning, and an A that still holds -40
  // from the 40 / (40 + s) filter, are what show the refusal.
  EXPECT_EQ(ss.FromTransferFunction(improper, 1), 1);
  EXPECT_EQ(messages.Take(),
            "WARNING: The transfer function is improper, numerator order is larger than "
            "denominator order. [in TrvStateSpace::FromTransferFunction()]\n");
  EXPECT_EQ(RowsOf(ss.GetA()), (Matrix{{-40}}));
}

// Refusals leave the 1 x 1 zero system, which steps to zero whatever the input.
TEST(StateSpace, RefusedMatricesLeaveASteppableZeroSystem) {
  struct Case {
    TrvMatrix P;
    int outputs;
    const char* message;
  } cases[] = {
      {FromRows({{1, 0}, {1, 0}}), 1,
       "ERROR: The leading denominator coefficient is zero, the transfer function cannot be "
       "converted. [in TrvStateSpace::FromTFMatrix()]\n"},
      {FromRows({{1, 2, 3}, {4, 5, 0}}), 3,
       "ERROR: The leading denominator coefficient is zero, the transfer function cannot be "
       "converted. [in TrvStateSpace::FromTFMatrix()]\n"},
      {FromRows({{2}, {0}}), 1,
       "ERROR: The leading denominator coefficient is zero, the transfer function cannot be "
       "converted. [in TrvStateSpace::FromTFMatrix()]\n"},
      {FromRows({{2}, {1}}), 2,
       "To many outputs: 2. Position system can only have 1 output [in "
       "TrvStateSpace.FromTransferFunction()]\n"},
  };
  for (const Case& c : cases) {
    // Starting from a second-order system with three outputs makes leftovers visible, since its
    // matrices are larger than the 1 x 1 expected after the refusal.
    TrvStateSpace ss(0.02, TrvMatrix("1 0 0; 0 0 1"), 3);
    TrvMessageCapture messages;
    EXPECT_NE(ss.FromTFMatrix(c.P, c.outputs), 1) << c.message;
    EXPECT_EQ(messages.Take(), c.message);
    for (const TrvMatrix* m : {ss.GetA(), ss.GetB(), ss.GetC(), ss.GetD(), ss.GetPhi(), ss.GetPsi(),
                               ss.GetState(), ss.GetOutput()}) {
      // Comparing whole rows checks that each matrix shrank to 1 x 1 as well as that it holds
      // zero.
      EXPECT_EQ(RowsOf(m), (Matrix{{0}})) << c.message;
    }
    TrvMatrix x = Column(1);
    EXPECT_EQ(ss.Step(x, 5.0)->At(0, 0), 0.0);
    EXPECT_EQ(x.At(0, 0), 0.0);
  }
}

// Unlike a zero leading coefficient, which resets the system, a table without exactly two rows
// (result 2) or an output count below 1 (result -1) is turned away before the old system is
// touched.
TEST(StateSpace, WrongShapesAndOutputCountsAreRejectedUnchanged) {
  struct Case {
    TrvMatrix P;
    int outputs;
    int result;
  } cases[] = {
      {TrvMatrix("1 2"), 1, 2},
      {FromRows({{1}, {2}, {3}}), 1, 2},
      {TrvMatrix(0, 0), 1, 2},
      {TrvMatrix("1 0; 1 1"), 0, -1},
  };
  for (const Case& c : cases) {
    TrvStateSpace ss(0.02, TrvMatrix("40 0; 40 1"), 2);
    TrvMessageCapture messages;
    EXPECT_EQ(ss.FromTFMatrix(c.P, c.outputs), c.result);
    // The capture is emptied without a check, because only the result and the surviving system
    // matter here.
    messages.Take();
    EXPECT_EQ(RowsOf(ss.GetA()), (Matrix{{-40}}));
    EXPECT_EQ(ss.GetOutputCount(), 2);
  }
  TrvFunctionTF tf;
  tf.SetFromString("40 0; 40 1");
  TrvStateSpace ss(0.02, tf, 2);
  TrvMessageCapture messages;
  EXPECT_EQ(ss.FromTransferFunction(tf, -1), -1);
  EXPECT_NE(messages.Take(), "");
  EXPECT_EQ(ss.GetOutputCount(), 2);
}

TEST(StateSpace, StateOfTheWrongSizeIsLeftAlone) {
  TrvStateSpace ss(0.02, TrvMatrix("1 0 0; 0 0 1"), 3);
  // The system has order 2, so three rows do not fit. The 7 marks the surplus row, and an update
  // with input 1 would have moved row 0 from 0 to dt^2 / 2 = 0.0002.
  TrvMatrix x(3, 1);
  x.SetZero();
  x.At(2, 0) = 7.0;
  TrvMessageCapture messages;
  ss.Step(x, 1.0);
  EXPECT_NE(messages.Take(), "");
  EXPECT_EQ(x.At(2, 0), 7.0);
  EXPECT_EQ(x.At(0, 0), 0.0);
}

TEST(StateSpace, CheckTempsAndPrintDescribeTheSystem) {
  TrvStateSpace ss(0.02, TrvMatrix("1 0; 0 1"), 1);
  EXPECT_EQ(ss.CheckTemps(), "ok");
  TrvMessageCapture messages;
  ss.Print();
  const std::string out = messages.Take();
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(out.rfind("Matrices of TrvStateSpace\nA matrix:\n", 0), 0u) << out;
  size_t at = 0;
  for (const char* label :
       {"A matrix:\n", "B matrix:\n", "C matrix:\n", "D matrix:\n", "Phi matrix:\n",
        "Psi matrix:\n", "State vector:\n", "Output vector:\n"}) {
    // Each search begins just past the previous label, so the labels must appear in this order and
    // not merely somewhere in the text.
    const size_t found = out.find(label, at);
    ASSERT_NE(found, std::string::npos) << label;
    at = found + 1;
  }
}

}  // namespace
