// The forcing-function page: each axis's sine list and the buttons that edit, show, reset,
// copy and randomise it. Its settings are edited in the forcing-function editor, not here.
#pragma once

#include "gui/main_window/main_window_page.h"

class TrvForcingFunctionPage : public TrvMainWindowPage {
 public:
  TrvForcingFunctionPage();
  GtkWidget* Build(TrvWidgetBuilder& builder) override;
  void Show(TrvGuiState& state, const TrvExperimentSettings& experiment) override;
};
