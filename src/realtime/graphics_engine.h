// Draws the frames of the tracking window: the display items, then the task display of the
// run's system (and its description while the count-down runs), on a pixel-exact view with
// the origin at the bottom-left corner and y up.
#pragma once

#include <memory>

#include "numerics/object.h"
#include "realtime/display_list.h"

class TrvDisplayDrawing;
class TrvDisplayItem;
class TrvRuntimeState;
class TrvSystem;

class TrvGraphicsEngine : public TrvObject {
 public:
  // Draws on the current OpenGL context.
  TrvGraphicsEngine();
  // Draws on `drawing` instead (owned); null falls back to OpenGL.
  explicit TrvGraphicsEngine(std::unique_ptr<TrvDisplayDrawing> drawing);
  // Writes "TrvGraphicsEngine <address> disposed."; the system is not the engine's.
  ~TrvGraphicsEngine() override;
  TrvGraphicsEngine(const TrvGraphicsEngine&) = delete;
  TrvGraphicsEngine& operator=(const TrvGraphicsEngine&) = delete;

  // One frame (its buffer cleared unless ClearNextFrame did it already). A failure while
  // drawing is reported and abandons the frame.
  void Run(TrvRuntimeState& state);
  // Clears the buffer of the next frame ahead of the rest of it. A software-rendered window
  // makes both the clear and the swap wait for the X server (the clear asks for the window's
  // size again after each swap); taken at different moments, neither wait adds to the other.
  void ClearNextFrame();
  bool IsNextFrameCleared() const { return nextFrameCleared_; }
  // Once per window: stores the size (pixels), initialises the items, blending, projection
  // and viewport, and gives the size to the system.
  void Setup(TrvRuntimeState& state, float width, float height);
  // A new window size: projection and viewport, items re-placed by their alignment (their
  // sizes stay), the system told.
  void Resize(float width, float height);

  // Appends an item and takes ownership; false (the item is destroyed) when it cannot be
  // stored. Null is ignored (false).
  bool AddItem(TrvDisplayItem* item);
  void ClearItems();
  const TrvDisplayList& Items() const { return items_; }

  // The task system (not owned; null for none); it gets the current window size.
  void SetSystem(TrvSystem* system);
  TrvSystem* GetSystem() const { return system_; }

  float GetWidth() const { return width_; }
  float GetHeight() const { return height_; }
  TrvDisplayDrawing& Drawing() { return *drawing_; }
  // Draws on `drawing` from now on (owned); null is ignored.
  void SetDrawing(std::unique_ptr<TrvDisplayDrawing> drawing);

 private:
  void ApplyView();

  std::unique_ptr<TrvDisplayDrawing> drawing_;
  TrvDisplayList items_;
  TrvSystem* system_ = nullptr;
  float width_ = 640.0f;
  float height_ = 480.0f;
  // A new window or view clears this: its buffer may be a fresh one.
  bool nextFrameCleared_ = false;
};
