// Loads arbitrary text as an experiment file, as a damaged or foreign file would arrive, then
// uses it as the main window does (status line) and saves it: whatever loads must also save,
// and the saved file must load back to the same experiment, or a second save would lose data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "experiment/experiment_settings.h"

namespace {

// A name holding a section or matrix tag cannot be stored in the tagged file format at all.
bool NamesHoldTags(const TrvGeneralSettings& general) {
  for (const std::string* name :
       {&general.GetExperimentName(), &general.GetFileName(), &general.GetSubjectName()}) {
    if (name->find('<') != std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A load builds every section anew from its defaults, so the experiments are made once
  // (their construction generates forcing functions) and reused.
  static TrvExperimentSettings& experiment = *new TrvExperimentSettings();
  static TrvExperimentSettings& reloaded = *new TrvExperimentSettings();
  if (experiment.LoadFromString(text) != TrvExperimentSettings::kLoaded) return 0;
  const std::string summary = experiment.Summary();
  (void)summary;
  const std::string saved = experiment.ToString();
  if (NamesHoldTags(*experiment.GetGeneralSettings())) return 0;

  if (reloaded.LoadFromString(saved) != TrvExperimentSettings::kLoaded) std::abort();
  if (reloaded.ToString() != saved) std::abort();
  return 0;
}
