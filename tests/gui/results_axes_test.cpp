// The results views with both axes analysed: every statistics label and every column of the
// frequency table shows the engine's own value for the axis chosen. The arrays compared are
// checked to differ from their neighbours and from the other axis's, so a view that showed
// the wrong one could not pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "app/experiment_controller.h"
#include "gui/main_window/widget_names.h"
#include "gui/support/window_driver.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"

namespace {

// Reads one number from the view's model. The model column must hold doubles, since GTK writes
// straight into value; a view without a model, or a row past the end, gives 0.0.
double Cell(GtkWidget* view, int row, int column) {
  GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(view));
  GtkTreeIter iter;
  double value = 0.0;
  if (model != nullptr && gtk_tree_model_iter_nth_child(model, &iter, nullptr, row)) {
    gtk_tree_model_get(model, &iter, column, &value, -1);
  }
  return value;
}

// Counts the top-level rows, which is what a null parent asks for. A view without a model counts
// as empty.
int Rows(GtkWidget* view) {
  GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(view));
  return model == nullptr ? 0 : gtk_tree_model_iter_n_children(model, nullptr);
}

// Exact comparison, without a tolerance: one unequal element or a different length is enough. A
// NaN also counts as a difference, since it never equals itself.
bool Differ(const TrvArray& a, const TrvArray& b) {
  if (a.Count() != b.Count()) return true;
  for (int i = 0; i < a.Count(); ++i) {
    if (a.Get(i) != b.Get(i)) return true;
  }
  return false;
}

// The frequency table's columns 2..10, in order.
std::vector<const TrvArray*> TableArrays(const TrvAnalysisResults& r) {
  // The order is the contract with the table: the array at index a belongs in column a + 2, so the
  // pilot magnitude (0) is column 2 and the signal to noise (8) is column 10. The pointers still
  // belong to the results object.
  return {r.GetPilotMagnitude(), r.GetPilotPhase(),          r.GetOpenLoopMagnitude(),
          r.GetOpenLoopPhase(),  r.GetClosedLoopMagnitude(), r.GetClosedLoopPhase(),
          r.GetBiasMagnitude(),  r.GetBiasPhase(),           r.GetSignalToNoise()};
}

TEST(ResultsAxes, EveryViewShowsTheEnginesArrayOfTheAxisChosen) {
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  window.Choose(trv_widget::kDimension, 2);
  window.answers.push_back(false);
  window.Click(trv_widget::kToolRun);
  const TrvAnalysisEngine& engine = *window.State().controller->GetAnalysisEngine();
  ASSERT_TRUE(engine.hasHorizontalResults());
  ASSERT_TRUE(engine.hasVerticalResults());
  const TrvAnalysisResults* results[2] = {engine.getHorizontalResults(),
                                          engine.getVerticalResults()};
  // Guards: neighbouring columns and the two axes hold different numbers.
  for (int axis = 0; axis < 2; ++axis) {
    const std::vector<const TrvArray*> arrays = TableArrays(*results[axis]);
    const std::vector<const TrvArray*> other = TableArrays(*results[1 - axis]);
    for (std::size_t a = 0; a < arrays.size(); ++a) {
      ASSERT_NE(arrays[a], nullptr) << a;
      if (a + 1 < arrays.size()) {
        EXPECT_TRUE(Differ(*arrays[a], *arrays[a + 1])) << a;
      }
      EXPECT_TRUE(Differ(*arrays[a], *other[a])) << a;
    }
  }
  struct Group {
    TrvMatrix* (TrvAnalysisEngine::*statistics)() const;
    const char* labels[3];  // mean, standard deviation, RMS
  };
  const Group groups[] = {
      {&TrvAnalysisEngine::getErrorStatistics,
       {trv_widget::kMeanError, trv_widget::kStdError, trv_widget::kRmsError}},
      {&TrvAnalysisEngine::getInputStatistics,
       {trv_widget::kMeanInput, trv_widget::kStdInput, trv_widget::kRmsInput}},
      {&TrvAnalysisEngine::getInputVelocityStatistics,
       {trv_widget::kMeanVelocityInput, trv_widget::kStdVelocityInput,
        trv_widget::kRmsVelocityInput}},
  };
  for (int axis = 1; axis <= 2; ++axis) {
    SCOPED_TRACE(axis == 1 ? "horizontal" : "vertical");
    window.Choose(axis == 1 ? trv_widget::kStatisticsAxis : trv_widget::kAnalysisAxis, axis - 1);
    ASSERT_EQ(window.State().resultsAxis, axis);
    std::vector<std::string> shown, expected;
    for (const Group& group : groups) {
      TrvMatrix* table = (engine.*group.statistics)();
      ASSERT_TRUE(table != nullptr && table->IsValid());
      for (int row = 0; row < 3; ++row) {
        shown.push_back(window.Label(group.labels[row]));
        expected.push_back(TrvFormatDouble(table->At(row, axis - 1)));
      }
      TrvMatrix::Dispose(table);
    }
    EXPECT_EQ(shown, expected);
    // Different numbers on the two axes, or the comparison above proves nothing.
    TrvMatrix* errors = engine.getErrorStatistics();
    EXPECT_NE(errors->At(1, 0), errors->At(1, 1));
    TrvMatrix::Dispose(errors);

    GtkWidget* view = window.Find(trv_widget::kNumericalResults);
    const TrvAnalysisResults& axisResults = *results[axis - 1];
    const TrvMatrix& sines = *axisResults.GetForcingSines();
    ASSERT_EQ(Rows(view), sines.Rows());
    const std::vector<const TrvArray*> arrays = TableArrays(axisResults);
    for (int row = 0; row < sines.Rows(); ++row) {
      EXPECT_DOUBLE_EQ(Cell(view, row, 1), sines.At(row, 1)) << "omega, row " << row;
      for (std::size_t a = 0; a < arrays.size(); ++a) {
        EXPECT_DOUBLE_EQ(Cell(view, row, static_cast<int>(a) + 2), arrays[a]->Get(row))
            << "column " << a + 2 << ", row " << row;
      }
    }
  }
}

}  // namespace

// The "Results for" lists offer a choice only when both axes have results; a one-axis
// experiment shows its own axis there, greyed, and the views follow it.
TEST(ResultsAxes, OneAxisExperimentsShowTheirAxisInTheResultsLists) {
  struct Case {
    int dimensionIndex;  // in the dimension list: horizontal, vertical, both
    bool choosable;
    int shownAxis;  // index in the results lists
  };
  const Case cases[] = {{0, false, 0}, {1, false, 1}, {2, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dimensionIndex);
    WindowDriver window;
    ASSERT_TRUE(window.Started());
    window.Choose(trv_widget::kDimension, c.dimensionIndex);
    window.answers.push_back(false);
    window.Click(trv_widget::kToolRun);
    for (const char* list : {trv_widget::kStatisticsAxis, trv_widget::kAnalysisAxis}) {
      GtkWidget* combo = window.Find(list);
      ASSERT_NE(combo, nullptr) << list;
      EXPECT_EQ(GTK_WIDGET_SENSITIVE(combo) != FALSE, c.choosable) << list;
      EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(combo)), c.shownAxis) << list;
    }
    EXPECT_EQ(window.State().resultsAxis, c.shownAxis + 1);
  }
}
