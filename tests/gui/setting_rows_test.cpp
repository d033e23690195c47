// Every row of the pages' tables, new ones included: the user's change through the row's
// control reaches the setting the row reads back, and marks the experiment unsaved. The
// rules that follow the axes or the device leave a control alone while they are unknown.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "gui/gui_state.h"
#include "gui/main_window/main_window_enabling.h"
#include "gui/main_window/main_window_pages.h"
#include "gui/support/window_driver.h"

namespace {

// A value the control can take that differs from the one shown.
TrvShownValue OtherValue(const TrvSettingBinding& row, GtkWidget* control,
                         const TrvShownValue& now) {
  // Starting from a copy leaves the fields that the control's kind does not use as they were, so
  // only the one driven value differs.
  TrvShownValue other = now;
  switch (row.kind) {
    case TrvControlKind::kNumberEntry:
      other.number = now.number + 0.5;
      break;
    case TrvControlKind::kTextEntry:
      other.text = now.text + " 2";
      break;
    case TrvControlKind::kToggle:
      other.active = !now.active;
      break;
    // One step up if the range allows it, otherwise one step down. With an upper limit of 10 and a
    // step of 1, a value of 9 becomes 10 and a value of 10 becomes 9. Going up regardless would be
    // clamped to the value already shown, and nothing would change.
    case TrvControlKind::kSpin: {
      GtkAdjustment* range = gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(control));
      const double step = gtk_adjustment_get_step_increment(range);
      const bool up = now.number + step <= gtk_adjustment_get_upper(range);
      other.number = up ? now.number + step : now.number - step;
      break;
    }
    case TrvControlKind::kChoice:
      // Takes the next entry and wraps at the end: index 2 of 3 entries becomes 0. The list needs
      // at least two entries, or the result equals the present index.
      other.index = static_cast<int>((now.index + 1) % row.look.entries().size());
      break;
  }
  return other;
}

// Makes the change through the widget, as a user would, so the row's signal handler is what writes
// the setting.
void Drive(WindowDriver& window, const TrvSettingBinding& row, const TrvShownValue& value) {
  switch (row.kind) {
    case TrvControlKind::kNumberEntry:
      // std::to_string writes six decimals, so 0.52 is typed as "0.520000" and anything finer than
      // that would be lost.
      window.Type(row.widget, std::to_string(value.number));
      break;
    case TrvControlKind::kTextEntry:
      window.Type(row.widget, value.text);
      break;
    case TrvControlKind::kToggle:
      window.Toggle(row.widget, value.active);
      break;
    case TrvControlKind::kSpin:
      window.Spin(row.widget, value.number);
      break;
    case TrvControlKind::kChoice:
      window.Choose(row.widget, value.index);
      break;
  }
}

TEST(SettingRows, EachRowsControlWritesTheSettingItReads) {
  WindowDriver window;
  ASSERT_TRUE(window.Started());
  TrvMainWindowPages* pages = TrvPagesOf(window.State());
  ASSERT_NE(pages, nullptr);
  // Goes through the rows that the pages themselves declare, so a row added to a page's table is
  // tested without a change here.
  for (TrvMainWindowPage* page : pages->All()) {
    for (const TrvSettingBinding& row : page->Settings()) {
      SCOPED_TRACE(row.widget);
      GtkWidget* control = page->Control(row);
      ASSERT_NE(control, nullptr);
      // Cleared for each row; otherwise the mark left by the row before would satisfy the check at
      // the end of the loop.
      window.State().unsavedChanges = false;
      const TrvShownValue before = row.read(window.Experiment());
      const TrvShownValue wanted = OtherValue(row, control, before);
      Drive(window, row, wanted);
      const TrvShownValue after = row.read(window.Experiment());
      if (row.kind == TrvControlKind::kSpin) {
        // A spin button's setting may be stored rounded (to whole samples): within a step.
        GtkAdjustment* range = gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(control));
        // The next check alone is not enough: the wanted value is one step from the old one, so a
        // control that wrote nothing would still lie within a step of it.
        EXPECT_NE(after.number, before.number);
        EXPECT_LE(std::fabs(after.number - wanted.number),
                  gtk_adjustment_get_step_increment(range));
      } else {
        EXPECT_FALSE(TrvValueDiffers(row, after, wanted));
      }
      EXPECT_TRUE(window.State().unsavedChanges);
    }
  }
}

// {dimension, device, rule, decides, sensitive}
struct RuleCase {
  int dimension;
  int device;
  TrvEnabledWhen rule;
  // When this is false the rule has no opinion, and the sensitive field of the case is not
  // compared.
  bool decides;
  bool sensitive;
};

TEST(SettingRows, AxisAndDeviceRulesDecideOnlyForAKnownValue) {
  using When = TrvEnabledWhen;
  // The device codes are separate bits, so they can be combined with |, which one of the cases
  // uses to form a value naming two devices.
  const int mouse = TrvInputDevice::kMouse;
  const int joystick = TrvInputDevice::kJoystick;
  const int vertical = TrvDimension::kVertical;
  const RuleCase cases[] = {
      {vertical, mouse, When::kHorizontalAxis, true, false},
      {vertical, mouse, When::kVerticalAxis, true, true},
      {TrvDimension::kBoth, mouse, When::kHorizontalAxis, true, true},
      {0, mouse, When::kHorizontalAxis, false, false},
      {0, mouse, When::kVerticalAxis, false, false},
      {vertical, joystick, When::kMouse, true, false},
      {vertical, joystick, When::kJoystick, true, true},
      // Two devices at once name none of them.
      {vertical, mouse | joystick, When::kMouse, false, false},
      {vertical, mouse, When::kAlways, false, false},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.dimension) + " " + std::to_string(c.device) + " " +
                 std::to_string(static_cast<int>(c.rule)));
    TrvExperimentSettings experiment;
    experiment.GetGeneralSettings()->SetDimension(c.dimension);
    experiment.GetGeneralSettings()->SetInputDevice(c.device);
    // Passed by reference for the rule to fill in. It is compared only when the rule decides,
    // since otherwise the caller is to leave the control as it is.
    bool sensitive = false;
    EXPECT_EQ(TrvRuleDecides(c.rule, experiment, sensitive), c.decides);
    if (c.decides) {
      EXPECT_EQ(sensitive, c.sensitive);
    }
  }
}

}  // namespace
