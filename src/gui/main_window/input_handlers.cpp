// Handlers of the Input page's buttons: default gains and filters, the filter editors.
#include "experiment/experiment_settings.h"
#include "gui/gui_state.h"
#include "gui/main_window/handler_connection.h"
#include "gui/main_window/main_window_handlers.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/stored_runs_question.h"
#include "gui/main_window/widget_names.h"
#include "gui/main_window/window_controls.h"
#include "numerics/number_format.h"

namespace {

// The experiment is not checked for null here: the calls come from connected handlers, whose
// wrapper returns early while there is no experiment.
TrvInputSettings& Input(TrvGuiState& state) {
  return *TrvCurrentExperiment(state)->GetInputSettings();
}

// A default button: asks while runs are stored, when it changes something.
bool AllowDefault(TrvGuiState& state, bool changes) {
  return TrvAllowRunsChange(state, changes);
}

// The buttons are connected with TrvConnectHandler, which marks nothing by itself, so the mark is
// set here. The refresh then shows the new value on the page.
void Changed(TrvGuiState& state) {
  TrvMarkChanged(state);
  TrvRefreshMainWindow(state);
}

// Each edit button opens the same editor and differs only in the target text it passes on.
void ConnectEditors(TrvGuiState& state) {
  struct Device {
    const char* edit;
    const char* target;
  };
  for (const Device& device : {Device{trv_widget::kEditMouseFilter, "MouseHs"},
                               Device{trv_widget::kEditJoystickFilter, "JoyHs"},
                               Device{trv_widget::kEditKeyboardFilter, "KeyHs"}}) {
    // A string of its own, captured by value: the loop variable is gone by the time the button is
    // clicked.
    const std::string target = device.target;
    TrvConnectHandler(state, device.edit, "clicked", [target](TrvGuiState& s, GtkWidget*) {
      // The hook may be unset, and the click then does nothing. Nothing is marked changed here, as
      // opening the editor alone alters no setting.
      if (s.openTransferFunctionEditor) s.openTransferFunctionEditor(s, target);
    });
  }
}

// Default buttons of the filters and gains; they ask only when they change something.
void ConnectFilterDefaults(TrvGuiState& state) {
  // Pointers to members let one handler body serve three devices; get and reset in a row must
  // belong to the same device, or the comparison would look at one filter and the reset alter
  // another.
  struct Filter {
    const char* button;
    TrvMatrix* (TrvInputSettings::*get)() const;
    void (TrvInputSettings::*reset)();
  };
  for (const Filter& f :
       {Filter{trv_widget::kDefaultMouseFilter, &TrvInputSettings::GetMouseFilter,
               &TrvInputSettings::ResetMouseFilter},
        Filter{trv_widget::kDefaultJoystickFilter, &TrvInputSettings::GetJoystickFilter,
               &TrvInputSettings::ResetJoystickFilter},
        Filter{trv_widget::kDefaultKeyboardFilter, &TrvInputSettings::GetKeyboardFilter,
               &TrvInputSettings::ResetKeyboardFilter}}) {
    TrvConnectHandler(state, f.button, "clicked", [f](TrvGuiState& s, GtkWidget*) {
      const TrvMatrix* base = Input(s).GetBaseFilter();
      // The table in use is compared with the base filter before the reset; afterwards the old
      // table could no longer be compared.
      const bool changes = !TrvSameTable((Input(s).*f.get)(), base);
      // A refusal leaves before the reset, so the filter, the changed mark and the window stay as
      // they are.
      if (!AllowDefault(s, changes)) return;
      (Input(s).*f.reset)();
      Changed(s);
    });
  }
}

void ConnectGainDefaults(TrvGuiState& state) {
  struct Gain {
    const char* button;
    double (TrvInputSettings::*get)() const;
    void (TrvInputSettings::*set)(double);
  };
  for (const Gain& g : {Gain{trv_widget::kDefaultMouseGain, &TrvInputSettings::GetMouseGain,
                             &TrvInputSettings::SetMouseGain},
                        Gain{trv_widget::kDefaultJoystickGain, &TrvInputSettings::GetJoystickGain,
                             &TrvInputSettings::SetJoystickGain},
                        Gain{trv_widget::kDefaultKeyboardGain, &TrvInputSettings::GetKeyboardGain,
                             &TrvInputSettings::SetKeyboardGain}}) {
    TrvConnectHandler(state, g.button, "clicked", [g](TrvGuiState& s, GtkWidget*) {
      // An exact comparison: a gain that differs from the default even in its last digit counts as
      // a change.
      const bool changes = (Input(s).*g.get)() != TrvInputSettings::kDefaultGain;
      if (!AllowDefault(s, changes)) return;
      (Input(s).*g.set)(TrvInputSettings::kDefaultGain);
      Changed(s);
    });
  }
}

}  // namespace

// The window must have been built first: each control is looked up by name now, and a name that is
// not found is skipped without a message.
void TrvConnectInputHandlers(TrvGuiState& state) {
  ConnectEditors(state);
  ConnectFilterDefaults(state);
  ConnectGainDefaults(state);
  // Calibration has nothing to do: the engine reads the joystick's full range.
  TrvConnectHandler(state, trv_widget::kCalibrateJoystick, "clicked",
                    [](TrvGuiState&, GtkWidget*) {});
}
