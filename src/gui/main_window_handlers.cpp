/*
 * Binds the main window's controls to handler bodies and protects the stored runs from setting
 * changes that would no longer match them. A connection packs the body with the shared state into
 * a heap-allocated record that travels as the signal's user data, and one common callback unpacks
 * it each time the signal fires. A body about to invalidate runs asks first; on refusal the window
 * is refilled and changeCancelled is raised, which the callback reads after the body returns to
 * decide whether the experiment counts as changed.
 */
#include "gui/main_window_handlers.h"

#include <memory>

#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/callback_guard.h"
#include "gui/gui_state.h"
#include "gui/main_window_refresh.h"
#include "gui/results_views.h"
#include "gui/run_flow.h"
#include "gui/simulation_flow.h"
#include "gui/translation.h"
#include "gui/typed_number.h"
#include "gui/window_controls.h"
#include "numerics/matrix.h"

namespace {

// What one connection needs when its signal fires. The state is borrowed, so it must outlive the
// widget; place is the label handed to TrvGuard.
struct Handler {
  TrvGuiState* state;
  std::string place;
  bool setting;
  TrvHandlerBody body;
};

void Run(GtkWidget* widget, gpointer data) {
  Handler* handler = static_cast<Handler*>(data);
  TrvGuard(handler->place.c_str(), [&] {
    TrvGuiState& state = *handler->state;
    if (TrvCurrentExperiment(state) == nullptr) return;
    // Filling a control emits the same signal as an edit by the user; without this test a refill
    // would write settings back and mark the experiment changed.
    if (handler->setting && state.refreshGuard) return;
    // Handlers run inside others (a refill emits signals): each sees its own flag.
    const bool outer = state.changeCancelled;
    state.changeCancelled = false;
    handler->body(state, widget);
    // Read before the outer value goes back, so a nested handler neither sees nor wipes out a
    // cancellation made by the handler it runs inside.
    const bool cancelled = state.changeCancelled;
    state.changeCancelled = outer;
    // Refused text and a change the user cancelled leave the setting as it was.
    if (handler->setting && !cancelled && !TrvIsRefused(widget)) TrvMarkChanged(state);
  });
}

void Connect(TrvGuiState& state, const char* name, const char* signal, TrvHandlerBody body,
             bool setting) {
  // A missing control costs only its own connection: a warning is logged and the remaining
  // handlers are still connected.
  GtkWidget* widget = TrvControl(state, name);
  if (widget == nullptr) {
    g_warning("Widget not found: %s", name);
    return;
  }
  // The label joins name and signal: "sbStepToT" with "value-changed" gives
  // "on_sbStepToT_value-changed".
  Handler* handler =
      new Handler{&state, std::string("on_") + name + "_" + signal, setting, std::move(body)};
  // The record lives as long as the closure; GLib calls the lambda to delete it when the handler
  // is disconnected or the widget goes.
  g_signal_connect_data(
      widget, signal, G_CALLBACK(Run), handler,
      [](gpointer data, GClosure*) { delete static_cast<Handler*>(data); }, GConnectFlags(0));
}

}  // namespace

void TrvConnectHandler(TrvGuiState& state, const char* name, const char* signal,
                       TrvHandlerBody body) {
  Connect(state, name, signal, std::move(body), false);
}

void TrvConnectSetting(TrvGuiState& state, const char* name, const char* signal,
                       TrvHandlerBody body) {
  Connect(state, name, signal, std::move(body), true);
}

void TrvConnectMainWindowHandlers(TrvGuiState& state) {
  state.refreshMainWindow = [](TrvGuiState& s) { TrvRefreshMainWindow(s); };
  TrvConnectGeneralHandlers(state);
  TrvConnectSystemHandlers(state);
  TrvConnectForcingFunctionHandlers(state);
  TrvConnectInputHandlers(state);
  TrvConnectOutputHandlers(state);
  TrvConnectFileHandlers(state);
  TrvConnectRunHandlers(state);
  TrvConnectSimulationHandlers(state);
  for (const char* name :
       {"sbExperimentTime", "sbTargetSize", "sbStepTargMaxSize", "sbStepTargMinSize",
        "sbStepMaxDist", "sbStepMinDist", "sbStepRepeats", "sbStepToT"}) {
    GtkWidget* spin = TrvControl(state, name);
    TrvGuiState* s = &state;
    if (spin != nullptr)
      TrvReadTypedSpin(spin, [s](const std::string& why) { TrvSetStatus(*s, why); });
  }
}

bool TrvConfirmDiscardRuns(TrvGuiState& state) {
  return TrvConfirmDiscardRuns(state, state.messages);
}

// Without an experiment the answer is false, so the caller's change does not go ahead; with no raw
// data and no step results it is true without a question.
bool TrvConfirmDiscardRuns(TrvGuiState& state, const TrvMessageDialogs& messages) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return false;
  const TrvOutputSettings& output = *experiment->GetOutputSettings();
  if (output.GetRawData() == nullptr && output.GetStepResultCount() == 0) return true;
  if (!messages.ask(
          _("The stored runs were made with the current settings. Changing them discards the "
            "stored runs and their results. Discard the stored runs?"))) {
    return false;
  }
  TrvDiscardRuns(state);
  return true;
}

// A caller passes changes as false when the new value equals the stored one, and then nobody is
// asked.
bool TrvAllowRunsChange(TrvGuiState& state, bool changes) {
  if (!changes || TrvConfirmDiscardRuns(state)) return true;
  // The control shows the setting it keeps.
  TrvRefreshMainWindow(state);
  // Set after the refill, for the handler now running: it then skips marking the experiment
  // changed.
  state.changeCancelled = true;
  return false;
}

// Cells are compared exactly, without tolerance. A null or invalid table equals nothing, not even
// itself, so such a pair counts as different.
bool TrvSameTable(const TrvMatrix* a, const TrvMatrix* b) {
  if (a == nullptr || b == nullptr || !a->IsValid() || !b->IsValid()) return false;
  if (a->Rows() != b->Rows() || a->Cols() != b->Cols()) return false;
  for (int r = 0; r < a->Rows(); ++r) {
    for (int c = 0; c < a->Cols(); ++c) {
      if (a->At(r, c) != b->At(r, c)) return false;
    }
  }
  return true;
}

void TrvDiscardRuns(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return;
  *experiment->GetOutputSettings() = TrvOutputSettings();
  experiment->GetGeneralSettings()->SetRunCount(1);
  experiment->GetSystemSettings()->SetCurrentStep(0);
  // The controller's results go before the views are rebuilt, so that these are filled from the
  // emptied data.
  state.controller->ClearResults();
  TrvRebuildRawResultsView(state);
  TrvRefreshOutputPage(state);
  TrvMarkChanged(state);
}
