/*
 * Allocates one Connection per connected signal and passes it to GLib as the handler's data; Run
 * gets it back and calls the body under TrvGuard.
 */
#include "gui/common/guarded_connect.h"

#include <utility>

#include "gui/common/callback_guard.h"

namespace {

struct Connection {
  std::string place;
  std::function<void(GtkWidget*)> body;
};

void Run(GtkWidget* widget, gpointer data) {
  Connection* connection = static_cast<Connection*>(data);
  TrvGuard(connection->place.c_str(), [&] { connection->body(widget); });
}

}  // namespace

void TrvConnectGuarded(GtkWidget* widget, const char* signal, std::string place,
                       std::function<void(GtkWidget* widget)> body) {
  auto* connection = new Connection{std::move(place), std::move(body)};
  // The closure's notifier deletes the Connection when the handler is disconnected, at the latest
  // with the widget.
  g_signal_connect_data(
      widget, signal, G_CALLBACK(Run), connection,
      [](gpointer data, GClosure*) { delete static_cast<Connection*>(data); }, GConnectFlags(0));
}
