// Handlers of the Input page: device gains, input delay and input filters.
#include "experiment/experiment_settings.h"
#include "gui/gui_state.h"
#include "gui/main_window_handlers.h"
#include "gui/main_window_refresh.h"
#include "gui/window_controls.h"
#include "numerics/number_format.h"

namespace {

// The experiment is looked up at each call, so a handler changes the one that is current when its
// signal fires, not the one present when it was connected. There must be a current experiment,
// since the result is dereferenced at once.
TrvInputSettings& Input(TrvGuiState& state) {
  return *TrvCurrentExperiment(state)->GetInputSettings();
}

// On the "changed" signal this runs at every edit: typing 2.5 passes "2", "2." and "2.5" to the
// parser in turn.
double EntryNumber(GtkWidget* widget) {
  return TrvParseDouble(gtk_entry_get_text(GTK_ENTRY(widget)));
}

// For buttons that alter a setting without going through its entry: the window has to be refreshed
// to follow the stored value.
void Changed(TrvGuiState& state) {
  TrvMarkChanged(state);
  TrvRefreshMainWindow(state);
}

}  // namespace

// The entries only store their number through TrvConnectSetting; the default buttons use
// TrvConnectHandler and so call Changed themselves.
void TrvConnectInputHandlers(TrvGuiState& state) {
  TrvConnectSetting(state, "tbMouseGain", "changed",
                    [](TrvGuiState& s, GtkWidget* w) { Input(s).SetMouseGain(EntryNumber(w)); });
  TrvConnectSetting(state, "tbJoyGain", "changed",
                    [](TrvGuiState& s, GtkWidget* w) { Input(s).SetJoystickGain(EntryNumber(w)); });
  TrvConnectSetting(state, "tbKeyGain", "changed",
                    [](TrvGuiState& s, GtkWidget* w) { Input(s).SetKeyboardGain(EntryNumber(w)); });
  TrvConnectSetting(state, "tbInputDelay", "changed",
                    [](TrvGuiState& s, GtkWidget* w) { Input(s).SetInputDelay(EntryNumber(w)); });

  // Pairs an edit button with the filter name its click hands to the editor.
  struct Device {
    const char* edit;
    const char* target;
  };
  for (const Device& device : {Device{"bEditMouseHs", "MouseHs"}, Device{"bEditJoyHs", "JoyHs"},
                               Device{"bEditKeyHs", "KeyHs"}}) {
    // Copied into the lambda, because `device` refers into a list that is gone long before a
    // click.
    const std::string target = device.target;
    TrvConnectHandler(state, device.edit, "clicked", [target](TrvGuiState& s, GtkWidget*) {
      // Without an installed hook the click does nothing.
      if (s.openTransferFunctionEditor) s.openTransferFunctionEditor(s, target);
    });
  }
  TrvConnectHandler(state, "bDefaultMouseHs", "clicked", [](TrvGuiState& s, GtkWidget*) {
    Input(s).ResetMouseFilter();
    Changed(s);
  });
  TrvConnectHandler(state, "bDefaultJoyHs", "clicked", [](TrvGuiState& s, GtkWidget*) {
    Input(s).ResetJoystickFilter();
    Changed(s);
  });
  TrvConnectHandler(state, "bDefaultKeyHs", "clicked", [](TrvGuiState& s, GtkWidget*) {
    Input(s).ResetKeyboardFilter();
    Changed(s);
  });
  TrvConnectHandler(state, "bDefaultMouseGain", "clicked", [](TrvGuiState& s, GtkWidget*) {
    Input(s).SetMouseGain(TrvInputSettings::kDefaultGain);
    Changed(s);
  });
  TrvConnectHandler(state, "bDefaultJoyGain", "clicked", [](TrvGuiState& s, GtkWidget*) {
    Input(s).SetJoystickGain(TrvInputSettings::kDefaultGain);
    Changed(s);
  });
  TrvConnectHandler(state, "bDefaultKeyGain", "clicked", [](TrvGuiState& s, GtkWidget*) {
    Input(s).SetKeyboardGain(TrvInputSettings::kDefaultGain);
    Changed(s);
  });
  // Calibration has nothing to do: the engine reads the joystick's full range.
  TrvConnectHandler(state, "bCalibrateJoy", "clicked", [](TrvGuiState&, GtkWidget*) {});
}
