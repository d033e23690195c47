/*
 * Runs a list of timed actions from inside the engine's event poll and offers helpers that put
 * synthetic events into SDL's queue. At most one action fires per poll, in the order added, and
 * delays and timeouts count from the wall time at which the previous action fired. The engine's
 * own poll runs afterwards, so events pushed by an action are already queued for it.
 */
#include "realtime/support/scripted_engine.h"

#include <gtest/gtest.h>

#include <chrono>

#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "simulation/runtime_state.h"

namespace {

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void ScriptedEngine::AtRunTime(double seconds, std::function<void(ScriptedEngine&)> act) {
  actions_.push_back({Action::kAtRunTime, seconds, std::move(act), {}});
  // firedAt grows in step with actions_, so one index serves both.
  firedAt.push_back(-1);
}

void ScriptedEngine::AfterPrevious(double seconds, std::function<void(ScriptedEngine&)> act) {
  actions_.push_back({Action::kAfterPrevious, seconds, std::move(act), {}});
  firedAt.push_back(-1);
}

void ScriptedEngine::OnceReady(std::function<bool(ScriptedEngine&)> ready, double timeout,
                               std::function<void(ScriptedEngine&)> act) {
  actions_.push_back({Action::kOnceReady, timeout, std::move(act), std::move(ready)});
  firedAt.push_back(-1);
}

void ScriptedEngine::HandleEvents() {
  if (next_ < actions_.size()) {
    const Action& action = actions_[next_];
    const double now = WallSeconds();
    bool due = false;
    switch (action.when) {
      case Action::kAtRunTime:
        due = IsRunning() && GetRuntimeState()->ElapsedRunTime() >= action.seconds;
        break;
      case Action::kAfterPrevious:
        due = now - previousWallTime_ >= action.seconds;
        break;
      case Action::kOnceReady:
        due = IsRunning() && (action.ready(*this) || now - previousWallTime_ >= action.seconds);
        break;
    }
    if (due) {
      // The bookkeeping comes before the call, so the action can read its own firing time and a
      // nested poll would move on to the next action.
      firedAt[next_] = GetRuntimeState()->ElapsedRunTime();
      previousWallTime_ = now;
      ++next_;
      action.act(*this);
    }
  }
  TrvRealTimeEngine::HandleEvents();
}

void ScriptedEngine::PushKeyDown(SDLKey key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.type = event.type;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  // SDL_PushEvent returns 0 on success. A failed ASSERT leaves only this helper, not the test that
  // called it.
  ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void ScriptedEngine::PushKey(SDLKey key) {
  PushKeyDown(key, true);
  PushKeyDown(key, false);
}

void ScriptedEngine::PushJoystickAxis(int axis, int value) {
  SDL_Event event{};
  event.type = SDL_JOYAXISMOTION;
  event.jaxis.type = SDL_JOYAXISMOTION;
  event.jaxis.axis = static_cast<Uint8>(axis);
  event.jaxis.value = static_cast<Sint16>(value);
  ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void ScriptedEngine::PushJoystickButton(int button) {
  SDL_Event event{};
  event.type = SDL_JOYBUTTONDOWN;
  event.jbutton.type = SDL_JOYBUTTONDOWN;
  event.jbutton.button = static_cast<Uint8>(button);
  event.jbutton.state = SDL_PRESSED;
  ASSERT_EQ(SDL_PushEvent(&event), 0);
}

RunRecord RunCaptured(TrvRealTimeEngine& engine) {
  RunRecord record;
  // The capture has to exist before Run starts and is emptied after it ends.
  TrvMessageCapture messages;
  const double start = WallSeconds();
  record.frame = engine.Run();
  record.wallSeconds = WallSeconds() - start;
  record.out = messages.Take();
  return record;
}

int RowAt(const TrvMatrix& frame, double t) {
  for (int r = 0; r < frame.Rows(); ++r) {
    if (frame.At(r, 0) >= t) return r;
  }
  return -1;
}
