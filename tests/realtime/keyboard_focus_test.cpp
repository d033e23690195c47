// With keyboard input the tracking window takes the keyboard itself when it opens: without a
// window manager nothing else would give it, and the arrow keys would go elsewhere.
#include <gtest/gtest.h>

#include "common/x_display.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/message_channel.h"
#include "realtime/real_time_engine.h"

// Last: Xlib's macros (None, Bool) would clash with the test framework's names.
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// The X focus window while the tracking window of device is open, and that window.
struct Focus {
  Window focused = 0;
  Window tracking = 0;
};

Focus FocusWhenOpenFor(TrvInputDevice::Type device) {
  Focus result;
  TrvExperimentSettings experiment;
  experiment.GetGeneralSettings()->SetInputDevice(device);
  TrvMessageCapture messages;
  {
    // The focus goes where the pointer is unless a window takes it: put the pointer away
    // from where the window opens, and the focus back to follow it.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return result;
    const Window root = DefaultRootWindow(display);
    XWarpPointer(display, None, root, 0, 0, 0, 0, DisplayWidth(display, 0) - 5,
                 DisplayHeight(display, 0) - 5);
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XCloseDisplay(display);
  }
  TrvRealTimeEngine engine;
  engine.SetExperiment(&experiment);
  if (engine.Init() != 1) {
    ADD_FAILURE() << messages.Take();
    return result;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) == 1) {
    result.tracking = info.info.x11.wmwindow;
    Display* display = XOpenDisplay(nullptr);
    if (display != nullptr) {
      int revert = 0;
      XGetInputFocus(display, &result.focused, &revert);
      XCloseDisplay(display);
    }
  }
  engine.Finish();
  return result;
}

TEST(TrackingWindow, TakesTheKeyboardFocusForKeyboardInputOnly) {
  ASSERT_TRUE(HoldXDisplay()) << "no X display to open the tracking window on";
  const Focus keyboard = FocusWhenOpenFor(TrvInputDevice::kKeyboard);
  ASSERT_NE(keyboard.tracking, 0u);
  EXPECT_EQ(keyboard.focused, keyboard.tracking);
  // A joystick run leaves the focus alone (a mouse run grabs the pointer and keyboard anyway).
  const Focus joystick = FocusWhenOpenFor(TrvInputDevice::kJoystick);
  ASSERT_NE(joystick.tracking, 0u);
  EXPECT_NE(joystick.focused, joystick.tracking);
}

}  // namespace
