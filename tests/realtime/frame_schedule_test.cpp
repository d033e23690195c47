// Frame placement in the one-thread loop, stepped on a simulated clock the way the engine
// steps it: a sample, then the frame decision, then a short poll.
#include "realtime/frame_schedule.h"

#include <gtest/gtest.h>

namespace {

struct LoopCase {
  const char* what;
  double samplePeriod;  // s
  double framePeriod;   // s
  double frameCost;     // s a frame takes to draw
  double frameNeeds;    // s the loop wants free before a sample to start a frame
};

struct LoopOutcome {
  long frames = 0;
  long skipped = 0;
  long framesIntoASample = 0;  // frames still drawing when the next sample was due
};

LoopOutcome RunLoop(const LoopCase& c, double seconds) {
  const double kSampleCost = 0.0002;
  const double kPoll = 0.00005;
  TrvFrameSchedule schedule;
  schedule.Start(0.0, c.framePeriod);
  LoopOutcome out;
  double now = 0.0;
  double nextSample = 0.0;
  while (now < seconds) {
    bool sampled = false;
    if (now >= nextSample) {
      nextSample += c.samplePeriod;
      now += kSampleCost;
      sampled = true;
    }
    if (schedule.ShouldDraw(now, sampled, nextSample - now, c.frameNeeds)) {
      schedule.Drawn(now);
      now += c.frameCost;
      ++out.frames;
      if (now > nextSample) ++out.framesIntoASample;
    }
    now += kPoll;
  }
  out.skipped = schedule.Skipped();
  return out;
}

TEST(FrameSchedule, FramesHeldForASampleKeepTheFrameRateAndNeverRunIntoTheNextSample) {
  const LoopCase cases[] = {
      // A frame that never fits before a sample waits for the next one: the frame rate must
      // not drop to the next multiple of the sample period.
      {"25 Hz frames, 100 Hz samples, held", 0.01, 0.04, 0.003, 0.015},
      {"60 Hz frames, 100 Hz samples, held", 0.01, 1.0 / 60.0, 0.003, 0.015},
      {"25 Hz frames, 50 Hz samples, held", 0.02, 0.04, 0.003, 0.025},
      // A cheap frame is drawn when due, between samples.
      {"60 Hz frames, 100 Hz samples, fitting", 0.01, 1.0 / 60.0, 0.0005, 0.001},
  };
  const double kSeconds = 20.0;
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LoopOutcome out = RunLoop(c, kSeconds);
    EXPECT_NEAR(static_cast<double>(out.frames), kSeconds / c.framePeriod, 1.0);
    EXPECT_EQ(out.skipped, 0);
    EXPECT_EQ(out.framesIntoASample, 0);
  }
}

TEST(FrameSchedule, ADisplaySlowerThanTheFramePeriodSkipsFramesAndCountsThem) {
  // 45 ms frames at a 40 ms period: every frame due meanwhile is either drawn or counted.
  const LoopCase slow{"slow display", 0.01, 0.04, 0.045, 0.05};
  const double kSeconds = 20.0;
  const LoopOutcome out = RunLoop(slow, kSeconds);
  EXPECT_LT(out.frames, kSeconds / slow.framePeriod * 0.9);
  EXPECT_GT(out.skipped, 0);
  EXPECT_NEAR(static_cast<double>(out.frames + out.skipped), kSeconds / slow.framePeriod, 1.0);
}

TEST(FrameSchedule, AfterAStallTheGridResumesWithoutABurstOfFrames) {
  TrvFrameSchedule schedule;
  schedule.Start(1.0, 0.04);
  EXPECT_TRUE(schedule.ShouldDraw(1.0, true, 0.01, 0.015));
  schedule.Drawn(1.0);
  EXPECT_NEAR(schedule.DueIn(1.0), 0.04, 1e-12);
  // The loop stalls until 1.135 s: the frames due at 1.04, 1.08 and 1.12 s.
  EXPECT_TRUE(schedule.ShouldDraw(1.135, true, 0.01, 0.015));
  schedule.Drawn(1.135);
  EXPECT_EQ(schedule.Skipped(), 2);
  EXPECT_NEAR(schedule.DueIn(1.135), 1.16 - 1.135, 1e-9);  // back on the grid
  EXPECT_FALSE(schedule.ShouldDraw(1.15, true, 0.01, 0.015));
}

TEST(FrameSchedule, ADueFrameWaitsUnlessASampleWasJustTakenOrItFits) {
  struct Case {
    double now;
    bool justSampled;
    double sampleDueIn;
    bool draw;
  };
  const Case cases[] = {
      {0.99, true, 0.01, false},    // not due yet
      {1.00, true, 0.0098, true},   // due, right after a sample
      {1.00, false, 0.004, false},  // due, but would run into the sample
      {1.00, false, 0.006, true},   // due, and it fits
  };
  for (const Case& c : cases) {
    TrvFrameSchedule schedule;
    schedule.Start(1.0, 0.04);
    EXPECT_EQ(schedule.ShouldDraw(c.now, c.justSampled, c.sampleDueIn, 0.005), c.draw)
        << "now " << c.now << ", sampled " << c.justSampled << ", sample due in " << c.sampleDueIn;
  }
}

}  // namespace
