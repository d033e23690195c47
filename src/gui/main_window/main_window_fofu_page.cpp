/*
 * Lays out the two sine lists with their buttons, horizontal on the left and vertical on the
 * right, and refills both lists when shown. The page has no setting rows, so what it gives the
 * enabling code is the rule list from Rules. Build has to come before Show, because the lists that
 * Show refills are made there.
 */
#include "gui/main_window/main_window_fofu_page.h"

#include <string>

#include "gui/common/translation.h"
#include "gui/main_window/results_views.h"
#include "gui/main_window/setting_rows.h"

namespace {

using namespace trv_rows;

// Both lists are captioned "Sine List"; a screen reader also needs to hear which axis.
void NameList(GtkWidget* list, const char* axisCaption, const char* listCaption) {
  const std::string name = std::string(axisCaption) + " " + listCaption;
  // The accessible object belongs to the widget and must not be released here. ATK keeps its own
  // copy of the name, so the local string may end with this function.
  atk_object_set_name(gtk_widget_get_accessible(list), name.c_str());
}

// A copy button follows the axis in whose group it stands, not the one it names: "Same as
// Vertical" goes with the horizontal axis. The two lists have no rule, so they are not greyed with
// their buttons.
std::vector<TrvEnablingRule> Rules() {
  return {{w::kDefaultHorizontalSines, When::kHorizontalAxis},
          {w::kHorizontalSinesAsVertical, When::kHorizontalAxis},
          {w::kRandomiseHorizontalPhases, When::kHorizontalAxis},
          {w::kEditHorizontalSines, When::kHorizontalAxis},
          {w::kShowHorizontalSines, When::kHorizontalAxis},
          {w::kDefaultVerticalSines, When::kVerticalAxis},
          {w::kVerticalSinesAsHorizontal, When::kVerticalAxis},
          {w::kRandomiseVerticalPhases, When::kVerticalAxis},
          {w::kEditVerticalSines, When::kVerticalAxis},
          {w::kShowVerticalSines, When::kVerticalAxis}};
}

}  // namespace

TrvForcingFunctionPage::TrvForcingFunctionPage() : TrvMainWindowPage(NoSettings(), Rules()) {}

GtkWidget* TrvForcingFunctionPage::Build(TrvWidgetBuilder& b) {
  GtkWidget* frame = nullptr;
  // The builder returns the inner container, which takes the controls, and passes back the outer
  // frame, which is what the caller has to pack.
  GtkWidget* fixed = b.SettingsFrame("frame5", _("Forcing Function Settings"), "fixed10", &frame);

  b.Put(fixed, "fixed12", gtk_fixed_new(), 72, 48, 50, 50);
  b.Label(fixed, "lblFoFuHor", _("Horizontal Forcing Function"), 0, 8, 144, 24);
  // The list spans 72 to 360 across and 40 to 336 down, so the buttons at x = 368 and y = 344
  // clear it by 8 pixels. Moving or resizing the list means moving those buttons too.
  GtkWidget* horizontal = b.NestedTreeView(fixed, w::kHorizontalSines, "scrolledwindow5",
                                           "viewport1", "scrolledwindow6", 72, 40, 288, 296);
  b.Caption(fixed, horizontal, _("Sine List"), 8, 40, 56, 24);
  NameList(horizontal, _("Horizontal Forcing Function"), _("Sine List"));
  b.Button(fixed, w::kEditHorizontalSines, 368, 40, 54, 24, _("Edit"));
  b.Button(fixed, w::kShowHorizontalSines, 368, 72, 54, 24, _("Show"));
  b.Button(fixed, w::kDefaultHorizontalSines, 72, 344, 54, 24, _("Default"));
  b.Button(fixed, w::kHorizontalSinesAsVertical, 128, 344, 92, 24, _("Same as Vertical"));
  b.Button(fixed, w::kRandomiseHorizontalPhases, 224, 344, 104, 24, _("Randomize Phases"));

  b.VSeparator(fixed, "vseparator2", 448, 40, 16, 312);

  b.Label(fixed, "lblFoFuVert", _("Vertical Forcing Function"), 496, 8, 144, 24);
  // The vertical list is the horizontal one moved 504 pixels right, from 72 to 576, and its Edit
  // and Show buttons move by the same amount, from 368 to 872.
  GtkWidget* vertical = b.NestedTreeView(fixed, w::kVerticalSines, "scrolledwindow7", "viewport2",
                                         "scrolledwindow8", 576, 40, 288, 296);
  b.Caption(fixed, vertical, _("Sine List"), 512, 40, 56, 24);
  NameList(vertical, _("Vertical Forcing Function"), _("Sine List"));
  b.Button(fixed, w::kEditVerticalSines, 872, 40, 54, 24, _("Edit"));
  b.Button(fixed, w::kShowVerticalSines, 872, 72, 56, 24, _("Show"));
  b.Button(fixed, w::kDefaultVerticalSines, 576, 344, 54, 24, _("Default"));
  b.Button(fixed, w::kVerticalSinesAsHorizontal, 632, 344, 104, 24, _("Same as Horizontal"));
  b.Button(fixed, w::kRandomiseVerticalPhases, 744, 344, 104, 24, _("Randomize Phases"));
  return frame;
}

void TrvForcingFunctionPage::Show(TrvGuiState& state, const TrvExperimentSettings&) {
  // Both lists are rebuilt whatever the experiment's dimension is: 0 is the horizontal axis and 1
  // the vertical.
  TrvRebuildSineList(state, 0);
  TrvRebuildSineList(state, 1);
}
