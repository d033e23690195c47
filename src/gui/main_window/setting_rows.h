// The short names the pages' tables are written in, for the page files only, and the empty
// table of a page whose controls edit no setting.
#pragma once

#include <vector>

#include "gui/main_window/setting_bindings.h"
#include "gui/main_window/widget_names.h"

namespace trv_rows {

namespace w = trv_widget;
using Kind = TrvControlKind;
using Runs = TrvPairedWithRuns;
using When = TrvEnabledWhen;
using E = TrvExperimentSettings;
using V = TrvShownValue;

const std::vector<TrvSettingBinding>& NoSettings();

}  // namespace trv_rows
