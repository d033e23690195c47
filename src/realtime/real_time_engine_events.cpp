// Input of the tracking run: mouse motion, held arrow keys, and one queued SDL event per
// poll (pause and resume, Escape, the window mode, the joystick, window resizing).
#include <SDL/SDL.h>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/message_channel.h"
#include "realtime/real_time_engine.h"
#include "simulation/runtime_state.h"

namespace {

// Raw units per pixel of mouse motion, and per event poll while an arrow key is held.
constexpr double kMouseScale = 0.005;
constexpr double kKeyStep = 0.01;

}  // namespace

// Pointer motion and held keys reach the state first, then one queued event may change the flags,
// so a newly pressed arrow key first moves the input on the next call.
void TrvRealTimeEngine::HandleEvents() {
  if (UsesMouse()) {
    int dx = 0;
    int dy = 0;
    // Reads the motion since the previous call even while running_ is false, so that such motion
    // is discarded instead of arriving as one jump when the run goes on.
    SDL_GetRelativeMouseState(&dx, &dy);
    // Window y grows downward, the display's upward.
    if (running_) state_->AddMouseDelta(kMouseScale * dx, -kMouseScale * dy, 0.0);
  }
  // The flags keep a held key acting without new events, and opposite keys cancel out. With a poll
  // every 5 ms, one held key adds 0.01 * 200 = 2 raw units a second.
  if (running_) {
    if (keyLeft_) state_->AddKeyboardDelta(-kKeyStep, 0.0, 0.0);
    if (keyRight_) state_->AddKeyboardDelta(kKeyStep, 0.0, 0.0);
    if (keyUp_) state_->AddKeyboardDelta(0.0, kKeyStep, 0.0);
    if (keyDown_) state_->AddKeyboardDelta(0.0, -kKeyStep, 0.0);
  }

  SDL_Event event;
  if (SDL_PollEvent(&event) == 0) return;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      switch (event.key.keysym.sym) {
        case SDLK_LEFT:
          keyLeft_ = down;
          break;
        case SDLK_RIGHT:
          keyRight_ = down;
          break;
        case SDLK_UP:
          keyUp_ = down;
          break;
        case SDLK_DOWN:
          keyDown_ = down;
          break;
        case SDLK_PAUSE:
        case SDLK_p:
          if (!down) break;
          // Paused means running_ false with pauseRequested_ true; Escape clears both, which is
          // what tells ending from pausing.
          if (pauseRequested_) {
            running_ = true;
            pauseRequested_ = false;
          } else {
            running_ = false;
            pauseRequested_ = true;
          }
          break;
        case SDLK_SPACE:
          if (down && pauseRequested_) {
            running_ = true;
            pauseRequested_ = false;
          }
          break;
        case SDLK_ESCAPE:
          if (down) {
            running_ = false;
            pauseRequested_ = false;
          }
          break;
        case SDLK_RETURN:
          if (down) ToggleWindowMode();
          break;
        case SDLK_MODE:
          if (down) TrvMessage() << "Mode shift" << std::endl;
          break;
        default:
          break;
      }
      break;
    }
    case SDL_JOYAXISMOTION:
      if (event.jaxis.axis <= 1 &&
          (event.jaxis.value < -kDeadBand || event.jaxis.value > kDeadBand)) {
        // Scales to -1 up to just under 1: 16384 gives 0.5, and 3201, the smallest magnitude past
        // the dead band, about 0.098.
        state_->SetJoystickRaw(event.jaxis.axis, event.jaxis.value / 32768.0);
      }
      break;
    case SDL_JOYBUTTONDOWN:
      if (event.jbutton.button == 0) state_->SetDeviceMask(TrvInputDevice::kJoystick);
      break;
    case SDL_VIDEORESIZE:
      // An event that repeats the current size is dropped, which spares another SDL_SetVideoMode
      // call in ResizeInterface.
      if (event.resize.w != currentWidth_ || event.resize.h != currentHeight_) {
        ResizeInterface(event.resize.w, event.resize.h);
      }
      break;
    default:
      break;
  }
}
