/*
 * Sends one method call over the system D-Bus and turns its outcome into text, where an empty
 * string means success. The calling thread blocks until the reply or the timeout, so the request
 * belongs before timed work begins. The message, reply, error and connection are all released
 * before returning.
 */
#include "realtime/realtime_kit.h"

#include <dbus/dbus.h>

#include <cstdint>

namespace {

const char kService[] = "org.freedesktop.RealtimeKit1";
const char kPath[] = "/org/freedesktop/RealtimeKit1";
// The daemon asks polkit before it answers; a missing one must not hold the run long.
const int kReplyTimeoutMs = 5000;

std::string ErrorText(const DBusError& error) {
  std::string text = error.name != nullptr ? error.name : "unknown D-Bus error";
  if (error.message != nullptr && *error.message != '\0') text += std::string(": ") + error.message;
  return text;
}

}  // namespace

std::string TrvAskRealtimeKit(pid_t pid, pid_t tid, int priority) {
  DBusError error;
  dbus_error_init(&error);
  // A private connection, closed again here, so nothing of it outlives the request.
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
  if (bus == nullptr) {
    const std::string text = "no system bus (" + ErrorText(error) + ")";
    dbus_error_free(&error);
    return text;
  }
  // libdbus by default ends the process when a bus connection drops; a lost bus must not end the
  // run.
  dbus_connection_set_exit_on_disconnect(bus, FALSE);

  std::string result;
  DBusMessage* call =
      dbus_message_new_method_call(kService, kPath, kService, "MakeThreadRealtimeWithPID");
  // The append call reads through pointers by type code, so each variable needs exactly the width
  // its code names.
  dbus_uint64_t process = static_cast<dbus_uint64_t>(pid);
  dbus_uint64_t thread = static_cast<dbus_uint64_t>(tid);
  dbus_uint32_t level = static_cast<dbus_uint32_t>(priority);
  if (call == nullptr ||
      !dbus_message_append_args(call, DBUS_TYPE_UINT64, &process, DBUS_TYPE_UINT64, &thread,
                                DBUS_TYPE_UINT32, &level, DBUS_TYPE_INVALID)) {
    result = "out of memory for the D-Bus request";
  } else {
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(bus, call, kReplyTimeoutMs, &error);
    // An error reply from the daemon also arrives as null with error filled in, just like a
    // timeout.
    if (reply == nullptr) {
      result = ErrorText(error);
      dbus_error_free(&error);
    } else {
      dbus_message_unref(reply);
    }
  }
  if (call != nullptr) dbus_message_unref(call);
  // A private connection must be closed before its last reference goes.
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return result;
}
