#include "simulation/task_systems.h"

#include <cmath>

#include "simulation/runtime_state.h"

namespace {

// Seconds; far below any sample period, far above the rounding of a sum of them.
const double kTimeTolerance = 1e-9;

double Position(const TrvRuntimeState& state, int axis) {
  return state.ControlledElementOutput(axis).At(0, 0);
}

}  // namespace

int TrvPursuitFollowingSystem::Update(TrvRuntimeState* state) {
  if (state == nullptr) return 0;
  const TrvMatrix& u = state->InputPosition();
  const double input[3] = {u.At(0, 0), u.At(0, 1), u.At(0, 2)};
  StepDynamics(*state, input);
  const TrvMatrix& f = state->ForcingValues();
  const double ex =
      HasDynamics(kTrvAxisX) ? std::fabs(Position(*state, kTrvAxisX) - f.At(0, 0)) : 0.0;
  const double ey =
      HasDynamics(kTrvAxisY) ? std::fabs(Position(*state, kTrvAxisY) - f.At(0, 1)) : 0.0;
  AccountTimeOnTarget(*state, ex, ey);
  return 1;
}

int TrvPursuitFollowingSystem::Draw(TrvRuntimeState& state, TrvDrawing& drawing) {
  return DrawDisplay(state, drawing, DisplayKind::Pursuit);
}

int TrvCompensatoryFollowingSystem::Draw(TrvRuntimeState& state, TrvDrawing& drawing) {
  return DrawDisplay(state, drawing, DisplayKind::CompensatoryFollowing);
}

int TrvCompensatoryDisturbanceSystem::Update(TrvRuntimeState* state) {
  if (state == nullptr) return 0;
  // The forcing function enters at the controlled element's input; the target stays at 0.
  const TrvMatrix& u = state->InputPosition();
  const TrvMatrix& f = state->ForcingValues();
  const double input[3] = {f.At(0, 0) + u.At(0, 0), f.At(0, 1) + u.At(0, 1),
                           f.At(0, 2) + u.At(0, 2)};
  StepDynamics(*state, input);
  const double ex = HasDynamics(kTrvAxisX) ? std::fabs(Position(*state, kTrvAxisX)) : 0.0;
  const double ey = HasDynamics(kTrvAxisY) ? std::fabs(Position(*state, kTrvAxisY)) : 0.0;
  AccountTimeOnTarget(*state, ex, ey);
  return 1;
}

int TrvCompensatoryDisturbanceSystem::Draw(TrvRuntimeState& state, TrvDrawing& drawing) {
  return DrawDisplay(state, drawing, DisplayKind::Disturbance);
}

void TrvStepResponseSystem::SetStepTargets(double x, double y, double z) {
  stepTarget_[0] = x;
  stepTarget_[1] = y;
  stepTarget_[2] = z;
}

int TrvStepResponseSystem::Update(TrvRuntimeState* state) {
  if (state == nullptr) return 0;
  // The sampled forcing function plays no part: the target is the step reference.
  state->SetForcingValues(0.0, 0.0, 0.0);
  const TrvMatrix& u = state->InputPosition();
  const double input[3] = {u.At(0, 0), u.At(0, 1), u.At(0, 2)};
  StepDynamics(*state, input);
  double reference[3] = {0.0, 0.0, 0.0};
  for (int axis = 0; axis < 3; ++axis) {
    if (HasDynamics(axis)) reference[axis] = stepTarget_[axis];
  }
  state->AddForcingValues(reference[0], reference[1], reference[2]);
  const double ex =
      HasDynamics(kTrvAxisX) ? std::fabs(Position(*state, kTrvAxisX) - stepTarget_[0]) : 0.0;
  const double ey =
      HasDynamics(kTrvAxisY) ? std::fabs(Position(*state, kTrvAxisY) - stepTarget_[1]) : 0.0;
  AccountTimeOnTarget(*state, ex, ey);
  // The time on target is a sum of sample periods: ten samples of 0.01 s add up to a hair
  // under 0.1 s, and must still count as 0.1 s.
  if (state->GetTimeOnTarget() >= requiredTimeOnTarget_ - kTimeTolerance) state->SetRunDone();
  return 1;
}
