#include "gui/dialogs/window_message_dialogs.h"

#include <memory>
#include <string>

TrvMessageDialogs TrvMessageDialogsOver(GtkWidget* window) {
  // The modal boxes read their parent through a pointer; this one lives as long as they do.
  auto parent = std::make_shared<GtkWidget*>(window);
  const TrvMessageDialogs boxes = TrvModalMessageDialogs(parent.get());
  TrvMessageDialogs dialogs;
  dialogs.show = [parent, show = boxes.show](TrvMessageDialogs::Kind kind,
                                             const std::string& text) { show(kind, text); };
  dialogs.ask = [parent, ask = boxes.ask](const std::string& text) { return ask(text); };
  return dialogs;
}
