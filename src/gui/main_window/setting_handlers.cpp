#include "gui/main_window/setting_handlers.h"

#include <string>

#include "experiment/experiment_settings.h"
#include "gui/common/typed_number.h"
#include "gui/gui_state.h"
#include "gui/main_window/handler_connection.h"
#include "gui/main_window/main_window_pages.h"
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

// The value the control holds now, read as its kind reads it; false for refused text and
// for a list showing none of its entries.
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
    case TrvControlKind::kSpin:
      value.number = gtk_spin_button_get_value(GTK_SPIN_BUTTON(widget));
      return true;
    case TrvControlKind::kChoice:
      value.index = gtk_combo_box_get_active(GTK_COMBO_BOX(widget));
      return value.index >= 0 && static_cast<size_t>(value.index) < row.look.entries().size();
  }
  return false;
}

// Writes a time base; when the sample time or the analysed window changes while runs are
// stored, the user may keep them instead, and nothing changes. False when nothing changed.
bool WriteTiming(TrvGuiState& state, const TrvSettingBinding& row, const TrvShownValue& value) {
  TrvExperimentSettings& experiment = *TrvCurrentExperiment(state);
  TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  const double oldTime = general.GetExperimentTime();
  const double oldPeriod = general.GetSampleTime();
  const double oldMeasurement = general.GetMeasurementTime();
  row.write(experiment, value);
  const bool sinesChange =
      general.GetMeasurementTime() != oldMeasurement || general.GetSampleTime() != oldPeriod;
  if (sinesChange && !TrvConfirmDiscardRuns(state)) {
    general.SetSampleTime(oldPeriod);
    general.SetExperimentTime(oldTime);
    state.changeCancelled = true;
    TrvRefreshMainWindow(state);
    return false;
  }
  // Sines stay periodic in the analysed window only when generated for it.
  if (sinesChange) {
    experiment.GetForcingFunctionSettings()->RegenerateAll(general.GetMeasurementTime());
  }
  return true;
}

void Edited(TrvGuiState& state, const TrvSettingBinding& row, GtkWidget* widget) {
  TrvExperimentSettings& experiment = *TrvCurrentExperiment(state);
  const TrvShownValue kept = row.read(experiment);
  TrvShownValue value;
  if (!ReadControl(state, row, widget, kept, value)) return;
  const bool changes = TrvValueDiffers(row, value, kept);
  // A spin button showing its setting again (a refused text, the refill after a cancelled
  // change) changes nothing.
  if (!changes && row.kind == TrvControlKind::kSpin) {
    state.changeCancelled = true;
    return;
  }
  switch (row.runs) {
    case TrvPairedWithRuns::kNo:
      row.write(experiment, value);
      break;
    case TrvPairedWithRuns::kWhenChanged:
      if (!TrvAllowRunsChange(state, changes)) return;
      row.write(experiment, value);
      break;
    case TrvPairedWithRuns::kWhenTiming:
      if (!WriteTiming(state, row, value)) return;
      break;
  }
  TrvRefreshAfterWrite(state, row);
}

}  // namespace

void TrvConnectSettingRows(TrvGuiState& state) {
  TrvMainWindowPages* pages = TrvPagesOf(state);
  if (pages == nullptr) return;
  TrvGuiState* s = &state;
  for (const TrvMainWindowPage* page : pages->All()) {
    for (const TrvSettingBinding& row : page->Settings()) {
      const TrvSettingBinding* bound = &row;  // the tables live as long as the program
      TrvConnectSetting(state, row.widget, TrvEditedSignal(row.kind),
                        [bound](TrvGuiState& st, GtkWidget* w) { Edited(st, *bound, w); });
      if (row.kind == TrvControlKind::kSpin && row.look.typedText) {
        TrvReadTypedSpin(page->Control(row),
                         [s](const std::string& why) { TrvSetStatus(*s, why); });
      }
    }
  }
}
