/*
 * Fills three tree views, each from scratch: old columns go, a new model is set and one column per
 * title is added. The frequency and sine lists use list stores, the logged rows a model of their
 * own, and all three end in Present, which takes over the model. Columns are tied to the model by
 * position alone, so the order of titles must match the order of model columns. One cell function
 * formats every column, choosing by the model's column type.
 */
#include "gui/main_window/results_lists.h"

#include <string>
#include <vector>

#include "analysis/analysis_results.h"
#include "experiment/experiment_settings.h"
#include "gui/common/translation.h"
#include "gui/editors/sine_list_view.h"
#include "gui/gui_state.h"
#include "gui/main_window/raw_data_model.h"
#include "gui/main_window/widget_names.h"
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
  // gtk_tree_model_get writes through the pointer it is given, so the variable must have the
  // column's own type: an int for the index and the 0/1 marks, a double for the rest.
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

// GTK hands out a fresh list of the columns, so removing them while walking it is sound. Only the
// list is freed here; the view gives up its own reference to each column.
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
  // The column number travels inside the pointer itself, so there is nothing to free and no
  // destroy function.
  gtk_tree_view_column_set_cell_data_func(viewColumn, cell, FormatDoubleCell,
                                          GINT_TO_POINTER(column), nullptr);
  // Sizing is set before the column is appended: a view still in fixed-height mode from an earlier
  // fill accepts only columns of fixed sizing.
  if (fixed) {
    gtk_tree_view_column_set_sizing(viewColumn, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_fixed_width(viewColumn, column == 0 ? 64 : 104);
  }
  gtk_tree_view_append_column(view, viewColumn);
  return cell;
}

// Takes over the caller's reference to model, which must not be used afterwards unless the caller
// holds another. titles[i] heads model column i, so there may be no more titles than model
// columns.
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
  // Comes after the columns are added, because GTK requires every column to have fixed sizing when
  // this mode is switched on.
  gtk_tree_view_set_fixed_height_mode(view, fixed);
}

}  // namespace

void TrvRebuildFrequencyResultsView(GtkTreeView* view, const TrvAnalysisResults* results) {
  RemoveColumns(view);
  if (results == nullptr || results->GetPilotMagnitude() == nullptr) {
    gtk_tree_view_set_model(view, nullptr);
    return;
  }
  // The last two columns mark each bin reliable (1) or not (0), and whether its printed
  // variance may be trusted (1) or not (0).
  GType types[13] = {G_TYPE_INT};
  // Column 0 is the index, 1 omega, 2 to 10 the nine arrays below, 11 and 12 the marks. Array a
  // lands in column a + 2, so the signal to noise ratio, a = 8, is in column 10. A new array means
  // changing the types, the loop bounds and the titles together.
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
  // All shapes are checked before any row is read. Once complete is false the && chain stops, so
  // null sines are not dereferenced in the loop. On a mismatch the store stays empty and the view
  // shows titles without rows.
  bool complete = sines != nullptr && sines->IsValid() && sines->Cols() == TrvSineColumn::kCount;
  for (const TrvArray* array : arrays) {
    complete = complete && array != nullptr && array->Count() == sines->Rows();
  }
  if (complete) {
    for (int i = 0; i < sines->Rows(); ++i) {
      GtkTreeIter iter;
      gtk_list_store_append(store, &iter);
      // The values are C varargs read by column type and ended by -1: an int passed for a double
      // column would be misread.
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
  GtkWidget* widget = TrvControl(state, trv_widget::kRawData);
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
  // A table of the wrong shape is shown as no rows under the usual titles, while a null one above
  // leaves the view without columns. The model keeps its own copy, so neither raw nor the local
  // empty table has to outlive this call.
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

// Axis counts from 0 here, while the results functions use 1 and 2. Any value but 0 picks the
// vertical list, yet the table is fetched with axis as given.
void TrvRebuildSineList(TrvGuiState& state, int axis) {
  GtkWidget* view =
      TrvControl(state, axis == 0 ? trv_widget::kHorizontalSines : trv_widget::kVerticalSines);
  TrvExperimentSettings* experiment = TrvCurrentExperiment(state);
  if (view == nullptr || experiment == nullptr) return;
  // Nothing reads the main window's lists back: editing happens in the editor.
  const TrvMatrix* table = experiment->GetForcingFunctionSettings()->GetSineTable(axis);
  // The new store's reference passes to Present, so it is not released here.
  GtkListStore* store = TrvNewSineStore(table, false);
  Present(GTK_TREE_VIEW(view), GTK_TREE_MODEL(store),
          {_("Index"), _("Amplitude"), _("Frequency [rad/s]"), _("Phase")}, false);
}
