/*
 * Lays out the transfer-function editor inside the common editor shell: file and evaluate buttons
 * in the toolbar, coefficient entries and presets above, the resulting fraction below. The widget
 * names are the ones the editor class uses to connect signals and to find entries and labels, so
 * both places must change together. The entries and the fraction labels start empty and get their
 * text once the editor is opened on a target.
 */
#include "gui/editors/transfer_function_editor_window.h"

#include "gui/common/translation.h"
#include "gui/common/widget_builder.h"
#include "gui/editors/editor_window_shell.h"

GtkWidget* create_TFEditWindow() {
  const TrvEditorShellLayout layout = {"TFEditWindow",
                                       _("Tarvik: Transfer Function Editor"),
                                       "vbox10",
                                       "toolbar5",
                                       "fixed23",
                                       416,
                                       320,
                                       "statusbar2"};
  const TrvEditorShell shell = TrvBuildEditorShell(layout);
  TrvWidgetBuilder b(shell.window);
  GtkWidget* toolbar = shell.toolbar;
  b.ToolButton(toolbar, "bTFEditOpen", GTK_STOCK_OPEN, nullptr);
  b.ToolButton(toolbar, "bTFEditSave", GTK_STOCK_SAVE, nullptr);
  b.ToolButton(toolbar, "bTFEditSaveAs", GTK_STOCK_SAVE_AS, nullptr);
  b.ToolSeparator(toolbar, "separatortoolitem14");
  b.ToolSeparator(toolbar, "separatortoolitem15");
  b.ToolButton(toolbar, "bTFEditToolEval", GTK_STOCK_EXECUTE, _("Evaluate Transfer Function"));

  GtkWidget* fixed = shell.fixed;
  GtkWidget* numerator = b.Entry(fixed, "tbTFEditInputNum", 184, 8, 158, 21, "");
  b.Caption(fixed, numerator, _("Transfer Function Numerator"), 8, 8, 144, 24, "label47");
  GtkWidget* denominator = b.Entry(fixed, "tbTFEditInputDenom", 184, 32, 158, 21, "");
  b.Caption(fixed, denominator, _("Transfer Function Denominator"), 8, 32, 160, 24, "label48");
  // The order must match the preset table in OnPreset, which picks the coefficients by the
  // position chosen here.
  GtkWidget* presets = b.Combo(
      fixed, "cbTFEditPresets", 184, 80, 184, 24,
      {_("No Preset"), _("Pure gain"), _("First order integrator"), _("Second order integrator")});
  b.Caption(fixed, presets, _("Preset Transfer Functions"), 8, 80, 136, 24, "label73");
  b.HSeparator(fixed, "hseparator20", 0, 120, 416, 16);
  b.Label(fixed, "label72", _("Transfer Function:"), 16, 136, 112, 24);
  b.Label(fixed, "label49", _("H(s) = "), 24, 176, 40, 24);
  // Numerator, separator and denominator share x 64 and width 288 and start at y 176, 184 and 192,
  // so the separator serves as the fraction bar.
  b.Put(fixed, "tbTFEditNum", gtk_label_new(""), 64, 176, 288, 16);
  b.HSeparator(fixed, "hseparator14", 64, 184, 288, 16);
  b.Put(fixed, "tbTFEditDenom", gtk_label_new(""), 64, 192, 288, 16);
  b.Button(fixed, "bTFEditCancel", 304, 288, 54, 23, _("Cancel"));
  b.Button(fixed, "bTFEditApply", 360, 288, 54, 23, _("Apply"));
  // Takes the same layout as the shell was built with, after all the widgets are in place.
  TrvFinishEditorShell(shell, layout);
  return shell.window;
}
