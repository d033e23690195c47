// The model behind the raw-data table of the Output page: the logged rows are read from one
// copy of the table as the view draws them, instead of a list store filled row by row (the
// longest run has 131072 rows). Column 0 is the row number (int), columns 1-9 the first nine
// logged columns (double).
#pragma once

#include <gtk/gtk.h>

class TrvMatrix;

// A new model of the rows of table (copied); the caller owns the reference.
GtkTreeModel* TrvRawDataModelNew(const TrvMatrix& table);
