/*
 * Looks up a control by name and wraps its handler body in the checks that the three public
 * functions share. They differ only in the Writes value they pass, which decides whether the
 * refresh guard stops the body and whether the experiment is marked changed afterwards.
 */
#include "gui/main_window/handler_connection.h"

#include <string>

#include "gui/common/guarded_connect.h"
#include "gui/common/typed_number.h"
#include "gui/gui_state.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/window_controls.h"

namespace {

// kSetting and kViewChoice both respect the refresh guard; only kSetting marks the experiment
// changed.
enum class Writes { kNothing, kSetting, kViewChoice };

void Connect(TrvGuiState& state, const char* name, const char* signal, TrvHandlerBody body,
             Writes writes) {
  GtkWidget* widget = TrvControl(state, name);
  if (widget == nullptr) return;
  TrvGuiState* s = &state;
  // The closure keeps this pointer, so state must stay at its address for as long as the widget
  // can emit the signal.
  TrvConnectGuarded(widget, signal, std::string("on_") + name + "_" + signal,
                    [s, writes, body = std::move(body)](GtkWidget* w) {
                      TrvGuiState& state = *s;
                      if (TrvCurrentExperiment(state) == nullptr) return;
                      const bool setting = writes == Writes::kSetting;
                      if (writes != Writes::kNothing && state.refreshGuard) return;
                      bool cancelled = false;
                      {
                        // Handlers run inside others (a refill emits signals): each sees its own
                        // flag, and the outer one's comes back even when this body throws.
                        TrvFlagScope own(state.changeCancelled, false);
                        body(state, w);
                        // Read before the scope ends, since its end puts the outer handler's flag
                        // back.
                        cancelled = state.changeCancelled;
                      }
                      // Refused text and a change the user cancelled leave the setting as it was.
                      if (setting && !cancelled && !TrvIsRefused(w)) TrvMarkChanged(state);
                    });
}

}  // namespace

void TrvConnectHandler(TrvGuiState& state, const char* name, const char* signal,
                       TrvHandlerBody body) {
  Connect(state, name, signal, std::move(body), Writes::kNothing);
}

void TrvConnectSetting(TrvGuiState& state, const char* name, const char* signal,
                       TrvHandlerBody body) {
  Connect(state, name, signal, std::move(body), Writes::kSetting);
}

void TrvConnectViewChoice(TrvGuiState& state, const char* name, const char* signal,
                          TrvHandlerBody body) {
  Connect(state, name, signal, std::move(body), Writes::kViewChoice);
}
