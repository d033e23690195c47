// System settings: predictor display, target and step-response parameters and the
// controlled element of each axis as a two-row coefficient table (file section "<SS>").
#pragma once

#include <string>

#include "experiment/owned_table.h"
#include "numerics/matrix.h"
#include "numerics/object.h"

// Controlled elements are stored as transfer-function tables: row 0 numerator, row 1
// denominator, coefficients in ascending powers of s. The default is 1/s ("1 0; 0 1;").
class TrvSystemSettings : public TrvObject {
 public:
  TrvSystemSettings();
  TrvSystemSettings(TrvSystemSettings&&) = default;
  TrvSystemSettings& operator=(TrvSystemSettings&&) = default;

  std::string ToString() const override;
  // Resets every field to its default, then reads the section text.
  void FromString(const std::string& sectionText);

  // The setters take ownership of the table. A missing or invalid table is refused (it is
  // disposed of, never stored) and the previous system stays; the result says which.
  TrvMatrix* GetHorizontalSystem() const { return horizontalSystem.get(); }
  bool SetHorizontalSystem(TrvMatrix* table);
  void ResetHorizontalSystem();
  TrvMatrix* GetVerticalSystem() const { return verticalSystem.get(); }
  bool SetVerticalSystem(TrvMatrix* table);
  void ResetVerticalSystem();
  TrvMatrix* GetDepthSystem() const { return depthSystem.get(); }
  bool SetDepthSystem(TrvMatrix* table);
  void ResetDepthSystem();
  // The default controlled element; never saved.
  const TrvMatrix* GetBaseSystem() const { return baseSystem.get(); }

  bool GetPredictorOn() const { return predictorOn; }
  void SetPredictorOn(bool on) { predictorOn = on; }
  int GetPredictorOrder() const { return predictorOrder; }  // 0, 1 or 2
  void SetPredictorOrder(int order) { predictorOrder = order; }
  double GetPredictorPositionGain() const { return predictorPositionGain; }
  void SetPredictorPositionGain(double gain) { predictorPositionGain = gain; }
  double GetPredictorVelocityGain() const { return predictorVelocityGain; }
  void SetPredictorVelocityGain(double gain) { predictorVelocityGain = gain; }
  double GetPredictorAccelerationGain() const { return predictorAccelerationGain; }
  void SetPredictorAccelerationGain(double gain) { predictorAccelerationGain = gain; }

  // Sizes and distances below are in display units, those of the forcing function and the
  // system output: one spans 0.4545 of the tracking window's width (or height). A size is a
  // target's full side. The ranges are those the main window offers; a file may hold others.
  int GetStepRepeats() const { return stepRepeats; }  // step runs in one series, 3 to 30
  void SetStepRepeats(int repeats) { stepRepeats = repeats; }
  int GetCurrentStep() const { return currentStep; }  // index of the next step run, 0 based
  void SetCurrentStep(int step) { currentStep = step; }
  // Target of the tracking tasks, units, 0.005 to 1.
  double GetTargetSize() const { return targetSize; }
  void SetTargetSize(double size) { targetSize = size; }
  // Drawn per step run by the dynamics engine: the target's size, units, and its offsets
  // from the centre, units, signed (between the step distances below in magnitude).
  double GetStepTargetSize() const { return stepTargetSize; }
  void SetStepTargetSize(double size) { stepTargetSize = size; }
  double GetStepHorizontalDistance() const { return stepHorizontalDistance; }
  void SetStepHorizontalDistance(double distance) { stepHorizontalDistance = distance; }
  double GetStepVerticalDistance() const { return stepVerticalDistance; }
  void SetStepVerticalDistance(double distance) { stepVerticalDistance = distance; }
  // Time on target that ends a step run, s, 1 to 5.
  double GetStepTimeOnTarget() const { return stepTimeOnTarget; }
  void SetStepTimeOnTarget(double seconds) { stepTimeOnTarget = seconds; }
  // Bounds of the drawn step target size, units, 0.01 to 1, minimum at most the maximum.
  double GetStepTargetMaxSize() const { return stepTargetMaxSize; }
  void SetStepTargetMaxSize(double size) { stepTargetMaxSize = size; }
  double GetStepTargetMinSize() const { return stepTargetMinSize; }
  void SetStepTargetMinSize(double size) { stepTargetMinSize = size; }
  // Bounds of the drawn step distance, units, 0.25 to 1, minimum at most the maximum.
  double GetStepMaxDistance() const { return stepMaxDistance; }
  void SetStepMaxDistance(double distance) { stepMaxDistance = distance; }
  double GetStepMinDistance() const { return stepMinDistance; }
  void SetStepMinDistance(double distance) { stepMinDistance = distance; }

 private:
  bool predictorOn = true;
  int predictorOrder = 1;
  double predictorPositionGain = 1.0;
  double predictorVelocityGain = 1.0;
  double predictorAccelerationGain = 1.0;
  int stepRepeats = 3;
  int currentStep = 0;
  double targetSize = 0.1;
  double stepTargetSize = 0.1;
  double stepHorizontalDistance = 0.0;
  double stepVerticalDistance = 0.0;
  double stepTimeOnTarget = 2.0;
  double stepTargetMaxSize = 0.2;
  double stepTargetMinSize = 0.01;
  double stepMaxDistance = 1.0;
  double stepMinDistance = 0.5;
  TrvOwnedMatrix baseSystem;
  TrvOwnedMatrix horizontalSystem;
  TrvOwnedMatrix verticalSystem;
  TrvOwnedMatrix depthSystem;
};
