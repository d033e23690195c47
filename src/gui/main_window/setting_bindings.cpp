/*
 * Turns one table row into a GTK control and moves values between the two. The look and value
 * helpers fill the member a row's kind uses and give the rest neutral values; building, showing
 * and comparing then switch on that same kind, so a row's kind and its look must match. Showing a
 * value compares first, because a GTK setter that changes a control emits the same signal as a
 * user's edit and would run the edit handler.
 */
#include "gui/main_window/setting_bindings.h"

#include "gui/common/translation.h"
#include "gui/common/typed_number.h"
#include "numerics/number_format.h"

// The braces fill the members by position (text, active, range, typedText, entries), so reordering
// the struct breaks all five look helpers.
TrvControlLook TrvEntryLook(const char* text) {
  return {text, false, {0, 0, 0, 0, 0}, false, nullptr};
}

TrvControlLook TrvCheckLook(bool active) {
  return {"", active, {0, 0, 0, 0, 0}, false, nullptr};
}

TrvControlLook TrvTypedSpinLook(const TrvSpinRange& range) {
  return {"", false, range, true, nullptr};
}

TrvControlLook TrvSpinLook(const TrvSpinRange& range) {
  return {"", false, range, false, nullptr};
}

TrvControlLook TrvChoiceLook(std::vector<const char*> (*entries)()) {
  return {"", false, {0, 0, 0, 0, 0}, false, entries};
}

// Filled by position too: number, text, active, index.
TrvShownValue TrvNumberValue(double number) {
  return {number, "", false, -1};
}

TrvShownValue TrvTextValue(std::string text) {
  return {0.0, std::move(text), false, -1};
}

TrvShownValue TrvActiveValue(bool active) {
  return {0.0, "", active, -1};
}

TrvShownValue TrvIndexValue(int index) {
  return {0.0, "", false, index};
}

GtkWidget* TrvBuildSetting(TrvWidgetBuilder& b, const std::vector<GtkWidget*>& areas,
                           const TrvSettingBinding& row) {
  // at() throws std::out_of_range when a row names an area its page did not pass in.
  GtkWidget* fixed = areas.at(static_cast<size_t>(row.place.area));
  const TrvControlPlace& p = row.place;
  const char* caption = p.caption == nullptr ? nullptr : _(p.caption);
  GtkWidget* control = nullptr;
  switch (row.kind) {
    case TrvControlKind::kNumberEntry:
    case TrvControlKind::kTextEntry:
      control = b.Entry(fixed, row.widget, p.x, p.y, p.width, p.height, row.look.text);
      break;
    case TrvControlKind::kToggle:
      // Its caption is its own label.
      return b.Check(fixed, row.widget, p.x, p.y, p.width, p.height, caption, row.look.active);
    case TrvControlKind::kSpin:
      control = b.Spin(fixed, row.widget, p.x, p.y, p.width, p.height, row.look.range);
      break;
    case TrvControlKind::kChoice:
      // The entries function is called without a null test, so a list's row needs its look from
      // TrvChoiceLook.
      control = b.Combo(fixed, row.widget, p.x, p.y, p.width, p.height, row.look.entries());
      break;
  }
  // Done after the switch because the caption is tied to the finished control; check buttons have
  // already returned.
  if (caption != nullptr) b.Caption(fixed, control, caption, p.captionX, p.captionY);
  return control;
}

namespace {

void ShowText(GtkWidget* entry, const std::string& text) {
  // The field shows the setting again, which is accepted.
  TrvMarkRefused(entry, false);
  // Text is compared, not numbers, so a field spelling the same number differently is rewritten in
  // the standard form.
  if (text == gtk_entry_get_text(GTK_ENTRY(entry))) return;
  gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
}

void ShowSpinValue(GtkWidget* spin, double value) {
  if (gtk_spin_button_get_value(GTK_SPIN_BUTTON(spin)) == value) return;
  TrvMarkRefused(spin, false);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin), value);
}

}  // namespace

void TrvShowSetting(GtkWidget* control, const TrvSettingBinding& row, const TrvShownValue& value) {
  if (control == nullptr) return;
  switch (row.kind) {
    case TrvControlKind::kNumberEntry:
      ShowText(control, TrvFormatDouble(value.number));
      break;
    case TrvControlKind::kTextEntry:
      ShowText(control, value.text);
      break;
    case TrvControlKind::kToggle:
      if ((gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(control)) != 0) != value.active) {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(control), value.active);
      }
      break;
    case TrvControlKind::kSpin:
      ShowSpinValue(control, value.number);
      break;
    case TrvControlKind::kChoice:
      // GTK takes -1 as "no active entry", so passing it on would clear the list.
      if (value.index >= 0 && gtk_combo_box_get_active(GTK_COMBO_BOX(control)) != value.index) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(control), value.index);
      }
      break;
  }
}

const char* TrvEditedSignal(TrvControlKind kind) {
  switch (kind) {
    case TrvControlKind::kToggle:
      return "toggled";
    case TrvControlKind::kSpin:
      // The spin button's value, not each keystroke of its text.
      return "value-changed";
    default:
      return "changed";
  }
}

// Numbers are compared exactly, without tolerance: 0.1 against 0.1001 counts as a change.
bool TrvValueDiffers(const TrvSettingBinding& row, const TrvShownValue& a, const TrvShownValue& b) {
  switch (row.kind) {
    case TrvControlKind::kNumberEntry:
    case TrvControlKind::kSpin:
      return a.number != b.number;
    case TrvControlKind::kTextEntry:
      return a.text != b.text;
    case TrvControlKind::kToggle:
      return a.active != b.active;
    case TrvControlKind::kChoice:
      return a.index != b.index;
  }
  // Reached only by a kind outside the enumeration, which then counts as changed.
  return true;
}
