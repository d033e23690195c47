// Frames of the pursuit display as OpenGL drew them: the white target and the green cursor
// stand at the pixels their positions give; with preview the target's path ahead is lit where
// the sines put it; after the window is resized the frame fills the new size, with the
// elapsed-time bar at its right edge. The frames are kept as PNG files in the test's working
// directory for a look.
#include <GL/gl.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/x_display.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/message_channel.h"
#include "realtime/gl_drawing.h"
#include "realtime/graphics_engine.h"
#include "realtime/real_time_engine.h"
#include "realtime/support/png_writer.h"
#include "simulation/runtime_state.h"
#include "simulation/system.h"
#include "simulation/system_dynamics_engine.h"

namespace {

// Reads the finished frame back before presenting it.
class CapturingDrawing : public TrvGLDrawing {
 public:
  void EndFrame() override {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    width = viewport[2];
    height = viewport[3];
    pixels.assign(size_t(width) * height * 3, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    TrvGLDrawing::EndFrame();
  }

  const unsigned char* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 3]; }
  bool IsWhite(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  }
  bool IsGreen(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] < 50 && p[1] > 200 && p[2] < 50;
  }
  bool IsYellow(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] > 200 && p[1] > 200 && p[2] < 50;
  }
  // Grey to white: the target's colour, faded towards black.
  bool IsLitGrey(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] > 25 && std::abs(p[0] - p[1]) < 12 && std::abs(p[1] - p[2]) < 12;
  }
  bool IsBlack(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] < 20 && p[1] < 20 && p[2] < 20;
  }
  // Some pixel within one pixel of (x, y) passes `test`.
  template <class Test>
  bool Near(float x, float y, Test test) const {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = static_cast<int>(std::floor(x)) + dx;
        const int py = static_cast<int>(std::floor(y)) + dy;
        if (px >= 0 && py >= 0 && px < width && py < height && test(px, py)) return true;
      }
    }
    return false;
  }

  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
};

// A pursuit task without predictor on the given axes, its window open and its frames
// captured, the count-down over.
struct PursuitWindow {
  explicit PursuitWindow(int dimension, double previewTime = 0.0) {
    TrvGeneralSettings* general = experiment.GetGeneralSettings();
    general->SetTaskType(TrvTask::kPursuit);
    general->SetDimension(dimension);
    general->SetPreviewTime(previewTime);
    experiment.GetSystemSettings()->SetPredictorOn(false);
    engine.SetExperiment(&experiment);
  }
  // The window and the capture; false when the window cannot be opened.
  bool Open() {
    if (engine.Init() != 1) return false;
    auto capture = std::make_unique<CapturingDrawing>();
    frame = capture.get();
    engine.GetGraphicsEngine()->SetDrawing(std::move(capture));
    engine.GetRuntimeState()->SetCountDown(0.0);
    return true;
  }

  TrvExperimentSettings experiment;
  TrvMessageCapture messages;
  TrvRealTimeEngine engine;
  CapturingDrawing* frame = nullptr;  // the engine's
};

TEST(TrackingFrame, ShowsWhiteTargetAndGreenCursorWhereTheyStand) {
  ASSERT_TRUE(HoldXDisplay()) << "no X display to open the tracking window on";
  PursuitWindow window(TrvDimension::kBoth);
  ASSERT_TRUE(window.Open()) << window.messages.Take();
  TrvRealTimeEngine& engine = window.engine;
  CapturingDrawing& frame = *window.frame;
  TrvRuntimeState& state = *engine.GetRuntimeState();
  state.SetForcingValues(0.5, 0.25, 0.0);
  state.ControlledElementOutput(0).At(0, 0) = -0.5;
  state.ControlledElementOutput(1).At(0, 0) = -0.25;
  engine.GetGraphicsEngine()->Run(state);
  engine.Finish();
  window.messages.Take();

  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  EXPECT_TRUE(WritePng("tracking_frame.png", frame.width, frame.height, frame.pixels));

  const TrvSystem& system = *engine.GetDynamicsEngine()->GetSystem();
  const float sx = system.GetScaleX();
  const float sy = system.GetScaleY();
  EXPECT_NEAR(sx, 290.909f, 1e-2);

  // Target: a square of half-size 0.05 units around the forcing position.
  const float tx = 320 + 0.5f * sx;
  const float ty = 240 + 0.25f * sy;
  const float half = system.GetTargetHalfSizeX() * sx;
  auto white = [&frame](int x, int y) { return frame.IsWhite(x, y); };
  EXPECT_TRUE(frame.Near(tx - half, ty, white));
  EXPECT_TRUE(frame.Near(tx + half, ty, white));
  EXPECT_TRUE(frame.Near(tx, ty - half, white));
  EXPECT_TRUE(frame.Near(tx, ty + half, white));
  EXPECT_TRUE(frame.IsBlack(static_cast<int>(tx), static_cast<int>(ty)));

  // Cursor: a green cross at the output position, arms of 0.05 units.
  const float cx = 320 - 0.5f * sx;
  const float cy = 240 - 0.25f * sy;
  const float arm = system.GetCursorHalfSizeX() * sx;
  auto green = [&frame](int x, int y) { return frame.IsGreen(x, y); };
  EXPECT_TRUE(frame.Near(cx, cy, green));
  EXPECT_TRUE(frame.Near(cx - 0.8f * arm, cy, green));
  EXPECT_TRUE(frame.Near(cx + 0.8f * arm, cy, green));
  EXPECT_TRUE(frame.Near(cx, cy + 0.8f * arm, green));
  EXPECT_TRUE(frame.Near(cx, cy - 0.8f * arm, green));
  EXPECT_FALSE(frame.Near(cx + 1.5f * arm, cy, green));

  // Nothing green or yellow elsewhere: one cursor, and no predictor mark with it off.
  int greenPixels = 0;
  int yellowPixels = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (frame.IsYellow(x, y)) ++yellowPixels;
      if (frame.IsGreen(x, y)) {
        ++greenPixels;
        EXPECT_LE(std::fabs(x - cx), arm + 2) << x << "," << y;
        EXPECT_LE(std::fabs(y - cy), arm + 2) << x << "," << y;
      }
    }
  }
  EXPECT_GT(greenPixels, 20);
  EXPECT_EQ(yellowPixels, 0);
}

TEST(TrackingFrame, AfterAResizeFillsTheWindowWithTheBarAtItsRightEdge) {
  ASSERT_TRUE(HoldXDisplay()) << "no X display to open the tracking window on";
  TrvExperimentSettings experiment;
  experiment.GetGeneralSettings()->SetDimension(TrvDimension::kBoth);
  TrvMessageCapture messages;
  TrvRealTimeEngine engine;
  engine.SetExperiment(&experiment);
  ASSERT_EQ(engine.Init(), 1) << messages.Take();
  auto capture = std::make_unique<CapturingDrawing>();
  CapturingDrawing& frame = *capture;
  engine.GetGraphicsEngine()->SetDrawing(std::move(capture));

  // What the window manager sends when the user drags the window larger.
  SDL_Event resize{};
  resize.type = SDL_VIDEORESIZE;
  resize.resize.w = 800;
  resize.resize.h = 600;
  ASSERT_EQ(SDL_PushEvent(&resize), 0);
  for (int i = 0; i < 100 && engine.GetCurrentWidth() != 800; ++i) engine.HandleEvents();
  ASSERT_EQ(engine.GetCurrentWidth(), 800);
  ASSERT_NE(SDL_GetVideoSurface(), nullptr);
  EXPECT_EQ(SDL_GetVideoSurface()->w, 800);
  EXPECT_EQ(SDL_GetVideoSurface()->h, 600);

  TrvRuntimeState& state = *engine.GetRuntimeState();
  state.SetCountDown(0.0);
  // Half the run over: the bar is red over its left half.
  state.SetClockTime(state.GetStartTime() + state.GetRunDuration() / 2.0);
  // The drawing surface follows the new mode by the next frame; the subject sees frames
  // continuously, so take the third.
  for (int i = 0; i < 3; ++i) {
    engine.GetGraphicsEngine()->Run(state);
    SDL_Delay(20);
  }
  engine.Finish();
  messages.Take();

  ASSERT_EQ(frame.width, 800);
  ASSERT_EQ(frame.height, 600);
  EXPECT_TRUE(WritePng("resized_frame.png", frame.width, frame.height, frame.pixels));
  // The bar: 80 x 10 pixels, 10 pixels from the right edge, 20 from the bottom.
  auto red = [&frame](int x, int y) {
    const unsigned char* p = frame.At(x, y);
    return p[0] > 200 && p[1] < 50 && p[2] < 50;
  };
  auto white = [&frame](int x, int y) { return frame.IsWhite(x, y); };
  EXPECT_TRUE(frame.Near(720, 25, red));
  EXPECT_TRUE(frame.Near(740, 25, red));
  EXPECT_TRUE(frame.IsBlack(770, 25));
  EXPECT_TRUE(frame.Near(780, 20, white));
  EXPECT_TRUE(frame.Near(780, 30, white));
}

// The forcing value of the experiment's sines at t, summed here from the table.
double SineSum(const TrvMatrix& table, double t) {
  double sum = 0.0;
  for (int r = 0; r < table.Rows(); ++r) {
    sum += table.At(r, 0) * std::sin(table.At(r, 1) * t + table.At(r, 2));
  }
  return sum;
}

TEST(TrackingFrame, PreviewLightsTheTargetsPathAheadAndNothingThereWithout) {
  ASSERT_TRUE(HoldXDisplay()) << "no X display to open the tracking window on";
  struct Case {
    const char* png;
    int dimension;
    double previewTime;
  };
  const Case cases[] = {
      {"tracking_preview_horizontal.png", TrvDimension::kHorizontal, 2.0},
      {"tracking_preview_both.png", TrvDimension::kBoth, 2.0},
      {"tracking_no_preview_horizontal.png", TrvDimension::kHorizontal, 0.0},
      {"tracking_no_preview_both.png", TrvDimension::kBoth, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.png);
    PursuitWindow window(c.dimension, c.previewTime);
    ASSERT_TRUE(window.Open()) << window.messages.Take();
    TrvRealTimeEngine& engine = window.engine;
    CapturingDrawing& frame = *window.frame;
    TrvRuntimeState& state = *engine.GetRuntimeState();
    const TrvExperimentSettings& experiment = window.experiment;
    // Three seconds into the run, the cursor parked in a corner out of the path's way.
    for (int k = 0; k < 150; ++k) engine.GetDynamicsEngine()->Run(&state);
    state.ControlledElementOutput(0).At(0, 0) = -1.0;
    state.ControlledElementOutput(1).At(0, 0) = -0.9;
    engine.GetGraphicsEngine()->Run(state);
    engine.Finish();
    window.messages.Take();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    EXPECT_TRUE(WritePng(c.png, frame.width, frame.height, frame.pixels));

    const TrvSystem& system = *engine.GetDynamicsEngine()->GetSystem();
    const float sx = system.GetScaleX();
    const float sy = system.GetScaleY();
    const bool both = c.dimension == TrvDimension::kBoth;
    const TrvMatrix& sinesX = *experiment.GetForcingFunctionSettings()->GetSineTable(0);
    const TrvMatrix& sinesY = *experiment.GetForcingFunctionSettings()->GetSineTable(1);
    const double now = 149 * 0.02;
    const float targetX = 320 + static_cast<float>(SineSum(sinesX, now)) * sx;
    const float targetY = both ? 240 + static_cast<float>(SineSum(sinesY, now)) * sy : 240.0f;
    const float half = system.GetTargetHalfSizeX() * sx + 3;
    // Where the path must pass, each 20 ms ahead over the whole preview (one axis: time
    // upwards, the 2 s preview reaching 20 pixels short of the top edge).
    int ahead = 0;
    int lit = 0;
    int firstStretch = 0;  // the opaque eighth nearest the target
    int whiteInFirst = 0;
    int white = 0;
    for (int i = 1; i <= 100; ++i) {
      const double t = now + 0.02 * i;
      const float x = 320 + static_cast<float>(SineSum(sinesX, t)) * sx;
      const float y = both ? 240 + static_cast<float>(SineSum(sinesY, t)) * sy
                           : 240 + 0.02f * i * (240 - 20) / 2.0f;
      if (std::fabs(x - targetX) <= half && std::fabs(y - targetY) <= half) continue;
      ++ahead;
      const bool isWhite =
          frame.Near(x, y, [&frame](int px, int py) { return frame.IsWhite(px, py); });
      if (frame.Near(x, y, [&frame](int px, int py) { return frame.IsLitGrey(px, py); })) ++lit;
      if (isWhite) ++white;
      if (i < 12) {
        ++firstStretch;
        if (isWhite) ++whiteInFirst;
      }
    }
    ASSERT_GT(ahead, 60) << "the path leaves the target";
    if (c.previewTime > 0.0) {
      EXPECT_EQ(lit, ahead);
      // The first stretch has the target's own colour, the rest fades.
      EXPECT_EQ(whiteInFirst, firstStretch);
      EXPECT_LT(white, ahead / 2);
      if (!both) {
        EXPECT_GT(firstStretch, 0);
      }
    } else {
      EXPECT_EQ(lit, 0);
    }
  }
}

}  // namespace
