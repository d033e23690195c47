/*
 * Holds the parts common to the tasks: the dynamics of each axis, the window scales and the target
 * size. A derived task overrides Update and Draw, and can call StepDynamics to advance the axes
 * and AccountTimeOnTarget to credit a sample; the base Update and Draw leave the state unchanged.
 */
#include "simulation/system.h"

#include <cmath>

#include "signals/state_space.h"
#include "simulation/forcing_preview.h"
#include "simulation/runtime_state.h"

namespace {

// Pixels per unit of position for each window pixel: 1 / 2.2, so that the unit range spans
// a little under half the window.
const float kScalePerPixel = 0.45454544f;

bool ValidAxis(int axis) {
  return axis >= 0 && axis < 3;
}

}  // namespace

TrvSystem::TrvSystem() : preview_(new TrvForcingPreview()) {}

TrvSystem::~TrvSystem() = default;

int TrvSystem::Update(TrvRuntimeState* state) {
  return state != nullptr ? 1 : 0;
}

int TrvSystem::Draw(TrvRuntimeState&, TrvDrawing&) {
  return 1;
}

bool TrvSystem::Init(TrvRuntimeState*) {
  return true;
}

// For an axis outside 0..2 the pointer is not taken over and stays with the caller.
void TrvSystem::SetDynamics(int axis, TrvStateSpace* dynamics) {
  if (dynamics == nullptr || !ValidAxis(axis)) return;
  dynamics_[axis].reset(dynamics);
}

TrvStateSpace* TrvSystem::GetDynamics(int axis) const {
  return ValidAxis(axis) ? dynamics_[axis].get() : nullptr;
}

void TrvSystem::SetWindowSize(int width, int height) {
  windowWidth_ = width;
  windowHeight_ = height;
  scaleX_ = kScalePerPixel * static_cast<float>(width);
  scaleY_ = kScalePerPixel * static_cast<float>(height);
}

void TrvSystem::SetTargetSize(double width, double height) {
  if (width > 0.0) targetHalfX_ = static_cast<float>(width / 2.0);
  if (height > 0.0) targetHalfY_ = static_cast<float>(height / 2.0);
}

void TrvSystem::StepDynamics(TrvRuntimeState& state, const double input[3]) {
  for (int axis = 0; axis < 3; ++axis) {
    TrvStateSpace* dynamics = dynamics_[axis].get();
    // An axis without dynamics is skipped and keeps the output already in the state.
    if (dynamics == nullptr) continue;
    const TrvMatrix* output = dynamics->Step(state.ControlledElementState(axis), input[axis]);
    if (output != nullptr) state.ControlledElementOutput(axis).CopyElements(*output);
  }
}

bool TrvSystem::AccountTimeOnTarget(TrvRuntimeState& state, double errorX, double errorY) {
  // The comparisons are strict: a width of 0.5 gives a half-size of 0.25, and an error of exactly
  // 0.25 earns no time.
  if (errorX < targetHalfX_ && errorY < targetHalfY_) {
    state.AddTimeOnTarget(state.GetSamplePeriod());
    return true;
  }
  return false;
}
