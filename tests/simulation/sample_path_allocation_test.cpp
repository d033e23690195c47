// The sample path (dynamics Run, then data Add) must not touch the heap once the run has
// started: this binary counts every global allocation made while samples are taken.
#include <gtest/gtest.h>

#include "common/counting_allocator.h"
#include "simulation/drawing.h"
#include "simulation/support/sample_path.h"
#include "simulation/system.h"

namespace {

// Guards the tests below: if the counting allocator were not in effect, their counts would be 0
// whatever the code did. One new and one delete give 1, so releases are not counted.
TEST(SamplePathAllocation, CounterSeesAnAllocation) {
  const TrvAllocationCount count;
  delete new int(3);
  EXPECT_EQ(count.Since(), 1);
}

TEST(SamplePathAllocation, TakingSamplesAllocatesNothing) {
  const struct {
    const char* name;
    int taskType;
    int dimension;
    double delay;
    const char* element;
    const char* mouseFilter;
  } cases[] = {
      {"two-axis 1/s^2, delay, default filter", 1, 3, 0.1, "1 0 0; 0 0 1;", "40 0; 40 1"},
      {"compensatory, no delay", 2, 3, 0.0, "1 0; 0 1;", "40 0; 40 1"},
      {"disturbance, one axis", 3, 1, 0.05, "1 0; 0 1;", "40 0; 40 1"},
      {"step", 4, 3, 0.1, "1 0 0; 0 0 1;", "40 0; 40 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrvSamplePathSetup setup;
    setup.taskType = c.taskType;
    setup.dimension = c.dimension;
    setup.inputDelay = c.delay;
    setup.element = c.element;
    setup.mouseFilter = c.mouseFilter;
    setup.experimentTime = 10.0;
    TrvSamplePath path(setup);
    ASSERT_TRUE(path.Start(512));
    // Twice the frame, so both the logging and the frame-full paths are taken.
    const TrvAllocationCount count;
    // 1024 samples also go past the 1000 that 10 s at 0.01 s provide, so samples after the end of
    // the experiment time are covered too.
    for (int k = 0; k < 1024; ++k) {
      // The factors cycle through -3..3 and -2..2 and sum to zero over each cycle, so the mouse
      // stays within 0.006 of the centre and never reaches its limits.
      path.state.AddMouseDelta(0.001 * (k % 7 - 3), 0.002 * (k % 5 - 2), 0.0);
      path.Sample();
    }
    EXPECT_EQ(count.Since(), 0);
    EXPECT_EQ(path.data.GetRowCount(), 512);
    EXPECT_NE(path.state.ControlledElementOutput(0).At(0, 0), 0.0) << "the loop did move";
  }
}

// Draws nothing: only what the task display itself allocates is counted.
class NullDrawing : public TrvDrawing {
 public:
  void SetColor(float, float, float, float) override {}
  void SetLineWidth(float) override {}
  void PushTransform() override {}
  void PopTransform() override {}
  void Translate(float, float) override {}
  void Scale(float, float) override {}
  void Rotate(float) override {}
  // Only calls to Line are counted; the test below uses the number as proof that the preview path
  // was really drawn.
  void Line(float, float, float, float) override { ++lines; }
  void Lines(const TrvPoint*, int) override {}
  void LineStrip(const TrvPoint*, int, bool) override {}
  void Triangle(const TrvPoint&, const TrvPoint&, const TrvPoint&) override {}
  void FilledPolygon(const TrvPoint*, int) override {}
  void OutlinedPolygon(const TrvPoint*, int) override {}
  void FilledRectangle(float, float, float, float) override {}
  void OutlinedRectangle(float, float, float, float) override {}
  void Text(float, float, const std::string&, TrvFont) override {}
  int TextWidth(const std::string&, TrvFont) const override { return 0; }
  long lines = 0;
};

TEST(SamplePathAllocation, DrawingThePreviewPathAllocatesNothing) {
  for (int dimension : {1, 2, 3}) {
    SCOPED_TRACE(dimension);
    TrvSamplePathSetup setup;
    setup.dimension = dimension;
    setup.experimentTime = 10.0;
    TrvSamplePath path(setup);
    // Set before Start, so that the preview time is in the experiment when the engines are set up
    // from it.
    path.experiment.GetGeneralSettings()->SetPreviewTime(2.0);
    ASSERT_TRUE(path.Start(512));
    TrvSystem& system = *path.dynamics->GetSystem();
    system.SetWindowSize(640, 480);
    NullDrawing drawing;
    // Created after the set-up, the window size and the drawing, so that only Sample and Draw are
    // measured.
    const TrvAllocationCount count;
    // 100 samples are the first second of a 10 s run, so the 2 s of preview reach no further than
    // about 3 s and each frame has its full path to draw.
    for (int k = 0; k < 100; ++k) {
      path.Sample();
      system.Draw(path.state, drawing);
    }
    EXPECT_EQ(count.Since(), 0);
    // 2 s at 0.01 s: 200 segments per frame, besides the cursor's.
    EXPECT_GT(drawing.lines, 100 * 200);
  }
}

}  // namespace
