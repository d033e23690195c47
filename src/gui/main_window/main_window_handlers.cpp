/*
 * Connects the window's handlers in one call, group by group, handing the same state to each;
 * connecting twice would make GTK run a handler twice per signal.
 */
#include "gui/main_window/main_window_handlers.h"

#include "gui/main_window/file_menu.h"
#include "gui/main_window/run_flow.h"
#include "gui/main_window/setting_handlers.h"
#include "gui/main_window/simulation_flow.h"

void TrvConnectMainWindowHandlers(TrvGuiState& state) {
  TrvConnectSettingRows(state);
  TrvConnectSystemHandlers(state);
  TrvConnectForcingFunctionHandlers(state);
  TrvConnectInputHandlers(state);
  TrvConnectOutputHandlers(state);
  TrvConnectFileHandlers(state);
  TrvConnectRunHandlers(state);
  TrvConnectSimulationHandlers(state);
}
