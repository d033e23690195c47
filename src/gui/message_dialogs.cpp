#include "gui/message_dialogs.h"

namespace {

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
    RunMessage(*parent,
               kind == TrvMessageDialogs::Kind::kError ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO,
               GTK_BUTTONS_OK, text);
  };
  dialogs.ask = [parent](const std::string& text) {
    return RunMessage(*parent, GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL, text) ==
           GTK_RESPONSE_OK;
  };
  return dialogs;
}
