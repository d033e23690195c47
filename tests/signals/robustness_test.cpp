// Transfer functions of absurd order, as typed by mistake or read from a damaged file: they are
// refused at realisation with their message instead of stalling the program in the
// discretisation, while the orders a laboratory uses are still realised.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "signals/function_tf.h"
#include "signals/state_space.h"

namespace {

// 1 / (s^n + ... + s + 1) as a 2 x (n + 1) coefficient table.
TrvMatrix AllOnesDenominator(int order) {
  TrvMatrix table(2, order + 1);
  for (int c = 0; c <= order; ++c) {
    table.At(0, c) = c == 0 ? 1.0 : 0.0;
    table.At(1, c) = 1.0;
  }
  return table;
}

TEST(StateSpaceRobustness, OrdersAboveTheLimitAreRefusedBothWays) {
  struct Case {
    int order;
    int expected;
  };
  const Case cases[] = {
      {TrvStateSpace::kMaxOrder, 1}, {TrvStateSpace::kMaxOrder + 1, -1}, {2000, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    const TrvMatrix table = AllOnesDenominator(c.order);
    const std::string message = "ERROR: The transfer function has order " +
                                std::to_string(c.order) + ", above the highest order " +
                                std::to_string(TrvStateSpace::kMaxOrder) +
                                " that can be simulated. ";

    TrvStateSpace direct(0.01);
    TrvMessageCapture messages;
    EXPECT_EQ(direct.FromTFMatrix(table, 1), c.expected);
    const std::string directOut = messages.Take();

    TrvFunctionTF tf;
    ASSERT_EQ(tf.SetFromMatrix(table), 1);
    TrvStateSpace throughTF(0.01);
    messages.Take();
    EXPECT_EQ(throughTF.FromTransferFunction(tf, 3), c.expected);
    const std::string tfOut = messages.Take();

    for (TrvStateSpace* system : {&direct, &throughTF}) {
      ASSERT_EQ(system->CheckTemps(), "ok");
      EXPECT_EQ(system->GetOrder(), c.expected == 1 ? c.order : 1);
      TrvMatrix state(system->GetOrder(), 1);
      const TrvMatrix* y = system->Step(state, 1.0);
      ASSERT_NE(y, nullptr);
      EXPECT_TRUE(std::isfinite(y->At(0, 0)));
    }
    if (c.expected == -1) {
      EXPECT_EQ(directOut, message + "[in TrvStateSpace::FromTFMatrix()]\n");
      EXPECT_EQ(tfOut, message + "[in TrvStateSpace::FromTransferFunction()]\n");
    }
  }
}

}  // namespace
