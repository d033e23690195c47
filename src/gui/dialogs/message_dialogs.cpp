/*
 * Fills a set of functions with modal GTK boxes. Each call builds a box, waits for its response,
 * destroys it and, for a question, turns the response into the caller's own answer type. The
 * functions keep the address of the parent pointer, not the window, and read it anew at every
 * call; the place it points to must outlive them.
 */
#include "gui/dialogs/message_dialogs.h"

#include "gui/common/translation.h"

namespace {

// The text goes through "%s", so a percent sign in it, as in "50% done", is shown and not taken
// for a format.
GtkWidget* NewMessage(GtkWidget* parent, GtkMessageType type, GtkButtonsType buttons,
                      const std::string& text) {
  return gtk_message_dialog_new(
      parent == nullptr ? nullptr : GTK_WINDOW(parent),
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type, buttons,
      "%s", text.c_str());
}

int RunAndDestroy(GtkWidget* dialog) {
  // Waits in a nested main loop, so timers and other event sources still run before this returns.
  // GTK leaves the dialog in existence after an answer, hence the destroy that follows.
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return response;
}

int RunMessage(GtkWidget* parent, GtkMessageType type, GtkButtonsType buttons,
               const std::string& text) {
  return RunAndDestroy(NewMessage(parent, type, buttons, text));
}

// A question with three answers: reject (REJECT), cancel (CANCEL) and the default, accept
// (ACCEPT); the close box answers CANCEL's way (DELETE_EVENT).
int RunChoice(GtkWidget* const* parent, GtkMessageType type, const std::string& text,
              const char* reject, const char* cancel, const char* accept) {
  // The window is looked up at the moment of asking; no pointer, or a pointer to null, gives a box
  // without a parent.
  GtkWidget* dialog =
      NewMessage(parent == nullptr ? nullptr : *parent, type, GTK_BUTTONS_NONE, text);
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), reject, GTK_RESPONSE_REJECT, cancel,
                         GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  return RunAndDestroy(dialog);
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
  // The close box yields GTK_RESPONSE_DELETE_EVENT, which is not OK and so counts as a refusal.
  dialogs.ask = [parent](const std::string& text) {
    return RunMessage(*parent, GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL, text) ==
           GTK_RESPONSE_OK;
  };
  dialogs.askSaveChanges = [parent](const std::string& text) {
    const int response = RunChoice(parent, GTK_MESSAGE_WARNING, text, _("_Discard"),
                                   GTK_STOCK_CANCEL, GTK_STOCK_SAVE);
    if (response == GTK_RESPONSE_ACCEPT) return TrvMessageDialogs::Choice::kSave;
    if (response == GTK_RESPONSE_REJECT) return TrvMessageDialogs::Choice::kDiscard;
    // Whatever is neither Save nor Discard ends here, so closing the box cannot lose changes.
    return TrvMessageDialogs::Choice::kCancel;
  };
  dialogs.askRecover = [parent](const std::string& text) {
    const int response =
        RunChoice(parent, GTK_MESSAGE_QUESTION, text, _("_Discard"), _("_Later"), _("_Recover"));
    if (response == GTK_RESPONSE_ACCEPT) return TrvMessageDialogs::Recovery::kRecover;
    if (response == GTK_RESPONSE_REJECT) return TrvMessageDialogs::Recovery::kDiscard;
    // As above, the fallback is the answer that decides nothing: Later covers both its button and
    // the close box.
    return TrvMessageDialogs::Recovery::kLater;
  };
  return dialogs;
}
