// The per-run initialisation and the sample path of the dynamics engine.
#include <algorithm>
#include <cmath>

#include "experiment/setting_codes.h"
#include "numerics/array.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "signals/function_tf.h"
#include "signals/state_space.h"
#include "simulation/runtime_state.h"
#include "simulation/system_dynamics_engine.h"
#include "simulation/task_systems.h"

namespace {

const char kInitPlace[] = " [in TrvSystemDynamicsEngine::Init()]";
const char kLine[] = "-----------------------------";
// A delay typed as a multiple of the sample period (0.29 s at 0.01 s) must give that many
// rows, although the quotient comes out a hair below the integer.
const double kRowTolerance = 1e-9;

// The default input filter 40/(s + 40) and the default controlled element 1/s, as
// coefficient tables (numerator row, denominator row, ascending powers of s).
const char kDefaultFilter[] = "40 0; 40 1";
const char kDefaultElement[] = "1 0; 0 1;";

// A state-space system with two outputs from a coefficient table; null when either the
// transfer function or its realisation fails (`tfError` / `ssError` name which).
TrvStateSpace* MakeDefault(const char* table, double dt, const char* tfError, const char* ssError) {
  TrvMatrix coefficients(table);
  TrvFunctionTF tf;
  if (!coefficients.IsValid() || tf.SetFromMatrix(coefficients) != 1) {
    TrvMessage() << tfError << kInitPlace << std::endl;
    return nullptr;
  }
  auto* system = new TrvStateSpace(dt);
  if (system->FromTransferFunction(tf, 2) != 1) {
    delete system;
    TrvMessage() << ssError << kInitPlace << std::endl;
    return nullptr;
  }
  return system;
}

const char* DynamicsTitle(int axis) {
  switch (axis) {
    case kTrvAxisX:
      return "Horizontal dynamics ";
    case kTrvAxisY:
      return "Vertical dynamics ";
    default:
      return "Depth dynamics ";
  }
}

}  // namespace

bool TrvSystemDynamicsEngine::Init(TrvRuntimeState* state) {
  initialised_ = false;
  if (state == nullptr) {
    TrvMessage() << "ERROR: The initial/runtime state was NULL! Initialize it first before "
                    "initializing the SystemDynamicsEngine."
                 << kInitPlace << std::endl;
    return false;
  }
  try {
    samplePeriod_ = state->GetSamplePeriod();
    timeDelay_ = state->GetInputTimeDelay();
    sampleIndex_ = 0;

    if (timeDelay_ > 0.0 && timeDelay_ > samplePeriod_) {
      if (timeDelay_ >= state->GetRunDuration()) {
        TrvMessage() << "ERROR: The time delay is larger than or equal to the total experiment "
                        "time, please decrease the time delay or increase experiment time. [in "
                        "TrvSystemDynamicsEngine.Init()]"
                     << std::endl;
        return false;
      }
      const double rows = std::floor(timeDelay_ / samplePeriod_ + kRowTolerance);
      // A nonsensical (negative) sample period leaves no buffer rather than a broken one.
      if (rows >= 1.0) {
        const int n = static_cast<int>(std::min(rows, static_cast<double>(kMaxDelayRows)));
        delayBuffer_.reset(new TrvMatrix(n, 6));
      } else {
        delayBuffer_.reset();
      }
    } else {
      delayBuffer_.reset();
    }

    if (!InitFilters(*state)) return false;
    if (!InitSystem(*state)) return false;

    if (!system_->Init(state)) {
      TrvMessage() << "ERROR: Error occurred while initializing the TrvSystem object." << kInitPlace
                   << std::endl;
      return false;
    }
    // The logged error depends on the task actually simulated (the default system included).
    state->SetTaskType(system_->TaskType());
    initialised_ = true;
    return true;
  } catch (...) {
    initialised_ = false;
    TrvMessage() << "ERROR: Unknown Error occurred while trying to initialize the "
                    "SystemDynamicsEngine"
                 << kInitPlace << std::endl;
    return false;
  }
}

bool TrvSystemDynamicsEngine::InitFilters(TrvRuntimeState& state) {
  struct DefaultFilter {
    int device;
    const char* tfError;
    const char* ssError;
  };
  const DefaultFilter defaults[3] = {
      {kTrvJoystick, "ERROR: Could not create joystick filter TF.",
       "ERROR: Could not create joystick filter statespace."},
      {kTrvKeyboard, "ERROR: Could not create keyboard filter TF.",
       "ERROR: Could not create keyboard filter statespace."},
      {kTrvMouse, "ERROR: Could not create mouse filter TF.",
       "ERROR: Could not create mouse filter TF."},
  };
  for (const DefaultFilter& entry : defaults) {
    std::unique_ptr<TrvStateSpace>& filter = filters_[entry.device];
    if (!filter) {
      filter.reset(MakeDefault(kDefaultFilter, samplePeriod_, entry.tfError, entry.ssError));
      if (!filter) return false;
    }
    // Zeroed as well as copied: a filter kept from an earlier run holds that run's last state.
    for (int axis = 0; axis < 3; ++axis) {
      state.FilterState(entry.device, axis) = *filter->GetState();
      state.FilterState(entry.device, axis).SetZero();
    }
  }
  return true;
}

bool TrvSystemDynamicsEngine::InitSystem(TrvRuntimeState& state) {
  if (!system_) {
    std::unique_ptr<TrvSystem> fallback(new TrvCompensatoryFollowingSystem());
    TrvStateSpace* element =
        MakeDefault(kDefaultElement, samplePeriod_, "ERROR: Could not create default system TF.",
                    "ERROR: Could not create default system TF.");
    if (element == nullptr) return false;
    fallback->SetDynamics(kTrvAxisX, element);
    state.ControlledElementState(kTrvAxisX) = *element->GetState();
    state.ControlledElementOutput(kTrvAxisX) = *element->GetOutput();
    state.SetDimensionMask(TrvDimension::kHorizontal);
    system_ = std::move(fallback);
    return true;
  }
  int mask = 0;
  for (int axis = 0; axis < 3; ++axis) {
    TrvStateSpace* dynamics = system_->GetDynamics(axis);
    if (dynamics == nullptr) continue;
    // Every run starts at rest, also when the system was stepped in an earlier run.
    state.ControlledElementState(axis) = *dynamics->GetState();
    state.ControlledElementState(axis).SetZero();
    state.ControlledElementOutput(axis) = *dynamics->GetOutput();
    state.ControlledElementOutput(axis).SetZero();
    TrvMessage() << kLine << "\n" << DynamicsTitle(axis) << "\n" << std::endl;
    dynamics->Print();
    TrvMessage() << kLine << std::endl;
    mask += 1 << axis;
  }
  state.SetDimensionMask(mask);
  return true;
}

void TrvSystemDynamicsEngine::Run(TrvRuntimeState* state) {
  try {
    if (!initialised_ && !Init(state)) {
      TrvMessage() << "ERROR: System could not be initialized. [in TrvSystemDynamicsEngine::Run()]"
                   << std::endl;
      return;
    }
    ProcessInputDevices(state);
    double forcing[3];
    const TrvMatrix& gains = state->ForcingGains();
    for (int axis = 0; axis < 3; ++axis) {
      const TrvArray* samples = forcingSamples_[axis].get();
      double value = 0.0;
      if (samples != nullptr && sampleIndex_ < samples->Count()) value = samples->Get(sampleIndex_);
      // The sampled value goes through single precision, as the display and the log have
      // always seen it.
      forcing[axis] = static_cast<double>(static_cast<float>(value)) * gains.At(0, axis);
    }
    state->SetForcingValues(forcing[0], forcing[1], forcing[2]);
    state->SetForcingTime(sampleIndex_ * samplePeriod_);
    ++sampleIndex_;
    system_->Update(state);
  } catch (...) {
    TrvMessage() << "ERROR: Unknown error occurred in the system dynamics engine [in "
                    "TrvSystemDynamicsEngine.Run()]"
                 << std::endl;
  }
}

void TrvSystemDynamicsEngine::ProcessInputDevices(TrvRuntimeState* state) {
  if (state == nullptr) return;
  const int mask = state->GetDeviceMask();
  double position[3];
  double velocity[3];
  for (int axis = 0; axis < 3; ++axis) {
    double p = 0.0;
    double v = 0.0;
    for (int device = 0; device < 3; ++device) {
      TrvStateSpace* filter = filters_[device].get();
      if ((mask & (1 << device)) == 0 || filter == nullptr) continue;
      const TrvMatrix* y =
          filter->Step(state->FilterState(device, axis), state->RawInput(device).At(0, axis));
      if (y == nullptr) continue;
      const double gain = state->DeviceGains(device).At(0, axis);
      // The mouse starts the sum; the other devices add to what came before, then scale it.
      p = device == kTrvMouse ? y->At(0, 0) * gain : (p + y->At(0, 0)) * gain;
      if (y->Rows() >= 2) v = device == kTrvMouse ? y->At(1, 0) : v + y->At(1, 0);
    }
    position[axis] = p;
    velocity[axis] = v;
  }
  if (!delayBuffer_) {
    state->SetInputPosition(position[0], position[1], position[2]);
    state->SetInputVelocity(velocity[0], velocity[1], velocity[2]);
    return;
  }
  // Newest sample in row 0, oldest in the last row: a value is used N - 1 samples later.
  TrvMatrix& buffer = *delayBuffer_;
  buffer.RotateRowsDown();
  double* newest = buffer.RowData(0);
  for (int axis = 0; axis < 3; ++axis) {
    newest[axis] = position[axis];
    newest[3 + axis] = velocity[axis];
  }
  const double* oldest = buffer.RowData(buffer.Rows() - 1);
  state->SetInputPosition(oldest[0], oldest[1], oldest[2]);
  state->SetInputVelocity(oldest[3], oldest[4], oldest[5]);
}
