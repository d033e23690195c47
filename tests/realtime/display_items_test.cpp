// Geometry, colours and texts of the display items, recorded without a window.
#include <gtest/gtest.h>

#include <string>

#include "experiment/setting_codes.h"
#include "realtime/count_down_display.h"
#include "realtime/elapsed_time_bar.h"
#include "realtime/input_ruler.h"
#include "realtime/support/recording_drawing.h"
#include "simulation/runtime_state.h"

namespace {

TEST(ElapsedTimeBar, FillsInProportionAndShowsTruncatedSeconds) {
  struct Case {
    double elapsed;
    const char* text;
  };
  // The text is cut to two decimals, not rounded, and trailing zeros are dropped: 1.237 gives
  // 1.23, 9.999 gives 9.99 and 5.0 gives 5.
  const Case cases[] = {{0.0, "0"}, {1.237, "1.23"}, {5.0, "5"}, {9.999, "9.99"}, {12.5, "12.5"}};
  for (const Case& c : cases) {
    TrvRuntimeState state;
    state.SetRunDuration(10.0);
    // A start time other than zero makes sure that the bar uses the clock minus the start, not the
    // clock itself.
    state.SetStartTime(100.0);
    state.SetClockTime(100.0 + c.elapsed);
    TrvElapsedTimeBar bar;
    bar.SetSize(80, 10);
    bar.SetPosition(550, 20);
    RecordingDrawing drawing;
    ASSERT_EQ(bar.Init(state), 1);
    ASSERT_EQ(bar.Draw(state, drawing), 1);
    SCOPED_TRACE(c.text);

    const auto fills = drawing.InColor(1, 0, 0);
    // Red is used for the fill alone. At 12.5 s of 10 it is 100 pixels long and ends at 650, while
    // the bar ends at 630.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_TRUE(fills[0].Filled());
    EXPECT_FLOAT_EQ(fills[0].MinX(), 550.0f);
    // Beyond the run duration the fill runs past the bar's end.
    EXPECT_NEAR(fills[0].MaxX(), 550.0f + c.elapsed / 10.0 * 80.0, 1e-3);
    // The fill is inset within the bar's height of 20 to 30, which leaves room for the edge lines.
    EXPECT_FLOAT_EQ(fills[0].MinY(), 22.0f);
    EXPECT_FLOAT_EQ(fills[0].MaxY(), 29.0f);

    const auto texts = drawing.OfKind(TrvRecordedShape::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.text);
    EXPECT_TRUE(texts[0].HasColor(1, 1, 1));
    EXPECT_FLOAT_EQ(texts[0].pixels[0].x, 550.0f);
    EXPECT_FLOAT_EQ(texts[0].pixels[0].y, 8.0f);
    EXPECT_EQ(drawing.OfKind(TrvRecordedShape::Line).size(), 2u);  // top and bottom edges
    EXPECT_EQ(drawing.depth, 0);
  }
}

TEST(CountDownDisplay, ShowsTheRunningSecondAndFades) {
  TrvRuntimeState state;
  TrvCountDownDisplay display;
  display.SetSize(160, 60);
  display.SetPosition(240, 300);
  // Set before Init, which takes its starting whole second from the count-down.
  state.SetCountDown(5.0);
  ASSERT_EQ(display.Init(state), 1);
  EXPECT_EQ(display.GetLastWholeSecond(), 5);

  struct Step {
    double remaining;
    const char* number;
  };
  // A new whole second lights the number again; the caption fades only below 3 s.
  const Step steps[] = {{4.3, "5"}, {4.2, "5"}, {3.1, "4"}, {2.9, "3"}, {2.8, "3"}, {0.05, "1"}};
  // The test carries its own expected levels from step to step, starting at 1 for the number and
  // 0.8 for the caption. Each Draw call changes the levels, so the order and the number of draws
  // matter.
  float previousNumber = 1.0f;
  int previousSecond = 5;
  float previousCaption = 0.8f;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.remaining);
    state.SetCountDown(step.remaining);
    RecordingDrawing drawing;
    ASSERT_EQ(display.Draw(state, drawing), 1);
    const auto texts = drawing.OfKind(TrvRecordedShape::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Experiment Start in");
    EXPECT_EQ(texts[0].font, TrvFont::Helvetica12);
    // Caption and number are placed relative to the item at (240, 300): the number's x of 320 is
    // the middle of the 160-pixel width.
    EXPECT_FLOAT_EQ(texts[0].pixels[0].x, 276.0f);
    EXPECT_FLOAT_EQ(texts[0].pixels[0].y, 344.0f);
    EXPECT_EQ(texts[1].text, step.number);
    EXPECT_EQ(texts[1].font, TrvFont::TimesRoman24);
    EXPECT_FLOAT_EQ(texts[1].pixels[0].x, 320.0f);
    EXPECT_FLOAT_EQ(texts[1].pixels[0].y, 315.0f);

    // The second is cut, not rounded up like the shown number. From 4.3 to 4.2 it stays 4 and the
    // number dims to 0.95; at 3.1 it becomes 3 and the number returns to 1.
    const int second = static_cast<int>(step.remaining);
    const float expectedNumber = second != previousSecond ? 1.0f : previousNumber * 0.95f;
    EXPECT_FLOAT_EQ(display.GetNumberBrightness(), expectedNumber);
    EXPECT_FLOAT_EQ(texts[1].color.red, expectedNumber);
    // The caption loses 5 percent per frame drawn below 3 s and does not recover with a new
    // second: 0.76 at 2.9, 0.722 at 2.8 and about 0.686 at 0.05.
    const float expectedCaption = step.remaining < 3.0 ? previousCaption * 0.95f : 0.8f;
    EXPECT_FLOAT_EQ(display.GetCaptionLevel(), expectedCaption);
    EXPECT_FLOAT_EQ(texts[0].color.green, expectedCaption);
    previousNumber = expectedNumber;
    previousSecond = second;
    previousCaption = expectedCaption;
  }
  EXPECT_LT(display.GetCaptionLevel(), 0.8f);

  // Over: nothing drawn, full brightness back for the next count-down.
  state.SetCountDown(0.0);
  RecordingDrawing drawing;
  display.Draw(state, drawing);
  EXPECT_TRUE(drawing.shapes.empty());
  EXPECT_FLOAT_EQ(display.GetCaptionLevel(), 0.8f);
  EXPECT_FLOAT_EQ(display.GetNumberBrightness(), 1.0f);
}

// A 320 x 20 horizontal ruler at (160, 10), as on a 640 x 480 window.
TrvInputRuler HorizontalRuler(TrvRuntimeState& state) {
  TrvInputRuler ruler;
  ruler.SetSize(320, 20);
  ruler.SetPosition(160, 10);
  // Init comes after the size because it works out the pixels per unit from the length.
  ruler.Init(state);
  return ruler;
}

TEST(InputRuler, MarksRawValueAndControlInputOnTheScale) {
  TrvRuntimeState state;  // mouse, limits -1..1: 160 pixels per unit
  state.SetDimensionMask(TrvDimension::kHorizontal);
  // Row 0 holds the raw values, column 0 for the horizontal axis and column 1 for the vertical
  // one.
  state.MouseRaw().At(0, 0) = 0.5;
  state.SetInputPosition(-0.25, 0, 0);
  TrvInputRuler ruler = HorizontalRuler(state);
  // 320 pixels over a range of 2 units make 160 per unit, and ten intervals of 32 pixels make the
  // tick spacing.
  EXPECT_FLOAT_EQ(ruler.GetPixelsPerUnit(), 160.0f);
  EXPECT_FLOAT_EQ(ruler.GetTickSpacing(), 32.0f);

  RecordingDrawing drawing;
  ASSERT_EQ(ruler.Draw(state, drawing), 1);
  EXPECT_EQ(drawing.depth, 0);

  // Grey bar from the centre (x 320) to the raw value (x 400), middle half of the height.
  const auto bars = drawing.InColor(0.5f, 0.5f, 0.5f);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_FLOAT_EQ(bars[0].MinX(), 320.0f);
  EXPECT_FLOAT_EQ(bars[0].MaxX(), 400.0f);
  EXPECT_FLOAT_EQ(bars[0].MinY(), 15.0f);
  EXPECT_FLOAT_EQ(bars[0].MaxY(), 25.0f);

  // Lines: full height at both ends and the centre, four short ticks on each side.
  const auto lines = drawing.OfKind(TrvRecordedShape::Line);
  ASSERT_EQ(lines.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    const float x = 160.0f + 32.0f * i;
    const bool full = i == 0 || i == 5 || i == 10;
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(lines[i].MinX(), x);
    EXPECT_FLOAT_EQ(lines[i].MaxX(), x);
    EXPECT_FLOAT_EQ(lines[i].MinY(), full ? 10.0f : 15.0f);
    EXPECT_FLOAT_EQ(lines[i].MaxY(), full ? 30.0f : 25.0f);
    EXPECT_TRUE(lines[i].HasColor(1, 1, 1));
  }

  const auto triangles = drawing.OfKind(TrvRecordedShape::Triangle);
  ASSERT_EQ(triangles.size(), 4u);
  // White arrow marks point at the bar's edges from below and above.
  EXPECT_TRUE(triangles[0].HasColor(1, 1, 1));
  // The first recorded corner is the tip, which touches the bar's edge at the raw value; the base
  // lies on the ruler's outer edge.
  EXPECT_FLOAT_EQ(triangles[0].pixels[0].x, 400.0f);
  EXPECT_FLOAT_EQ(triangles[0].pixels[0].y, 15.0f);
  EXPECT_FLOAT_EQ(triangles[0].MinX(), 397.0f);
  EXPECT_FLOAT_EQ(triangles[0].MinY(), 10.0f);
  EXPECT_FLOAT_EQ(triangles[1].pixels[0].y, 25.0f);
  EXPECT_FLOAT_EQ(triangles[1].MaxY(), 30.0f);
  // Light grey diamond around the control input at x 280.
  for (int i = 2; i < 4; ++i) {
    EXPECT_TRUE(triangles[i].HasColor(0.75f, 0.75f, 0.75f));
    EXPECT_FLOAT_EQ(triangles[i].MinY(), 15.0f);
    EXPECT_FLOAT_EQ(triangles[i].MaxY(), 25.0f);
  }
  // The diamond is two triangles sharing the vertical through the control input, 320 - 0.25 * 160
  // = 280, each 5 pixels wide.
  EXPECT_FLOAT_EQ(triangles[2].MinX(), 275.0f);
  EXPECT_FLOAT_EQ(triangles[2].MaxX(), 280.0f);
  EXPECT_FLOAT_EQ(triangles[3].MinX(), 280.0f);
  EXPECT_FLOAT_EQ(triangles[3].MaxX(), 285.0f);
}

TEST(InputRuler, VerticalRulerRunsUpwardLeftOfItsOrigin) {
  TrvRuntimeState state;
  state.SetDimensionMask(TrvDimension::kVertical);
  state.MouseRaw().At(0, 1) = 1.0;
  TrvInputRuler ruler;
  // Turning the ruler upright also changes its alignment, which the next line checks.
  ruler.SetHorizontal(false);
  EXPECT_EQ(ruler.GetAlignment(), TrvDisplayItem::kRightCentred);
  // Size stays length by thickness when the ruler stands upright: 240 runs up from y 120 to 360,
  // and 20 runs left from x 600 to 580.
  ruler.SetSize(240, 20);
  ruler.SetPosition(600, 120);  // 640 x 480 layout
  ruler.Init(state);
  RecordingDrawing drawing;
  ruler.Draw(state, drawing);
  ASSERT_FALSE(drawing.shapes.empty());
  // The extremes start inside out, so the first line found replaces all four. Other shapes are
  // skipped, which leaves the extent of the scale itself.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const TrvRecordedShape& shape : drawing.shapes) {
    if (shape.kind != TrvRecordedShape::Line) continue;
    minX = std::min(minX, shape.MinX());
    maxX = std::max(maxX, shape.MaxX());
    minY = std::min(minY, shape.MinY());
    maxY = std::max(maxY, shape.MaxY());
  }
  EXPECT_NEAR(minX, 580.0f, 1e-3);
  EXPECT_NEAR(maxX, 600.0f, 1e-3);
  EXPECT_NEAR(minY, 120.0f, 1e-3);
  EXPECT_NEAR(maxY, 360.0f, 1e-3);
  // A raw value of +1 reaches the top end.
  const auto bars = drawing.InColor(0.5f, 0.5f, 0.5f);
  ASSERT_EQ(bars.size(), 1u);
  // The centre is at 120 + 240 / 2 = 240 and one unit is 120 pixels, so the bar runs from 240 to
  // 360.
  EXPECT_NEAR(bars[0].MinY(), 240.0f, 1e-3);
  EXPECT_NEAR(bars[0].MaxY(), 360.0f, 1e-3);
}

TEST(InputRuler, DrawnOnlyForItsAxisOfTheDimensionMask) {
  struct Case {
    int mask;
    bool horizontal;
    bool vertical;
  };
  // Bit 1 selects the horizontal ruler and bit 2 the vertical one, but a mask containing 4 draws
  // neither, even when 1 or 2 is set too.
  const Case cases[] = {{1, true, false},  {2, false, true},  {3, true, true},
                        {4, false, false}, {5, false, false}, {7, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    TrvRuntimeState state;
    state.SetDimensionMask(c.mask);
    TrvInputRuler horizontal = HorizontalRuler(state);
    TrvInputRuler vertical;
    vertical.SetHorizontal(false);
    vertical.SetSize(240, 20);
    vertical.Init(state);
    RecordingDrawing h, v;
    // A ruler that has nothing to draw still returns 1. A display list stops at an item returning
    // 0, so any other result would hide the items after it.
    EXPECT_EQ(horizontal.Draw(state, h), 1);
    EXPECT_EQ(vertical.Draw(state, v), 1);
    EXPECT_EQ(!h.shapes.empty(), c.horizontal);
    EXPECT_EQ(!v.shapes.empty(), c.vertical);
  }
}

TEST(InputRuler, ScaleFollowsTheActiveDevicesLimits) {
  struct Case {
    int deviceMask;
    double pixelsPerUnit;
  };
  // Mouse limits -1..1 (as loaded), joystick -2..2, keyboard -4..4; no single device: -10..10.
  const Case cases[] = {{1, 160.0}, {2, 80.0}, {4, 40.0}, {3, 16.0}, {0, 16.0}};
  // The scale is 320 pixels divided by the range: 2 units give 160, 4 give 80, 8 give 40 and the
  // fallback range of 20 gives 16.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deviceMask);
    TrvRuntimeState state;
    // Row 0 of the limits is the lower end and row 1 the upper end; column 0 is the horizontal
    // axis.
    state.DeviceLimits(kTrvJoystick).At(0, 0) = -2.0;
    state.DeviceLimits(kTrvJoystick).At(1, 0) = 2.0;
    state.DeviceLimits(kTrvKeyboard).At(0, 0) = 4.0;  // reversed limits still give a scale
    state.DeviceLimits(kTrvKeyboard).At(1, 0) = -4.0;
    // The mask must be set before the ruler is made, because Init reads the limits of the device
    // selected at that moment.
    state.SetDeviceMask(c.deviceMask);
    TrvInputRuler ruler = HorizontalRuler(state);
    EXPECT_FLOAT_EQ(ruler.GetPixelsPerUnit(), c.pixelsPerUnit);
  }
}

TEST(InputRuler, MarksTheRawValueOfTheSelectedDevice) {
  TrvRuntimeState state;
  state.MouseRaw().At(0, 0) = 0.5;
  state.JoystickRaw().At(0, 0) = -0.5;
  state.KeyboardRaw().At(0, 0) = 0.25;
  // At 160 pixels per unit from the centre 320, the mouse's 0.5 marks 400, the joystick's -0.5
  // marks 240 and the keyboard's 0.25 marks 360. Mask 6 names two devices, so no value is taken
  // and the mark stays at the centre.
  const struct {
    int mask;
    float markX;
  } cases[] = {{1, 400.0f}, {2, 240.0f}, {4, 360.0f}, {6, 320.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    state.SetDeviceMask(c.mask);
    TrvInputRuler ruler;
    ruler.SetSize(320, 20);
    ruler.SetPosition(160, 10);
    // Same scale for every case, so only the marked value differs.
    state.SetDeviceMask(TrvInputDevice::kMouse);
    ruler.Init(state);
    // Changed only after Init: the scale is kept from there, while the raw value is picked by the
    // mask in force when drawing.
    state.SetDeviceMask(c.mask);
    RecordingDrawing drawing;
    ruler.Draw(state, drawing);
    const auto triangles = drawing.OfKind(TrvRecordedShape::Triangle);
    ASSERT_EQ(triangles.size(), 4u);
    EXPECT_FLOAT_EQ(triangles[0].pixels[0].x, c.markX);
  }
}

}  // namespace
