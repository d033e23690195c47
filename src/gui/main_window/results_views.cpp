#include "gui/main_window/results_views.h"

#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "analysis/saturation.h"
#include "analysis/subject_fit.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "experiment/step_series.h"
#include "gui/common/translation.h"
#include "gui/common/widget_lookup.h"
#include "gui/gui_state.h"
#include "gui/main_window/raw_data_model.h"
#include "gui/main_window/window_controls.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"
#include "signals/sine_column.h"

namespace {

const char kColumnKey[] = "column";

// Cells show doubles in the C-locale short form, as every other number of the program.
void FormatDoubleCell(GtkTreeViewColumn*, GtkCellRenderer* cell, GtkTreeModel* model,
                      GtkTreeIter* iter, gpointer data) {
  const int column = GPOINTER_TO_INT(data);
  GType type = gtk_tree_model_get_column_type(model, column);
  std::string text;
  if (type == G_TYPE_INT) {
    int value = 0;
    gtk_tree_model_get(model, iter, column, &value, -1);
    text = std::to_string(value);
  } else {
    double value = 0.0;
    gtk_tree_model_get(model, iter, column, &value, -1);
    text = TrvFormatDouble(value);
  }
  g_object_set(cell, "text", text.c_str(), nullptr);
}

void RemoveColumns(GtkTreeView* view) {
  GList* columns = gtk_tree_view_get_columns(view);
  for (GList* item = columns; item != nullptr; item = item->next) {
    gtk_tree_view_remove_column(view, GTK_TREE_VIEW_COLUMN(item->data));
  }
  g_list_free(columns);
}

// Fixed sizing lets a view of many rows skip measuring each of them.
GtkCellRenderer* AddColumn(GtkTreeView* view, const char* title, int column, bool fixed) {
  GtkCellRenderer* cell = gtk_cell_renderer_text_new();
  g_object_set_data(G_OBJECT(cell), kColumnKey, GINT_TO_POINTER(column));
  GtkTreeViewColumn* viewColumn = gtk_tree_view_column_new();
  gtk_tree_view_column_set_title(viewColumn, title);
  gtk_tree_view_column_pack_start(viewColumn, cell, TRUE);
  gtk_tree_view_column_set_cell_data_func(viewColumn, cell, FormatDoubleCell,
                                          GINT_TO_POINTER(column), nullptr);
  if (fixed) {
    gtk_tree_view_column_set_sizing(viewColumn, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_fixed_width(viewColumn, column == 0 ? 64 : 104);
  }
  gtk_tree_view_append_column(view, viewColumn);
  return cell;
}

void Present(GtkTreeView* view, GtkTreeModel* model, const std::vector<const char*>& titles,
             bool fixed) {
  RemoveColumns(view);
  gtk_tree_view_set_model(view, model);
  g_object_unref(model);  // the view holds it now
  gtk_tree_view_set_rules_hint(view, TRUE);
  gtk_tree_selection_set_mode(gtk_tree_view_get_selection(view), GTK_SELECTION_SINGLE);
  for (std::size_t i = 0; i < titles.size(); ++i) {
    AddColumn(view, titles[i], static_cast<int>(i), fixed);
  }
  gtk_tree_view_set_fixed_height_mode(view, fixed);
}

void ShowStatistics(TrvGuiState& state, TrvMatrix* table, bool hasResults, int axis,
                    const char* mean, const char* deviation, const char* rms) {
  const char* names[] = {mean, deviation, rms};
  const bool usable = hasResults && table != nullptr && table->IsValid() && table->Rows() >= 3 &&
                      table->Cols() >= axis;
  for (int row = 0; row < 3; ++row) {
    // A value is one line: wrapping would keep the width of the first text it showed.
    if (GtkWidget* label = TrvControl(state, names[row])) {
      gtk_label_set_line_wrap(GTK_LABEL(label), FALSE);
    }
    TrvSetLabel(state, names[row],
                usable ? TrvFormatDouble(table->At(row, axis - 1)) : _("No Results"));
  }
  TrvMatrix::Dispose(table);
}

// How long the recorded run lasted, s. Time on target counts every sample of the run, but only
// the measurement window is logged: a run that logged its whole window lasted the experiment
// time, one that ended early lasted its rows (after the run-in when the window is at the end).
double RecordedSeconds(TrvExperimentSettings& experiment) {
  const TrvMatrix* raw = experiment.GetOutputSettings()->GetRawData();
  const TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  const double period = general.GetSampleTime();
  if (raw == nullptr || !raw->IsValid() || raw->Rows() == 0 || !(period > 0.0)) {
    return general.GetExperimentTime();
  }
  // The first run's rows: runs kept beside it (ended early) follow them.
  int rows = raw->Rows();
  const TrvMatrix* ends = experiment.GetOutputSettings()->GetRunEndTable();
  if (ends != nullptr && ends->IsValid() && ends->Cols() >= 1 && ends->At(0, 0) >= 1 &&
      ends->At(0, 0) < rows) {
    rows = static_cast<int>(ends->At(0, 0));
  }
  if (rows >= general.GetSampleCount()) return general.GetExperimentTime();
  double seconds = rows * period;
  if (general.GetMeasurementWindow() == kTrvWindowAtEnd && !TrvIsStepTask(experiment)) {
    seconds += general.GetExperimentTime() - general.GetMeasurementTime();
  }
  return seconds;
}

// The fit kept with the results, of the model chosen automatically.
std::string FitLine(const TrvAnalysisResults& results) {
  if (results.GetSubjectFits() == nullptr) return "";
  const TrvSubjectFit& fit = results.GetSubjectFits()->Chosen();
  if (!fit.ok) return std::string(_("Subject model: no reliable fit: ")) + fit.problem;
  const auto parameter = [](const char* name, double value, double error, const char* unit) {
    return std::string(name) + " " + TrvFormatDouble(value) + " \u00b1 " + TrvFormatDouble(error) +
           unit;
  };
  return std::string(_("Subject model (")) + TrvSubjectModelName(fit.model) +
         "): " + parameter("K", fit.gain, fit.gainError, "") + ", " +
         parameter("TL", fit.lead, fit.leadError, " s") + ", " +
         parameter("TI", fit.lag, fit.lagError, " s") + ", " +
         parameter("tau", fit.delay, fit.delayError, " s");
}

// The step results of a step task, where other tasks show the fitted subject model.
std::string StepResultsLine(const TrvExperimentSettings& experiment, int axis) {
  const std::vector<TrvStepResult>& steps = experiment.GetOutputSettings()->GetStepResults();
  if (steps.empty()) return "";
  std::string text = _("Steps (difficulty in bits, time in s):");
  for (const TrvStepResult& step : steps) {
    const double difficulty = axis == 1 ? step.horizontalDifficulty : step.verticalDifficulty;
    text += " " + TrvFormatDouble(difficulty) + " / " + TrvFormatDouble(step.time) + ";";
  }
  return text;
}

}  // namespace

bool TrvHasResults(const TrvGuiState& state, int axis) {
  if (state.controller == nullptr) return false;
  const TrvAnalysisEngine* engine = state.controller->GetAnalysisEngine();
  if (engine == nullptr) return false;
  if (axis == 1) return engine->hasHorizontalResults();
  if (axis == 2) return engine->hasVerticalResults();
  return false;
}

bool TrvHasAnyResults(const TrvGuiState& state) {
  return TrvHasResults(state, 1) || TrvHasResults(state, 2);
}

TrvAnalysisResults* TrvResultsOf(const TrvGuiState& state, int axis) {
  if (!TrvHasResults(state, axis)) return nullptr;
  const TrvAnalysisEngine* engine = state.controller->GetAnalysisEngine();
  return axis == 1 ? engine->getHorizontalResults() : engine->getVerticalResults();
}

void TrvRefreshOutputPage(TrvGuiState& state) {
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (experiment == nullptr) return;
  const int axis = state.resultsAxis == 2 ? 2 : 1;
  const bool hasResults = TrvHasResults(state, axis);
  const TrvAnalysisEngine* engine = state.controller->GetAnalysisEngine();
  const TrvGeneralSettings& general = *experiment->GetGeneralSettings();
  const double score =
      hasResults ? (axis == 1 ? engine->getHorizontalScore() : engine->getVerticalScore()) : 0.0;

  TrvSetLabel(state, "lblOutRecTime", TrvFormatDouble(general.GetExperimentTime()));
  const double period = general.GetSampleTime();
  TrvSetLabel(state, "lblOutSampFreq", period > 0.0 ? TrvFormatDouble(1.0 / period) : "");
  // A step task's forcing is constant: it has no score, fit or frequency table, only its
  // step results. Without results there is no score either: "0" would read as a perfect run.
  const bool stepTask = TrvIsStepTask(*experiment);
  TrvSetLabel(state, "lblOutScore",
              !stepTask && hasResults ? std::to_string(static_cast<long long>(score)) + "%" : "");
  TrvSetLabel(state, "lblOutTargSize",
              TrvFormatDouble(experiment->GetSystemSettings()->GetTargetSize()));
  const double onTarget = experiment->GetOutputSettings()->GetTimeOnTarget();
  const bool recordedRun = experiment->GetOutputSettings()->GetRawData() != nullptr;
  TrvSetLabel(state, "lblOutTargTime", recordedRun ? TrvFormatDouble(onTarget) : "");
  const double recorded = RecordedSeconds(*experiment);
  std::string percentage =
      TrvFormatDouble(recorded > 0.0 ? onTarget * 100.0 / recorded : 0.0) + "%";
  // A run that ended early is measured over the time it lasted, and says so.
  if (recorded < general.GetExperimentTime()) {
    gchar* over = g_strdup_printf(_(" of %s s"), TrvFormatDouble(recorded).c_str());
    percentage += over;
    g_free(over);
  }
  TrvSetLabel(state, "lblOutTargPerc", recordedRun ? percentage : "");

  ShowStatistics(state, engine->getErrorStatistics(), hasResults, axis, "lblOutMeanErr",
                 "lblOutStdErr", "lblOutRMSErr");
  ShowStatistics(state, engine->getInputStatistics(), hasResults, axis, "lblOutMeanInp",
                 "lblOutStdInp", "lblOutRMSInp");
  ShowStatistics(state, engine->getInputVelocityStatistics(), hasResults, axis, "lblOutMeanVelInp",
                 "lblOutStdVelInp", "lblOutRMSVelInp");
  if (GtkWidget* fit = TrvControl(state, "lblOutSubjectFit")) {
    std::string text = stepTask     ? StepResultsLine(*experiment, axis)
                       : hasResults ? FitLine(*TrvResultsOf(state, axis))
                                    : "";
    const TrvSaturation saturation =
        hasResults && !stepTask ? TrvCountSaturation(*experiment, axis) : TrvSaturation();
    if (!TrvSaturationWarning(saturation, axis).empty()) {
      text = std::string(_("WARNING: the device stood at its limit in ")) +
             TrvFormatDouble(100.0 * saturation.Share()) +
             _(" % of the window; Hp assumes a linear subject. ") + text;
    }
    gtk_label_set_text(GTK_LABEL(fit), text.c_str());
  }
  {
    TrvRefreshScope refreshing(state);
    TrvSetComboIndex(state, "cbOutStatDim", axis - 1);
    TrvSetComboIndex(state, "cbOutAnalyseDim", axis - 1);
  }
  if (GtkWidget* view = TrvControl(state, "tvOutNumerical")) {
    TrvRebuildFrequencyResultsView(GTK_TREE_VIEW(view),
                                   stepTask ? nullptr : TrvResultsOf(state, axis));
  }
}

void TrvRebuildFrequencyResultsView(GtkTreeView* view, const TrvAnalysisResults* results) {
  RemoveColumns(view);
  if (results == nullptr || results->GetPilotMagnitude() == nullptr) {
    gtk_tree_view_set_model(view, nullptr);
    return;
  }
  // The last two columns mark each bin reliable (1) or not (0), and whether its printed
  // variance may be trusted (1) or not (0).
  GType types[13] = {G_TYPE_INT};
  for (int i = 1; i < 11; ++i) types[i] = G_TYPE_DOUBLE;
  types[11] = G_TYPE_INT;
  types[12] = G_TYPE_INT;
  GtkListStore* store = gtk_list_store_newv(13, types);
  const TrvMatrix* sines = results->GetForcingSines();
  const TrvArray* arrays[9] = {results->GetPilotMagnitude(),      results->GetPilotPhase(),
                               results->GetOpenLoopMagnitude(),   results->GetOpenLoopPhase(),
                               results->GetClosedLoopMagnitude(), results->GetClosedLoopPhase(),
                               results->GetBiasMagnitude(),       results->GetBiasPhase(),
                               results->GetSignalToNoise()};
  bool complete = sines != nullptr && sines->IsValid() && sines->Cols() == TrvSineColumn::kCount;
  for (const TrvArray* array : arrays) {
    complete = complete && array != nullptr && array->Count() == sines->Rows();
  }
  if (complete) {
    for (int i = 0; i < sines->Rows(); ++i) {
      GtkTreeIter iter;
      gtk_list_store_append(store, &iter);
      gtk_list_store_set(store, &iter, 0, i + 1, 1, sines->At(i, TrvSineColumn::kFrequency), -1);
      for (int a = 0; a < 9; ++a) gtk_list_store_set(store, &iter, a + 2, arrays[a]->Get(i), -1);
      gtk_list_store_set(store, &iter, 11, results->IsReliable(i) ? 1 : 0, 12,
                         results->IsTrusted(i) ? 1 : 0, -1);
    }
  }
  Present(view, GTK_TREE_MODEL(store),
          {_("Index"), _("omega (rad/s)"), "|Hp|", _("<Hp [deg]"), "|Ho|", _("<Ho [deg]"), "|Hc|",
           _("<Hc [deg]"), _("|Hp bias|"), _("< Hp bias [deg]"), _("signal to noise ratio"),
           _("reliable"), _("variance trusted")},
          false);
}

void TrvRebuildRawResultsView(TrvGuiState& state) {
  GtkWidget* widget = TrvControl(state, "tvOutRaw");
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (widget == nullptr || experiment == nullptr) return;
  GtkTreeView* view = GTK_TREE_VIEW(widget);
  const TrvMatrix* raw = experiment->GetOutputSettings()->GetRawData();
  if (raw == nullptr) {
    RemoveColumns(view);
    gtk_tree_view_set_model(view, nullptr);
    return;
  }
  // The rows are read from one copy of the table as the view draws them: filling a list
  // store with the longest run's 131072 rows took longer than loading the file.
  const TrvMatrix empty(0, TrvOutputSettings::kRawDataColumns);
  const bool usable = raw->IsValid() && raw->Cols() == TrvOutputSettings::kRawDataColumns;
  GtkTreeModel* model = TrvRawDataModelNew(usable ? *raw : empty);
  // The old model goes first, so that the view does not report its rows removed one by one.
  gtk_tree_view_set_model(view, nullptr);
  Present(
      view, model,
      {_("Index"), _("Time [s]"), _("System X input"), _("System Y input"), _("System X output"),
       _("System Y output"), _("X error"), _("Y error"), _("FoFu X"), _("FoFu Y")},
      true);
}

void TrvRebuildSineList(TrvGuiState& state, int axis) {
  GtkWidget* view = TrvControl(state, axis == 0 ? "tvFoFuHorList" : "tvFoFuVertList");
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (view == nullptr || experiment == nullptr) return;
  // Nothing reads the main window's lists back: editing happens in the editor.
  const TrvMatrix* table = experiment->GetForcingFunctionSettings()->GetSineTable(axis);
  GtkListStore* store = gtk_list_store_new(5, G_TYPE_INT, G_TYPE_DOUBLE, G_TYPE_DOUBLE,
                                           G_TYPE_DOUBLE, G_TYPE_BOOLEAN);
  if (table != nullptr && table->IsValid() && table->Cols() == TrvSineColumn::kCount) {
    for (int i = 0; i < table->Rows(); ++i) {
      GtkTreeIter iter;
      gtk_list_store_append(store, &iter);
      gtk_list_store_set(store, &iter, 0, i + 1, 1, table->At(i, TrvSineColumn::kAmplitude), 2,
                         table->At(i, TrvSineColumn::kFrequency), 3,
                         table->At(i, TrvSineColumn::kPhase), 4, FALSE, -1);
    }
  }
  Present(GTK_TREE_VIEW(view), GTK_TREE_MODEL(store),
          {_("Index"), _("Amplitude"), _("Frequency [rad/s]"), _("Phase")}, false);
}
