// The runnability check of a coefficient table agrees with what the realisation accepts.
#include "signals/transfer_function_check.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "numerics/matrix.h"
#include "signals/function_tf.h"
#include "signals/state_space.h"

namespace {

// A 2 x (order + 1) table: numerator 1, denominator s^order + 1.
TrvMatrix OfOrder(int order) {
  // Column k holds the coefficient of s^k, so a table of order n needs n + 1 columns.
  TrvMatrix table(2, order + 1);
  table.SetZero();
  table.At(0, 0) = 1.0;
  table.At(1, 0) = 1.0;
  table.At(1, order) = 1.0;
  return table;
}

TEST(TransferFunctionCheck, NamesWhatTheRunCannotRealise) {
  TrvMatrix notANumber("1 0; 1 1");
  // Infinity is written in after construction, leaving an otherwise valid 1 / (1 + s) table, so
  // the coefficient check alone decides.
  notANumber.At(1, 1) = std::numeric_limits<double>::infinity();
  const TrvMatrix oneRow("1 2 3");
  // The limit and the order just above it pin both sides of the boundary: 100 passes and 101 is
  // named in the message.
  const TrvMatrix highest = OfOrder(TrvStateSpace::kMaxOrder);
  const TrvMatrix tooHigh = OfOrder(TrvStateSpace::kMaxOrder + 1);
  // The table is held by pointer so that a case can pass null or the shared error matrix, which
  // both count as empty.
  struct Case {
    const char* what;
    const TrvMatrix* table;
    std::string problem;
  };
  const TrvMatrix integrator("1 0; 0 1");
  const TrvMatrix filter("40 0; 40 1");
  TrvMatrix gain(2, 1);
  gain.At(0, 0) = 2.0;
  gain.At(1, 0) = 1.0;
  const TrvMatrix trailingZeros("1 0 0; 1 1 0");  // the zero highest powers do not count
  const TrvMatrix zeroDenominator("1 0; 0 0");
  // Numerator s over denominator 1. The denominator keeps a zero in its highest column, which does
  // not count towards its order.
  const TrvMatrix improper("0 1; 1 0");
  // Both rows are zero, and the expected text names the denominator, so that check has to come
  // before the one on the numerator.
  const TrvMatrix allZero("0 0; 0 0");
  const TrvMatrix zeroNumerator("0 0; 1 1");
  TrvMatrix zeroOverConstant(2, 1);  // found by fuzzing: passed, then failed to realise
  zeroOverConstant.At(0, 0) = 0.0;
  zeroOverConstant.At(1, 0) = 44.0;
  const Case cases[] = {
      {"1/s", &integrator, ""},
      {"40/(s + 40)", &filter, ""},
      {"a pure gain", &gain, ""},
      {"trailing zero columns", &trailingZeros, ""},
      {"the highest order", &highest, ""},
      {"no table", nullptr, "the transfer function is empty"},
      {"the error matrix", TrvMatrix::ErrorMatrix("test"), "the transfer function is empty"},
      {"one row", &oneRow, "the transfer function is empty"},
      {"an infinite coefficient", &notANumber, "a coefficient is not a finite number"},
      {"zero denominator", &zeroDenominator, "the denominator is zero"},
      {"all zero", &allZero, "the denominator is zero"},
      {"zero numerator", &zeroNumerator, "the numerator is zero"},
      {"zero over a constant", &zeroOverConstant, "the numerator is zero"},
      {"s / 1", &improper,
       "the transfer function is improper: its numerator has a higher order than its "
       "denominator"},
      {"order 101", &tooHigh,
       "the transfer function has order 101, above the highest order 100 that can be "
       "simulated"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrvTransferFunctionProblem(c.table), c.problem) << c.what;
    // A table with a reported problem ends here; only the accepted ones go on to be realised.
    if (!c.problem.empty()) continue;
    // What passes the check, the run realises as a system of its order.
    TrvFunctionTF tf;
    ASSERT_EQ(tf.SetFromMatrix(*c.table), 1) << c.what;
    TrvStateSpace system(0.01);
    // Three outputs are more than the first-order cases can give. The count is then lowered with a
    // warning and the result stays 1.
    EXPECT_EQ(system.FromTransferFunction(tf, 3), 1) << c.what;
    // A pure gain has denominator order 0 but is realised as a 1 x 1 system, hence the lower bound
    // of 1. The table with trailing zeros must come out as order 1, although it has three columns.
    EXPECT_EQ(system.GetOrder(), std::max(1, tf.GetDenominator()->GetOrder())) << c.what;
  }
}

}  // namespace
