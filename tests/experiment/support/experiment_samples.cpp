/*
 * Supplies test data and file helpers for the experiment tests. One function loads an experiment
 * with settings, tables, a logged run and step results that can be recognised after saving and
 * loading. The rest gives each test a temporary folder that is removed with its object, and reads
 * or writes whole files byte for byte.
 */
#include "experiment/support/experiment_samples.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "experiment/setting_codes.h"

// The order matters: the sample time comes before the preview time, which is rounded to it, and
// both times come before the forcing functions, which need the measurement time. rawRows sets the
// length of the logged run.
void FillWithNonDefaults(TrvExperimentSettings& experiment, int rawRows) {
  TrvGeneralSettings* g = experiment.GetGeneralSettings();
  g->SetSampleTime(0.01);
  g->SetAuxiliaryPeriod(0.04);
  g->SetFrameTime(0.02);
  g->SetReservedB(7.5);
  g->SetReservedA(-1.25);
  g->SetExperimentTime(60);
  g->SetDimension(TrvDimension::kBoth);
  g->SetTaskType(TrvTask::kStep);
  g->SetInputDevice(TrvInputDevice::kJoystick);
  g->SetExperimentName("Second Session A");
  g->SetFileName("Second Session A.trv");
  g->SetSubjectName("J. Doe");
  g->SetWindowed(false);
  g->SetWindowSize(800, 600);
  g->SetScreenWidth(1920);
  g->SetScreenHeight(1080);
  g->SetAverageRuns(true);
  g->SetRunCount(4);
  g->SetMeasurementWindow(kTrvWindowAtEnd);
  g->SetPreviewTime(1.25);

  TrvSystemSettings* s = experiment.GetSystemSettings();
  s->SetPredictorOn(false);
  s->SetPredictorOrder(2);
  s->SetPredictorPositionGain(1.5);
  s->SetPredictorVelocityGain(0.25);
  s->SetPredictorAccelerationGain(0.125);
  s->SetTargetSize(0.05);
  s->SetStepTargetSize(0.075);
  s->SetStepMaxDistance(0.9);
  s->SetStepMinDistance(0.3);
  s->SetStepTargetMaxSize(0.15);
  s->SetStepTargetMinSize(0.02);
  s->SetStepHorizontalDistance(-0.6);
  s->SetStepVerticalDistance(0.45);
  s->SetStepTimeOnTarget(1.5);
  s->SetStepRepeats(5);
  s->SetCurrentStep(2);
  // Row one is the numerator and row two the denominator, in rising powers of s: this is 1/s^2,
  // followed by 2/(1 + s) and 3/(2s).
  s->SetHorizontalSystem(new TrvMatrix("1 0 0; 0 0 1;"));
  s->SetVerticalSystem(new TrvMatrix("2 0; 1 1;"));
  s->SetDepthSystem(new TrvMatrix("3 0; 0 2;"));

  TrvForcingFunctionSettings* f = experiment.GetForcingFunctionSettings();
  for (int a = 0; a < TrvForcingFunctionSettings::kAxes; ++a) {
    f->SetBreakFrequency(a, 0.5 + a);
    f->SetFilterType(a, a + 1);
    f->SetSineCount(a, 5 + a);
    f->SetSeed(a, 11 * (a + 1));
  }
  // Only now do the sine tables match the axis settings above. 60 s at 0.01 s are 6000 samples,
  // hence 4096 and a window of 40.96 s.
  f->RegenerateAll(g->GetMeasurementTime());

  TrvInputSettings* in = experiment.GetInputSettings();
  in->SetInputDelay(0.1);
  in->SetMouseGain(2);
  in->SetJoystickGain(3);
  in->SetKeyboardGain(4);
  in->SetMouseFilter(new TrvMatrix("20 0; 20 1"));
  in->SetJoystickFilter(new TrvMatrix("30 0; 30 1"));
  in->SetKeyboardFilter(new TrvMatrix("10 0 0; 10 1 0.5"));

  TrvOutputSettings* out = experiment.GetOutputSettings();
  out->SetTimeOnTarget(12.5);
  TrvMatrix raw(rawRows, TrvOutputSettings::kRawDataColumns);
  for (int r = 0; r < rawRows; ++r) {
    for (int c = 0; c < TrvOutputSettings::kRawDataColumns; ++c) {
      // Gives each element its own value, so a swapped row or column shows. Steps of 0.125 are
      // exact in binary and survive as text: four rows run from -3.0 to 3.375.
      raw.At(r, c) = (r * 13 + c) * 0.125 - 3.0;
    }
  }
  out->SetRawData(&raw);
  for (int i = 0; i < 5; ++i) out->AddStepResult(TrvStepResult(1.5 + i, 2.25 + i, 0.5 * i));
}

ScratchFolder::ScratchFolder() {
  // mkdtemp writes the unique name over the six X characters, so it needs a writable,
  // null-terminated buffer. If it fails, path stays empty.
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-exp-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) != nullptr) path = buffer.data();
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code error;
  if (!path.empty()) std::filesystem::remove_all(path, error);
}

std::string ScratchFolder::Listing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so names are sorted to make the text comparable. Subfolders
  // appear by name only, without their contents.
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string, the
// same as an empty file.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces old contents but creates no folders. The stream closes on return, so the file can be
// read straight afterwards.
void WriteWholeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}
