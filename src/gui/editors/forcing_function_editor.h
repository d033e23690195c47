// The forcing-function editor: one axis's sum of sines. Sine count, break frequency and
// filter type go into the settings as they change; Generate and Randomize Phases act on the
// settings' table at once; the list's amplitudes and phases can be edited, and Apply stores
// the edited list as the axis's table. The plot window's preview page draws the list as it
// is being edited.
#pragma once

#include <gtk/gtk.h>

#include "gui/editors/forcing_function_editor_window.h"

struct TrvGuiState;

// Closes an open editor and opens one on axis 1 (horizontal) or 2 (vertical). False, with
// nothing opened, for another axis.
bool TrvOpenForcingFunctionEditor(TrvGuiState& state, int axis);
// The open editor's axis (1, 2); 0 while it is closed.
int TrvForcingFunctionEditorAxis(const TrvGuiState& state);
