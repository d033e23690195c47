// Crash-safe runs: after every completed run the experiment with its stored runs is written to
// a recovery file, so a crash, a power cut or a killed program between runs and Save loses
// nothing that was recorded. Saving (or discarding) the experiment removes the file; a recovery
// file newer than its experiment is offered back when the program starts or the file is opened.
//
// Names: the recovery file of "Experiments/pilot.trv" is "Experiments/pilot.trv.recovery"; an
// experiment never saved has "<folder>/<name>.unsaved.recovery", named after the experiment.
#pragma once

#include <string>
#include <vector>

class TrvExperimentSettings;

// The recovery file of the experiment file at experimentPath.
std::string TrvRecoveryPathFor(const std::string& experimentPath);
// The recovery file of an experiment that has no file yet, in folder; safeName is the
// experiment's name made safe as a file name.
std::string TrvUnsavedRecoveryPath(const std::string& folder, const std::string& safeName);
// The experiment file a recovery file belongs to; empty for one of an unsaved experiment.
std::string TrvRecoveredExperimentPath(const std::string& recoveryPath);

// Writes experiment through the replacing writer, so a kill while writing leaves the previous
// recovery file whole. False with reason set when it could not be written.
bool TrvWriteRecovery(const TrvExperimentSettings& experiment, const std::string& recoveryPath,
                      std::string* reason = nullptr);
// Whether the recovery file exists and holds more than the experiment file: it is newer than
// the experiment, or the experiment file is missing (never saved, or lost).
bool TrvRecoveryIsPending(const std::string& recoveryPath);
// The pending recovery files in folder (not its subfolders), newest first.
std::vector<std::string> TrvFindPendingRecoveries(const std::string& folder);
// Removes the recovery file; a missing one counts as removed. False with reason otherwise.
bool TrvRemoveRecovery(const std::string& recoveryPath, std::string* reason = nullptr);
