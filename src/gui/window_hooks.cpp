/*
 * Reports by name which hooks have no function set, so that a caller can notice a gap before a
 * window tries to use it.
 */
#include "gui/window_hooks.h"

namespace {

// The pointer to member is a template parameter because the hooks have different signatures. A
// std::function converts to false when it is empty.
template <typename Member>
bool Empty(const TrvWindowHooks& hooks, Member member) {
  return !(hooks.*member);
}

}  // namespace

std::vector<std::string> TrvEmptyWindowHooks(const TrvWindowHooks& hooks) {
  // The names are plain strings that must be kept equal to the members by hand, and their order is
  // the order of the result.
  const std::pair<const char*, bool> hookStates[] = {
      {"messagesOver", Empty(hooks, &TrvWindowHooks::messagesOver)},
      {"openPlotWindow", Empty(hooks, &TrvWindowHooks::openPlotWindow)},
      {"openPlotWindowAt", Empty(hooks, &TrvWindowHooks::openPlotWindowAt)},
      {"openPlotPreview", Empty(hooks, &TrvWindowHooks::openPlotPreview)},
      {"redrawPlotWindow", Empty(hooks, &TrvWindowHooks::redrawPlotWindow)},
      {"showResultsAxisInPlotWindow", Empty(hooks, &TrvWindowHooks::showResultsAxisInPlotWindow)},
      {"openTransferFunctionEditor", Empty(hooks, &TrvWindowHooks::openTransferFunctionEditor)},
      {"openForcingFunctionEditor", Empty(hooks, &TrvWindowHooks::openForcingFunctionEditor)},
      {"refreshMainWindow", Empty(hooks, &TrvWindowHooks::refreshMainWindow)},
      {"chooseFile", Empty(hooks, &TrvWindowHooks::chooseFile)},
      {"askSimulatedSubject", Empty(hooks, &TrvWindowHooks::askSimulatedSubject)},
      {"openSimulatedPlotWindow", Empty(hooks, &TrvWindowHooks::openSimulatedPlotWindow)},
  };
  // Every hook is a std::function of the same size: a member added to the struct and not to
  // this list makes the struct larger than the list says.
  static_assert(sizeof(TrvWindowHooks) ==
                    sizeof hookStates / sizeof hookStates[0] * sizeof(std::function<void()>),
                "every hook is listed above");
  // For a default-made TrvWindowHooks this collects every name but messagesOver, which has a
  // default.
  std::vector<std::string> empty;
  for (const auto& hook : hookStates) {
    if (hook.second) empty.push_back(hook.first);
  }
  return empty;
}
