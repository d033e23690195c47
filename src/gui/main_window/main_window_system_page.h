// The System page: the task and axes again, the controlled elements, the predictor, the
// target and the step-response series.
#pragma once

#include "gui/main_window/main_window_page.h"

class TrvSystemPage : public TrvMainWindowPage {
 public:
  TrvSystemPage();
  GtkWidget* Build(TrvWidgetBuilder& builder) override;
  void Show(TrvGuiState& state, const TrvExperimentSettings& experiment) override;
  // Each step limit bounds its partner: minimum size <= maximum size, and the same for the
  // distances.
  void ApplyStepLimits();
};
