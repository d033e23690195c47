// A real-time engine whose event poll first pushes scripted input into SDL's queue, so the
// engine's own event handling runs on real SDL events at chosen moments of a run.
#pragma once

#include <SDL/SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "realtime/real_time_engine.h"

class ScriptedEngine : public TrvRealTimeEngine {
 public:
  // An action fires once, in list order: at a run time (s, while the run is going), a
  // wall-clock delay (s) after the previous action (for use during a pause), or once a
  // condition holds (a real event has arrived), at the latest `seconds` of wall time after the
  // previous action, so that a loaded machine delays the script instead of failing it.
  struct Action {
    enum When { kAtRunTime, kAfterPrevious, kOnceReady } when;
    double seconds;
    std::function<void(ScriptedEngine&)> act;
    std::function<bool(ScriptedEngine&)> ready;
  };

  void AtRunTime(double seconds, std::function<void(ScriptedEngine&)> act);
  void AfterPrevious(double seconds, std::function<void(ScriptedEngine&)> act);
  void OnceReady(std::function<bool(ScriptedEngine&)> ready, double timeout,
                 std::function<void(ScriptedEngine&)> act);
  void HandleEvents() override;

  // Run time at which each action fired (-1 until it does).
  std::vector<double> firedAt;

  static void PushKey(SDLKey key);  // press and release
  static void PushKeyDown(SDLKey key, bool down);
  static void PushJoystickAxis(int axis, int value);
  static void PushJoystickButton(int button);

 private:
  std::vector<Action> actions_;
  size_t next_ = 0;
  double previousWallTime_ = 0;
};

// The test experiment's run through the engine: its messages captured, wall seconds measured.
struct RunRecord {
  TrvMatrix* frame = nullptr;
  std::string out;
  double wallSeconds = 0;
};
RunRecord RunCaptured(TrvRealTimeEngine& engine);

// Row index of the first frame row at or after run time t, or -1.
int RowAt(const TrvMatrix& frame, double t);
