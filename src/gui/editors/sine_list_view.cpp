/*
 * Shows a sine table as a GTK list with editable amplitude and phase, and reads the list back into
 * a new table. TrvFillSineList gives the tree view a fresh store, fresh columns and two callbacks,
 * which are kept as data on the view. OnEdited checks typed text, writes an accepted number into
 * the store and then runs the edited callback. The source table is copied on filling and not
 * touched by edits, so a caller sees them only through TrvReadSineList.
 */
#include "gui/editors/sine_list_view.h"

#include <memory>
#include <string>

#include "gui/common/translation.h"
#include "gui/common/typed_number.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"
#include "signals/sine_column.h"

namespace {

// Kept on each cell renderer by AddColumn, because the "edited" signal passes the row's path but
// not the column.
const char kColumnKey[] = "column";
// The two callbacks hang on the tree view under these keys; TrvFillSineList sets them and OnEdited
// looks them up.
const char kEditedKey[] = "TrvSineListEdited";

const char kRefusedKey[] = "TrvSineListRefused";

using EditedCallback = std::function<void()>;
using RefusedCallback = std::function<void(const std::string&)>;

// Numbers as every text form of the program writes them, whatever the locale.
void ShowNumber(GtkTreeViewColumn*, GtkCellRenderer* cell, GtkTreeModel* model, GtkTreeIter* iter,
                gpointer data) {
  // data is the model column number packed into the pointer, so this one function serves the
  // amplitude, frequency and phase columns.
  double value = 0.0;
  gtk_tree_model_get(model, iter, GPOINTER_TO_INT(data), &value, -1);
  g_object_set(cell, "text", TrvFormatDouble(value).c_str(), nullptr);
}

void OnEdited(GtkCellRendererText* cell, gchar* path, gchar* text, gpointer data) {
  GtkTreeView* view = GTK_TREE_VIEW(data);
  GtkListStore* store = GTK_LIST_STORE(gtk_tree_view_get_model(view));
  const int column = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(cell), kColumnKey));
  // A renderer without the column key would read as 0, which is kTrvSineIndex, and is turned away
  // here too.
  if (store == nullptr || (column != kTrvSineAmplitude && column != kTrvSinePhase)) return;
  GtkTreeIter iter;
  if (!gtk_tree_model_get_iter_from_string(GTK_TREE_MODEL(store), &iter, path)) return;
  // Text that is no number (or "nan", "1e999") is refused: the cell keeps its value, and the
  // reason is told.
  double value = 0.0;
  if (!TrvReadTypedNumber(text, value)) {
    double kept = 0.0;
    // The number still in the store is fetched so that the message can name the value that stays.
    gtk_tree_model_get(GTK_TREE_MODEL(store), &iter, column, &kept, -1);
    const RefusedCallback* refused =
        static_cast<const RefusedCallback*>(g_object_get_data(G_OBJECT(view), kRefusedKey));
    const std::string why = TrvNotANumberText(
        column == kTrvSineAmplitude ? _("Amplitude") : _("Phase"), text, TrvFormatDouble(kept));
    // refused defaults to nullptr, which is stored as an empty std::function; calling that would
    // throw, hence the second test.
    if (refused != nullptr && *refused) (*refused)(why);
    return;
  }
  // Stored before the callback runs, since the callback may read the list back to draw it.
  gtk_list_store_set(store, &iter, column, value, -1);
  const EditedCallback* edited =
      static_cast<const EditedCallback*>(g_object_get_data(G_OBJECT(view), kEditedKey));
  // The callback must not call TrvFillSineList on this view: that would delete the function object
  // while it is running.
  if (edited != nullptr && *edited) (*edited)();
}

void AddColumn(GtkTreeView* view, const char* title, int column, bool editable) {
  GtkCellRenderer* cell = gtk_cell_renderer_text_new();
  g_object_set_data(G_OBJECT(cell), kColumnKey, GINT_TO_POINTER(column));
  GtkTreeViewColumn* viewColumn = gtk_tree_view_column_new();
  gtk_tree_view_column_set_title(viewColumn, title);
  gtk_tree_view_column_pack_start(viewColumn, cell, TRUE);
  // The index is an integer and can be shown directly; the other columns hold doubles and go
  // through ShowNumber for their format.
  if (column == kTrvSineIndex) {
    gtk_tree_view_column_add_attribute(viewColumn, cell, "text", column);
  } else {
    gtk_tree_view_column_set_cell_data_func(viewColumn, cell, ShowNumber, GINT_TO_POINTER(column),
                                            nullptr);
  }
  if (editable) {
    // Whether a cell can be edited is decided per row by the store, so a store made with editable
    // false stays read-only even in these columns.
    gtk_tree_view_column_add_attribute(viewColumn, cell, "editable", kTrvSineEditable);
    g_signal_connect(cell, "edited", G_CALLBACK(OnEdited), view);
  }
  gtk_tree_view_append_column(view, viewColumn);
}

}  // namespace

GtkListStore* TrvNewSineStore(const TrvMatrix* table, bool editable) {
  // The types must follow the order of TrvSineListColumn: index, amplitude, frequency, phase,
  // editable.
  GtkListStore* store = gtk_list_store_new(5, G_TYPE_INT, G_TYPE_DOUBLE, G_TYPE_DOUBLE,
                                           G_TYPE_DOUBLE, G_TYPE_BOOLEAN);
  if (table == nullptr || !table->IsValid() || table->Cols() != TrvSineColumn::kCount) {
    return store;
  }
  for (int r = 0; r < table->Rows(); ++r) {
    GtkTreeIter iter;
    gtk_list_store_append(store, &iter);
    // The shown index counts from 1: matrix row 0 appears as sine 1.
    gtk_list_store_set(store, &iter, kTrvSineIndex, r + 1, kTrvSineAmplitude,
                       table->At(r, TrvSineColumn::kAmplitude), kTrvSineFrequency,
                       table->At(r, TrvSineColumn::kFrequency), kTrvSinePhase,
                       table->At(r, TrvSineColumn::kPhase), kTrvSineEditable, editable, -1);
  }
  return store;
}

void TrvFillSineList(GtkWidget* treeView, const TrvMatrix* table, std::function<void()> edited,
                     std::function<void(const std::string& why)> refused) {
  GtkTreeView* view = GTK_TREE_VIEW(treeView);
  // Takes out the first column until none is left; otherwise a second fill would show eight
  // columns instead of four.
  while (GtkTreeViewColumn* column = gtk_tree_view_get_column(view, 0)) {
    gtk_tree_view_remove_column(view, column);
  }
  GtkListStore* store = TrvNewSineStore(table, true);
  gtk_tree_view_set_model(view, GTK_TREE_MODEL(store));
  g_object_unref(store);  // the view holds it
  // Setting the same key again frees the callback of the previous fill through its destroy
  // function, and the last one goes with the view.
  g_object_set_data_full(G_OBJECT(view), kEditedKey, new EditedCallback(std::move(edited)),
                         [](gpointer data) { delete static_cast<EditedCallback*>(data); });
  g_object_set_data_full(G_OBJECT(view), kRefusedKey, new RefusedCallback(std::move(refused)),
                         [](gpointer data) { delete static_cast<RefusedCallback*>(data); });
  gtk_tree_view_set_rules_hint(view, TRUE);
  gtk_tree_selection_set_mode(gtk_tree_view_get_selection(view), GTK_SELECTION_SINGLE);
  AddColumn(view, _("Index"), kTrvSineIndex, false);
  AddColumn(view, _("Amplitude"), kTrvSineAmplitude, true);
  AddColumn(view, _("Frequency [rad/s]"), kTrvSineFrequency, false);
  AddColumn(view, _("Phase"), kTrvSinePhase, true);
}

TrvMatrix* TrvReadSineList(GtkWidget* treeView) {
  GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(treeView));
  if (model == nullptr) return nullptr;
  const int rows = gtk_tree_model_iter_n_children(model, nullptr);
  if (rows < 1) return nullptr;
  // Held by a unique_ptr so that the early return below frees it; release() at the end passes it
  // to the caller.
  std::unique_ptr<TrvMatrix> table(new TrvMatrix(rows, TrvSineColumn::kCount));
  if (!table->IsValid()) return nullptr;
  GtkTreeIter iter;
  int r = 0;
  for (gboolean more = gtk_tree_model_get_iter_first(model, &iter); more && r < rows;
       more = gtk_tree_model_iter_next(model, &iter), ++r) {
    // Writes the three numbers straight into the matrix cells. The index is not read, as the row's
    // position already gives it.
    gtk_tree_model_get(model, &iter, kTrvSineAmplitude, &table->At(r, TrvSineColumn::kAmplitude),
                       kTrvSineFrequency, &table->At(r, TrvSineColumn::kFrequency), kTrvSinePhase,
                       &table->At(r, TrvSineColumn::kPhase), -1);
  }
  return table.release();
}
