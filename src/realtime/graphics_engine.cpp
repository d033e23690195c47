/*
 * Draws each frame of the tracking window: the display items first, then the system's own display
 * over them, through a replaceable drawing surface. Setup prepares the items and the view before
 * the first Run, and Resize renews the view and moves the items. The clear that opens a frame can
 * be done ahead by ClearNextFrame; a shared flag tells Run to skip it, and whatever changes the
 * view or surface resets that flag.
 */
#include "realtime/graphics_engine.h"

#include <cmath>

#include "numerics/message_channel.h"
#include "realtime/display_item.h"
#include "realtime/gl_drawing.h"
#include "simulation/runtime_state.h"
#include "simulation/system.h"

TrvGraphicsEngine::TrvGraphicsEngine() : drawing_(new TrvGLDrawing()) {}

TrvGraphicsEngine::TrvGraphicsEngine(std::unique_ptr<TrvDisplayDrawing> drawing)
    : drawing_(std::move(drawing)) {
  if (!drawing_) drawing_.reset(new TrvGLDrawing());
}

TrvGraphicsEngine::~TrvGraphicsEngine() {
  items_.Clear();
  TrvMessage() << "TrvGraphicsEngine " << static_cast<const void*>(this) << " disposed."
               << std::endl;
}

void TrvGraphicsEngine::Run(TrvRuntimeState& state) {
  try {
    if (!nextFrameCleared_) drawing_->ClearFrame();
    // Reset before anything is drawn, so a frame that throws half way is cleared anew next time.
    // Such a frame also misses EndFrame and is never presented.
    nextFrameCleared_ = false;
    drawing_->BeginFrame();
    items_.DrawAll(state, *drawing_);
    if (system_ != nullptr) {
      system_->Draw(state, *drawing_);
      // The name shows only during the count-down, drawn last so it lies on top.
      if (state.GetCountDown() > 0.0) {
        system_->DrawName(static_cast<int>(width_), static_cast<int>(height_), *drawing_);
      }
    }
    drawing_->EndFrame();
  } catch (...) {
    TrvMessage() << "ERROR: Unknown error occurred while drawing the OpenGL GUI "
                    "[in TrvGraphicsEngine.Run()]"
                 << std::endl;
  }
}

void TrvGraphicsEngine::ClearNextFrame() {
  if (nextFrameCleared_) return;
  drawing_->ClearFrame();
  nextFrameCleared_ = true;
}

void TrvGraphicsEngine::ApplyView() {
  // A clear made ahead under the old view no longer counts; Run clears again.
  nextFrameCleared_ = false;
  drawing_->SetPixelProjection(width_, height_);
}

void TrvGraphicsEngine::Setup(TrvRuntimeState& state, float width, float height) {
  width_ = width;
  height_ = height;
  items_.InitAll(state);
  drawing_->EnableBlending();
  ApplyView();
  if (system_ != nullptr) {
    system_->SetWindowSize(static_cast<int>(width_), static_cast<int>(height_));
  }
}

void TrvGraphicsEngine::Resize(float width, float height) {
  width_ = width;
  height_ = height;
  // A new video mode may come with a fresh OpenGL state.
  drawing_->EnableBlending();
  ApplyView();
  const float halfWidth = std::floor(width_ / 2.0f);
  const float halfHeight = std::floor(height_ / 2.0f);
  for (int i = 0; i < items_.Count(); ++i) {
    TrvDisplayItem* item = items_.Item(i);
    if (item == nullptr) continue;
    switch (item->GetAlignment()) {
      case TrvDisplayItem::kCentred:
        // A 1025 pixel window and a 100 wide item give x = 512 - 50 = 462; y stays.
        item->SetPosition(halfWidth - item->GetWidth() / 2.0f, item->GetY());
        break;
      case TrvDisplayItem::kRightCentred:
        // The vertical ruler: its length is its width, its height extends leftward.
        item->SetPosition(width_ - 2.0f * item->GetHeight(), halfHeight - item->GetWidth() / 2.0f);
        break;
      case TrvDisplayItem::kRightAligned:
        item->SetPosition(width_ - item->GetWidth() - 10.0f, item->GetY());
        break;
      default:
        break;
    }
  }
  if (system_ != nullptr) {
    system_->SetWindowSize(static_cast<int>(width_), static_cast<int>(height_));
  }
}

// Takes ownership even on failure: an item the list refuses is deleted here, so the caller must
// not use the pointer after false.
bool TrvGraphicsEngine::AddItem(TrvDisplayItem* item) {
  if (item == nullptr) return false;
  if (items_.Add(item)) return true;
  delete item;
  return false;
}

void TrvGraphicsEngine::SetDrawing(std::unique_ptr<TrvDisplayDrawing> drawing) {
  if (!drawing) return;
  drawing_ = std::move(drawing);
  // The new surface hasn't been cleared yet. Its blending and projection come from Setup or
  // Resize, so call one of them before Run.
  nextFrameCleared_ = false;
}

void TrvGraphicsEngine::ClearItems() {
  items_.Clear();
}

void TrvGraphicsEngine::SetSystem(TrvSystem* system) {
  system_ = system;
  if (system_ != nullptr) {
    // Setup sends the size again, so a system may be set before or after it.
    system_->SetWindowSize(static_cast<int>(width_), static_cast<int>(height_));
  }
}
