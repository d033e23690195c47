// The four tracking tasks (the experiment's task types): how the control input, the
// forcing function and the controlled element combine each sample, when the subject is on
// target, and which display the subject sees.
#pragma once

#include "experiment/setting_codes.h"
#include "simulation/system.h"

// Pursuit: the subject steers the output onto a target that moves with the forcing
// function; the display shows both.
class TrvPursuitFollowingSystem : public TrvSystem {
 public:
  int Update(TrvRuntimeState* state) override;
  int Draw(TrvRuntimeState& state, TrvDrawing& drawing) override;
  int TaskType() const override { return TrvTask::kPursuit; }
};

// Compensatory: the same task, but the display shows only the error: the target is fixed at
// the centre and the cursor sits at output - forcing value.
class TrvCompensatoryFollowingSystem : public TrvPursuitFollowingSystem {
 public:
  int Draw(TrvRuntimeState& state, TrvDrawing& drawing) override;
  int TaskType() const override { return TrvTask::kCompensatory; }
};

// Disturbance: the forcing function disturbs the controlled element's input; the subject
// keeps the output at the fixed centre target.
class TrvCompensatoryDisturbanceSystem : public TrvSystem {
 public:
  int Update(TrvRuntimeState* state) override;
  int Draw(TrvRuntimeState& state, TrvDrawing& drawing) override;
  int TaskType() const override { return TrvTask::kDisturbance; }
};

// Step response: the subject moves the output onto a fixed step target; the run ends once the
// time on target (not necessarily in one stretch) reaches the required time.
class TrvStepResponseSystem : public TrvPursuitFollowingSystem {
 public:
  int Update(TrvRuntimeState* state) override;
  int TaskType() const override { return TrvTask::kStep; }

  // Step target per axis, units (0.5 each).
  void SetStepTargets(double x, double y, double z);
  double GetStepTarget(int axis) const { return stepTarget_[axis]; }
  // Seconds on target that end the run (1.0).
  void SetRequiredTimeOnTarget(double seconds) { requiredTimeOnTarget_ = seconds; }
  double GetRequiredTimeOnTarget() const { return requiredTimeOnTarget_; }

 private:
  double stepTarget_[3] = {0.5, 0.5, 0.5};
  double requiredTimeOnTarget_ = 1.0;
};
