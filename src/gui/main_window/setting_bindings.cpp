#include "gui/main_window/setting_bindings.h"

#include <gtk/gtk.h>

#include "experiment/experiment_settings.h"
#include "gui/common/typed_number.h"
#include "gui/gui_state.h"
#include "gui/main_window/handler_connection.h"
#include "gui/main_window/main_window_enabling.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/stored_runs_question.h"
#include "gui/main_window/window_controls.h"
#include "numerics/number_format.h"

namespace {

// The number typed in entry: true with value set; false for text that is no number, after
// marking the field and saying in the status bar that the setting keeps kept.
bool ReadEntryNumber(TrvGuiState& state, GtkWidget* entry, double kept, double& value) {
  const std::string text = gtk_entry_get_text(GTK_ENTRY(entry));
  const bool number = TrvReadTypedNumber(text, value);
  const bool wasRefused = TrvIsRefused(entry);
  TrvMarkRefused(entry, !number);
  if (!number) {
    TrvSetStatus(state, TrvNotANumberText(entry, text, TrvFormatDouble(kept)));
  } else if (wasRefused) {
    // The reason no longer holds.
    TrvRefreshStatusBar(state);
  }
  return number;
}

TrvShownValue Number(double number) {
  TrvShownValue value;
  value.number = number;
  return value;
}

TrvShownValue Text(std::string text) {
  TrvShownValue value;
  value.text = std::move(text);
  return value;
}

TrvShownValue Active(bool active) {
  TrvShownValue value;
  value.active = active;
  return value;
}

const TrvGeneralSettings& General(const TrvExperimentSettings& e) {
  return *e.GetGeneralSettings();
}
const TrvSystemSettings& System(const TrvExperimentSettings& e) {
  return *e.GetSystemSettings();
}
const TrvInputSettings& Input(const TrvExperimentSettings& e) {
  return *e.GetInputSettings();
}

// The value the control holds now, read as its kind reads it; false for refused text.
bool ReadControl(TrvGuiState& state, const TrvSettingBinding& row, GtkWidget* widget,
                 const TrvShownValue& kept, TrvShownValue& value) {
  switch (row.kind) {
    case TrvControlKind::kNumberEntry:
      return ReadEntryNumber(state, widget, kept.number, value.number);
    case TrvControlKind::kTextEntry:
      value.text = gtk_entry_get_text(GTK_ENTRY(widget));
      return true;
    case TrvControlKind::kToggle:
      value.active = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget));
      return true;
  }
  return false;
}

bool Differs(const TrvSettingBinding& row, const TrvShownValue& a, const TrvShownValue& b) {
  switch (row.kind) {
    case TrvControlKind::kNumberEntry:
      return a.number != b.number;
    case TrvControlKind::kTextEntry:
      return a.text != b.text;
    case TrvControlKind::kToggle:
      return a.active != b.active;
  }
  return true;
}

void Written(TrvGuiState& state, const TrvSettingBinding& row) {
  if (row.refreshAfter & kTrvRefreshEnabling) TrvApplyEnabling(state);
  if (row.refreshAfter & kTrvRefreshStatusBar) TrvRefreshStatusBar(state);
  if (row.refreshAfter & kTrvRefreshTitle) TrvRefreshTitle(state);
}

const char* SignalOf(TrvControlKind kind) {
  return kind == TrvControlKind::kToggle ? "toggled" : "changed";
}

}  // namespace

// One row per setting: {widget, kind, read, write, refresh after, asks about runs}.
const std::vector<TrvSettingBinding>& TrvGeneralPageBindings() {
  static const std::vector<TrvSettingBinding> rows = {
      {"tbExperimentName", TrvControlKind::kTextEntry,
       [](const TrvExperimentSettings& e) { return Text(General(e).GetExperimentName()); },
       [](TrvExperimentSettings& e, const TrvShownValue& v) {
         TrvGeneralSettings& general = *e.GetGeneralSettings();
         general.SetExperimentName(v.text);
         general.SetFileName(v.text + general.GetFileExtension());
       },
       kTrvRefreshTitle, false},
      {"tbSubjectName", TrvControlKind::kTextEntry,
       [](const TrvExperimentSettings& e) { return Text(General(e).GetSubjectName()); },
       [](TrvExperimentSettings& e, const TrvShownValue& v) {
         e.GetGeneralSettings()->SetSubjectName(v.text);
       },
       kTrvRefreshNothing, false},
      {"cbAverageRuns", TrvControlKind::kToggle,
       [](const TrvExperimentSettings& e) { return Active(General(e).GetAverageRuns()); },
       [](TrvExperimentSettings& e, const TrvShownValue& v) {
         e.GetGeneralSettings()->SetAverageRuns(v.active);
       },
       kTrvRefreshNothing, false},
      {"chkFullScreen", TrvControlKind::kToggle,
       [](const TrvExperimentSettings& e) { return Active(!General(e).GetWindowed()); },
       [](TrvExperimentSettings& e, const TrvShownValue& v) {
         e.GetGeneralSettings()->SetWindowed(!v.active);
       },
       kTrvRefreshEnabling | kTrvRefreshStatusBar, false},
  };
  return rows;
}

const std::vector<TrvSettingBinding>& TrvSystemPageBindings() {
  static const std::vector<TrvSettingBinding> rows = {
      {"chkNoPredictor", TrvControlKind::kToggle,
       [](const TrvExperimentSettings& e) { return Active(!System(e).GetPredictorOn()); },
       [](TrvExperimentSettings& e, const TrvShownValue& v) {
         e.GetSystemSettings()->SetPredictorOn(!v.active);
       },
       kTrvRefreshEnabling | kTrvRefreshStatusBar, true},
      {"tbPredPosGain", TrvControlKind::kNumberEntry,
       [](const TrvExperimentSettings& e) { return Number(System(e).GetPredictorPositionGain()); },
       [](TrvExperimentSettings& e, const TrvShownValue& v) {
         e.GetSystemSettings()->SetPredictorPositionGain(v.number);
       },
       kTrvRefreshNothing, true},
      {"bPredVelGain", TrvControlKind::kNumberEntry,
       [](const TrvExperimentSettings& e) { return Number(System(e).GetPredictorVelocityGain()); },
       [](TrvExperimentSettings& e, const TrvShownValue& v) {
         e.GetSystemSettings()->SetPredictorVelocityGain(v.number);
       },
       kTrvRefreshNothing, true},
      {"tbPredAccGain", TrvControlKind::kNumberEntry,
       [](const TrvExperimentSettings& e) {
         return Number(System(e).GetPredictorAccelerationGain());
       },
       [](TrvExperimentSettings& e, const TrvShownValue& v) {
         e.GetSystemSettings()->SetPredictorAccelerationGain(v.number);
       },
       kTrvRefreshNothing, true},
  };
  return rows;
}

const std::vector<TrvSettingBinding>& TrvInputPageBindings() {
  static const std::vector<TrvSettingBinding> rows = {
      {"tbMouseGain", TrvControlKind::kNumberEntry,
       [](const TrvExperimentSettings& e) { return Number(Input(e).GetMouseGain()); },
       [](TrvExperimentSettings& e, const TrvShownValue& v) {
         e.GetInputSettings()->SetMouseGain(v.number);
       },
       kTrvRefreshNothing, true},
      {"tbJoyGain", TrvControlKind::kNumberEntry,
       [](const TrvExperimentSettings& e) { return Number(Input(e).GetJoystickGain()); },
       [](TrvExperimentSettings& e, const TrvShownValue& v) {
         e.GetInputSettings()->SetJoystickGain(v.number);
       },
       kTrvRefreshNothing, true},
      {"tbKeyGain", TrvControlKind::kNumberEntry,
       [](const TrvExperimentSettings& e) { return Number(Input(e).GetKeyboardGain()); },
       [](TrvExperimentSettings& e, const TrvShownValue& v) {
         e.GetInputSettings()->SetKeyboardGain(v.number);
       },
       kTrvRefreshNothing, true},
      {"tbInputDelay", TrvControlKind::kNumberEntry,
       [](const TrvExperimentSettings& e) { return Number(Input(e).GetInputDelay()); },
       [](TrvExperimentSettings& e, const TrvShownValue& v) {
         e.GetInputSettings()->SetInputDelay(v.number);
       },
       kTrvRefreshNothing, true},
  };
  return rows;
}

const std::vector<const std::vector<TrvSettingBinding>*>& TrvAllPageBindings() {
  static const std::vector<const std::vector<TrvSettingBinding>*> pages = {
      &TrvGeneralPageBindings(), &TrvSystemPageBindings(), &TrvInputPageBindings()};
  return pages;
}

void TrvConnectBindings(TrvGuiState& state) {
  for (const std::vector<TrvSettingBinding>* page : TrvAllPageBindings()) {
    for (const TrvSettingBinding& row : *page) {
      const TrvSettingBinding* bound = &row;  // the tables live as long as the program
      TrvConnectSetting(state, row.widget, SignalOf(row.kind),
                        [bound](TrvGuiState& s, GtkWidget* widget) {
                          TrvExperimentSettings& experiment = *TrvCurrentExperiment(s);
                          const TrvShownValue kept = bound->read(experiment);
                          TrvShownValue value;
                          if (!ReadControl(s, *bound, widget, kept, value)) return;
                          const bool changes = Differs(*bound, value, kept);
                          if (bound->pairedWithRuns && !TrvAllowRunsChange(s, changes)) return;
                          bound->write(experiment, value);
                          Written(s, *bound);
                        });
    }
  }
}

void TrvShowBindings(TrvGuiState& state, const TrvExperimentSettings& experiment) {
  for (const std::vector<TrvSettingBinding>* page : TrvAllPageBindings()) {
    for (const TrvSettingBinding& row : *page) {
      const TrvShownValue value = row.read(experiment);
      switch (row.kind) {
        case TrvControlKind::kNumberEntry:
          TrvSetEntry(state, row.widget, TrvFormatDouble(value.number));
          break;
        case TrvControlKind::kTextEntry:
          TrvSetEntry(state, row.widget, value.text);
          break;
        case TrvControlKind::kToggle:
          TrvSetToggle(state, row.widget, value.active);
          break;
      }
    }
  }
}
