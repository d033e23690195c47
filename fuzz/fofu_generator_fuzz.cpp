// Generates forcing functions from fuzzed parameters: period, sine count, seed, shape and break
// frequency, as set in the main window or read from an experiment file; once through the
// generator itself and once through the experiment's forcing-function settings.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "experiment/forcing_function_settings.h"
#include "signals/fofu_generator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  struct Parameters {
    double period;
    double breakFrequency;
    int32_t count;
    int32_t seed;
    int32_t type;
  } parameters{};
  std::memcpy(&parameters, data, size < sizeof(parameters) ? size : sizeof(parameters));
  // Keep the sine count within what a user can ask for in one generation.
  parameters.count %= 1200;

  TrvFoFuGenerator generator(parameters.breakFrequency);
  generator.SetBreakFrequency(parameters.breakFrequency);
  generator.CreatFilters(parameters.type);
  std::unique_ptr<TrvFunctionSineSum> sum(generator.GenerateFoFu(
      parameters.period, parameters.count, parameters.seed, parameters.type));
  std::unique_ptr<TrvArray> multiples(generator.GetFrequencyMultiples());

  TrvForcingFunctionSettings settings;
  settings.SetFilterType(1, parameters.type);
  settings.SetSineCount(1, parameters.count);
  settings.SetBreakFrequency(1, parameters.breakFrequency);
  settings.SetSeed(1, parameters.seed);
  settings.Regenerate(1, parameters.period, TrvForcingFunctionSettings::kStoredSeed);
  const std::string stored = settings.ToString();
  (void)stored;
  return 0;
}
