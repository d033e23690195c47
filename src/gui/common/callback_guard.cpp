#include "gui/common/callback_guard.h"

#include "numerics/message_channel.h"

void TrvReportEscapedFailure(const char* place, const char* what) noexcept {
  try {
    TrvMessage() << "ERROR: " << what << " [in " << place << "]" << std::endl;
  } catch (...) {
    // Nothing is left to report with; the handler still returns to GTK.
  }
}
