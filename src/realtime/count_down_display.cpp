/*
 * Multiplies grey levels by kFade once per drawn frame, so the fade follows the frame rate, while
 * the remaining time read from the state decides when the number lights up again.
 */
#include "realtime/count_down_display.h"

#include "simulation/drawing.h"
#include "simulation/runtime_state.h"

TrvCountDownDisplay::TrvCountDownDisplay() {
  alignment_ = kCentred;
}

int TrvCountDownDisplay::Init(TrvRuntimeState& state) {
  lastWholeSecond_ = static_cast<int>(state.GetCountDown());
  return 1;
}

int TrvCountDownDisplay::Draw(TrvRuntimeState& state, TrvDrawing& drawing) {
  const double remaining = state.GetCountDown();
  if (remaining <= 0.0) {
    captionLevel_ = 0.8f;
    numberLevel_ = 1.0f;
    return 1;
  }
  drawing.PushTransform();
  drawing.Translate(x_, y_);
  drawing.Scale(scale_, scale_);

  // Fading comes before the test for a new second, so that second's first frame shows the full 1.0
  // and not 0.95.
  numberLevel_ *= kFade;
  // The caption fades only in the last three seconds.
  if (remaining < 3.0) captionLevel_ *= kFade;
  // Truncation gives 4 for 4.3 s left while the number drawn is 5; both change at the same moment.
  const int second = static_cast<int>(remaining);
  if (second != lastWholeSecond_) {
    numberLevel_ = 1.0f;
    lastWholeSecond_ = second;
  }

  drawing.SetColor(captionLevel_, captionLevel_, captionLevel_);
  drawing.Text(36.0f, height_ - 16.0f, "Experiment Start in", TrvFont::Helvetica12);
  // 4.3 s left reads "5": the number counts the second that is running.
  drawing.SetColor(numberLevel_, numberLevel_, numberLevel_);
  drawing.Text(width_ / 2.0f, height_ - 45.0f, NumberText(remaining + 1.0, 1.0),
               TrvFont::TimesRoman24);
  drawing.PopTransform();
  return 1;
}
