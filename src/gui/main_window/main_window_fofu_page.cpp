/*
 * Lays out the page with the sine lists of the two axes, horizontal on the left and vertical on
 * the right, each with its editing buttons. Widgets are placed at fixed pixel positions through
 * the builder, and their names are the ones TrvAxisControls uses to enable one side or the other.
 */
#include <string>

#include "gui/common/translation.h"
#include "gui/main_window/main_window_pages.h"

namespace {

// Both lists are captioned "Sine List"; a screen reader also needs to hear which axis.
void NameList(GtkWidget* list, const char* axisCaption, const char* listCaption) {
  // Gives, for example, "Horizontal Forcing Function Sine List" in the untranslated text.
  const std::string name = std::string(axisCaption) + " " + listCaption;
  atk_object_set_name(gtk_widget_get_accessible(list), name.c_str());
}

}  // namespace

GtkWidget* TrvBuildFoFuPage(TrvWidgetBuilder& b) {
  GtkWidget* frame = nullptr;
  GtkWidget* fixed = b.SettingsFrame("frame5", _("Forcing Function Settings"), "fixed10", &frame);

  b.Put(fixed, "fixed12", gtk_fixed_new(), 72, 48, 50, 50);
  b.Label(fixed, "lblFoFuHor", _("Horizontal Forcing Function"), 0, 8, 144, 24);
  GtkWidget* horizontal = b.NestedTreeView(fixed, "tvFoFuHorList", "scrolledwindow5", "viewport1",
                                           "scrolledwindow6", 72, 40, 288, 296);
  b.Caption(fixed, horizontal, _("Sine List"), 8, 40, 56, 24);
  // Runs after Caption, so that this longer name is the one that remains on the list.
  NameList(horizontal, _("Horizontal Forcing Function"), _("Sine List"));
  b.Button(fixed, "bFoFuHorEdit", 368, 40, 54, 24, _("Edit"));
  b.Button(fixed, "bFoFuHorShow", 368, 72, 54, 24, _("Show"));
  b.Button(fixed, "bFoFuHorDefaultList", 72, 344, 54, 24, _("Default"));
  b.Button(fixed, "bFoFuHorSame", 128, 344, 92, 24, _("Same as Vertical"));
  b.Button(fixed, "bFoFuHorRnd", 224, 344, 104, 24, _("Randomize Phases"));

  b.VSeparator(fixed, "vseparator2", 448, 40, 16, 312);

  b.Label(fixed, "lblFoFuVert", _("Vertical Forcing Function"), 496, 8, 144, 24);
  // Most of this half repeats the left one 504 pixels further right: the list moves from 72 to 576
  // and Edit from 368 to 872.
  GtkWidget* vertical = b.NestedTreeView(fixed, "tvFoFuVertList", "scrolledwindow7", "viewport2",
                                         "scrolledwindow8", 576, 40, 288, 296);
  b.Caption(fixed, vertical, _("Sine List"), 512, 40, 56, 24);
  NameList(vertical, _("Vertical Forcing Function"), _("Sine List"));
  b.Button(fixed, "bFoFuVertEdit", 872, 40, 54, 24, _("Edit"));
  b.Button(fixed, "bFoFuVertShow", 872, 72, 56, 24, _("Show"));
  b.Button(fixed, "bFoFuVertDefaultList", 576, 344, 54, 24, _("Default"));
  b.Button(fixed, "bFoFuVertSame", 632, 344, 104, 24, _("Same as Horizontal"));
  // Shifted by 520 instead of 504, because the wider button before it ends at 632 + 104 = 736.
  b.Button(fixed, "bFoFuVertRnd", 744, 344, 104, 24, _("Randomize Phases"));
  return frame;
}
