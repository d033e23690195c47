// Runs one tracking run inside a single call of Run: opens the SDL window with its OpenGL
// context, counts down, then busy-loops on the monotonic clock firing three independent
// activities (the sample: dynamics step and logging; the frame; the event poll) until the
// run time is over, Escape is pressed or a step task ends itself. Handles pause and resume,
// full screen / window switching and resizing, and shuts SDL down at the end.
//
// Use: SetExperiment, then Run once; a run never reuses an engine. The engine owns the run
// session (runtime state, dynamics and data engines), the graphics engine and the timers.
//
// Vertical retrace: the loop must not block in the buffer swap (a 60 Hz retrace is longer
// than a 10 ms sample period), so the window asks for no swap-interval synchronisation.
// Drivers that ignore the request are told by their own setting: vblank_mode=0 for Mesa,
// __GL_SYNC_TO_VBLANK=0 for the NVIDIA driver.
#pragma once

#include <memory>
#include <string>

#include "numerics/object.h"
#include "realtime/frame_schedule.h"
#include "realtime/peak_estimate.h"
#include "realtime/run_priority.h"
#include "realtime/timer.h"
#include "simulation/frame_source.h"

struct _SDL_Joystick;
class TrvDataEngine;
class TrvExperimentSettings;
class TrvGraphicsEngine;
class TrvMatrix;
class TrvRunSession;
class TrvRuntimeState;
class TrvSystemDynamicsEngine;

class TrvRealTimeEngine : public TrvObject, public TrvFrameSource {
 public:
  static constexpr const char* kWindowCaption = "Tarvik Realtime Interface";
  // Joystick axis values inside -kDeadBand..kDeadBand (of -32768..32767) are ignored.
  static constexpr int kDeadBand = 3200;

  TrvRealTimeEngine();
  // Writes "TrvRealTimeEngine <address> disposed.".
  ~TrvRealTimeEngine() override;
  TrvRealTimeEngine(const TrvRealTimeEngine&) = delete;
  TrvRealTimeEngine& operator=(const TrvRealTimeEngine&) = delete;

  // The experiment to run (not owned; null runs the built-in defaults). Loads the state and
  // copies the window mode, window size and frame period.
  void SetExperiment(TrvExperimentSettings* experiment);
  TrvExperimentSettings* GetExperiment() const { return experiment_; }

  // The whole run. Returns the trimmed raw-data frame (owned by the data engine), or the
  // shared error matrix carrying the failure text when the run could not take place.
  TrvMatrix* Run();
  // The frame source form of Run: introduces experiment first when it is not the one set,
  // and gives null instead of the error matrix, whose text GetRunError then holds.
  const TrvMatrix* RunExperiment(TrvExperimentSettings* experiment) override;
  double GetRunSeconds() const override;
  std::string GetRunError() const override { return runError_; }
  TrvRunLimitCount GetLimitCount() const override;
  // Loads the state, builds the task system, opens the window and its display items and
  // sizes the frame; 1, or -1 when the window or its display cannot be made.
  int Init();
  // Opens SDL and the window for the current mode; 1, or -1 after the SDL message.
  int InitSDL();
  // Builds the display items for the current window size and sets up the graphics engine;
  // 1, or -1 when an item cannot be made.
  int CreateGUI();
  // The window now has this size (pixels).
  void ResizeInterface(int width, int height);
  // Ends the run: count-down back to 5 s, raw inputs zero, display items gone, SDL shut.
  void Finish();
  // Closes the joystick, restores the desktop mode after full screen, and quits SDL.
  void Shutdown();
  // Reads the mouse and the held arrow keys, then handles at most one queued SDL event.
  // Virtual so that tests can feed scripted events in through SDL's queue.
  virtual void HandleEvents();
  // The five-second count-down (as long as the state's count-down), drawing and polling.
  void CountDown();
  // Holds the run, excluding the paused time from the run time, until a resume key (the
  // run then continues in a new Run, whose result is returned) or Escape (null).
  TrvMatrix* Pause();

  TrvRuntimeState* GetRuntimeState() const { return state_; }
  TrvGraphicsEngine* GetGraphicsEngine() const { return graphics_.get(); }
  TrvSystemDynamicsEngine* GetDynamicsEngine() const;
  TrvDataEngine* GetDataEngine() const;

  bool IsRunning() const { return running_; }
  bool IsPauseRequested() const { return pauseRequested_; }
  bool IsInitialised() const { return initialised_; }
  bool IsWindowed() const { return windowed_; }
  int GetCurrentWidth() const { return currentWidth_; }
  int GetCurrentHeight() const { return currentHeight_; }
  double GetFramePeriod() const { return framePeriod_; }  // s
  double GetEventPeriod() const { return eventPeriod_; }  // s
  // Frames drawn since construction (the count-down's and the pause's included).
  long GetFramesDrawn() const { return framesDrawn_; }
  // Frames of the running loop left out because the loop was a whole frame period behind.
  long GetFramesSkipped() const { return frameSchedule_.Skipped(); }

  // Whether Run asks for real-time scheduling and locked memory (default yes); set before Run.
  void SetPriorityWanted(bool wanted) { priorityWanted_ = wanted; }
  // The priority line of the last run ("real-time priority: ..."), empty before a run started.
  const std::string& GetPriorityReport() const { return priorityReport_; }

 private:
  // Ends a run after the loop: message, display and SDL closed.
  void EndLoop();
  void DrawFrame();
  // With real-time priority: sleeps until shortly before the next sample, frame or poll.
  void SleepUntilDue();
  // Sleeps until a little before `due` seconds from now (nothing when that is too close).
  void SleepBefore(double due);
  // Seconds until the next sample is due (0 or less: due).
  double SampleDueIn() const;
  // Seconds a frame wants free before the next sample to start: more than it lately took,
  // so that drawing never delays a sample; a frame that does not fit waits for the sample.
  double FrameNeeds() const;
  // Return: full screen <-> window, rebuilding the window and its display.
  void ToggleWindowMode();
  bool UsesMouse() const;

  TrvExperimentSettings* experiment_ = nullptr;
  std::unique_ptr<TrvRunSession> session_;
  TrvRuntimeState* state_;  // the session's
  std::unique_ptr<TrvGraphicsEngine> graphics_;
  std::string runError_;
  TrvTimer clockTimer_;
  TrvTimer sampleTimer_;
  TrvTimer graphicsTimer_;
  TrvTimer eventTimer_;
  _SDL_Joystick* joystick_ = nullptr;

  bool running_ = false;
  bool pauseRequested_ = false;
  bool initialised_ = false;
  bool keyLeft_ = false;
  bool keyRight_ = false;
  bool keyUp_ = false;
  bool keyDown_ = false;
  double framePeriod_ = 0.1;
  double eventPeriod_ = 0.005;
  double auxiliaryPeriod_ = 0.05;  // carried for the settings; no effect on the run
  bool windowed_ = true;
  int currentWidth_ = 640;
  int currentHeight_ = 480;
  int windowWidth_ = 640;
  int windowHeight_ = 480;
  int fullScreenWidth_ = 1024;
  int fullScreenHeight_ = 768;
  long framesDrawn_ = 0;
  // The running loop's frames; the count-down and the pause draw on the graphics timer.
  TrvFrameSchedule frameSchedule_;
  // Seconds: how late sleeps wake, and how long frames take to draw, lately at most.
  TrvPeakEstimate wakeLateness_{0.0003, 0.00002, 0.002, 0.002};
  // The frame estimate starts high and forgets slowly: one frame drawn where it does not fit
  // costs a late sample.
  TrvPeakEstimate frameTime_{0.01, 0.0, 0.1, 0.001};
  bool priorityWanted_ = true;
  // Held from the start of the count-down to the end of the run.
  std::unique_ptr<TrvRunPriority> priority_;
  std::string priorityReport_;
};
