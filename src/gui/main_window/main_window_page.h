// One page of the main window's notebook as an object: the widgets it built, its table of
// settings and the rules saying when its other controls can be used. The main window owns one
// of each kind (main_window_pages.h); handlers, refresh and enabling reach the page through it.
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "gui/common/widget_builder.h"
#include "gui/main_window/setting_bindings.h"

struct TrvGuiState;
class TrvExperimentSettings;

class TrvMainWindowPage {
 public:
  virtual ~TrvMainWindowPage() = default;
  TrvMainWindowPage(const TrvMainWindowPage&) = delete;
  TrvMainWindowPage& operator=(const TrvMainWindowPage&) = delete;

  // The page's content (not yet in its scrolled window), every widget registered by name.
  virtual GtkWidget* Build(TrvWidgetBuilder& builder) = 0;
  // Every control shows what experiment holds; call inside a refresh scope.
  virtual void Show(TrvGuiState& state, const TrvExperimentSettings& experiment);

  const std::vector<TrvSettingBinding>& Settings() const { return settings_; }
  const std::vector<TrvEnablingRule>& OtherControls() const { return others_; }
  // The control built for row (null before Build).
  GtkWidget* Control(const TrvSettingBinding& row) const;
  // The control of the row for widget.
  GtkWidget* Control(const char* widget) const;
  // The controls showing the setting row reads (row's own among them) show it again.
  void ShowSameSetting(const TrvSettingBinding& row, const TrvExperimentSettings& experiment);

 protected:
  TrvMainWindowPage(const std::vector<TrvSettingBinding>& settings,
                    std::vector<TrvEnablingRule> others);
  // Builds every row of the table into the area its place names.
  void BuildSettings(TrvWidgetBuilder& builder, const std::vector<GtkWidget*>& areas);
  void ShowSettings(const TrvExperimentSettings& experiment);

 private:
  const std::vector<TrvSettingBinding>& settings_;
  std::vector<TrvEnablingRule> others_;
  std::vector<GtkWidget*> controls_;  // one per row of settings_
};
