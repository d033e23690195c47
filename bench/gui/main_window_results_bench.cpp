// Opening a long two-axis experiment with its runs in the main window: load, analysis and
// every results view (labels, frequency table and the raw-data table of all rows).
#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include <string>

#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "gui/main_window/experiment_opening.h"
#include "gui/main_window/window_controls.h"
#include "gui/startup.h"
#include "simulation/simulated_subject.h"

namespace {

// 1400 s on both axes at 100 Hz: 140000 logged rows.
std::string LongExperimentFile() {
  TrvExperimentController controller;
  TrvExperimentSettings& experiment = *controller.GetExperiment();
  experiment.GetGeneralSettings()->SetDimension(TrvDimension::kBoth);
  experiment.GetGeneralSettings()->SetSampleTime(0.01);
  experiment.GetGeneralSettings()->SetExperimentTime(1400.0);
  experiment.GetForcingFunctionSettings()->RegenerateAll(
      experiment.GetGeneralSettings()->GetMeasurementTime());
  TrvSimulatedSubject subject{TrvSubjectParameters{}};
  if (!controller.RunAndAnalyse(subject)) return "";
  gchar* folder = g_dir_make_tmp("tarvik-bench-XXXXXX", nullptr);
  const std::string path = std::string(folder) + "/long.trv";
  g_free(folder);
  return experiment.SaveToFile(path) == 1 ? path : "";
}

// Starts the program's windows with every message box answered at once; false (the benchmark
// skipped) without a display or an experiment file.
bool StartQuietly(TrvGuiProgram& program, const std::string& path, benchmark::State& state) {
  int argc = 1;
  char name[] = "tarvik";
  char* arguments[] = {name, nullptr};
  char** argv = arguments;
  if (path.empty() || !program.Start(&argc, &argv)) {
    state.SkipWithError("no display or no experiment file");
    return false;
  }
  TrvGuiState& gui = program.State();
  gui.messages.show = [](TrvMessageDialogs::Kind, const std::string&) {};
  gui.messages.ask = [](const std::string&) { return false; };
  return true;
}

void BM_OpenLongExperimentWithEveryResultsView(benchmark::State& state) {
  const std::string path = LongExperimentFile();
  TrvGuiProgram program("");
  if (!StartQuietly(program, path, state)) return;
  TrvGuiState& gui = program.State();
  for (auto _ : state) {
    TrvOpenExperimentFile(gui, path);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }
  GtkTreeModel* rows = gtk_tree_view_get_model(GTK_TREE_VIEW(TrvControl(gui, "tvOutRaw")));
  state.counters["rows"] = rows == nullptr ? 0 : gtk_tree_model_iter_n_children(rows, nullptr);
  program.Shutdown();
  g_remove(path.c_str());
}
BENCHMARK(BM_OpenLongExperimentWithEveryResultsView)->Unit(benchmark::kMillisecond)->Iterations(3);

// File > Open as the user sees it: the window on screen with the Output page's raw-data tab in
// front, timed until every view is filled and drawn (the plot window declined).
void BM_FileOpenOfLongestRunInTheWindow(benchmark::State& state) {
  const std::string path = LongExperimentFile();
  TrvGuiProgram program("");
  if (!StartQuietly(program, path, state)) return;
  TrvGuiState& gui = program.State();
  GtkWidget* pages = TrvControl(gui, "notebook2");
  GtkWidget* results = TrvControl(gui, "notebook3");
  if (pages == nullptr || results == nullptr) {
    state.SkipWithError("the Output page was not found");
    return;
  }
  gtk_notebook_set_current_page(GTK_NOTEBOOK(pages),
                                gtk_notebook_get_n_pages(GTK_NOTEBOOK(pages)) - 1);
  gtk_notebook_set_current_page(GTK_NOTEBOOK(results), 2);
  const auto drain = [] {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_window_process_all_updates();
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  };
  drain();
  for (auto _ : state) {
    TrvOpenExperimentFile(gui, path);
    drain();
  }
  GtkTreeModel* rows = gtk_tree_view_get_model(GTK_TREE_VIEW(TrvControl(gui, "tvOutRaw")));
  state.counters["rows"] = rows == nullptr ? 0 : gtk_tree_model_iter_n_children(rows, nullptr);
  program.Shutdown();
  g_remove(path.c_str());
}
BENCHMARK(BM_FileOpenOfLongestRunInTheWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
