/*
 * Builds the default experiment, words its settings as one status line and keeps the editors'
 * working tables. The constructor generates the forcing functions, so a new experiment does not
 * depend on a load to have them. Summary only reads the general and system settings. The editor
 * setters share one storing rule for tables and accept invalid ones; validity is tested when
 * BuildEditorFunction turns the stored numerator and denominator into a new transfer function.
 */
#include "experiment/experiment_settings.h"

#include <cmath>
#include <string>

#include "experiment/setting_codes.h"
#include "numerics/number_format.h"
#include "signals/function_poly.h"
#include "signals/function_tf.h"

TrvExperimentSettings::TrvExperimentSettings() {
  // Called in the body because generalSettings is declared after forcingFunctionSettings and so is
  // constructed later; while forcingFunctionSettings itself is being initialised, the measurement
  // time could not yet be read.
  forcingFunctionSettings.RegenerateAll(generalSettings.GetMeasurementTime());
}

TrvExperimentSettings::~TrvExperimentSettings() = default;

namespace {

// 1 / sampleTime truncated for the status line; a period that gives no sensible rate
// (zero, negative beyond int range, not a number) is shown as the number itself.
std::string RateText(double sampleTime) {
  double rate = 1.0 / sampleTime;
  // Tested before the cast, since converting an infinite or too large double to int is undefined.
  // A sample time of 0.03 gives 33.33 and shows 33; a sample time of 0 gives infinity and skips
  // the cast.
  if (std::isfinite(rate) && std::fabs(rate) < 2147483647.0) {
    return std::to_string(static_cast<int>(rate));
  }
  return TrvFormatDouble(rate);
}

// Gives the ending alone; Summary puts the number in front, so order 2 reads "2nd order
// predictor;". For an order outside 0..3 the text is empty and Summary leaves out the number as
// well.
std::string PredictorText(int order) {
  switch (order) {
    case 0:
      return "th order predictor;";
    case 1:
      return "st order predictor;";
    case 2:
      return "nd order predictor;";
    case 3:
      return "rd order predictor;";
    default:
      return "";
  }
}

}  // namespace

std::string TrvExperimentSettings::Summary(
    const std::function<std::string(const std::string&)>& translate) const {
  const auto T = [&translate](const std::string& phrase) {
    // An empty std::function tests false, so without a translator the phrase is returned
    // unchanged.
    return translate ? translate(phrase) : phrase;
  };
  const TrvGeneralSettings& g = generalSettings;
  const TrvSystemSettings& s = systemSettings;
  std::string text;
  switch (g.GetDimension()) {
    case TrvDimension::kHorizontal:
      text += T("Horizontal ");
      break;
    case TrvDimension::kVertical:
      text += T("Vertical ");
      break;
    case TrvDimension::kBoth:
      text += T("Horizontal&Vertical ");
      break;
  }
  switch (g.GetTaskType()) {
    case TrvTask::kPursuit:
      text += T("Pursuit Following tracking task ");
      break;
    case TrvTask::kCompensatory:
      text += T("Compensatory Following tracking task ");
      break;
    case TrvTask::kDisturbance:
      text += T("Compensatory Disturbance tracking task ");
      break;
    case TrvTask::kStep: {
      // The next run of the series; once every run is done the last one, never "4 of 3".
      long long run = static_cast<long long>(s.GetCurrentStep()) + 1;
      // The step was widened to long long before 1 was added, so the largest int cannot overflow.
      // With 3 repeats and a current step of 3, run is 4 and is cut back to 3; with repeats below
      // 1 there is no last run to stop at.
      if (s.GetStepRepeats() >= 1 && run > s.GetStepRepeats()) run = s.GetStepRepeats();
      text += T("Step Response tracking task [run " + std::to_string(run) + " of " +
                std::to_string(s.GetStepRepeats()) + "] ");
      break;
    }
  }
  text += "@" + RateText(g.GetSampleTime()) + "Hz;" + TrvFormatDouble(g.GetExperimentTime()) +
          T(" seconds;");
  switch (g.GetInputDevice()) {
    case TrvInputDevice::kMouse:
      text += T("Mouse Input;");
      break;
    case TrvInputDevice::kJoystick:
      text += T("Joystick Input;");
      break;
    case TrvInputDevice::kKeyboard:
      text += T("Keyboard Input;");
      break;
  }
  if (g.GetWindowed()) {
    text += std::to_string(g.GetWindowWidth()) + "x" + std::to_string(g.GetWindowHeight()) +
            T(" graphics;");
  } else {
    text += T("Fullscreen Graphics;");
  }
  if (s.GetPredictorOn()) {
    std::string order = PredictorText(s.GetPredictorOrder());
    if (!order.empty()) text += std::to_string(s.GetPredictorOrder()) + T(order);
  } else {
    text += T("No predictor;");
  }
  return text;
}

namespace {

// Editor fields hold what the user typed, valid or not, but never the shared error matrix,
// which nobody may destroy.
void StoreEditorTable(TrvOwnedMatrix& slot, TrvMatrix* table) {
  // Storing the table already held must do nothing, because reset would delete it and leave the
  // slot pointing at freed memory. A null table leaves the old one in place, so a field is emptied
  // through ClearEditorFunction instead.
  if (table == nullptr || TrvMatrix::IsErrorMatrix(table) || table == slot.get()) return;
  slot.reset(table);
}

}  // namespace

void TrvExperimentSettings::SetEditorNumerator(TrvMatrix* table) {
  StoreEditorTable(editorNumerator, table);
}

void TrvExperimentSettings::SetEditorDenominator(TrvMatrix* table) {
  StoreEditorTable(editorDenominator, table);
}

void TrvExperimentSettings::SetPreviewTable(TrvMatrix* table) {
  StoreEditorTable(previewTable, table);
}

void TrvExperimentSettings::SetPreviewResponse(TrvList* response) {
  if (response == nullptr || response == previewResponse.get()) return;
  previewResponse.reset(response);
}

// Empties just the two fields that BuildEditorFunction needs; the preview table and response stay.
void TrvExperimentSettings::ClearEditorFunction() {
  editorNumerator.reset();
  editorDenominator.reset();
}

TrvFunctionTF* TrvExperimentSettings::BuildEditorFunction() const {
  if (!editorNumerator || !editorDenominator) return nullptr;
  TrvFunctionTF* function = new TrvFunctionTF();
  bool numeratorValid = editorNumerator->IsValid();
  bool denominatorValid = editorDenominator->IsValid();
  // The denominator decides: when it is invalid neither part is set, even if the numerator is
  // valid, so a non-null result does not mean a complete function.
  if (denominatorValid) {
    if (numeratorValid) {
      TrvFunctionPoly* numerator = new TrvFunctionPoly();
      numerator->setPolynomial(editorNumerator.get());
      function->SetNumerator(numerator);
    }
    TrvFunctionPoly* denominator = new TrvFunctionPoly();
    denominator->setPolynomial(editorDenominator.get());
    function->SetDenominator(denominator);
  }
  return function;
}
