// General settings of an experiment: task, axes, device, timing, window and names
// (file section "<GS>"). Derived timing is kept consistent by SetExperimentTime.
#pragma once

#include <string>

#include "experiment/setting_codes.h"
#include "numerics/object.h"

// Which samples of a run are logged and analysed: the first sampleCount (from rest), or the
// last sampleCount, so that the time before them is a run-in whose start-up transient does
// not leak into the forcing bins. Step-response tasks always log from the start.
enum TrvMeasurementWindow { kTrvWindowAtStart = 0, kTrvWindowAtEnd = 1 };

class TrvGeneralSettings : public TrvObject {
 public:
  TrvGeneralSettings();

  // The section text: every stored item followed by a line end.
  std::string ToString() const override;
  // Resets every field to its default, then reads the items of a section text; items that
  // cannot be read keep their defaults. Timing is recomputed afterwards.
  void FromString(const std::string& sectionText);

  // experimentTime <- seconds, then sampleCount and measurementTime follow from it.
  void SetExperimentTime(double seconds);
  // Recomputes sampleCount (largest power of two of samples in experimentTime) and
  // measurementTime from experimentTime and sampleTime.
  void UpdateTiming();

  const std::string& GetFileName() const { return fileName; }
  void SetFileName(const std::string& name) { fileName = name; }
  const std::string& GetExperimentName() const { return experimentName; }
  void SetExperimentName(const std::string& name) { experimentName = name; }
  const std::string& GetFileExtension() const { return fileExtension; }
  void SetFileExtension(const std::string& extension) { fileExtension = extension; }
  const std::string& GetSubjectName() const { return subjectName; }
  void SetSubjectName(const std::string& name) { subjectName = name; }

  double GetExperimentTime() const { return experimentTime; }  // s
  double GetSampleTime() const { return sampleTime; }          // s
  // Also recomputes sampleCount and measurementTime, and rounds the preview time to whole
  // samples of the new period.
  void SetSampleTime(double seconds);
  double GetMeasurementTime() const { return measurementTime; }  // s, derived
  int GetSampleCount() const { return sampleCount; }             // derived
  double GetReservedA() const { return reservedA; }
  void SetReservedA(double value) { reservedA = value; }
  double GetReservedB() const { return reservedB; }
  void SetReservedB(double value) { reservedB = value; }

  int GetTaskType() const { return taskType; }  // TrvTask
  void SetTaskType(int type) { taskType = type; }
  int GetDimension() const { return dimension; }  // TrvDimension mask
  void SetDimension(int mask) { dimension = mask; }
  int GetInputDevice() const { return inputDevice; }  // TrvInputDevice
  void SetInputDevice(int device) { inputDevice = device; }
  double GetFrameTime() const { return frameTime; }  // s
  void SetFrameTime(double seconds) { frameTime = seconds; }
  double GetAuxiliaryPeriod() const { return auxiliaryPeriod; }  // s
  void SetAuxiliaryPeriod(double seconds) { auxiliaryPeriod = seconds; }

  int GetWindowWidth() const { return windowWidth; }  // pixels
  int GetWindowHeight() const { return windowHeight; }
  void SetWindowSize(int width, int height) {
    windowWidth = width;
    windowHeight = height;
  }
  void SetWindowWidth(int width) { windowWidth = width; }
  void SetWindowHeight(int height) { windowHeight = height; }
  int GetScreenWidth() const { return screenWidth; }  // pixels
  int GetScreenHeight() const { return screenHeight; }
  void SetScreenWidth(int width) { screenWidth = width; }
  void SetScreenHeight(int height) { screenHeight = height; }
  bool GetWindowed() const { return windowed; }  // false: full screen
  void SetWindowed(bool value) { windowed = value; }

  bool GetAverageRuns() const { return averageRuns; }
  void SetAverageRuns(bool value) { averageRuns = value; }
  int GetRunCount() const { return runCount; }  // runs contained in the stored data
  void SetRunCount(int count) { runCount = count; }

  TrvMeasurementWindow GetMeasurementWindow() const { return measurementWindow; }
  void SetMeasurementWindow(TrvMeasurementWindow window) { measurementWindow = window; }
  // True when a run logs its last sampleCount samples: the window is at the end and the task
  // is not a step response (a step run ends when the subject is on target, not on time).
  bool LogsLastSamples() const;
  // Seconds of run-in before the window: experimentTime - measurementTime when the run logs
  // its last samples, else 0.
  double GetRunInTime() const;

  // How far ahead a pursuit display shows the target's path, s; 0 is no preview.
  static constexpr double kMaxPreviewTime = 2.0;
  double GetPreviewTime() const { return previewTime; }
  // Stores seconds clamped to 0..kMaxPreviewTime and rounded to whole sample times, the
  // finest step the display can show; a non-finite value stores 0.
  void SetPreviewTime(double seconds);
  // True when a run draws the preview: a pursuit task with a preview time above 0.
  bool ShowsPreview() const;

 private:
  std::string fileName;
  std::string experimentName = "New Experiment";
  std::string fileExtension = ".trv";
  std::string subjectName = "My Name";
  double experimentTime = 30.0;
  double reservedA = 0.0;
  double sampleTime = 0.02;
  double reservedB = 5.0;
  double measurementTime = 0.0;
  int sampleCount = 0;
  int taskType = TrvTask::kPursuit;
  int dimension = TrvDimension::kHorizontal;
  int inputDevice = TrvInputDevice::kMouse;
  double frameTime = 0.035;
  double auxiliaryPeriod = 0.05;
  int windowWidth = 640;
  int windowHeight = 480;
  int screenWidth = 1024;
  int screenHeight = 768;
  bool windowed = true;
  bool averageRuns = false;
  int runCount = 1;
  // Written after runCount only when not at the start, so files of the default experiment
  // stay as they were and readers that stop after runCount still read them.
  TrvMeasurementWindow measurementWindow = kTrvWindowAtStart;
  // Written after measurementWindow (which is then written too) only when not 0, for the
  // same reason; readers that stop after measurementWindow read the file as before.
  double previewTime = 0.0;
};
