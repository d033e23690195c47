/*
 * Turns a coefficient table into a temporary function object and writes its two polynomials, as
 * text, into a pair of labels.
 */
#include "gui/main_window/fraction_labels.h"

#include <string>

#include "gui/main_window/window_controls.h"
#include "numerics/matrix.h"
#include "signals/function_poly.h"
#include "signals/function_tf.h"

void TrvShowTransferFunction(const TrvGuiState& state, const TrvMatrix* table,
                             const char* numeratorName, const char* denominatorName) {
  std::string numerator;
  std::string denominator;
  if (table != nullptr && table->IsValid()) {
    TrvFunctionTF function;
    function.SetFromMatrix(*table);
    if (function.HasNumerator()) numerator = function.GetNumerator()->ToString();
    if (function.HasDenominator()) denominator = function.GetDenominator()->ToString();
  }
  // Both labels are written even without a valid table, so the fraction shown before does not
  // linger.
  TrvSetLabel(state, numeratorName, numerator);
  TrvSetLabel(state, denominatorName, denominator);
}
