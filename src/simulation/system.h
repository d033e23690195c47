// The task system of a run: the controlled element of each axis, the task rule that combines
// it with the forcing function and the control input every sample (Update), and the task
// display (target, cursor, predictor, task description) drawn through a TrvDrawing. The four
// tasks are the subclasses in simulation/task_systems.h.
#pragma once

#include <memory>
#include <string>

#include "numerics/object.h"

class TrvDrawing;
class TrvForcingPreview;
class TrvRuntimeState;
class TrvStateSpace;

class TrvSystem : public TrvObject {
 public:
  TrvSystem();
  ~TrvSystem() override;
  TrvSystem(const TrvSystem&) = delete;
  TrvSystem& operator=(const TrvSystem&) = delete;

  // One sample of the task rule; 1, or 0 for a null state. The base does nothing.
  virtual int Update(TrvRuntimeState* state);
  // Draws the task display for the current sample; 1. The base draws nothing.
  virtual int Draw(TrvRuntimeState& state, TrvDrawing& drawing);
  // The task description in white, centred near the top of a width x height window; 1.
  virtual int DrawName(int width, int height, TrvDrawing& drawing);

  // Binds the system to the run; true.
  virtual bool Init(TrvRuntimeState* state);
  // 1..4 for the task systems, 0 for the bare base.
  virtual int TaskType() const { return 0; }

  // Controlled element of axis 0..2 (x, y, z): takes ownership and destroys the one it
  // replaces; null is ignored. Get returns null for an axis without dynamics.
  void SetDynamics(int axis, TrvStateSpace* dynamics);
  TrvStateSpace* GetDynamics(int axis) const;
  bool HasDynamics(int axis) const { return GetDynamics(axis) != nullptr; }

  // The path ahead drawn in a pursuit display; off until the dynamics engine sets it up.
  TrvForcingPreview& Preview() { return *preview_; }
  const TrvForcingPreview& Preview() const { return *preview_; }

  // Shown during the count-down.
  void SetDescription(const std::string& text) { description_ = text; }
  const std::string& GetDescription() const { return description_; }

  // Window size in pixels; sets the scales to 0.45454544 x width and x height.
  void SetWindowSize(int width, int height);
  int GetWindowWidth() const { return windowWidth_; }
  int GetWindowHeight() const { return windowHeight_; }
  // Pixels per unit of position; 1.0 until the first SetWindowSize.
  float GetScaleX() const { return scaleX_; }
  float GetScaleY() const { return scaleY_; }

  // Target width and height in units: half of each positive value is kept, a non-positive
  // value leaves that half-size as it was.
  void SetTargetSize(double width, double height);
  // Half-sizes in units (target 0.1 until SetTargetSize, cursor 0.05).
  float GetTargetHalfSizeX() const { return targetHalfX_; }
  float GetTargetHalfSizeY() const { return targetHalfY_; }
  float GetCursorHalfSizeX() const { return cursorHalfX_; }
  float GetCursorHalfSizeY() const { return cursorHalfY_; }

 protected:
  // Where the target stands and what the cursor shows.
  enum class DisplayKind { Pursuit, CompensatoryFollowing, Disturbance };

  // Steps each axis's dynamics with the given inputs and stores the outputs in the state.
  void StepDynamics(TrvRuntimeState& state, const double input[3]);
  // Adds the sample period to the time on target when both errors are inside the target.
  bool AccountTimeOnTarget(TrvRuntimeState& state, double errorX, double errorY);
  // The target, cursor and predictor of a display kind.
  int DrawDisplay(TrvRuntimeState& state, TrvDrawing& drawing, DisplayKind kind);

 private:
  std::unique_ptr<TrvStateSpace> dynamics_[3];
  std::unique_ptr<TrvForcingPreview> preview_;
  std::string description_;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float cursorHalfX_ = 0.05f;
  float cursorHalfY_ = 0.05f;
  float targetHalfX_ = 0.1f;
  float targetHalfY_ = 0.1f;
};
