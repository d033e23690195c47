/*
 * Translates between the codes stored in the general settings and the positions of entries in the
 * lists. Reading turns a code into an index, or -1 for a code no entry stands for; writing looks
 * the index up again. The code arrays, the entry lists and the index arithmetic therefore have to
 * keep one common order.
 */
#include "gui/main_window/shared_settings.h"

#include <string>

#include "experiment/device_index.h"
#include "experiment/experiment_settings.h"
#include "experiment/sample_rates.h"
#include "experiment/setting_codes.h"
#include "gui/common/translation.h"
#include "numerics/number_format.h"

namespace {

// The list's order of the tasks and of the dimensions.
const int kTasks[] = {TrvTask::kPursuit, TrvTask::kCompensatory, TrvTask::kDisturbance,
                      TrvTask::kStep};
const int kDimensions[] = {TrvDimension::kHorizontal, TrvDimension::kVertical, TrvDimension::kBoth};

}  // namespace

TrvShownValue TrvReadTask(const TrvExperimentSettings& experiment) {
  const int task = experiment.GetGeneralSettings()->GetTaskType();
  // Subtracting 1 relies on consecutive codes starting at 1: code 2 gives index 1, the second
  // entry.
  return TrvIndexValue(task >= TrvTask::kPursuit && task <= TrvTask::kStep ? task - 1 : -1);
}

void TrvWriteTask(TrvExperimentSettings& experiment, const TrvShownValue& value) {
  // The index is not checked here; the edit handler has already turned away -1 and anything past
  // the last entry.
  experiment.GetGeneralSettings()->SetTaskType(kTasks[value.index]);
}

TrvShownValue TrvReadDimension(const TrvExperimentSettings& experiment) {
  const int dimension = experiment.GetGeneralSettings()->GetDimension();
  const bool known = dimension >= TrvDimension::kHorizontal && dimension <= TrvDimension::kBoth;
  return TrvIndexValue(known ? dimension - 1 : -1);
}

void TrvWriteDimension(TrvExperimentSettings& experiment, const TrvShownValue& value) {
  experiment.GetGeneralSettings()->SetDimension(kDimensions[value.index]);
}

TrvShownValue TrvReadDevice(const TrvExperimentSettings& experiment) {
  return TrvIndexValue(TrvDeviceIndexOf(experiment.GetGeneralSettings()->GetInputDevice()));
}

void TrvWriteDevice(TrvExperimentSettings& experiment, const TrvShownValue& value) {
  experiment.GetGeneralSettings()->SetInputDevice(TrvDeviceCodeOf(value.index));
}

// Same order as kTasks, since the chosen position is the index into it.
std::vector<const char*> TrvTaskEntries() {
  return {_("Following, Pursuit"), _("Following, Compensatory"), _("Disturbance, Compensatory"),
          _("Step Response")};
}

std::vector<const char*> TrvDeviceEntries() {
  return {_("Mouse"), _("Joystick"), _("Keyboard")};
}

std::vector<const char*> TrvFrequencyEntries() {
  // The strings are built once and kept for the whole program, because the returned pointers point
  // into them and would dangle if the texts were local.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> hertz;
    for (const TrvSampleRate& rate : kTrvSampleRates) hertz.push_back(TrvFormatDouble(rate.hertz));
    return hertz;
  }();
  std::vector<const char*> entries;
  for (const std::string& text : texts) entries.push_back(text.c_str());
  return entries;
}
