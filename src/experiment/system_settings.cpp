/*
 * Holds the system section of an experiment and converts it to text and back. Each axis owns a
 * separate table that starts as a copy of the base, so one axis can change without touching the
 * others. The text carries no field names, so writing and reading must list the plain items in the
 * same order.
 */
#include "experiment/system_settings.h"

#include "experiment/section_text.h"

// The axis copies need baseSystem to exist already; its place before them in the class declaration
// ensures that, not the order of this list.
TrvSystemSettings::TrvSystemSettings()
    : baseSystem(new TrvMatrix("1 0; 0 1;")),
      horizontalSystem(TrvCopyTable(baseSystem.get())),
      verticalSystem(TrvCopyTable(baseSystem.get())),
      depthSystem(TrvCopyTable(baseSystem.get())) {}

bool TrvSystemSettings::SetHorizontalSystem(TrvMatrix* table) {
  return TrvStoreValidTable(horizontalSystem, table);
}
void TrvSystemSettings::ResetHorizontalSystem() {
  // The slot gets its own copy because it disposes of what it holds; a pointer obtained earlier
  // from the getter is no longer valid.
  horizontalSystem = TrvCopyTable(baseSystem.get());
}

bool TrvSystemSettings::SetVerticalSystem(TrvMatrix* table) {
  return TrvStoreValidTable(verticalSystem, table);
}
void TrvSystemSettings::ResetVerticalSystem() {
  verticalSystem = TrvCopyTable(baseSystem.get());
}

bool TrvSystemSettings::SetDepthSystem(TrvMatrix* table) {
  return TrvStoreValidTable(depthSystem, table);
}
void TrvSystemSettings::ResetDepthSystem() {
  depthSystem = TrvCopyTable(baseSystem.get());
}

std::string TrvSystemSettings::ToString() const {
  TrvSectionWriter w;
  w.Bool(predictorOn);
  w.Int(predictorOrder);
  w.Double(predictorPositionGain);
  w.Double(predictorVelocityGain);
  w.Double(predictorAccelerationGain);
  w.Double(targetSize);
  w.Double(stepTargetSize);
  w.Double(stepMaxDistance);
  w.Double(stepMinDistance);
  w.Double(stepTargetMaxSize);
  w.Double(stepTargetMinSize);
  w.Double(stepHorizontalDistance);
  w.Double(stepVerticalDistance);
  w.Double(stepTimeOnTarget);
  w.Int(stepRepeats);
  w.Int(currentStep);
  // A missing table still writes an empty tag pair, so the next axis keeps its position.
  w.Matrix(horizontalSystem.get());
  w.Matrix(verticalSystem.get());
  w.Matrix(depthSystem.get());
  return w.Result();
}

void TrvSystemSettings::FromString(const std::string& sectionText) {
  *this = TrvSystemSettings();
  std::string plain = sectionText;
  // Each cut removes the first block left, so three identical calls yield the axes in written
  // order and leave only plain items.
  std::string horizontal = TrvCutBlock(plain, "<MAT>", "<NMAT>");
  std::string vertical = TrvCutBlock(plain, "<MAT>", "<NMAT>");
  std::string depth = TrvCutBlock(plain, "<MAT>", "<NMAT>");

  // The reader stays failed after the first unreadable item, so later fields keep their
  // defaults.
  TrvSectionReader r(plain);
  r.Bool(predictorOn);
  r.Int(predictorOrder);
  r.Double(predictorPositionGain);
  r.Double(predictorVelocityGain);
  r.Double(predictorAccelerationGain);
  r.Double(targetSize);
  r.Double(stepTargetSize);
  r.Double(stepMaxDistance);
  r.Double(stepMinDistance);
  r.Double(stepTargetMaxSize);
  r.Double(stepTargetMinSize);
  r.Double(stepHorizontalDistance);
  r.Double(stepVerticalDistance);
  r.Double(stepTimeOnTarget);
  r.Int(stepRepeats);
  r.Int(currentStep);

  // A block that cannot be read leaves the default 1/s in place.
  SetHorizontalSystem(TrvTableFromBlock(horizontal));
  // Each axis is judged alone: a refused vertical table does not stop depth from being stored.
  SetVerticalSystem(TrvTableFromBlock(vertical));
  SetDepthSystem(TrvTableFromBlock(depth));
}
