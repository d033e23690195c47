// The one handler every setting row of the pages' tables runs when the user changes its
// control: read the control, ask about stored runs when the row says so, write the setting,
// then show again what the row names.
#pragma once

struct TrvGuiState;

// Connects every row's control (through the guarded setting connection).
void TrvConnectSettingRows(TrvGuiState& state);
