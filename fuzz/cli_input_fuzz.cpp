// Feeds arbitrary text to what tarvik-cli reads from its command line and its files: typed
// numbers and counts, a typed transfer function (then realised and stepped as a run would),
// a stored table passed by the runnability check, and an experiment file checked for damage
// after it loaded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "cli/cli_arguments.h"
#include "experiment/checked_loading.h"
#include "experiment/experiment_settings.h"
#include "numerics/matrix.h"
#include "signals/function_tf.h"
#include "signals/state_space.h"
#include "signals/transfer_function_check.h"

namespace {

// Realising a transfer function costs about order^3 per series term: a few tenths of a second
// at the highest order in a release build, but beyond the fuzzer's timeout under its
// sanitizers. Texts with more coefficients than this after the ';' skip the realisation.
const int kMaxFuzzedCoefficients = 31;

bool HighOrder(const std::string& text) {
  const std::size_t semicolon = text.find(';');
  if (semicolon == std::string::npos) return false;
  std::istringstream words(text.substr(semicolon + 1));
  std::string word;
  int count = 0;
  while (words >> word) ++count;
  return count > kMaxFuzzedCoefficients;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  double number = 0.0;
  if (TrvCliReadNumber(text, number) && !std::isfinite(number)) std::abort();
  long long count = -1;
  if (TrvCliReadCount(text, 1000000, count) && (count < 0 || count > 1000000)) std::abort();

  std::string problem;
  std::unique_ptr<TrvMatrix> table(HighOrder(text) ? nullptr
                                                   : TrvCliReadTransferFunction(text, problem));
  if (table != nullptr) {
    if (!table->IsValid() || table->Rows() != 2) std::abort();
    TrvFunctionTF tf;
    tf.SetFromMatrix(*table);
    TrvStateSpace system(0.01, tf, 3);
    if (system.CheckTemps() == "ok") {
      TrvMatrix state(system.GetOrder(), 1);
      for (int step = 0; step < 100; ++step) system.Step(state, std::sin(0.1 * step));
    }
  } else if (problem.empty() && !HighOrder(text)) {
    std::abort();  // a refusal always says why
  }
  // What the runnability check passes as a stored table, the run must be able to realise.
  const TrvMatrix stored(text);
  if (!HighOrder(text) && TrvTransferFunctionProblem(&stored).empty()) {
    TrvFunctionTF tf;
    TrvStateSpace system(0.01);
    if (tf.SetFromMatrix(stored) != 1 || system.FromTransferFunction(tf, 3) != 1) std::abort();
  }

  // Made once: a load builds every section anew from its defaults.
  static TrvExperimentSettings& experiment = *new TrvExperimentSettings();
  if (experiment.LoadFromString(text) == TrvExperimentSettings::kLoaded) {
    const std::string damage = TrvFindExperimentDamage(text, experiment);
    (void)damage;
  }
  return 0;
}
