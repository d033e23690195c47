// The SDL side of the real-time engine: the window and its modes, and the display layout.
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/message_channel.h"
#include "realtime/count_down_display.h"
#include "realtime/elapsed_time_bar.h"
#include "realtime/gl_drawing.h"
#include "realtime/graphics_engine.h"
#include "realtime/input_ruler.h"
#include "realtime/real_time_engine.h"
#include "simulation/runtime_state.h"

namespace {

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Without a window manager nothing gives a new window the keyboard: the arrow keys would go
// wherever the pointer or the last focus is. The window takes it itself once it is shown.
void TakeKeyboardFocus() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window window = info.info.x11.wmwindow;
  info.info.x11.lock_func();
  XRaiseWindow(display, window);
  XWindowAttributes attributes;
  // Focus on a window not yet viewable is an X error, which would end the program.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (XGetWindowAttributes(display, window, &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      XSync(display, False);
      int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
      XSetInputFocus(display, window, RevertToParent, CurrentTime);
      XSync(display, False);
      XSetErrorHandler(previous);
      break;
    }
    info.info.x11.unlock_func();
    SDL_Delay(10);
    info.info.x11.lock_func();
  }
  info.info.x11.unlock_func();
}

}  // namespace

int TrvRealTimeEngine::InitSDL() {
  try {
    bool withJoystick = true;
    if (experiment_ != nullptr) {
      const TrvGeneralSettings* general = experiment_->GetGeneralSettings();
      windowed_ = general->GetWindowed();
      windowWidth_ = general->GetWindowWidth();
      windowHeight_ = general->GetWindowHeight();
      fullScreenWidth_ = general->GetScreenWidth();
      fullScreenHeight_ = general->GetScreenHeight();
      withJoystick = general->GetInputDevice() == TrvInputDevice::kJoystick;
    }

    // Only the X11 driver gives this SDL an OpenGL context; left to choose, SDL would fall
    // back to a text-terminal driver without a display and take over the console.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    const Uint32 subsystems = SDL_INIT_VIDEO | (withJoystick ? SDL_INIT_JOYSTICK : 0);
    if (SDL_Init(subsystems) < 0) {
      std::fprintf(stderr, "Video/Joystick initialization failed: %s\n", SDL_GetError());
      return -1;
    }
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info == nullptr) {
      std::fprintf(stderr, "Video query failed: %s\n", SDL_GetError());
      return -1;
    }
    SDL_WM_SetCaption(kWindowCaption, nullptr);

    currentWidth_ = windowed_ ? windowWidth_ : fullScreenWidth_;
    currentHeight_ = windowed_ ? windowHeight_ : fullScreenHeight_;
    TrvMessage() << "Window width:  " << currentWidth_ << std::endl;
    TrvMessage() << "Window height: " << currentHeight_ << std::endl;

    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A swap that waits for the retrace would hold up due samples (see the header).
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 0);
    const Uint32 mode = SDL_OPENGL | (windowed_ ? SDL_RESIZABLE : SDL_FULLSCREEN);
    if (SDL_SetVideoMode(currentWidth_, currentHeight_, info->vfmt->BitsPerPixel, mode) ==
        nullptr) {
      std::fprintf(stderr, "Video mode set failed: %s\n", SDL_GetError());
      return -1;
    }
    TrvGLDrawing::EnableText();

    if (windowed_) {
      SDL_ShowCursor(SDL_ENABLE);
      SDL_WarpMouse(static_cast<Uint16>(currentWidth_ / 2),
                    static_cast<Uint16>(currentHeight_ / 2));
    } else {
      SDL_ShowCursor(SDL_DISABLE);
    }
    if (experiment_ != nullptr &&
        experiment_->GetGeneralSettings()->GetInputDevice() == TrvInputDevice::kKeyboard) {
      TakeKeyboardFocus();
    }
    // Grabbed, the pointer stays in the window and relative motion has no bounds.
    if (experiment_ != nullptr &&
        experiment_->GetGeneralSettings()->GetInputDevice() == TrvInputDevice::kMouse) {
      SDL_WM_GrabInput(SDL_GRAB_ON);
    }

    if (SDL_NumJoysticks() > 0) {
      if (joystick_ == nullptr) joystick_ = SDL_JoystickOpen(0);
      if (joystick_ != nullptr) {
        // The C library wrote a missing name as "(null)"; a stream must not be given null.
        const char* name = SDL_JoystickName(0);
        TrvMessage() << "Opened Joystick 0\n"
                     << "Name: " << (name != nullptr ? name : "(null)") << "\n"
                     << "Number of Axes: " << SDL_JoystickNumAxes(joystick_) << "\n"
                     << "Number of Buttons: " << SDL_JoystickNumButtons(joystick_) << "\n"
                     << "Number of Balls: " << SDL_JoystickNumBalls(joystick_) << "\n";
        SDL_JoystickEventState(SDL_ENABLE);
      } else {
        TrvMessage() << "Couldn't open Joystick 0\n";
      }
    }
    TrvMessage() << "SDL initialization complete" << std::endl;
    return 1;
  } catch (...) {
    TrvMessage() << "ERROR: Error occurred while initializing the SDL subsystem. "
                    "[in TrvRealTimeEngine::InitSDL()]"
                 << std::endl;
    return -1;
  }
}

int TrvRealTimeEngine::CreateGUI() {
  const int width = currentWidth_;
  const int height = currentHeight_;
  const float halfWidth = static_cast<float>(width / 2);
  const float halfHeight = static_cast<float>(height / 2);
  try {
    TrvInputRuler* horizontal = new TrvInputRuler();
    horizontal->SetSize(halfWidth, 20.0f);
    horizontal->SetPosition(halfWidth - horizontal->GetWidth() / 2.0f, 10.0f);
    horizontal->SetTickCount(8);
    if (!graphics_->AddItem(horizontal)) return -1;

    TrvInputRuler* vertical = new TrvInputRuler();
    vertical->SetHorizontal(false);
    vertical->SetSize(halfHeight, 20.0f);
    vertical->SetPosition(static_cast<float>(width - 40), halfHeight - vertical->GetWidth() / 2.0f);
    vertical->SetTickCount(8);
    if (!graphics_->AddItem(vertical)) return -1;

    TrvElapsedTimeBar* bar = new TrvElapsedTimeBar();
    bar->SetSize(80.0f, 10.0f);
    bar->SetPosition(static_cast<float>(width - 80 - 10), 20.0f);
    if (!graphics_->AddItem(bar)) return -1;

    TrvCountDownDisplay* countDown = new TrvCountDownDisplay();
    countDown->SetSize(160.0f, 60.0f);
    countDown->SetPosition(halfWidth - 80.0f, static_cast<float>(height - 180));
    if (!graphics_->AddItem(countDown)) return -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
  graphics_->Setup(*state_, static_cast<float>(width), static_cast<float>(height));
  return 1;
}

void TrvRealTimeEngine::ResizeInterface(int width, int height) {
  TrvMessage() << "in ResizeInterface()" << std::endl;
  currentWidth_ = width;
  currentHeight_ = height;
  // The window manager resized the window, not its drawing surface: without a new video mode
  // OpenGL goes on drawing at the old size in a corner, and what sits at the right edge falls
  // off. Only a window is resized; full screen keeps its mode.
  if (windowed_ && SDL_GetVideoSurface() != nullptr) {
    windowWidth_ = width;
    windowHeight_ = height;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    const int bits = info != nullptr ? info->vfmt->BitsPerPixel : 0;
    if (SDL_SetVideoMode(width, height, bits, SDL_OPENGL | SDL_RESIZABLE) == nullptr) {
      std::fprintf(stderr, "Video mode set failed: %s\n", SDL_GetError());
    }
  }
  graphics_->Resize(static_cast<float>(width), static_cast<float>(height));
}

void TrvRealTimeEngine::Shutdown() {
  if (joystick_ != nullptr) {
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
  }
  if (!windowed_ && SDL_GetVideoSurface() != nullptr) {
    // Reopening in windowed mode gives the desktop its own video mode back.
    windowed_ = true;
    TrvGeneralSettings* general =
        experiment_ != nullptr ? experiment_->GetGeneralSettings() : nullptr;
    const bool storedWindowed = general != nullptr ? general->GetWindowed() : false;
    if (general != nullptr) general->SetWindowed(true);
    InitSDL();
    if (general != nullptr) general->SetWindowed(storedWindowed);
  }
  SDL_Quit();
  initialised_ = false;
}

void TrvRealTimeEngine::ToggleWindowMode() {
  windowed_ = !windowed_;
  if (experiment_ != nullptr) experiment_->GetGeneralSettings()->SetWindowed(windowed_);
  const char* target = windowed_ ? "windowed" : "fullscreen";
  TrvMessage() << (windowed_ ? "Setting window mode to windowed"
                             : "Setting window mode to full screen")
               << std::endl;
  graphics_->ClearItems();
  // Let the key's release (or whatever comes next) arrive before the window is rebuilt.
  SDL_Event event;
  while (SDL_PollEvent(&event) == 0) {
  }
  if (InitSDL() != 1) {
    TrvMessage() << "ERROR occurred while setting window mode to " << target
                 << ": SDL could not be initialized" << std::endl;
  }
  if (CreateGUI() != 1) {
    TrvMessage() << "ERROR occurred while setting window mode to " << target
                 << ": Could not create openGL GUI" << std::endl;
  }
}
