// The Output page: the statistics and scores, the frequency analysis and the raw data of the
// stored runs, with their exports. It shows results; the axis it shows them for is a view
// choice of the window, not a setting of the experiment.
#pragma once

#include "gui/main_window/main_window_page.h"

class TrvOutputPage : public TrvMainWindowPage {
 public:
  TrvOutputPage();
  GtkWidget* Build(TrvWidgetBuilder& builder) override;
  void Show(TrvGuiState& state, const TrvExperimentSettings& experiment) override;
};
