/*
 * Supplies the message boxes as a set of functions that each block until the user answers. The
 * functions keep the address of the caller's window pointer and read it when a box opens, so that
 * pointer variable must outlive them. Plain messages and the OK/Cancel question share one helper,
 * while the two three-way questions build their own buttons and turn the GTK response into a
 * choice.
 */
#include "gui/message_dialogs.h"

#include "gui/common/translation.h"

namespace {

// gtk_dialog_run spins a nested main loop, so timers and other events are still handled while the
// caller waits. The text goes through "%s" because a percent sign in it, from a file name for
// example, would otherwise be read as a format.
int RunMessage(GtkWidget* parent, GtkMessageType type, GtkButtonsType buttons,
               const std::string& text) {
  GtkWidget* dialog = gtk_message_dialog_new(
      parent == nullptr ? nullptr : GTK_WINDOW(parent),
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type, buttons,
      "%s", text.c_str());
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return response;
}

}  // namespace

TrvMessageDialogs TrvModalMessageDialogs(GtkWidget* const* parent) {
  TrvMessageDialogs dialogs;
  dialogs.show = [parent](TrvMessageDialogs::Kind kind, const std::string& text) {
    const GtkMessageType type = kind == TrvMessageDialogs::Kind::kError     ? GTK_MESSAGE_ERROR
                                : kind == TrvMessageDialogs::Kind::kWarning ? GTK_MESSAGE_WARNING
                                                                            : GTK_MESSAGE_INFO;
    RunMessage(*parent, type, GTK_BUTTONS_OK, text);
  };
  // Closing the box with Escape or the window frame gives a response other than OK, so it counts
  // as a refusal.
  dialogs.ask = [parent](const std::string& text) {
    return RunMessage(*parent, GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL, text) ==
           GTK_RESPONSE_OK;
  };
  dialogs.askSaveChanges = [parent](const std::string& text) {
    // Looked up at each call, so the box belongs to the window that exists now, not to the one
    // present when the functions were made.
    GtkWidget* owner = parent == nullptr ? nullptr : *parent;
    GtkWidget* dialog = gtk_message_dialog_new(
        owner == nullptr ? nullptr : GTK_WINDOW(owner),
        static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), _("_Discard"), GTK_RESPONSE_REJECT, GTK_STOCK_CANCEL,
                           GTK_RESPONSE_CANCEL, GTK_STOCK_SAVE, GTK_RESPONSE_ACCEPT, nullptr);
    // Enter chooses Save, the answer that loses no work.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    if (response == GTK_RESPONSE_ACCEPT) return TrvMessageDialogs::Choice::kSave;
    if (response == GTK_RESPONSE_REJECT) return TrvMessageDialogs::Choice::kDiscard;
    // Cancel, Escape and closing the box all end here, so changes are dropped only by an explicit
    // Discard.
    return TrvMessageDialogs::Choice::kCancel;
  };
  dialogs.askRecover = [parent](const std::string& text) {
    GtkWidget* owner = parent == nullptr ? nullptr : *parent;
    GtkWidget* dialog = gtk_message_dialog_new(
        owner == nullptr ? nullptr : GTK_WINDOW(owner),
        static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), _("_Discard"), GTK_RESPONSE_REJECT, _("_Later"),
                           GTK_RESPONSE_CANCEL, _("_Recover"), GTK_RESPONSE_ACCEPT, nullptr);
    // Enter chooses Recover.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    if (response == GTK_RESPONSE_ACCEPT) return TrvMessageDialogs::Recovery::kRecover;
    if (response == GTK_RESPONSE_REJECT) return TrvMessageDialogs::Recovery::kDiscard;
    // Closing the box without a choice postpones the decision, the same as pressing Later.
    return TrvMessageDialogs::Recovery::kLater;
  };
  return dialogs;
}
