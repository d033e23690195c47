// The File menu and the file tool buttons: New, Open, Save, Save As, and Open Recent, whose
// menu follows the recent-files list while it lives.
#pragma once

#include <gtk/gtk.h>

struct TrvGuiState;

// The recent-files menu (File, Open Recent) lists the experiment files of manager (null: the
// user's list); not owned, it must outlive the window.
void TrvUseRecentFiles(TrvGuiState& state, GtkRecentManager* manager);
// Connects the menu items and tool buttons.
void TrvConnectFileHandlers(TrvGuiState& state);
