// Numbers as the user types them: with a decimal point always, and with a decimal comma as
// well when the user's locale writes one. They are read by the C-locale parser after the comma
// is mapped, so the process's numeric locale stays C and files never see a comma. Text that is
// no number is refused visibly (the field marked, the reason reported), never read as 0.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

// The decimal separator of the user's numeric locale (LC_ALL, LC_NUMERIC, LANG): '.' or ','.
char TrvUserDecimalSeparator();
// Tests choose the separator ('\0' goes back to the environment's).
void TrvSetUserDecimalSeparator(char separator);

// True and value set when text, without surrounding blanks, is one finite number.
bool TrvReadTypedNumber(const std::string& text, double& value);
// A row of numbers separated by blanks and semicolons (a coefficient list): true with the
// row in C form in normalised; false with the first piece that is no number in bad.
bool TrvReadTypedRow(const std::string& text, std::string& normalised, std::string& bad);

// A field that holds refused text is drawn marked until it holds an accepted value again.
void TrvMarkRefused(GtkWidget* field, bool refused);
bool TrvIsRefused(GtkWidget* field);

// What the user reads beside a control (its accessible name), for messages about it.
std::string TrvCaptionOf(GtkWidget* control);

// "<caption>: "<text>" is not a number; it stays <kept>." (translated), with the caption of
// field or one given.
std::string TrvNotANumberText(GtkWidget* field, const std::string& text, const std::string& kept);
std::string TrvNotANumberText(const std::string& caption, const std::string& text,
                              const std::string& kept);

// Makes the spin button read typed text through TrvReadTypedNumber. A number in its range is
// kept, rounded to the digits it shows; anything else is refused: the button shows its value
// again, is marked, and report is called with the reason.
void TrvReadTypedSpin(GtkWidget* spin, std::function<void(const std::string& why)> report);
