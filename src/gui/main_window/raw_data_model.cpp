/*
 * Presents a matrix to GTK as a flat, read-only list by implementing the GtkTreeModel interface.
 * An iterator is no more than a row number: SetRow checks it against the row count and fills the
 * iterator, and GetValue turns it and a column into a cell at the moment of reading. The table is
 * set once after construction and the model emits no change signals, so new data calls for a new
 * model.
 */
#include "gui/main_window/raw_data_model.h"

#include "numerics/matrix.h"

namespace {

constexpr int kColumns = 10;

// GObject allocates this struct and treats its address as that of the parent, so parent has to
// stay the first member. No C++ constructor or destructor runs for it, which is why table is a raw
// pointer, cleared in raw_data_model_init and deleted in Finalize.
struct RawDataModel {
  GObject parent;
  TrvMatrix* table;  // owned
};

struct RawDataModelClass {
  GObjectClass parent;
};

// Declared ahead because the type macro below refers to it.
void ModelInterfaceInit(GtkTreeModelIface* iface);

G_DEFINE_TYPE_WITH_CODE(RawDataModel, raw_data_model, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(GTK_TYPE_TREE_MODEL, ModelInterfaceInit))

RawDataModel* Self(GtkTreeModel* model) {
  return reinterpret_cast<RawDataModel*>(model);
}

// A missing or invalid table counts as empty, which makes every SetRow fail and keeps iterators
// from pointing into it.
int RowCount(GtkTreeModel* model) {
  const TrvMatrix* table = Self(model)->table;
  return table == nullptr || !table->IsValid() ? 0 : table->Rows();
}

// An iterator holds its row in user_data.
int RowOf(GtkTreeIter* iter) {
  return GPOINTER_TO_INT(iter->user_data);
}

// The range check for all functions that hand out an iterator. With 3 rows, IterNext from row 2
// asks for row 3 and gets FALSE, which ends the walk.
gboolean SetRow(GtkTreeModel* model, GtkTreeIter* iter, int row) {
  if (row < 0 || row >= RowCount(model)) return FALSE;
  iter->stamp = 1;
  iter->user_data = GINT_TO_POINTER(row);
  iter->user_data2 = nullptr;
  iter->user_data3 = nullptr;
  return TRUE;
}

GtkTreeModelFlags GetFlags(GtkTreeModel*) {
  return static_cast<GtkTreeModelFlags>(GTK_TREE_MODEL_LIST_ONLY | GTK_TREE_MODEL_ITERS_PERSIST);
}

gint GetNColumns(GtkTreeModel*) {
  return kColumns;
}

// Has to agree with the types GetValue gives its values.
GType GetColumnType(GtkTreeModel*, gint column) {
  return column == 0 ? G_TYPE_INT : G_TYPE_DOUBLE;
}

// Rows have no children, so only a path of depth 1 can name one.
gboolean GetIter(GtkTreeModel* model, GtkTreeIter* iter, GtkTreePath* path) {
  if (gtk_tree_path_get_depth(path) != 1) return FALSE;
  return SetRow(model, iter, gtk_tree_path_get_indices(path)[0]);
}

// The new path belongs to the caller, who frees it.
GtkTreePath* GetPath(GtkTreeModel*, GtkTreeIter* iter) {
  GtkTreePath* path = gtk_tree_path_new();
  gtk_tree_path_append_index(path, RowOf(iter));
  return path;
}

void GetValue(GtkTreeModel* model, GtkTreeIter* iter, gint column, GValue* value) {
  const int row = RowOf(iter);
  if (column == 0) {
    g_value_init(value, G_TYPE_INT);
    g_value_set_int(value, row + 1);
    return;
  }
  g_value_init(value, G_TYPE_DOUBLE);
  const TrvMatrix* table = Self(model)->table;
  // Model column 1 reads matrix column 0. Where the matrix is narrower, the value keeps the 0.0
  // that g_value_init gave it: with 6 matrix columns, model column 8 asks for index 7 and shows 0.
  if (table != nullptr && row < table->Rows() && column - 1 < table->Cols())
    g_value_set_double(value, table->At(row, column - 1));
}

gboolean IterNext(GtkTreeModel* model, GtkTreeIter* iter) {
  return SetRow(model, iter, RowOf(iter) + 1);
}

gboolean IterChildren(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent) {
  return parent == nullptr ? SetRow(model, iter, 0) : FALSE;
}

gboolean IterHasChild(GtkTreeModel*, GtkTreeIter*) {
  return FALSE;
}

// A null iterator asks about the top level, which holds all the rows.
gint IterNChildren(GtkTreeModel* model, GtkTreeIter* iter) {
  return iter == nullptr ? RowCount(model) : 0;
}

gboolean IterNthChild(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent, gint n) {
  return parent == nullptr ? SetRow(model, iter, n) : FALSE;
}

gboolean IterParent(GtkTreeModel*, GtkTreeIter*, GtkTreeIter*) {
  return FALSE;
}

void ModelInterfaceInit(GtkTreeModelIface* iface) {
  iface->get_flags = GetFlags;
  iface->get_n_columns = GetNColumns;
  iface->get_column_type = GetColumnType;
  iface->get_iter = GetIter;
  iface->get_path = GetPath;
  iface->get_value = GetValue;
  iface->iter_next = IterNext;
  iface->iter_children = IterChildren;
  iface->iter_has_child = IterHasChild;
  iface->iter_n_children = IterNChildren;
  iface->iter_nth_child = IterNthChild;
  iface->iter_parent = IterParent;
}

void Finalize(GObject* object) {
  RawDataModel* self = reinterpret_cast<RawDataModel*>(object);
  delete self->table;
  self->table = nullptr;
  // The parent's finalize has to come last, after the members are released.
  G_OBJECT_CLASS(raw_data_model_parent_class)->finalize(object);
}

void raw_data_model_class_init(RawDataModelClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = Finalize;
}

void raw_data_model_init(RawDataModel* self) {
  self->table = nullptr;
}

}  // namespace

GtkTreeModel* TrvRawDataModelNew(const TrvMatrix& table) {
  RawDataModel* model =
      static_cast<RawDataModel*>(g_object_new(raw_data_model_get_type(), nullptr));
  model->table = new TrvMatrix(table);
  return GTK_TREE_MODEL(model);
}
