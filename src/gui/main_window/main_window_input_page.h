// The Input page: the device again, each device's gain and filter, and the input delay.
#pragma once

#include "gui/main_window/main_window_page.h"

class TrvInputPage : public TrvMainWindowPage {
 public:
  TrvInputPage();
  GtkWidget* Build(TrvWidgetBuilder& builder) override;
  void Show(TrvGuiState& state, const TrvExperimentSettings& experiment) override;
};
