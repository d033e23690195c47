// What the transfer-function editor computes from the rows typed (the experiment's editor
// numerator and denominator): the open-loop preview and the function Apply stores.
#pragma once

#include <string>

class TrvExperimentSettings;
class TrvMatrix;
struct TrvTransferFunctionTarget;

// The message for a typed row that is not numbers, untranslated (N_).
extern const char* const kTrvNotNumbers;

// Neither typed row is the invalid table that stands for text that is not numbers.
bool TrvTypedRowsAreTables(const TrvExperimentSettings& experiment);

// Stores the typed function's frequency response (0.1 to about 30.7 rad/s) as the
// experiment's preview response and table; true when stored. False with why (translated)
// when it cannot be drawn, or with why empty when nothing is typed.
bool TrvStoreOpenLoopPreview(TrvExperimentSettings& experiment, std::string& why);

// target's function with the typed rows put in, owned by the caller; null with why
// (translated) when a typed row is not a table or the result could not be run.
TrvMatrix* TrvAppliedTransferFunction(TrvExperimentSettings& experiment,
                                      const TrvTransferFunctionTarget& target, std::string& why);
