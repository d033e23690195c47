#include "gui/main_window/main_window_handlers.h"

#include <memory>

#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/guarded_connect.h"
#include "gui/common/translation.h"
#include "gui/common/typed_number.h"
#include "gui/gui_state.h"
#include "gui/main_window/file_menu.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/results_views.h"
#include "gui/main_window/run_flow.h"
#include "gui/main_window/setting_bindings.h"
#include "gui/main_window/simulation_flow.h"
#include "gui/main_window/window_controls.h"
#include "numerics/matrix.h"

void TrvConnectMainWindowHandlers(TrvGuiState& state) {
  TrvConnectBindings(state);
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
