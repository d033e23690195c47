#include "experiment/general_settings.h"

#include <cmath>

#include "experiment/section_text.h"
#include "experiment/setting_codes.h"

namespace {

// Keeps 2^k inside an int; no real run comes near it (1400 s at 100 Hz is 2^17 samples).
constexpr int kMaxSampleExponent = 30;

}  // namespace

TrvGeneralSettings::TrvGeneralSettings() {
  fileName = experimentName + fileExtension;
  UpdateTiming();
}

void TrvGeneralSettings::SetExperimentTime(double seconds) {
  experimentTime = seconds;
  UpdateTiming();
}

void TrvGeneralSettings::SetSampleTime(double seconds) {
  sampleTime = seconds;
  UpdateTiming();
  // The preview keeps the resolution of the new sample time.
  if (previewTime != 0.0) SetPreviewTime(previewTime);
}

void TrvGeneralSettings::UpdateTiming() {
  double k = std::floor(std::log10((1.0 / sampleTime) * experimentTime) / std::log10(2.0));
  // A zero, negative or non-finite quotient (a damaged file) leaves no samples at all
  // rather than an undefined conversion.
  if (!(k >= 0.0)) {
    sampleCount = 0;
  } else {
    sampleCount = 1 << static_cast<int>(std::fmin(k, kMaxSampleExponent));
  }
  measurementTime = sampleTime * sampleCount;
}

bool TrvGeneralSettings::LogsLastSamples() const {
  return measurementWindow == kTrvWindowAtEnd && taskType != TrvTask::kStep;
}

double TrvGeneralSettings::GetRunInTime() const {
  if (!LogsLastSamples()) return 0.0;
  return std::fmax(0.0, experimentTime - measurementTime);
}

void TrvGeneralSettings::SetPreviewTime(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) {
    previewTime = 0.0;
    return;
  }
  double value = std::fmin(seconds, kMaxPreviewTime);
  if (sampleTime > 0.0 && std::isfinite(sampleTime)) {
    value = std::round(value / sampleTime) * sampleTime;
    // Rounding up may step past the largest preview the display offers.
    if (value > kMaxPreviewTime) value -= sampleTime;
  }
  previewTime = value;
}

bool TrvGeneralSettings::ShowsPreview() const {
  return taskType == TrvTask::kPursuit && previewTime > 0.0;
}

std::string TrvGeneralSettings::ToString() const {
  TrvSectionWriter w;
  w.Double(sampleTime);
  w.Double(auxiliaryPeriod);
  w.Double(frameTime);
  w.Double(reservedB);
  w.Double(reservedA);
  w.Double(experimentTime);
  w.Int(dimension);
  w.Int(taskType);
  w.Int(inputDevice);
  w.Text(experimentName);
  w.Text(fileName);
  w.Text(subjectName);
  w.Bool(windowed);
  w.Int(windowWidth);
  w.Int(windowHeight);
  w.Int(screenWidth);
  w.Int(screenHeight);
  w.Bool(averageRuns);
  w.Int(runCount);
  if (measurementWindow != kTrvWindowAtStart || previewTime != 0.0) w.Int(measurementWindow);
  if (previewTime != 0.0) w.Double(previewTime);
  return w.Result();
}

void TrvGeneralSettings::FromString(const std::string& sectionText) {
  *this = TrvGeneralSettings();
  TrvSectionReader r(sectionText);
  // The reader stays failed after the first unreadable item, so later fields keep their
  // defaults.
  r.Double(sampleTime);
  r.Double(auxiliaryPeriod);
  r.Double(frameTime);
  r.Double(reservedB);
  r.Double(reservedA);
  r.Double(experimentTime);
  r.Int(dimension);
  r.Int(taskType);
  r.Int(inputDevice);
  r.Text(experimentName);
  r.Text(fileName);
  r.Text(subjectName);
  r.Bool(windowed);
  r.Int(windowWidth);
  r.Int(windowHeight);
  r.Int(screenWidth);
  r.Int(screenHeight);
  r.Bool(averageRuns);
  r.Int(runCount);
  // Absent in files of the default window; an unknown code keeps the default.
  int window = kTrvWindowAtStart;
  if (r.Int(window) && window == kTrvWindowAtEnd) measurementWindow = kTrvWindowAtEnd;
  // Kept as read, so that the damage check can name an impossible value.
  r.Double(previewTime);
  SetExperimentTime(experimentTime);
}
