// Loads arbitrary text as an experiment file, as a damaged or foreign file would arrive, then
// writes the result out again: whatever loads must also save.
#include <cstddef>
#include <cstdint>
#include <string>

#include "experiment/experiment_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TrvExperimentSettings experiment;
  experiment.LoadFromString(text);
  const std::string saved = experiment.ToString();
  (void)saved;
  return 0;
}
