// Handlers of the System page: predictor, target and step-series settings, controlled
// elements.
#include "experiment/experiment_settings.h"
#include "gui/gui_state.h"
#include "gui/main_window/main_window_enabling.h"
#include "gui/main_window/main_window_handlers.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/window_controls.h"
#include "numerics/matrix.h"

namespace {

// Needs a current experiment: the pointer is dereferenced untested, so call it only from handlers
// that run while one is loaded.
TrvSystemSettings& System(TrvGuiState& state) {
  return *TrvCurrentExperiment(state)->GetSystemSettings();
}

double SpinValue(GtkWidget* widget) {
  return gtk_spin_button_get_value(GTK_SPIN_BUTTON(widget));
}

// The target text tells the editor which table to work on. Without an editor hook the click does
// nothing.
void OpenEditor(TrvGuiState& state, const char* target) {
  if (state.openTransferFunctionEditor) state.openTransferFunctionEditor(state, target);
}

// The copy is stored only when it is a valid table.
void CopySystem(TrvGuiState& state, bool toHorizontal) {
  // toHorizontal names the destination: true copies vertical to horizontal, false the other way.
  TrvSystemSettings& system = System(state);
  const TrvMatrix* source =
      toHorizontal ? system.GetVerticalSystem() : system.GetHorizontalSystem();
  // Tested before the user is asked anything, so no question comes up for a copy that cannot be
  // made.
  if (source == nullptr || !source->IsValid()) return;
  const TrvMatrix* target =
      toHorizontal ? system.GetHorizontalSystem() : system.GetVerticalSystem();
  // Copying a table equal to the target is passed on as no change to the runs. A refusal leaves
  // both tables as they were.
  if (!TrvAllowRunsChange(state, !TrvSameTable(source, target))) return;
  // The axis is given a new table rather than the source's pointer, so the two axes do not share
  // one object. The copy is handed to the setter and not freed here.
  TrvMatrix* copy = TrvMatrix::CopyFrom(*source);
  if (toHorizontal) {
    system.SetHorizontalSystem(copy);
  } else {
    system.SetVerticalSystem(copy);
  }
  TrvMarkChanged(state);
  TrvRefreshMainWindow(state);
}

}  // namespace

// The TrvConnectSetting handlers only write their value and refresh what depends on it. The
// buttons use TrvConnectHandler, so those that change a table call TrvMarkChanged and refresh the
// window themselves.
void TrvConnectSystemHandlers(TrvGuiState& state) {
  TrvConnectSetting(state, "cbPredictorOrder", "changed", [](TrvGuiState& s, GtkWidget* w) {
    const int order = gtk_combo_box_get_active(GTK_COMBO_BOX(w));
    // The row index is the order itself, 0 to 2. GTK reports -1 when no row is active, and that
    // must not be stored.
    if (order < 0 || order > 2) return;
    if (!TrvAllowRunsChange(s, System(s).GetPredictorOrder() != order)) return;
    System(s).SetPredictorOrder(order);
    TrvRefreshStatusBar(s);
  });
  TrvConnectSetting(state, "sbTargetSize", "value-changed",
                    [](TrvGuiState& s, GtkWidget* w) { System(s).SetTargetSize(SpinValue(w)); });
  TrvConnectSetting(state, "sbStepTargMaxSize", "value-changed", [](TrvGuiState& s, GtkWidget* w) {
    System(s).SetStepTargetMaxSize(SpinValue(w));
    // Called after the write, so that the limits are worked out from the new value; the other
    // three size and distance handlers keep the same order.
    TrvApplyStepLimits(s);
  });
  TrvConnectSetting(state, "sbStepTargMinSize", "value-changed", [](TrvGuiState& s, GtkWidget* w) {
    System(s).SetStepTargetMinSize(SpinValue(w));
    TrvApplyStepLimits(s);
  });
  TrvConnectSetting(state, "sbStepMaxDist", "value-changed", [](TrvGuiState& s, GtkWidget* w) {
    System(s).SetStepMaxDistance(SpinValue(w));
    TrvApplyStepLimits(s);
  });
  TrvConnectSetting(state, "sbStepMinDist", "value-changed", [](TrvGuiState& s, GtkWidget* w) {
    System(s).SetStepMinDistance(SpinValue(w));
    TrvApplyStepLimits(s);
  });
  TrvConnectSetting(state, "sbStepRepeats", "value-changed", [](TrvGuiState& s, GtkWidget* w) {
    // The cast drops any fraction, so with 3 stored a value of 3.4 is still 3. changeCancelled
    // then reports that nothing was changed.
    const int repeats = static_cast<int>(SpinValue(w));
    if (repeats == System(s).GetStepRepeats()) {
      s.changeCancelled = true;
      return;
    }
    System(s).SetStepRepeats(repeats);
    TrvRefreshStatusBar(s);
  });
  TrvConnectSetting(state, "sbStepToT", "value-changed", [](TrvGuiState& s, GtkWidget* w) {
    System(s).SetStepTimeOnTarget(SpinValue(w));
  });

  TrvConnectHandler(state, "bEditHorHs", "clicked",
                    [](TrvGuiState& s, GtkWidget*) { OpenEditor(s, "SysHorHs"); });
  TrvConnectHandler(state, "bEditVertHs", "clicked",
                    [](TrvGuiState& s, GtkWidget*) { OpenEditor(s, "SysVertHs"); });
  TrvConnectHandler(state, "bDefaultHorHs", "clicked", [](TrvGuiState& s, GtkWidget*) {
    const TrvSystemSettings& system = System(s);
    // The reset is compared with the base system first: a table that already equals it is passed
    // on as no change. The vertical button works the same way.
    if (!TrvAllowRunsChange(s, !TrvSameTable(system.GetHorizontalSystem(), system.GetBaseSystem())))
      return;
    System(s).ResetHorizontalSystem();
    TrvMarkChanged(s);
    TrvRefreshMainWindow(s);
  });
  TrvConnectHandler(state, "bDefaultVertHs", "clicked", [](TrvGuiState& s, GtkWidget*) {
    const TrvSystemSettings& system = System(s);
    if (!TrvAllowRunsChange(s, !TrvSameTable(system.GetVerticalSystem(), system.GetBaseSystem())))
      return;
    System(s).ResetVerticalSystem();
    TrvMarkChanged(s);
    TrvRefreshMainWindow(s);
  });
  TrvConnectHandler(state, "bSameHorHs", "clicked",
                    [](TrvGuiState& s, GtkWidget*) { CopySystem(s, true); });
  TrvConnectHandler(state, "bSameVertHs", "clicked",
                    [](TrvGuiState& s, GtkWidget*) { CopySystem(s, false); });
}
