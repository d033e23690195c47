/*
 * Turns typed text into finite numbers and gives spin buttons this parsing in place of GTK's own.
 * The button's "input" signal runs the reader inside the exception guard: the text is trimmed, a
 * decimal comma is mapped where the separator is one, and the number is parsed, rounded and
 * checked against the adjustment's range. A refusal leaves the value alone, marks the field
 * through data kept on the widget and hands a translated reason to the callback. Coefficient rows
 * go through the same number reader, piece by piece.
 */
#include "gui/common/typed_number.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "gui/common/callback_guard.h"
#include "gui/common/translation.h"
#include "numerics/number_format.h"

namespace {

const char kRefusedKey[] = "trv-refused";
// '\0' means that no separator was chosen and the environment's applies.
char chosenSeparator = '\0';

char EnvironmentSeparator() {
  // The process keeps the C numeric locale; the user's own is only looked at.
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  // Only a comma counts as different; any other radix character, like a locale that cannot be
  // loaded, leaves the point.
  const char separator = radix != nullptr && radix[0] == ',' ? ',' : '.';
  freelocale(user);
  return separator;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// The translated format filled with texts (each %s in order).
std::string Printf(const char* format, const std::string& a, const std::string& b,
                   const std::string& c, const std::string& d = "", const std::string& e = "") {
  // Formats with fewer than five %s simply ignore the trailing empty arguments.
  std::unique_ptr<char, decltype(&g_free)> text(
      g_strdup_printf(format, a.c_str(), b.c_str(), c.c_str(), d.c_str(), e.c_str()), g_free);
  return text.get();
}

struct SpinReader {
  std::function<void(const std::string&)> report;
};

gint ReadSpin(GtkSpinButton* spin, gdouble* value, const SpinReader& reader) {
  const std::string text = gtk_entry_get_text(GTK_ENTRY(spin));
  GtkAdjustment* range = gtk_spin_button_get_adjustment(spin);
  const double lower = gtk_adjustment_get_lower(range);
  const double upper = gtk_adjustment_get_upper(range);
  const std::string kept = TrvFormatDouble(gtk_spin_button_get_value(spin));
  double typed = 0.0;
  std::string why;
  if (!TrvReadTypedNumber(text, typed)) {
    why = TrvNotANumberText(GTK_WIDGET(spin), text, kept);
  } else {
    const double scale = std::pow(10.0, gtk_spin_button_get_digits(spin));
    // Rounding comes before the range test. With one digit shown, 1.26 goes through 12.6 and 13 to
    // 1.3, and 1.04 passes an upper limit of 1 because it is tested as 1.
    typed = std::round(typed * scale) / scale;
    if (typed < lower || typed > upper) {
      why = Printf(_("%s: %s is outside %s to %s; it stays %s."), TrvCaptionOf(GTK_WIDGET(spin)),
                   TrvFormatDouble(typed), TrvFormatDouble(lower), TrvFormatDouble(upper), kept);
    }
  }
  if (!why.empty()) {
    TrvMarkRefused(GTK_WIDGET(spin), true);
    if (reader.report) reader.report(why);
    return GTK_INPUT_ERROR;
  }
  TrvMarkRefused(GTK_WIDGET(spin), false);
  *value = typed;
  return TRUE;
}

gint OnSpinInput(GtkSpinButton* spin, gdouble* value, gpointer data) {
  // Starts as an error so that a body ended by an exception still counts as refused input; FALSE
  // would make GTK parse the text itself.
  gint result = GTK_INPUT_ERROR;
  TrvGuard("on_spin_input",
           [&] { result = ReadSpin(spin, value, *static_cast<SpinReader*>(data)); });
  return result;
}

}  // namespace

char TrvUserDecimalSeparator() {
  // The environment is looked at once, on the first call; a chosen separator is checked each time
  // and wins.
  static const char environment = EnvironmentSeparator();
  return chosenSeparator != '\0' ? chosenSeparator : environment;
}

void TrvSetUserDecimalSeparator(char separator) {
  chosenSeparator = separator;
}

bool TrvReadTypedNumber(const std::string& text, double& value) {
  std::string number = Trimmed(text);
  if (TrvUserDecimalSeparator() == ',') {
    const std::size_t comma = number.find(',');
    // One decimal separator, either of them; "1,5" and "1.5" read alike, "1,5.2" does not.
    if (comma != std::string::npos) {
      if (number.find('.') != std::string::npos ||
          number.find(',', comma + 1) != std::string::npos) {
        return false;
      }
      number[comma] = '.';
    }
  }
  double read = 0.0;
  // The finite test keeps infinities and NaN out. value is written only after both checks, so the
  // caller's number survives a failure.
  if (!TrvTryParseDouble(number, read) || !std::isfinite(read)) return false;
  value = read;
  return true;
}

bool TrvReadTypedRow(const std::string& text, std::string& normalised, std::string& bad) {
  normalised.clear();
  std::string piece;
  // Ends the current piece. An empty piece succeeds and adds nothing, so repeated blanks are
  // harmless: "1  2;3" yields 1, 2 and 3, with "; " after the 2. On failure normalised still holds
  // the pieces before the bad one.
  const auto flush = [&]() {
    if (piece.empty()) return true;
    double value = 0.0;
    if (!TrvReadTypedNumber(piece, value)) {
      bad = piece;
      return false;
    }
    normalised += TrvFormatDouble(value, 17);
    normalised += ' ';
    piece.clear();
    return true;
  };
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == ';') {
      if (!flush()) return false;
      if (c == ';') normalised += "; ";
    } else {
      piece += c;
    }
  }
  return flush();
}

void TrvMarkRefused(GtkWidget* field, bool refused) {
  if (field == nullptr) return;
  if (TrvIsRefused(field) == refused) return;
  g_object_set_data(G_OBJECT(field), kRefusedKey, GINT_TO_POINTER(refused ? 1 : 0));
  GdkColor pale = {0, 0xffff, 0xcccc, 0xcccc};
  // A null colour undoes the change and brings back the base colour of the widget's style.
  gtk_widget_modify_base(field, GTK_STATE_NORMAL, refused ? &pale : nullptr);
}

bool TrvIsRefused(GtkWidget* field) {
  return field != nullptr && g_object_get_data(G_OBJECT(field), kRefusedKey) != nullptr &&
         GPOINTER_TO_INT(g_object_get_data(G_OBJECT(field), kRefusedKey)) != 0;
}

std::string TrvCaptionOf(GtkWidget* control) {
  const char* name = atk_object_get_name(gtk_widget_get_accessible(control));
  return name != nullptr ? name : "";
}

std::string TrvNotANumberText(GtkWidget* field, const std::string& text, const std::string& kept) {
  return TrvNotANumberText(TrvCaptionOf(field), text, kept);
}

std::string TrvNotANumberText(const std::string& caption, const std::string& text,
                              const std::string& kept) {
  return Printf(_("%s: \"%s\" is not a number; it stays %s."), caption, text, kept);
}

void TrvReadTypedSpin(GtkWidget* spin, std::function<void(const std::string& why)> report) {
  // Its own parsing replaces the button's: the numeric mode drops a comma (and in whole
  // numbers a point) from the text, and snapping moves a typed value to another one.
  gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(spin), FALSE);
  gtk_spin_button_set_snap_to_ticks(GTK_SPIN_BUTTON(spin), FALSE);
  // With this policy GTK shows the old value again when the input handler reports an error, rather
  // than clamping the text to the range.
  gtk_spin_button_set_update_policy(GTK_SPIN_BUTTON(spin), GTK_UPDATE_IF_VALID);
  // The connection owns the reader and deletes it when the handler is disconnected, at the latest
  // with the widget. Each call connects another handler, so call this once per button.
  g_signal_connect_data(
      spin, "input", G_CALLBACK(OnSpinInput), new SpinReader{std::move(report)},
      [](gpointer data, GClosure*) { delete static_cast<SpinReader*>(data); }, GConnectFlags(0));
}
