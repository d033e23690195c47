/*
 * Turns the typed rows into either a sampled preview or a finished transfer function. Both routes
 * start by clearing why and refusing rows that are not number tables. The preview lets the
 * experiment build the function, samples it and hands a response list and a table back to the
 * experiment. The apply route starts from the target's present function, swaps in the typed halves
 * and returns a checked copy, leaving it to the caller to store.
 */
#include "gui/editors/transfer_function_typed.h"

#include <cmath>
#include <memory>

#include "experiment/experiment_settings.h"
#include "gui/common/translation.h"
#include "gui/editors/transfer_function_targets.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"
#include "signals/function_poly.h"
#include "signals/function_tf.h"
#include "signals/transfer_function_check.h"

const char* const kTrvNotNumbers = N_("Only numericals are allowed");

namespace {

// The divisor 66 in the sampling loop does not follow this count, so changing the count moves the
// top frequency: the last point, i = 99, gives 10^1.5 - 0.9, about 30.7.
constexpr int kPreviewPoints = 100;

TrvFunctionPoly* Polynomial(const TrvMatrix& coefficients) {
  TrvFunctionPoly* polynomial = new TrvFunctionPoly();
  polynomial->setPolynomial(&coefficients);
  return polynomial;
}

}  // namespace

bool TrvTypedRowsAreTables(const TrvExperimentSettings& experiment) {
  const TrvMatrix* numerator = experiment.GetEditorNumerator();
  const TrvMatrix* denominator = experiment.GetEditorDenominator();
  // A null row passes, since nothing was typed there; a row fails when it is present but invalid.
  return (numerator == nullptr || numerator->IsValid()) &&
         (denominator == nullptr || denominator->IsValid());
}

bool TrvStoreOpenLoopPreview(TrvExperimentSettings& experiment, std::string& why) {
  why.clear();
  if (!TrvTypedRowsAreTables(experiment)) {
    why = _(kTrvNotNumbers);
    return false;
  }
  std::unique_ptr<TrvFunctionTF> function(experiment.BuildEditorFunction());
  if (function == nullptr) return false;
  // Division by a zero denominator is guarded to huge finite values, which would draw as
  // a plot of nonsense.
  const TrvMatrix* denominator = experiment.GetEditorDenominator();
  if (denominator != nullptr && denominator->MaxAbs() == 0.0) {
    why = _("The denominator is zero.");
    return false;
  }
  // Both results are held here until the last point has passed, so a refusal part way discards
  // them and leaves the experiment's earlier preview in place.
  std::unique_ptr<TrvList> response(new TrvList());
  std::unique_ptr<TrvMatrix> table(new TrvMatrix(kPreviewPoints, 3));
  for (int i = 0; i < kPreviewPoints; ++i) {
    // 0.1 rad/s up to about 30.7 rad/s, evenly on a logarithmic axis.
    const double omega = std::pow(10.0, i / 66.0) - 0.9;
    table->At(i, 1) = omega;
    TrvComplex* value = function->EvaluateAt(0.0, omega);
    const double magnitude = value->Magnitude();
    // The value joins the list before its magnitude is tested, so the refusal below leaves no
    // value outside the list.
    response->Add(value);
    // A logarithmic plot has no place for a zero or an infinite magnitude.
    if (!std::isfinite(magnitude) || !(magnitude > 0.0)) {
      why = _("The frequency response is zero or not finite and cannot be drawn.");
      return false;
    }
  }
  experiment.SetPreviewResponse(response.release());
  experiment.SetPreviewTable(table.release());
  return true;
}

TrvMatrix* TrvAppliedTransferFunction(TrvExperimentSettings& experiment,
                                      const TrvTransferFunctionTarget& target, std::string& why) {
  why.clear();
  if (!TrvTypedRowsAreTables(experiment)) {
    why = _(kTrvNotNumbers);
    return nullptr;
  }
  TrvFunctionTF function;
  const TrvMatrix* current = target.get(experiment);
  // Starting from the present function lets a single typed row work: with just a numerator typed,
  // the denominator already in the target stays.
  if (current != nullptr && current->IsValid()) function.SetFromMatrix(*current);
  if (const TrvMatrix* numerator = experiment.GetEditorNumerator()) {
    function.SetNumerator(Polynomial(*numerator));
  }
  if (const TrvMatrix* denominator = experiment.GetEditorDenominator()) {
    function.SetDenominator(Polynomial(*denominator));
  }
  const TrvMatrix* table = function.getTransferFunction();
  const std::string problem = TrvTransferFunctionProblem(table);
  if (!problem.empty()) {
    // The check's sentence begins in lower case, to follow a caller's words.
    why = std::string(_("Not applied:")) + " " + problem + ".";
    return nullptr;
  }
  // The table comes from the local function, which ends with this call, so the caller gets a copy.
  return new TrvMatrix(*table);
}
