/*
 * Lays out the forcing-function editor by pixel position inside a shell that supplies the window,
 * the toolbar and the fixed area. The sine settings with their Default buttons come first, then
 * the sine list, then Cancel and Apply. Each control is created under a name string, so a renamed
 * widget must be renamed wherever it is looked up. The shell is built first and finished last,
 * with the same layout both times.
 */
#include "gui/editors/forcing_function_editor_window.h"

#include "gui/common/translation.h"
#include "gui/common/widget_builder.h"
#include "gui/editors/editor_window_shell.h"

namespace {

// A spin button whose page keys move by ten steps.
GtkWidget* PagedSpin(TrvWidgetBuilder& b, GtkWidget* fixed, const char* name, int x, int y,
                     const TrvSpinRange& range) {
  GtkWidget* spin = b.Spin(fixed, name, x, y, 56, 24, range);
  gtk_adjustment_set_page_increment(gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(spin)), 10);
  return spin;
}

}  // namespace

GtkWidget* create_FoFuEditWindow() {
  const TrvEditorShellLayout layout = {"FoFuEditWindow",
                                       _("Tarvik: Forcing Function Editor"),
                                       "vbox11",
                                       "toolbar6",
                                       "fixed24",
                                       416,
                                       420,
                                       "statusbar3"};
  const TrvEditorShell shell = TrvBuildEditorShell(layout);
  TrvWidgetBuilder b(shell.window);
  b.ToolButton(shell.toolbar, "bFoFuEditToolEval", GTK_STOCK_EXECUTE, _("Evaluate FoFu"));

  GtkWidget* fixed = shell.fixed;
  // The control is created before its caption because Caption takes the widget it belongs to.
  GtkWidget* count = PagedSpin(b, fixed, "sbFoFuEditNumSin", 136, 8, {10, 0, 100, 1, 0});
  b.Caption(fixed, count, _("Number of Sines"), 8, 8, 96, 24, "label69");
  b.Button(fixed, "bFoFuEditDefaultNbr", 312, 8, 54, 23, _("Default"));
  GtkWidget* breakFrequency =
      PagedSpin(b, fixed, "sbFoFuEditBreakFreq", 136, 40, {0.5, 0.1, 10, 0.1, 1});
  b.Caption(fixed, breakFrequency, _("Filter Break Frequency"), 8, 40, 112, 24, "label70");
  b.Button(fixed, "bFoFuEditDefaultBreakFreq", 312, 40, 54, 23, _("Default"));
  // GTK reports the choice as the entry's position, counted from 0, so reordering these texts
  // changes what a given index means.
  GtkWidget* filter =
      b.Combo(fixed, "cbFoFuEditFilterType", 136, 72, 160, 24,
              {_("First Order Low Pass"), _("Second Order Low Pass"), _("Square Spectrum")});
  b.Caption(fixed, filter, _("Filter Type"), 8, 72, 64, 24, "label71");
  b.Button(fixed, "bFoFuEditDefaultFilter", 312, 72, 54, 23, _("Default"));
  b.Button(fixed, "bFoFuEditGenerate", 8, 104, 112, 24, _("Generate FoFu"));
  b.HSeparator(fixed, "hseparator21", 0, 128, 416, 16);
  // The list area starts at y 144 and is 200 high, so it ends at 344, exactly where the Randomize
  // Phases button begins.
  GtkWidget* scrolled = b.Put(fixed, "scrolledwindow13", gtk_scrolled_window_new(nullptr, nullptr),
                              64, 144, 272, 200);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  // The view has neither model nor columns yet; TrvFillSineList supplies both, and TrvReadSineList
  // returns null until then.
  GtkWidget* list = b.Named("tvFoFuEdit", gtk_tree_view_new());
  gtk_container_add(GTK_CONTAINER(scrolled), list);
  b.Caption(fixed, list, _("Sine List"), 8, 144, 56, 24, "label68");
  b.Button(fixed, "bFoFuEditRandomPhase", 208, 344, 104, 24, _("Randomize Phases"));
  b.HSeparator(fixed, "hseparator22", 0, 368, 416, 24);
  b.Button(fixed, "bFoFuEditCancel", 304, 392, 54, 23, _("Cancel"));
  b.Button(fixed, "bFoFuEditApply", 360, 392, 54, 23, _("Apply"));
  TrvFinishEditorShell(shell, layout);
  return shell.window;
}
