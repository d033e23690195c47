// Geometry of the task display: where target, cursor and predictor land for each task.
#include <gtest/gtest.h>

#include <memory>

#include "common/recording_drawing.h"
#include "signals/state_space.h"
#include "simulation/runtime_state.h"
#include "simulation/task_systems.h"

namespace {

const int kWidth = 640;
const int kHeight = 480;
// A unit is about 290.9 pixels across and 218.2 up, so each window edge lies 1.1 units from the
// centre. The two scales differ, which is why the tests below care which one a length uses.
const float kSx = 0.45454544f * kWidth;   // pixels per unit, horizontal
const float kSy = 0.45454544f * kHeight;  // pixels per unit, vertical
const float kCx = kWidth / 2.0f;
const float kCy = kHeight / 2.0f;

// Task types outside 1 to 3 get the step response system. An axis passed as false gets no
// dynamics, which switches off its part of the display. The tests write outputs straight into the
// runtime state, so the dynamics are not stepped.
std::unique_ptr<TrvSystem> MakeSystem(int taskType, bool x, bool y) {
  std::unique_ptr<TrvSystem> system;
  switch (taskType) {
    case 1:
      system.reset(new TrvPursuitFollowingSystem());
      break;
    case 2:
      system.reset(new TrvCompensatoryFollowingSystem());
      break;
    case 3:
      system.reset(new TrvCompensatoryDisturbanceSystem());
      break;
    default:
      system.reset(new TrvStepResponseSystem());
      break;
  }
  if (x) system->SetDynamics(kTrvAxisX, new TrvStateSpace(0.01));
  if (y) system->SetDynamics(kTrvAxisY, new TrvStateSpace(0.01));
  system->SetWindowSize(kWidth, kHeight);
  return system;
}

// Output columns of `rows` rows: position p, then velocity v and acceleration a.
void SetOutput(TrvRuntimeState& state, int axis, int rows, double p, double v, double a) {
  // A reference, so the resize and the values land in the state itself. rows must lie in 1 to 3,
  // since there are three values; 2 leaves the acceleration out.
  TrvMatrix& out = state.ControlledElementOutput(axis);
  out.Init(rows, 1);
  const double values[3] = {p, v, a};
  for (int r = 0; r < rows; ++r) out.At(r, 0) = values[r];
}

// Relies on the horizontal arm being drawn first. at() throws on an empty list, so a missing mark
// fails the test instead of reading outside the vector.
TrvPoint CrossCentre(const std::vector<TrvRecordedShape>& lines) {
  // A cross is a horizontal then a vertical segment; its centre is the middle of the first.
  const auto& h = lines.at(0).points;
  return {(h[0].x + h[1].x) / 2.0f, (h[0].y + h[1].y) / 2.0f};
}

// Each axis has its own scale: for pursuit the target x is 320 + 0.2 * 290.9 = 378.2 and y is 240
// - 0.1 * 218.2 = 218.2. In the compensatory following task the cursor shows output minus forcing,
// 0.5 - 0.2 = 0.3 units, so x = 407.3.
TEST(TaskDisplay, PlacesTargetAndCursorByTask) {
  struct Case {
    int taskType;
    float targetX, targetY;  // units from the centre
    float cursorX, cursorY;
  };
  const float fx = 0.2f, fy = -0.1f, yx = 0.5f, yy = 0.3f;
  const Case cases[] = {
      {1, fx, fy, yx, yy},          // pursuit: target moves, cursor is the output
      {2, 0, 0, yx - fx, yy - fy},  // compensatory following: only the error is shown
      {3, 0, 0, yx, yy},            // disturbance: fixed target, cursor is the output
      {4, fx, fy, yx, yy},          // step: pursuit display of the step reference
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taskType);
    TrvRuntimeState state;
    state.SetForcingValues(fx, fy, 0.0);
    SetOutput(state, kTrvAxisX, 3, yx, 0, 0);
    SetOutput(state, kTrvAxisY, 3, yy, 0, 0);
    // -1 switches the predictor off; 0 would still draw it, on top of the cursor.
    state.SetPredictorOrder(-1);
    auto system = MakeSystem(c.taskType, true, true);
    TrvRecordingDrawing drawing;
    EXPECT_EQ(system->Draw(state, drawing), 1);

    // Shapes are told apart by colour: white for the target, green for the cursor, yellow for the
    // predictor.
    const auto white = drawing.InColor(1, 1, 1);
    ASSERT_EQ(white.size(), 1u);
    ASSERT_EQ(white[0].kind, TrvRecordedShape::ClosedLineStrip);
    ASSERT_EQ(white[0].points.size(), 4u);
    const float X = kCx + c.targetX * kSx, Y = kCy + c.targetY * kSy;
    const float h = 0.1f * kSx;  // default half-size, both sides scaled horizontally
    // The order counts as well as the places: from lower left up, across and down again, with y
    // growing upwards.
    const TrvPoint corners[4] = {{X - h, Y - h}, {X - h, Y + h}, {X + h, Y + h}, {X + h, Y - h}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(white[0].points[i].x, corners[i].x, 1e-3);
      EXPECT_NEAR(white[0].points[i].y, corners[i].y, 1e-3);
    }

    const auto green = drawing.InColor(0, 1, 0);
    ASSERT_EQ(green.size(), 2u);
    const TrvPoint cursor = CrossCentre(green);
    EXPECT_NEAR(cursor.x, kCx + c.cursorX * kSx, 1e-3);
    EXPECT_NEAR(cursor.y, kCy + c.cursorY * kSy, 1e-3);
    // Both arms use the horizontal scale, 0.05 * 290.9 = 14.5 pixels, so the cross stays
    // even-sided in a window that is wider than high.
    const float arm = 0.05f * kSx;
    EXPECT_NEAR(green[0].points[1].x - green[0].points[0].x, 2 * arm, 1e-3);
    EXPECT_NEAR(green[1].points[1].y - green[1].points[0].y, 2 * arm, 1e-3);
    EXPECT_TRUE(drawing.InColor(1, 1, 0).empty()) << "predictor off draws no yellow mark";
    EXPECT_EQ(drawing.pushes, 1);
    EXPECT_EQ(drawing.pops, 1);
  }
}

// Output and forcing are equal on both axes, so the error shown is 0. Without the subtraction the
// cursor would stand at x = 320 + 0.37 * 290.9 = 427.6.
TEST(TaskDisplay, CompensatoryCursorStaysCentredWhenOutputFollowsForcing) {
  TrvRuntimeState state;
  state.SetForcingValues(0.37, -0.21, 0.0);
  SetOutput(state, kTrvAxisX, 3, 0.37, 0, 0);
  SetOutput(state, kTrvAxisY, 3, -0.21, 0, 0);
  auto system = MakeSystem(2, true, true);
  TrvRecordingDrawing drawing;
  system->Draw(state, drawing);
  const TrvPoint cursor = CrossCentre(drawing.InColor(0, 1, 0));
  EXPECT_NEAR(cursor.x, kCx, 1e-3);
  EXPECT_NEAR(cursor.y, kCy, 1e-3);
}

// An output of 100 units lies some 29091 pixels right of the centre and is held at 640 - 2 = 638,
// or at 480 - 2 = 478 when vertical; -100 is held at 2. The two cases together reach all four
// edges.
TEST(TaskDisplay, ClampsCursorTwoPixelsInsideTheWindow) {
  const struct {
    double x, y;
    float expectX, expectY;
  } cases[] = {
      {100.0, -100.0, kWidth - 2.0f, 2.0f},
      {-100.0, 100.0, 2.0f, kHeight - 2.0f},
  };
  for (const auto& c : cases) {
    TrvRuntimeState state;
    SetOutput(state, kTrvAxisX, 3, c.x, 0, 0);
    SetOutput(state, kTrvAxisY, 3, c.y, 0, 0);
    state.SetPredictorOrder(0);
    auto system = MakeSystem(1, true, true);
    TrvRecordingDrawing drawing;
    system->Draw(state, drawing);
    const TrvPoint cursor = CrossCentre(drawing.InColor(0, 1, 0));
    EXPECT_FLOAT_EQ(cursor.x, c.expectX);
    EXPECT_FLOAT_EQ(cursor.y, c.expectY);
    // Order 0 puts the predictor on the (clamped) cursor.
    const TrvPoint predictor = CrossCentre(drawing.InColor(1, 1, 0));
    EXPECT_FLOAT_EQ(predictor.x, c.expectX);
    EXPECT_FLOAT_EQ(predictor.y, c.expectY);
  }
}

TEST(TaskDisplay, PredictorOffsetUsesDerivativeGainsOnlyWhenTheElementHasThem) {
  const struct {
    int order;
    int rows;
    float dxUnits, dyUnits;  // expected offset from the cursor, units
  } cases[] = {
      // velocity gain 2, acceleration gain 3; the position gain (5) never enters
      {1, 3, 2 * 0.1f, 2 * -0.2f},
      {2, 3, 2 * 0.1f + 3 * 0.4f, 2 * -0.2f + 3 * 0.6f},
      {2, 2, 0, 0},  // the element has no acceleration output: mark on the cursor
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order * 10 + c.rows);
    TrvRuntimeState state;
    SetOutput(state, kTrvAxisX, c.rows, 0.1, 0.1, 0.4);
    SetOutput(state, kTrvAxisY, c.rows, 0.2, -0.2, 0.6);
    state.PredictorGains().At(0, 0) = 5.0;
    state.PredictorGains().At(1, 0) = 2.0;
    state.PredictorGains().At(2, 0) = 3.0;
    state.SetPredictorOrder(c.order);
    auto system = MakeSystem(1, true, true);
    TrvRecordingDrawing drawing;
    system->Draw(state, drawing);
    const auto yellow = drawing.InColor(1, 1, 0);
    ASSERT_EQ(yellow.size(), 2u);
    const TrvPoint predictor = CrossCentre(yellow);
    const TrvPoint cursor = CrossCentre(drawing.InColor(0, 1, 0));
    EXPECT_NEAR(predictor.x - cursor.x, c.dxUnits * kSx, 1e-3);
    EXPECT_NEAR(predictor.y - cursor.y, c.dyUnits * kSy, 1e-3);
    // Half-arms are half the cursor's, both scaled horizontally.
    EXPECT_NEAR(yellow[0].points[1].x - yellow[0].points[0].x, 0.05f * kSx, 1e-3);
    EXPECT_NEAR(yellow[1].points[1].y - yellow[1].points[0].y, 0.05f * kSx, 1e-3);
  }
}

// An axis without dynamics ignores its forcing value and stays at the centre, and each cross
// shrinks to the single bar that lies across the direction of movement.
TEST(TaskDisplay, OneAxisDisplaysMoveOnlyThatAxis) {
  // Horizontal only: cursor and predictor are vertical bars at the centre height.
  {
    TrvRuntimeState state;
    SetOutput(state, kTrvAxisX, 3, 0.3, 0.1, 0);
    state.SetForcingValues(-0.2, 0.4, 0);  // a y forcing value must not move anything
    auto system = MakeSystem(1, true, false);
    TrvRecordingDrawing drawing;
    system->Draw(state, drawing);
    const auto target = drawing.InColor(1, 1, 1).at(0).points;
    // Corners 0 and 2 are opposite, so their mean is the centre of the target.
    EXPECT_NEAR((target[0].x + target[2].x) / 2, kCx - 0.2f * kSx, 1e-3);
    EXPECT_NEAR((target[0].y + target[2].y) / 2, kCy, 1e-3);
    const auto green = drawing.InColor(0, 1, 0);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_NEAR(green[0].points[0].x, kCx + 0.3f * kSx, 1e-3);
    EXPECT_NEAR(green[0].points[1].x, kCx + 0.3f * kSx, 1e-3);
    EXPECT_NEAR(green[0].points[0].y, kCy - 0.05f * kSx, 1e-3);
    EXPECT_NEAR(green[0].points[1].y, kCy + 0.05f * kSx, 1e-3);
    const auto yellow = drawing.InColor(1, 1, 0);
    ASSERT_EQ(yellow.size(), 1u);
    // No predictor setting is made here, so the state's defaults must draw the mark with a
    // velocity gain of 1: 0.3 + 0.1 = 0.4 units, or x = 436.4.
    EXPECT_NEAR(yellow[0].points[0].x, kCx + (0.3f + 0.1f) * kSx, 1e-3);
    EXPECT_NEAR(yellow[0].points[1].y - yellow[0].points[0].y, 0.05f * kSx, 1e-3);
  }
  // Vertical only: the mirror image, horizontal bars at the centre column.
  {
    TrvRuntimeState state;
    SetOutput(state, kTrvAxisY, 3, -0.25, 0.1, 0);
    state.SetForcingValues(0.4, 0.15, 0);
    auto system = MakeSystem(1, false, true);
    TrvRecordingDrawing drawing;
    system->Draw(state, drawing);
    const auto target = drawing.InColor(1, 1, 1).at(0).points;
    EXPECT_NEAR((target[0].x + target[2].x) / 2, kCx, 1e-3);
    EXPECT_NEAR((target[0].y + target[2].y) / 2, kCy + 0.15f * kSy, 1e-3);
    const auto green = drawing.InColor(0, 1, 0);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_NEAR(green[0].points[0].y, kCy - 0.25f * kSy, 1e-3);
    EXPECT_NEAR(green[0].points[0].x, kCx - 0.05f * kSx, 1e-3);
    EXPECT_NEAR(green[0].points[1].x, kCx + 0.05f * kSx, 1e-3);
    const auto yellow = drawing.InColor(1, 1, 0);
    ASSERT_EQ(yellow.size(), 1u);
    EXPECT_NEAR(yellow[0].points[0].y, kCy + (-0.25f + 0.1f) * kSy, 1e-3);
  }
}

TEST(TaskDisplay, TargetSizeKeepsHalfOfPositiveValues) {
  auto system = MakeSystem(1, true, true);
  system->SetTargetSize(0.3, -1.0);
  EXPECT_FLOAT_EQ(system->GetTargetHalfSizeX(), 0.15f);
  EXPECT_FLOAT_EQ(system->GetTargetHalfSizeY(), 0.1f);
  TrvRuntimeState state;
  TrvRecordingDrawing drawing;
  system->Draw(state, drawing);
  const auto target = drawing.InColor(1, 1, 1).at(0).points;
  EXPECT_NEAR(target[2].x - target[0].x, 0.3f * kSx, 1e-3);
  EXPECT_NEAR(target[2].y - target[0].y, 0.2f * kSx, 1e-3);
}

// Draw returns 1 even when there is nothing to draw. Both systems draw into the same recording, so
// one check at the end covers the two.
TEST(TaskDisplay, BaseSystemAndSystemWithoutAxesDrawNothing) {
  TrvRuntimeState state;
  TrvSystem base;
  TrvRecordingDrawing drawing;
  EXPECT_EQ(base.Draw(state, drawing), 1);
  auto empty = MakeSystem(1, false, false);
  EXPECT_EQ(empty->Draw(state, drawing), 1);
  EXPECT_TRUE(drawing.shapes.empty());
}

// The window size comes in as arguments, so the system needs no SetWindowSize. The text sits 20
// pixels below the top, 480 - 20 = 460. Text wider than the window would get a negative x, which
// is held at 0 so that its beginning stays in view.
TEST(TaskDisplay, NameIsCentredNearTheTopAndNeverLeftOfTheWindow) {
  const struct {
    std::string text;
    int width, height;
    float x, y;
  } cases[] = {
      {"abcd", 640, 480, 308, 460},               // (640 - 23) / 2 = 308.5, floored
      {std::string(200, 'x'), 640, 480, 0, 460},  // wider than the window
  };
  for (const auto& c : cases) {
    TrvSystem system;
    system.SetDescription(c.text);
    TrvRecordingDrawing drawing;
    EXPECT_EQ(system.DrawName(c.width, c.height, drawing), 1);
    ASSERT_EQ(drawing.shapes.size(), 1u);
    const auto& text = drawing.shapes[0];
    EXPECT_EQ(text.text, c.text);
    EXPECT_EQ(text.font, TrvFont::Helvetica12);
    EXPECT_FLOAT_EQ(text.points[0].x, c.x);
    EXPECT_FLOAT_EQ(text.points[0].y, c.y);
    // With components no larger than 1, the product is 1 only when all three are, so one check
    // proves white.
    EXPECT_FLOAT_EQ(text.color.red * text.color.green * text.color.blue, 1.0f);
  }
}

}  // namespace
