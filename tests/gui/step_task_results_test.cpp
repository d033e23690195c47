// A step task's forcing is constant: no score, fitted model or frequency table in any view or
// export, its step results instead. Tracking tasks keep all of them.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/gui_state.h"
#include "gui/support/window_driver.h"

namespace {

struct TaskCase {
  int listIndex;  // in the task list
  bool scored;    // score, fit and frequency table shown and exported
};

class TaskResults : public ::testing::TestWithParam<TaskCase> {};

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_P(TaskResults, ShowAndExportAScoreOnlyForTrackingTasks) {
  const TaskCase& c = GetParam();
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  window.Choose("cbSysType", c.listIndex);
  if (c.scored) window.answers.push_back(false);  // no plots after the run
  window.Click("bToolRun");
  ASSERT_NE(window.Experiment().GetOutputSettings()->GetRawData(), nullptr);

  // The Output page.
  EXPECT_EQ(window.Label("lblOutScore").empty(), !c.scored) << window.Label("lblOutScore");
  GtkTreeView* table = GTK_TREE_VIEW(window.Find("tvOutNumerical"));
  GtkTreeModel* rows = gtk_tree_view_get_model(table);
  const int shownRows = rows == nullptr ? 0 : gtk_tree_model_iter_n_children(rows, nullptr);
  EXPECT_EQ(shownRows > 0, c.scored);
  const std::string fit = window.Label("lblOutSubjectFit");
  EXPECT_EQ(fit.rfind("Subject model", 0) == 0, c.scored) << fit;
  EXPECT_EQ(fit.rfind("Steps (difficulty in bits, time in s):", 0) == 0, !c.scored) << fit;

  // The estimated-data export.
  const std::string path = window.Folder() + "/estimated.m";
  ASSERT_TRUE(window.State().controller->WriteEstimatedDataMatlab(path, false));
  const std::string text = Read(path);
  EXPECT_EQ(text.find("ScoreX0") != std::string::npos, c.scored);
  EXPECT_EQ(text.find("Wdata1_X0") != std::string::npos, c.scored);
  EXPECT_EQ(text.find("steps0 = [") != std::string::npos, !c.scored);
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_EQ(text.find("e+17"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Tasks, TaskResults,
                         ::testing::Values(TaskCase{0, true}, TaskCase{1, true}, TaskCase{2, true},
                                           TaskCase{3, false}));

}  // namespace
