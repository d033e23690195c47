// The preview of a pursuit display: the target's path ahead, drawn from the sines at each
// frame, only in the pursuit task, and without any effect on what the run logs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/recording_drawing.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "simulation/forcing_preview.h"
#include "simulation/support/sample_path.h"
#include "simulation/system.h"

namespace {

const int kWidth = 640;
const int kHeight = 480;

// The sample path's sine on every axis: 0.5 sin(1.3 t + 0.2).
double Forcing(double t) {
  return 0.5 * std::sin(1.3 * t + 0.2);
}

// The grey segments of a frame (the target is a white closed strip, cursor and predictor are
// coloured), joined into one path, with the brightness of each segment.
std::vector<TrvPoint> PreviewPath(const TrvRecordingDrawing& drawing, std::vector<float>* levels) {
  std::vector<TrvPoint> path;
  for (const TrvRecordedShape& shape : drawing.shapes) {
    const TrvColor& c = shape.color;
    if (shape.kind != TrvRecordedShape::Line || c.red != c.green || c.green != c.blue) continue;
    if (levels != nullptr) levels->push_back(c.red * c.alpha);
    // Each segment starts where the one before ended.
    if (path.empty()) path.push_back(shape.points.at(0));
    path.push_back(shape.points.at(1));
  }
  return path;
}

TrvSamplePathSetup PursuitSetup(int dimension) {
  TrvSamplePathSetup setup;
  setup.taskType = TrvTask::kPursuit;
  setup.dimension = dimension;
  setup.experimentTime = 5.0;
  return setup;
}

TEST(PreviewDisplay, DrawsTheSinesAheadOfTheTargetFadingTowardsTheEnd) {
  const float sx = 0.45454544f * kWidth;
  const float sy = 0.45454544f * kHeight;
  const float upward = TrvForcingPreview::TimeScale(kHeight);
  const float rightward = TrvForcingPreview::TimeScale(kWidth);
  struct Case {
    const char* name;
    int dimension;
  };
  const Case cases[] = {{"horizontal: time runs upwards", TrvDimension::kHorizontal},
                        {"vertical: time runs to the right", TrvDimension::kVertical},
                        {"both: the future positions", TrvDimension::kBoth}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrvSamplePath path(PursuitSetup(c.dimension));
    path.experiment.GetGeneralSettings()->SetPreviewTime(0.5);
    ASSERT_TRUE(path.Start(512));
    for (int k = 0; k < 100; ++k) path.Sample();
    TrvSystem& system = *path.dynamics->GetSystem();
    system.SetWindowSize(kWidth, kHeight);
    TrvRecordingDrawing drawing;
    ASSERT_EQ(system.Draw(path.state, drawing), 1);

    // The path starts at the forcing value the target shows now.
    const double now = path.state.GetForcingTime();
    EXPECT_NEAR(now, 0.99, 1e-12);
    const bool x = c.dimension & TrvDimension::kHorizontal;
    const bool y = c.dimension & TrvDimension::kVertical;
    if (x) {
      EXPECT_NEAR(path.state.ForcingValues().At(0, 0), Forcing(now), 1e-6);
    }
    if (y) {
      EXPECT_NEAR(path.state.ForcingValues().At(0, 1), Forcing(now), 1e-6);
    }
    const float targetX = kWidth / 2.0f + (x ? static_cast<float>(Forcing(now)) * sx : 0.0f);
    const float targetY = kHeight / 2.0f + (y ? static_cast<float>(Forcing(now)) * sy : 0.0f);

    std::vector<float> levels;
    const std::vector<TrvPoint> points = PreviewPath(drawing, &levels);
    // 0.5 s at the 0.01 s sample time: the target and 50 points ahead.
    ASSERT_EQ(points.size(), 51u);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double ahead = 0.01 * static_cast<double>(i);
      const float f = static_cast<float>(Forcing(now + ahead));
      const float expectX = x ? kWidth / 2.0f + f * sx : targetX + ahead * rightward;
      const float expectY = y ? kHeight / 2.0f + f * sy : targetY + ahead * upward;
      EXPECT_NEAR(points[i].x, expectX, 0.01) << i;
      EXPECT_NEAR(points[i].y, expectY, 0.01) << i;
    }
    // The target's colour at the target, fainter with every segment ahead.
    ASSERT_EQ(levels.size(), 50u);
    EXPECT_EQ(levels.front(), 1.0f);
    for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_LT(levels[i], levels[i - 1]);
    EXPECT_LE(levels.back(), 0.2f);
  }
}

TEST(PreviewDisplay, OnlyThePursuitTaskWithAPreviewTimeDrawsAPath) {
  struct Case {
    int taskType;
    double previewTime;
    bool drawn;
  };
  const Case cases[] = {{TrvTask::kPursuit, 0.0, false},
                        {TrvTask::kPursuit, 0.02, true},
                        {TrvTask::kCompensatory, 1.0, false},
                        {TrvTask::kDisturbance, 1.0, false},
                        {TrvTask::kStep, 1.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taskType);
    TrvSamplePathSetup setup = PursuitSetup(TrvDimension::kBoth);
    setup.taskType = c.taskType;
    TrvSamplePath path(setup);
    path.experiment.GetGeneralSettings()->SetPreviewTime(c.previewTime);
    ASSERT_TRUE(path.Start(512));
    path.Sample();
    TrvSystem& system = *path.dynamics->GetSystem();
    system.SetWindowSize(kWidth, kHeight);
    EXPECT_EQ(system.Preview().IsActive(), c.drawn);
    TrvRecordingDrawing drawing;
    system.Draw(path.state, drawing);
    EXPECT_EQ(PreviewPath(drawing, nullptr).empty(), !c.drawn);
  }
}

TEST(PreviewDisplay, LoggedRowsAreTheSameWithAndWithoutPreviewForTheSameInput) {
  TrvSamplePathSetup setup = PursuitSetup(TrvDimension::kBoth);
  setup.inputDelay = 0.05;
  setup.element = "1 0 0; 0 0 1;";
  TrvSamplePath plain(setup);
  TrvSamplePath previewed(setup);
  previewed.experiment.GetGeneralSettings()->SetPreviewTime(1.5);
  ASSERT_TRUE(plain.Start(256));
  ASSERT_TRUE(previewed.Start(256));
  TrvSystem& system = *previewed.dynamics->GetSystem();
  system.SetWindowSize(kWidth, kHeight);
  std::size_t pathsDrawn = 0;
  for (int k = 0; k < 256; ++k) {
    for (TrvSamplePath* path : {&plain, &previewed}) {
      path->state.AddMouseDelta(0.01 * std::sin(0.07 * k), 0.01 * std::cos(0.05 * k), 0.0);
      path->Sample();
    }
    // A frame after every sample: the display reads the state between samples.
    TrvRecordingDrawing drawing;
    system.Draw(previewed.state, drawing);
    if (!PreviewPath(drawing, nullptr).empty()) ++pathsDrawn;
  }
  EXPECT_EQ(pathsDrawn, 256u);
  const TrvMatrix& a = *plain.data.GetFrame();
  const TrvMatrix& b = *previewed.data.GetFrame();
  ASSERT_EQ(plain.data.GetRowCount(), 256);
  ASSERT_EQ(previewed.data.GetRowCount(), 256);
  for (int r = 0; r < 256; ++r) {
    for (int col = 0; col < a.Cols(); ++col) {
      ASSERT_EQ(a.At(r, col), b.At(r, col)) << "row " << r << " column " << col;
    }
  }
  EXPECT_NE(a.At(255, 3), 0.0) << "the loop did move";
}

}  // namespace
