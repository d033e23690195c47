// The General page: the experiment's name, subject, task, axes, device and tracking window,
// and its time settings with what they make of the sampling.
#pragma once

#include "gui/main_window/main_window_page.h"

class TrvGeneralPage : public TrvMainWindowPage {
 public:
  TrvGeneralPage();
  GtkWidget* Build(TrvWidgetBuilder& builder) override;
  void Show(TrvGuiState& state, const TrvExperimentSettings& experiment) override;
  // What makes the experiment as set unmeasurable, under the time settings that cause it.
  void ShowMeasurementWarnings(const TrvExperimentSettings& experiment);

 private:
  GtkWidget* runCount_ = nullptr;
  GtkWidget* samplingTime_ = nullptr;
  GtkWidget* sampleCount_ = nullptr;
  GtkWidget* warnings_ = nullptr;
};
