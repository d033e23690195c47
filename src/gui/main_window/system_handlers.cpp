// Handlers of the System page's buttons: the controlled elements' editors, defaults and
// copies.
#include "experiment/experiment_settings.h"
#include "gui/gui_state.h"
#include "gui/main_window/handler_connection.h"
#include "gui/main_window/main_window_handlers.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/stored_runs_question.h"
#include "gui/main_window/widget_names.h"
#include "gui/main_window/window_controls.h"
#include "numerics/matrix.h"

namespace {

// Dereferences the experiment unchecked, relying on handler bodies running only while the
// controller holds one.
TrvSystemSettings& System(TrvGuiState& state) {
  return *TrvCurrentExperiment(state)->GetSystemSettings();
}

void OpenEditor(TrvGuiState& state, const char* target) {
  // The editor is a hook; while none is installed the button does nothing.
  if (state.openTransferFunctionEditor) state.openTransferFunctionEditor(state, target);
}

// The copy is stored only when it is a valid table.
void CopySystem(TrvGuiState& state, bool toHorizontal) {
  TrvSystemSettings& system = System(state);
  // The flag names the destination: true reads the vertical system and overwrites the horizontal
  // one.
  const TrvMatrix* source =
      toHorizontal ? system.GetVerticalSystem() : system.GetHorizontalSystem();
  if (source == nullptr || !source->IsValid()) return;
  const TrvMatrix* target =
      toHorizontal ? system.GetHorizontalSystem() : system.GetVerticalSystem();
  // Asked before anything is written, so a refusal leaves both axes alone. Equal tables pass
  // without a question, and their copy is still stored.
  if (!TrvAllowRunsChange(state, !TrvSameTable(source, target))) return;
  TrvMatrix* copy = TrvMatrix::CopyFrom(*source);
  if (toHorizontal) {
    system.SetHorizontalSystem(copy);
  } else {
    system.SetVerticalSystem(copy);
  }
  // TrvConnectHandler does not mark the experiment changed as TrvConnectSetting does, so the body
  // must.
  TrvMarkChanged(state);
  TrvRefreshMainWindow(state);
}

}  // namespace

void TrvConnectSystemHandlers(TrvGuiState& state) {
  TrvConnectHandler(state, trv_widget::kEditHorizontalSystem, "clicked",
                    [](TrvGuiState& s, GtkWidget*) { OpenEditor(s, "SysHorHs"); });
  TrvConnectHandler(state, trv_widget::kEditVerticalSystem, "clicked",
                    [](TrvGuiState& s, GtkWidget*) { OpenEditor(s, "SysVertHs"); });
  // Pairs each button with its axis's getter and reset, so one handler body serves both axes.
  struct Default {
    const char* button;
    TrvMatrix* (TrvSystemSettings::*get)() const;
    void (TrvSystemSettings::*reset)();
  };
  for (const Default& d :
       {Default{trv_widget::kDefaultHorizontalSystem, &TrvSystemSettings::GetHorizontalSystem,
                &TrvSystemSettings::ResetHorizontalSystem},
        Default{trv_widget::kDefaultVerticalSystem, &TrvSystemSettings::GetVerticalSystem,
                &TrvSystemSettings::ResetVerticalSystem}}) {
    // d is captured by value because the list it refers to is gone by the time the button is
    // clicked.
    TrvConnectHandler(state, d.button, "clicked", [d](TrvGuiState& s, GtkWidget*) {
      const TrvSystemSettings& system = System(s);
      // The reset is compared with the base system beforehand: an axis that already equals it
      // keeps its runs and raises no question.
      if (!TrvAllowRunsChange(s, !TrvSameTable((system.*d.get)(), system.GetBaseSystem()))) return;
      (System(s).*d.reset)();
      TrvMarkChanged(s);
      TrvRefreshMainWindow(s);
    });
  }
  TrvConnectHandler(state, trv_widget::kHorizontalSystemAsVertical, "clicked",
                    [](TrvGuiState& s, GtkWidget*) { CopySystem(s, true); });
  TrvConnectHandler(state, trv_widget::kVerticalSystemAsHorizontal, "clicked",
                    [](TrvGuiState& s, GtkWidget*) { CopySystem(s, false); });
}
