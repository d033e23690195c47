// Handlers of the Output page: the results axis and the four Matlab exports.
#include "app/experiment_controller.h"
#include "app/matlab_names.h"
#include "experiment/experiment_settings.h"
#include "gui/common/callback_guard.h"
#include "gui/common/translation.h"
#include "gui/gui_state.h"
#include "gui/main_window/file_choice.h"
#include "gui/main_window/file_names.h"
#include "gui/main_window/handler_connection.h"
#include "gui/main_window/main_window_handlers.h"
#include "gui/main_window/results_views.h"
#include "gui/main_window/widget_names.h"
#include "gui/main_window/window_controls.h"

namespace {

using Kind = TrvMessageDialogs::Kind;

// Holds what differs between the two kinds of export, so that SaveAs, Append and Write can serve
// both. The texts are bare pointers and must outlive every copy, including the one SaveAs puts
// into its callback.
struct Export {
  bool raw;  // the logged rows, else the settings, statistics and estimates
  // Used by SaveAs only; appending builds its own file name.
  const char* proposedName;
  const char* appendSuffix;
  const char* savedText;
  const char* appendedText;
  // Write adds the path and the controller's reason to it.
  const char* failedText;
};

Export RawExport() {
  return {true,
          "Raw_data.m",
          kTrvRawAppendSuffix,
          _("Raw data was saved successfully in Matlab file \n"),
          _("Raw data was appended successfully in Matlab file \n"),
          _("Could not save the raw data to the matlab file!")};
}

Export EstimatedExport() {
  return {false,
          "Est_data.m",
          kTrvEstimatedAppendSuffix,
          _("Estimated data was saved successfully in Matlab file \n"),
          _("Analysed results were saved successfully in Matlab file \n"),
          _("Could not save the results to the matlab file!")};
}

// Results to export, and for the raw data also logged rows.
bool CanExport(TrvGuiState& state, const Export& what) {
  // Rows matter to the raw export only: with results but no rows, the raw export is refused and
  // the estimated one goes ahead. The refusal message is shown here, so callers simply return.
  const bool rows = TrvCurrentExperiment(state)->GetOutputSettings()->GetRawData() != nullptr;
  if (TrvHasAnyResults(state) && (!what.raw || rows)) return true;
  state.messages.show(Kind::kInformation, _("There are no results to save, please load a "
                                            "resultset or run an experiment first"));
  return false;
}

void Write(TrvGuiState& state, const Export& what, const std::string& path, bool append) {
  TrvExperimentController& controller = *state.controller;
  std::string reason;
  // A .mat file holds the variables of both scripts, as native Matlab variables.
  const bool mat = !append && path.size() > 4 && path.compare(path.size() - 4, 4, ".mat") == 0;
  // The file's ending is looked at before the kind of export: "run.mat" goes to WriteMatFile from
  // either button, "run.m" to the script writer of its kind. The comparison is case-sensitive, and
  // a path of just ".mat" counts as a script because more than 4 characters are required.
  // Appending always writes a script.
  const bool written = mat        ? controller.WriteMatFile(path, false, &reason)
                       : what.raw ? controller.WriteRawDataMatlab(path, append, &reason)
                                  : controller.WriteEstimatedDataMatlab(path, append, &reason);
  if (written) {
    state.messages.show(Kind::kInformation,
                        std::string(append ? what.appendedText : what.savedText) + path);
  } else {
    state.messages.show(Kind::kError, std::string(what.failedText) + "\n" + path + ": " + reason);
  }
}

void SaveAs(TrvGuiState& state, const Export& what) {
  // The chooser starts in "Data" when there is one; asking makes no folder.
  if (!CanExport(state, what)) return;
  TrvFileRequest request;
  request.save = true;
  request.subfolder = "Data";
  request.proposedName = what.proposedName;
  request.forms = {{_("Matlab script (*.m)"), ".m"},
                   {_("MAT file, raw and estimated data (*.mat)"), ".mat"}};
  // The callback holds the export by copy and the state by pointer, so it does not depend on
  // SaveAs still running; the state must live until the path arrives.
  TrvGuiState* s = &state;
  TrvChooseFile(state, request,
                [s, what](const std::string& path) { Write(*s, what, path, false); });
}

// Asks for no file: the target lies in the "Data" folder, under a name made from the experiment's
// name and the suffix of the export.
void Append(TrvGuiState& state, const Export& what) {
  if (!CanExport(state, what)) return;
  const std::string folder = TrvDataFolder(state, "Data");
  // Without a folder the export ends here, with no message from this function.
  if (folder.empty()) return;
  const std::string name = TrvMatlabAppendFileName(
      TrvCurrentExperiment(state)->GetGeneralSettings()->GetExperimentName(), what.appendSuffix);
  // g_build_filename returns memory the caller must free, hence the copy before g_free.
  gchar* path = g_build_filename(folder.c_str(), name.c_str(), nullptr);
  const std::string target = path;
  g_free(path);
  Write(state, what, target, true);
}

// Index 0 is axis 1 and index 1 is axis 2. The other box is given the same choice, so the
// statistics and the analysis stay on one axis.
void AxisChosen(TrvGuiState& state, GtkWidget* widget, const char* other) {
  const int index = gtk_combo_box_get_active(GTK_COMBO_BOX(widget));
  // GTK gives -1 when no entry is active; the axis then stays as it was.
  if (index < 0) return;
  state.resultsAxis = index == 0 ? 1 : 2;
  {
    // The other box's "changed" handler is this same function with the two names swapped, so its
    // update is marked as a refresh.
    TrvRefreshScope quiet(state);
    TrvSetComboIndex(state, other, state.resultsAxis - 1);
  }
  // This hook may be unset, in which case only the output page is refreshed.
  if (state.showResultsAxisInPlotWindow) state.showResultsAxisInPlotWindow(state);
  TrvRefreshOutputPage(state);
}

// Results written while their page was hidden keep the sizes of the texts before them until
// the page is laid out again.
void OnSwitchPage(GtkNotebook* notebook, gpointer, guint page, gpointer) {
  TrvGuard("on_notebook_switch_page", [&] {
    GtkWidget* shown = gtk_notebook_get_nth_page(notebook, static_cast<gint>(page));
    if (shown != nullptr) gtk_widget_queue_resize(shown);
  });
}

}  // namespace

void TrvConnectOutputHandlers(TrvGuiState& state) {
  for (const char* name : {trv_widget::kNotebook, trv_widget::kResultsNotebook}) {
    if (GtkWidget* notebook = TrvControl(state, name)) {
      // Connected after GTK's own handler, so the notebook has already switched when the layout is
      // requested.
      g_signal_connect_after(notebook, "switch-page", G_CALLBACK(OnSwitchPage), nullptr);
    }
  }
  TrvConnectViewChoice(
      state, trv_widget::kStatisticsAxis, "changed",
      [](TrvGuiState& s, GtkWidget* w) { AxisChosen(s, w, trv_widget::kAnalysisAxis); });
  TrvConnectViewChoice(
      state, trv_widget::kAnalysisAxis, "changed",
      [](TrvGuiState& s, GtkWidget* w) { AxisChosen(s, w, trv_widget::kStatisticsAxis); });
  // The export is put together at each click, so its texts are looked up in the translation at
  // that moment.
  TrvConnectHandler(state, trv_widget::kSaveRawDataAs, "clicked",
                    [](TrvGuiState& s, GtkWidget*) { SaveAs(s, RawExport()); });
  TrvConnectHandler(state, trv_widget::kSaveResultsAs, "clicked",
                    [](TrvGuiState& s, GtkWidget*) { SaveAs(s, EstimatedExport()); });
  TrvConnectHandler(state, trv_widget::kAppendRawData, "clicked",
                    [](TrvGuiState& s, GtkWidget*) { Append(s, RawExport()); });
  TrvConnectHandler(state, trv_widget::kAppendResults, "clicked",
                    [](TrvGuiState& s, GtkWidget*) { Append(s, EstimatedExport()); });
}
