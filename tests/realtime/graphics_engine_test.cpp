// Frame composition, layout and re-placement of the tracking display, recorded without a
// window.
#include "realtime/graphics_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "numerics/message_channel.h"
#include "realtime/count_down_display.h"
#include "realtime/display_list.h"
#include "realtime/elapsed_time_bar.h"
#include "realtime/input_ruler.h"
#include "realtime/real_time_engine.h"
#include "realtime/support/recording_drawing.h"
#include "simulation/runtime_state.h"
#include "simulation/system.h"

namespace {

// Draws a marker line and records what the engine asked of it.
class MarkerSystem : public TrvSystem {
 public:
  // Green marks the task's own drawing: the tests look for this colour to tell it from the items.
  int Draw(TrvRuntimeState&, TrvDrawing& drawing) override {
    drawing.SetColor(0, 1, 0);
    drawing.Line(1, 1, 2, 2);
    ++draws;
    return 1;
  }
  int DrawName(int width, int height, TrvDrawing& drawing) override {
    nameWidth = width;
    nameHeight = height;
    drawing.Text(0, 0, "task name", TrvFont::Helvetica12);
    return 1;
  }
  int draws = 0;
  int nameWidth = 0;
  int nameHeight = 0;
};

// An item with a fixed result, or one that fails while drawing.
class FixedItem : public TrvDisplayItem {
 public:
  FixedItem(int result, bool fail = false) : result_(result), fail_(fail) {}
  int Draw(TrvRuntimeState&, TrvDrawing& drawing) override {
    // Thrown before the line is drawn, so a failing item leaves no shape in the recording.
    if (fail_) throw std::runtime_error("broken item");
    drawing.Line(0, 0, 1, 1);
    return result_;
  }
  int Init(TrvRuntimeState&) override { return result_; }

 private:
  int result_;
  bool fail_;
};

// Hands the engine a recording drawing and keeps a plain pointer to look into it. The engine owns
// the drawing, so the pointer must not be used after the engine is gone or gets another drawing.
RecordingDrawing* Record(TrvGraphicsEngine& engine) {
  auto drawing = std::make_unique<RecordingDrawing>();
  RecordingDrawing* raw = drawing.get();
  engine.SetDrawing(std::move(drawing));
  return raw;
}

TEST(DisplayList, StopsAtTheFirstItemThatDoesNotDraw) {
  struct Case {
    std::vector<int> results;
    bool failSecond;
    int expected;
    size_t linesDrawn;
  };
  // A result other than 1 ends the list and becomes DrawAll's result: {1, 0, 1} draws two lines
  // and gives 0, as the third item is not reached. A throwing item counts as -1, so when the
  // second one fails only the first line is there. An empty list gives 1.
  const Case cases[] = {
      {{1, 1, 1}, false, 1, 3}, {{1, 0, 1}, false, 0, 2}, {{1, 1, -1}, false, -1, 3},
      {{1, 1, 1}, true, -1, 1}, {{}, false, 1, 0},
  };
  for (const Case& c : cases) {
    TrvDisplayList list;
    for (size_t i = 0; i < c.results.size(); ++i) {
      list.Add(new FixedItem(c.results[i], c.failSecond && i == 1));
    }
    TrvRuntimeState state;
    RecordingDrawing drawing;
    TrvMessageCapture messages;
    EXPECT_EQ(list.DrawAll(state, drawing), c.expected);
    const std::string out = messages.Take();
    EXPECT_EQ(drawing.shapes.size(), c.linesDrawn);
    EXPECT_EQ(out, c.failSecond ? "Error while drawing Graphics List\n" : "");
  }
  TrvDisplayList list;
  list.Add(new FixedItem(1));
  list.Add(new FixedItem(0));
  TrvRuntimeState state;
  EXPECT_EQ(list.InitAll(state), 0);
}

TEST(GraphicsEngine, FrameDrawsItemsThenTaskAndNameOnlyDuringCountDown) {
  TrvGraphicsEngine engine;
  RecordingDrawing* drawing = Record(engine);
  TrvRuntimeState state;
  state.SetRunDuration(10);
  engine.AddItem(new TrvElapsedTimeBar());

  // No system: only the items.
  engine.Run(state);
  EXPECT_EQ(drawing->framesBegun, 1);
  EXPECT_EQ(drawing->framesEnded, 1);
  EXPECT_TRUE(drawing->InColor(0, 1, 0).empty());
  EXPECT_FALSE(drawing->InColor(1, 0, 0).empty());

  MarkerSystem system;
  // Setup runs before the system is known, so SetSystem has to pass the stored size on to it.
  engine.Setup(state, 800, 600);
  engine.SetSystem(&system);
  EXPECT_EQ(system.GetWindowWidth(), 800);
  EXPECT_EQ(system.GetWindowHeight(), 600);

  state.SetCountDown(2.0);
  engine.Run(state);
  EXPECT_EQ(system.draws, 1);
  EXPECT_EQ(system.nameWidth, 800);
  EXPECT_EQ(system.nameHeight, 600);
  // The task display comes after the items.
  ASSERT_FALSE(drawing->shapes.empty());
  EXPECT_TRUE(drawing->shapes.back().kind == TrvRecordedShape::Text);
  // The last shape is the name and the one before it the green marker line, which shows that Draw
  // runs before DrawName.
  EXPECT_TRUE(drawing->shapes[drawing->shapes.size() - 2].HasColor(0, 1, 0));

  // At zero the count-down is over: Draw still runs, DrawName does not. The frame before did draw
  // the name, so the recorder must hold only the latest frame's shapes for the check below to
  // work.
  state.SetCountDown(0.0);
  engine.Run(state);
  EXPECT_EQ(system.draws, 2);
  bool nameDrawn = false;
  for (const TrvRecordedShape& text : drawing->OfKind(TrvRecordedShape::Text)) {
    nameDrawn |= text.text == "task name";
  }
  EXPECT_FALSE(nameDrawn);
  // The system is declared after the engine and so destroyed before it; detaching it keeps the
  // engine from holding a dangling pointer.
  engine.SetSystem(nullptr);
}

TEST(GraphicsEngine, EveryFrameIsClearedOnceAlsoWhenClearedAheadOrAfterANewView) {
  struct Step {
    const char* what;
    int clearsAhead;  // ClearNextFrame calls before the frame
    bool resize;      // a new view after them
    int clears;       // clears recorded in all once the frame is drawn
  };
  // The counts add up over the steps, since one recorder serves them all. The resize step goes
  // from 3 to 5: one clear made ahead, and one more after the new view.
  const Step steps[] = {
      {"plain frame", 0, false, 1},
      {"cleared ahead", 1, false, 2},
      {"cleared ahead twice: one clear", 2, false, 3},
      {"cleared ahead, then a resize: cleared again", 1, true, 5},
      {"plain frame after the resize", 0, false, 6},
  };
  TrvGraphicsEngine engine;
  RecordingDrawing* drawing = Record(engine);
  TrvRuntimeState state;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (int i = 0; i < step.clearsAhead; ++i) engine.ClearNextFrame();
    EXPECT_EQ(engine.IsNextFrameCleared(), step.clearsAhead > 0);
    if (step.resize) engine.Resize(800, 600);
    engine.Run(state);
    EXPECT_EQ(drawing->framesCleared, step.clears);
    EXPECT_FALSE(engine.IsNextFrameCleared());
  }
  EXPECT_EQ(drawing->framesBegun, 5);
}

TEST(GraphicsEngine, SetupPreparesItemsAndView) {
  TrvGraphicsEngine engine;
  RecordingDrawing* drawing = Record(engine);
  TrvRuntimeState state;
  // Setup initialises the item, which keeps the whole seconds of the count-down: 3.7 gives 3.
  state.SetCountDown(3.7);
  auto* countDown = new TrvCountDownDisplay();
  engine.AddItem(countDown);
  engine.Setup(state, 1024.6f, 768.0f);
  EXPECT_EQ(countDown->GetLastWholeSecond(), 3);
  EXPECT_EQ(drawing->blendingEnabled, 1);
  EXPECT_FLOAT_EQ(drawing->projectionWidth, 1024.6f);
  EXPECT_FLOAT_EQ(drawing->projectionHeight, 768.0f);
  EXPECT_FLOAT_EQ(engine.GetWidth(), 1024.6f);
}

struct Placement {
  float x, y, width, height;
  int alignment;
};

void ExpectPlacement(const TrvDisplayItem* item, const Placement& p) {
  // A failed ASSERT leaves only this helper, not the calling test; it keeps a null item from being
  // read below.
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->GetX(), p.x);
  EXPECT_FLOAT_EQ(item->GetY(), p.y);
  EXPECT_FLOAT_EQ(item->GetWidth(), p.width);
  EXPECT_FLOAT_EQ(item->GetHeight(), p.height);
  EXPECT_EQ(item->GetAlignment(), p.alignment);
}

TEST(GraphicsEngine, LayoutOfTheWindowAndItsReplacementAfterResize) {
  // Declared outside the engine's block, so that it also catches whatever the engine prints while
  // it is destroyed.
  TrvMessageCapture messages;
  {
    TrvRealTimeEngine engine;
    TrvGraphicsEngine& graphics = *engine.GetGraphicsEngine();
    RecordingDrawing* drawing = Record(graphics);
    MarkerSystem system;
    graphics.SetSystem(&system);

    ASSERT_EQ(engine.CreateGUI(), 1);  // default window 640 x 480
    const TrvDisplayList& items = graphics.Items();
    ASSERT_EQ(items.Count(), 4);
    ASSERT_NE(items.GetAs<TrvInputRuler>(0), nullptr);
    EXPECT_TRUE(items.GetAs<TrvInputRuler>(0)->IsHorizontal());
    ASSERT_NE(items.GetAs<TrvInputRuler>(1), nullptr);
    EXPECT_FALSE(items.GetAs<TrvInputRuler>(1)->IsHorizontal());
    EXPECT_EQ(items.GetAs<TrvInputRuler>(1)->GetTickCount(), 8);
    ASSERT_NE(items.GetAs<TrvElapsedTimeBar>(2), nullptr);
    ASSERT_NE(items.GetAs<TrvCountDownDisplay>(3), nullptr);
    // Item 0 is centred across: 640 / 2 - 320 / 2 = 160. Item 1 stands 40 from the right edge and
    // is centred in height by its length of 240, held as its width: 480 / 2 - 120 = 120. Item 2
    // ends 10 short of the right edge: 640 - 80 - 10 = 550. Item 3 is centred across at y 300.
    ExpectPlacement(items.Item(0), {160, 10, 320, 20, 0});
    ExpectPlacement(items.Item(1), {600, 120, 240, 20, 1});
    ExpectPlacement(items.Item(2), {550, 20, 80, 10, 2});
    ExpectPlacement(items.Item(3), {240, 300, 160, 60, 0});
    EXPECT_FLOAT_EQ(drawing->projectionWidth, 640);
    EXPECT_EQ(system.GetWindowWidth(), 640);
    // The rulers were initialised for the layout: 320 pixels over the mouse's -1..1.
    EXPECT_FLOAT_EQ(items.GetAs<TrvInputRuler>(0)->GetPixelsPerUnit(), 160.0f);

    // Re-placed by alignment; sizes as created.
    engine.ResizeInterface(800, 600);
    EXPECT_EQ(engine.GetCurrentWidth(), 800);
    EXPECT_EQ(engine.GetCurrentHeight(), 600);
    // Item 1 moves both ways, to 800 - 40 = 760 and 600 / 2 - 120 = 180, while items 0, 2 and 3
    // move across only and keep their y.
    ExpectPlacement(items.Item(0), {240, 10, 320, 20, 0});
    ExpectPlacement(items.Item(1), {760, 180, 240, 20, 1});
    ExpectPlacement(items.Item(2), {710, 20, 80, 10, 2});
    ExpectPlacement(items.Item(3), {320, 300, 160, 60, 0});
    EXPECT_FLOAT_EQ(drawing->projectionWidth, 800);
    EXPECT_FLOAT_EQ(drawing->projectionHeight, 600);
    EXPECT_EQ(system.GetWindowWidth(), 800);
    EXPECT_EQ(system.GetWindowHeight(), 600);

    // Odd sizes: halves are whole pixels.
    engine.ResizeInterface(801, 601);
    // Half of 801 is taken as 400, so x stays 240 and does not become 240.5. Half of 601 is 300,
    // which leaves item 1 at y 180, while its x follows the full width to 761.
    ExpectPlacement(items.Item(0), {240, 10, 320, 20, 0});
    ExpectPlacement(items.Item(1), {761, 180, 240, 20, 1});
    graphics.SetSystem(nullptr);
  }
  const std::string out = messages.Take();
  EXPECT_NE(out.find("in ResizeInterface()\n"), std::string::npos);
  EXPECT_NE(out.find("TrvGraphicsEngine "), std::string::npos);
  EXPECT_NE(out.find("TrvRealTimeEngine "), std::string::npos);
}

}  // namespace
