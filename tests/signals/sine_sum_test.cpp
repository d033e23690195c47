// Sums of sines: table form, evaluation, text dump, and sampling over a range.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "signals/function_sine_sum.h"
#include "signals/function_tf.h"

namespace {

// One sine per row, as amplitude, frequency in rad/s and phase in rad: sin(t) + 0.5 sin(2t +
// 1.5708).
TrvMatrix Table() {
  TrvMatrix table("1 1 0; 0.5 2 1.5708");
  return table;
}

TEST(SineSum, TableRoundTripsAndEvaluatesTheScaledSum) {
  TrvFunctionSineSum sum;
  sum.SetFromMatrix(Table());
  ASSERT_EQ(sum.SineCount(), 2);
  // Only the second sine counts at t = 0. Its phase is pi / 2 rounded to four decimals, hence the
  // tolerance.
  EXPECT_NEAR(sum.Evaluate(0.0), 0.5, 1e-5);
  sum.SetScale(2.0);
  for (double t : {0.0, 0.3, 1.7, 12.5}) {
    EXPECT_DOUBLE_EQ(sum.Evaluate(t), 2.0 * (std::sin(t) + 0.5 * std::sin(2 * t + 1.5708))) << t;
  }
  // The table returns the amplitudes as they were set; the scale of 2 is not multiplied in.
  std::unique_ptr<TrvMatrix> back(sum.ToMatrix());
  ASSERT_EQ(back->Rows(), 2);
  ASSERT_EQ(back->Cols(), 3);
  const TrvMatrix table = Table();
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(back->At(r, c), table.At(r, c));
  }
}

TEST(SineSum, TableOfOtherWidthChangesNothing) {
  TrvFunctionSineSum sum;
  sum.SetFromMatrix(Table());
  // Neither two rows of two nor one row of four is accepted: a table needs exactly three columns.
  sum.SetFromMatrix(TrvMatrix("1 2; 3 4"));
  sum.SetFromMatrix(TrvMatrix("1 2 3 4"));
  EXPECT_EQ(sum.SineCount(), 2);
  EXPECT_FALSE(sum.AddTerm(nullptr));
  EXPECT_TRUE(sum.AddTerm(new TrvFunctionSine()));
  EXPECT_EQ(sum.SineCount(), 3);
  // A default sine has a frequency of 2 pi rad/s, one cycle per second.
  EXPECT_DOUBLE_EQ(sum.GetSine(2)->GetFrequency(), 6.283185307179586);
}

TEST(SineSum, PrintJoinsTheSines) {
  TrvFunctionSineSum sum;
  sum.SetFromMatrix(Table());
  TrvMessageCapture messages;
  sum.Print();
  EXPECT_EQ(messages.Take(), "1sin(1t + 0) + 0.5sin(2t + 1.5708)");
}

TEST(EvaluateRange, SamplesByRepeatedAdditionOfTheStep) {
  TrvFunctionSineSum sum;
  sum.SetFromMatrix(Table());
  sum.SetStep(0.1);
  sum.SetCoefficient(3.0);
  TrvArray* arguments = new TrvArray(2);  // replaced and destroyed by the call
  // The range holds ten whole steps, giving samples at 0 to 0.9; the point near 1.0 is not
  // included.
  std::unique_ptr<TrvArray> values(sum.EvaluateRange(0.0, 1.05, arguments));
  ASSERT_EQ(values->Count(), 10);
  ASSERT_EQ(arguments->Count(), 10);
  double t = 0.0;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(arguments->Get(i), t);
    // EvaluateRange applies the coefficient 3, whereas Evaluate does not.
    EXPECT_EQ(values->Get(i), 3.0 * sum.Evaluate(t));
    // Adding the step repeats the rounding of the sampled arguments; i * 0.1 could differ in the
    // last bit and fail the exact comparison.
    t += 0.1;
  }
  delete arguments;

  // Ranges without a whole step, and steps that are zero or negative, give no samples.
  const struct {
    double from, to, step;
  } empty[] = {{1.0, 1.05, 0.1}, {2.0, 1.0, 0.1}, {0.0, 1.0, 0.0}, {0.0, 1.0, -0.1}};
  for (const auto& c : empty) {
    sum.SetStep(c.step);
    // With no samples the argument pointer is not replaced, so null stays null and there is
    // nothing to delete.
    TrvArray* untouched = nullptr;
    std::unique_ptr<TrvArray> none(sum.EvaluateRange(c.from, c.to, untouched));
    EXPECT_EQ(none->Count(), 0) << c.from << " " << c.to << " " << c.step;
    EXPECT_EQ(untouched, nullptr);
  }
}

TEST(ReservedSlots, AnswerZerosSizedByTheStep) {
  TrvFunction base;
  std::unique_ptr<TrvArray> one(base.RangeSlot1(0, 5));
  std::unique_ptr<TrvArray> none(base.RangeSlot2(0, 5));
  EXPECT_EQ(one->Count(), 1);
  EXPECT_EQ(none->Count(), 0);
  TrvFunctionTF tf;
  tf.SetStep(0.5);
  std::unique_ptr<TrvArray> four(tf.RangeSlot1(1.0, 3.2));
  std::unique_ptr<TrvArray> empty(tf.RangeSlot2(3.0, 1.0));
  // (3.2 - 1.0) / 0.5 = 4.4, rounded down to 4 values; the reversed range below gives none.
  EXPECT_EQ(four->Count(), 4);
  EXPECT_EQ(four->SumAbs(), 0.0);
  EXPECT_EQ(empty->Count(), 0);
  EXPECT_EQ(tf.ValueSlot1(1, 2), 0.0);
}

}  // namespace
