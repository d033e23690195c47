/*
 * Works back from each logged row to a device value and counts the rows where it reaches the
 * limit. TrvCountSaturation first checks the data, then whether the device's filter has a form
 * that one row can undo; if not, KeptCount supplies the count stored with the run. The result is
 * either known, with its counts, or carries the reason in why. The two text functions test known
 * first, since the counts mean nothing without it.
 */
#include "analysis/saturation.h"

#include <cmath>

#include "analysis/discrete_response.h"
#include "experiment/experiment_choices.h"
#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"
#include "numerics/matrix.h"
#include "numerics/number_format.h"

namespace {

// The count the run kept, for data whose rows cannot show it; why is what the rows lack.
TrvSaturation KeptCount(const TrvExperimentSettings& experiment, int axis, const std::string& why) {
  TrvSaturation result;
  const TrvRunLimitCount& kept = experiment.GetOutputSettings()->GetLimitCount();
  // The caller's reason is extended rather than replaced, so the reader learns both why the rows
  // fail and that there was no count to fall back on.
  if (!kept.Known()) {
    result.why = why + ", and the run kept no count of its own";
    return result;
  }
  result.known = true;
  // Makes TrvSaturationLine say that the figure does not come from the rows.
  result.duringRun = true;
  result.samples = kept.samples;
  result.atLimit = kept.AtLimit(axis);
  return result;
}

}  // namespace

TrvSaturation TrvCountSaturation(const TrvExperimentSettings& experiment, int axis) {
  TrvSaturation result;
  const TrvMatrix* raw = experiment.GetOutputSettings()->GetRawData();
  // Asking for the full column count here lets the loop below read the position and velocity
  // columns without further checks.
  if (raw == nullptr || !raw->IsValid() || raw->Cols() < TrvFrameColumn::kCount) {
    result.why = "no logged data";
    return result;
  }
  const TrvGeneralSettings& general = *experiment.GetGeneralSettings();
  const TrvInputSettings& input = *experiment.GetInputSettings();
  const int device = general.GetInputDevice();
  const double gain = TrvDeviceGain(input, device);
  const TrvMatrix* table = TrvDeviceFilter(input, device);
  // Declared at function level because table may point to it until the filter has been built.
  const TrvMatrix defaultFilter("40 0; 40 1");
  if (table == nullptr || !table->IsValid()) table = &defaultFilter;
  TrvDiscreteResponse filter;
  std::string problem;
  // The gain is a divisor later, so zero, NaN and infinity are refused here; the negated
  // comparison catches the NaN.
  if (!TrvMakeDiscreteResponse(*table, general.GetSampleTime(), 2, filter, problem) ||
      !(std::fabs(gain) > 0.0) || !std::isfinite(gain)) {
    return KeptCount(experiment, axis, "the device's filter or gain cannot be undone");
  }
  // A static gain is realised with a state that C ignores.
  bool ignoresState = true;
  for (double c : filter.c) ignoresState = ignoresState && c == 0.0;
  const bool staticGain = ignoresState && filter.d != 0.0;
  // With one state and no direct term, the first output alone fixes the state, and the second then
  // gives the input. The coefficients tested against 0 are the divisors of those two steps.
  const bool firstOrder = filter.order == 1 && filter.d == 0.0 && filter.c[0] != 0.0 &&
                          filter.hasSecond && filter.d2 != 0.0;
  if (!staticGain && !firstOrder) {
    return KeptCount(experiment, axis,
                     "an input filter of order " + std::to_string(filter.order) +
                         " cannot be undone from the logged rows");
  }
  // Any axis other than 1 is read as vertical, as in the text functions below.
  const int position = axis == 1 ? TrvFrameColumn::kInputX : TrvFrameColumn::kInputY;
  const int velocity =
      axis == 1 ? TrvFrameColumn::kInputVelocityX : TrvFrameColumn::kInputVelocityY;
  result.known = true;
  result.samples = raw->Rows();
  for (int r = 0; r < raw->Rows(); ++r) {
    const double p = raw->At(r, position) / gain;  // the filter's first output
    double u = 0.0;
    if (staticGain) {
      // With a gain of 2 and d = 0.5, a logged 0.8 gives p = 0.4 and u = 0.8.
      u = p / filter.d;
    } else {
      // y1 = C1 x and y2 = C2 x + D2 u of the same state x.
      const double x = p / filter.c[0];
      u = (raw->At(r, velocity) - filter.c2[0] * x) / filter.d2;
    }
    // The magnitude covers both ends of the range, and the tolerance still counts a value that
    // rounding left just short of the limit. A NaN fails the comparison, so its row stays in
    // samples but not in atLimit.
    if (std::fabs(u) >= kTrvDeviceLimit - kTrvLimitTolerance) ++result.atLimit;
  }
  return result;
}

std::string TrvSaturationLine(const TrvSaturation& saturation,
                              const TrvExperimentSettings& experiment, int axis) {
  const std::string where = axis == 1 ? ", horizontal axis" : ", vertical axis";
  if (!saturation.known) return "saturation: not known (" + saturation.why + ")" + where;
  const char* device = TrvDeviceName(experiment.GetGeneralSettings()->GetInputDevice());
  return "saturation: " + std::to_string(saturation.atLimit) + " of " +
         std::to_string(saturation.samples) + " samples (" +
         TrvFormatDouble(100.0 * saturation.Share()) + " %) at the " + device + "'s limit" + where +
         (saturation.duringRun ? ", counted during the run" : "");
}

std::string TrvSaturationWarning(const TrvSaturation& saturation, int axis) {
  // The share must exceed the threshold: 10 of 1000 samples give no warning, 11 do. An unknown
  // count gives none either; its reason appears in TrvSaturationLine.
  if (!saturation.known || !(saturation.Share() > kTrvSaturationWarningShare)) return "";
  return "WARNING: the input device stood at its limit in " +
         TrvFormatDouble(100.0 * saturation.Share()) + " % of the measurement window (" +
         (axis == 1 ? "horizontal" : "vertical") +
         " axis); Hp assumes a linear subject, so its results are not reliable";
}
