/*
 * Maps a target name to a pair of functions that read and replace one transfer function in the
 * experiment settings. The editor can thus work on any of them without knowing where it is stored;
 * a further target needs only another table entry.
 */
#include "gui/editors/transfer_function_targets.h"

#include "experiment/experiment_settings.h"

namespace {

// The lambdas capture nothing, which is what lets them convert to plain function pointers.
const TrvTransferFunctionTarget kTargets[] = {
    {"SysHorHs",
     [](TrvExperimentSettings& e) { return e.GetSystemSettings()->GetHorizontalSystem(); },
     [](TrvExperimentSettings& e, TrvMatrix* m) {
       return e.GetSystemSettings()->SetHorizontalSystem(m);
     }},
    {"SysVertHs",
     [](TrvExperimentSettings& e) { return e.GetSystemSettings()->GetVerticalSystem(); },
     [](TrvExperimentSettings& e, TrvMatrix* m) {
       return e.GetSystemSettings()->SetVerticalSystem(m);
     }},
    {"MouseHs", [](TrvExperimentSettings& e) { return e.GetInputSettings()->GetMouseFilter(); },
     [](TrvExperimentSettings& e, TrvMatrix* m) {
       return e.GetInputSettings()->SetMouseFilter(m);
     }},
    {"JoyHs", [](TrvExperimentSettings& e) { return e.GetInputSettings()->GetJoystickFilter(); },
     [](TrvExperimentSettings& e, TrvMatrix* m) {
       return e.GetInputSettings()->SetJoystickFilter(m);
     }},
    {"KeyHs", [](TrvExperimentSettings& e) { return e.GetInputSettings()->GetKeyboardFilter(); },
     [](TrvExperimentSettings& e, TrvMatrix* m) {
       return e.GetInputSettings()->SetKeyboardFilter(m);
     }},
};

}  // namespace

const TrvTransferFunctionTarget* TrvFindTransferFunctionTarget(const std::string& name) {
  // Compares the text exactly, including case. The pointer returned stays valid, as the table is
  // static.
  for (const TrvTransferFunctionTarget& target : kTargets) {
    if (name == target.name) return &target;
  }
  return nullptr;
}
