/*
 * Builds the results pages, a notebook with statistics, frequency analysis and raw data, and
 * leaves filling them to TrvRefreshOutputPage. The value labels are described by lists of
 * ValueRow, which ValueRows turns into a label and a caption each, inside frames made by
 * ResultsFrame. No settings are edited here; the two axis lists are the controls with an enabling
 * rule. The widgets are found later by name, so the names given while building must match those
 * used when results are shown.
 */
#include "gui/main_window/main_window_output_page.h"

#include "gui/common/translation.h"
#include "gui/main_window/results_views.h"
#include "gui/main_window/setting_rows.h"
#include "gui/main_window/widget_names.h"

namespace {

using namespace trv_rows;

// One line of a results frame. Caption and value have separate positions, both counted from the
// corner of the frame's inner container.
struct ValueRow {
  const char* caption;
  int captionX;
  int captionY;
  const char* name;  // the value label, showing its own name until results arrive
  int x;
  int y;
};

// A results frame placed in parent at (x, y) with the given size and a border of 1.
GtkWidget* ResultsFrame(TrvWidgetBuilder& b, GtkWidget* parent, const char* frameName,
                        const char* title, const char* fixedName, int x, int y, int width,
                        int height) {
  GtkWidget* frame = nullptr;
  GtkWidget* fixed = b.SettingsFrame(frameName, title, fixedName, &frame);
  gtk_container_set_border_width(GTK_CONTAINER(frame), 1);
  // The frame gets its parent here, so it must not be packed again by the caller, who receives
  // just the inner container for its contents.
  gtk_fixed_put(GTK_FIXED(parent), frame, x, y);
  gtk_widget_set_size_request(frame, width, height);
  return fixed;
}

void ValueRows(TrvWidgetBuilder& b, GtkWidget* fixed, const std::vector<ValueRow>& rows) {
  for (const ValueRow& row : rows) {
    // The value label is made first because the caption is tied to it.
    b.Caption(fixed, b.Label(fixed, row.name, row.name, row.x, row.y), row.caption, row.captionX,
              row.captionY);
  }
}

GtkWidget* StatisticsPage(TrvWidgetBuilder& b) {
  GtkWidget* fixed = b.Named("fixed17", gtk_fixed_new());
  GtkWidget* axis = b.Combo(fixed, w::kStatisticsAxis, 80, 16, 216, 24,
                            {_("Horizontal Direction"), _("Vertical Direction"), ""});
  b.Caption(fixed, axis, _("Results for"), 8, 16);
  b.HSeparator(fixed, "hseparator24", 0, 56, 520, 24);

  GtkWidget* summary =
      ResultsFrame(b, fixed, "frame7", _("Summary and Scores"), "fixed20", 0, 80, 688, 112);
  // Two columns of three rows, 24 pixels apart: captions at x = 0 with values at 144, and captions
  // at 288 with values at 448.
  ValueRows(b, summary,
            {{_("Record Time (s)"), 0, 8, w::kRecordTime, 144, 8},
             {_("Sample Frequency (Hz)"), 0, 32, w::kSampleFrequency, 144, 32},
             {_("Score"), 0, 56, w::kScore, 144, 56},
             {_("Target Size"), 288, 8, w::kScoredTargetSize, 448, 8},
             {_("Time on Target"), 288, 32, w::kTimeOnTarget, 448, 32},
             {_("Percentage Time on Target"), 288, 56, w::kTimeOnTargetPercentage, 448, 56}});

  // The summary frame ends at 80 + 112 = 192 and this one starts at 240. The fit label uses that
  // gap, from 204 to 228, so changing either frame's height or position affects it.
  GtkWidget* statistics =
      ResultsFrame(b, fixed, "frame8", _("I/O Statistics"), "fixed21", 0, 240, 696, 384);
  // Means, standard deviations and root mean squares form three groups. Rows are 24 pixels apart
  // within a group and 32 between groups, as from 64 to 96.
  ValueRows(b, statistics,
            {{_("Mean Error"), 0, 16, w::kMeanError, 112, 16},
             {_("Mean Input"), 0, 40, w::kMeanInput, 112, 40},
             {_("Mean Velocity Input"), 0, 64, w::kMeanVelocityInput, 112, 64},
             {_("Std Error"), 0, 96, w::kStdError, 112, 96},
             {_("Std Input"), 0, 120, w::kStdInput, 112, 120},
             {_("Std Velocity Input"), 0, 144, w::kStdVelocityInput, 112, 144},
             {_("RMS Error"), 0, 176, w::kRmsError, 112, 176},
             {_("RMS Input"), 0, 200, w::kRmsInput, 112, 200},
             {_("RMS Velocity Input"), 0, 224, w::kRmsVelocityInput, 112, 224}});
  // The fitted subject model (or a step task's results) between the two frames; one line,
  // selectable so that it can be copied.
  GtkWidget* fit = b.Put(fixed, w::kSubjectFit, gtk_label_new(""), 8, 204, 680, 24);
  // Aligns the text to the left edge and centres it vertically in the label's 24 pixels.
  gtk_misc_set_alignment(GTK_MISC(fit), 0.0f, 0.5f);
  gtk_label_set_selectable(GTK_LABEL(fit), TRUE);
  return fixed;
}

GtkWidget* FrequencyPage(TrvWidgetBuilder& b) {
  GtkWidget* fixed = b.Named("fixed18", gtk_fixed_new());
  // The list is placed in the page while its caption goes inside the results frame, so their
  // positions count from different corners. The frame stands at 8, 16, which puts the list at 80,
  // 16 from the frame's own corner. Moving the frame moves the caption but not the list.
  GtkWidget* axis = b.Combo(fixed, w::kAnalysisAxis, 88, 32, 216, 32,
                            {_("Horizontal Direction"), _("Vertical Direction")});
  GtkWidget* results = ResultsFrame(b, fixed, "frame9", _("Results"), "fixed22", 8, 16, 1000, 616);
  b.Caption(results, axis, _("Results for"), 0, 8);
  b.HSeparator(results, "hseparator25", 0, 40, 304, 16);
  b.IconButton(results, w::kShowPlotWindow, 0, 72, 128, 32, GTK_STOCK_CLEAR, _("Show Plot Window"));
  GtkWidget* table = b.NestedTreeView(results, w::kNumericalResults, "scrolledwindow9", "viewport3",
                                      "scrolledwindow10", 8, 152, 944, 400);
  b.Caption(results, table, _("Numerical Results"), 0, 120);
  b.IconButton(results, w::kSaveResultsAs, 8, 560, 176, 32, GTK_STOCK_SAVE_AS,
               _("Save as Matlab (.m) File..."));
  b.IconButton(results, w::kAppendResults, 192, 560, 176, 32, GTK_STOCK_SAVE,
               _("Append as Matlab (.m) File"));
  return fixed;
}

// The raw-data table has no caption of its own: its page's tab names it.
GtkWidget* RawDataPage(TrvWidgetBuilder& b, GtkWidget* tab) {
  GtkWidget* fixed = b.Named("fixed19", gtk_fixed_new());
  GtkWidget* table = b.NestedTreeView(fixed, w::kRawData, "scrolledwindow11", "viewport4",
                                      "scrolledwindow12", 16, 16, 976, 568);
  // The name is read back from the tab, already translated, so tab and table cannot end up with
  // different words. The tab label must therefore have its text before this page is built.
  TrvTieCaption(tab, table, gtk_label_get_text(GTK_LABEL(tab)));
  b.IconButton(fixed, w::kSaveRawDataAs, 16, 592, 176, 32, GTK_STOCK_SAVE_AS,
               _("Save as Matlab (.m) File..."));
  b.IconButton(fixed, w::kAppendRawData, 200, 592, 176, 32, GTK_STOCK_SAVE,
               _("Append as Matlab (.m) File"));
  return fixed;
}

}  // namespace

// A one-axis experiment has results for that axis only: its lists show it and stay greyed.
TrvOutputPage::TrvOutputPage()
    : TrvMainWindowPage(NoSettings(), {{w::kStatisticsAxis, TrvEnabledWhen::kBothAxes},
                                       {w::kAnalysisAxis, TrvEnabledWhen::kBothAxes}}) {}

GtkWidget* TrvOutputPage::Build(TrvWidgetBuilder& b) {
  GtkWidget* page = b.Named("vbox9", gtk_vbox_new(FALSE, 0));
  GtkWidget* row = b.Named("hbox3", gtk_hbox_new(FALSE, 0));
  // The row and the notebook in it are packed to expand and take the window's spare space, while
  // the empty container on the left does not grow.
  gtk_box_pack_start(GTK_BOX(page), row, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(row), b.Named("fixed15", gtk_fixed_new()), FALSE, FALSE, 0);
  GtkWidget* results = b.Named(w::kResultsNotebook, gtk_notebook_new());
  gtk_box_pack_start(GTK_BOX(row), results, TRUE, TRUE, 0);
  // The order of these calls fixes the page numbers, 0 for statistics, 1 for frequency analysis
  // and 2 for raw data, so code that selects a page by number depends on it.
  gtk_notebook_append_page(GTK_NOTEBOOK(results), StatisticsPage(b),
                           b.Named("label5", gtk_label_new(_("Statistics and Scores"))));
  gtk_notebook_append_page(GTK_NOTEBOOK(results), FrequencyPage(b),
                           b.Named("label6", gtk_label_new(_("Frequency Analysis Results"))));
  // This label is made ahead of its page, unlike the other two, because RawDataPage needs it to
  // name the table.
  GtkWidget* rawTab = b.Named("label7", gtk_label_new(_("Raw Data")));
  gtk_notebook_append_page(GTK_NOTEBOOK(results), RawDataPage(b, rawTab), rawTab);
  return page;
}

void TrvOutputPage::Show(TrvGuiState& state, const TrvExperimentSettings&) {
  // The experiment passed in is not used; the refresh works from the state alone.
  TrvRefreshOutputPage(state);
}
