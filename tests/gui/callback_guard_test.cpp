// A failure inside a handler is reported and stops there, instead of unwinding through GTK.
#include "gui/common/callback_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "numerics/message_channel.h"

namespace {

TEST(CallbackGuard, AFailureThrownByAHandlerIsReportedWithItsPlace) {
  TrvMessageCapture messages;
  bool after = false;
  TrvGuard("on_bToolRun_clicked", [] { throw std::runtime_error("no engine"); });
  TrvGuard("on_about1_activate", [] { throw 42; });
  TrvGuard("on_quit1_activate", [&] { after = true; });
  EXPECT_EQ(messages.Text(),
            "ERROR: no engine [in on_bToolRun_clicked]\n"
            "ERROR: unknown failure [in on_about1_activate]\n");
  EXPECT_TRUE(after);
}

}  // namespace
