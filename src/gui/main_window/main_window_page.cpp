/*
 * Holds the table of setting rows and the controls built from it side by side, the control at
 * index i belonging to row i. BuildSettings fills the control list; ShowSettings and
 * ShowSameSetting then pass it the experiment's values through each row's read function, so
 * building must come before showing.
 */
#include "gui/main_window/main_window_page.h"

#include <cstring>

#include "gui/main_window/setting_rows.h"

// settings is kept by reference, so the table must outlive the page.
TrvMainWindowPage::TrvMainWindowPage(const std::vector<TrvSettingBinding>& settings,
                                     std::vector<TrvEnablingRule> others)
    : settings_(settings), others_(std::move(others)), controls_(settings.size(), nullptr) {}

void TrvMainWindowPage::Show(TrvGuiState&, const TrvExperimentSettings& experiment) {
  ShowSettings(experiment);
}

// Rows are compared by address: a copy of a row finds nothing.
GtkWidget* TrvMainWindowPage::Control(const TrvSettingBinding& row) const {
  for (size_t i = 0; i < settings_.size(); ++i) {
    if (&settings_[i] == &row) return controls_[i];
  }
  return nullptr;
}

GtkWidget* TrvMainWindowPage::Control(const char* widget) const {
  for (size_t i = 0; i < settings_.size(); ++i) {
    if (std::strcmp(settings_[i].widget, widget) == 0) return controls_[i];
  }
  return nullptr;
}

void TrvMainWindowPage::ShowSameSetting(const TrvSettingBinding& row,
                                        const TrvExperimentSettings& experiment) {
  for (size_t i = 0; i < settings_.size(); ++i) {
    // Rows with the same read function show the same setting.
    if (settings_[i].read == row.read) {
      TrvShowSetting(controls_[i], settings_[i], settings_[i].read(experiment));
    }
  }
}

void TrvMainWindowPage::BuildSettings(TrvWidgetBuilder& builder,
                                      const std::vector<GtkWidget*>& areas) {
  for (size_t i = 0; i < settings_.size(); ++i) {
    controls_[i] = TrvBuildSetting(builder, areas, settings_[i]);
  }
}

void TrvMainWindowPage::ShowSettings(const TrvExperimentSettings& experiment) {
  for (size_t i = 0; i < settings_.size(); ++i) {
    TrvShowSetting(controls_[i], settings_[i], settings_[i].read(experiment));
  }
}

const std::vector<TrvSettingBinding>& trv_rows::NoSettings() {
  static const std::vector<TrvSettingBinding> none;
  return none;
}
