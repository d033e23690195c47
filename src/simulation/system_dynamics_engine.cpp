// Construction and the per-experiment set-up of the dynamics engine.
#include "simulation/system_dynamics_engine.h"

#include <cmath>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/array.h"
#include "numerics/message_channel.h"
#include "signals/function_sine_sum.h"
#include "signals/function_tf.h"
#include "signals/random_generator.h"
#include "signals/state_space.h"
#include "simulation/forcing_preview.h"
#include "simulation/runtime_state.h"
#include "simulation/task_systems.h"

namespace {

// Appended to each message of this set-up, so a failed run can be told apart from the messages of
// Init, which carry their own place text.
const char kSetPlace[] = " [in TrvSystemDynamicsEngine::SetSystemDynamics()]";
// Far beyond the longest run the program offers (1400 s at 1000 Hz); a damaged experiment
// asking for more must not make the engine try to allocate it.
const double kMaxForcingSamples = 16.0 * 1024.0 * 1024.0;

// Hands ownership of a new task system to the caller, or null for an unknown task code, which
// SetSystemDynamics turns into a message and false.
TrvSystem* CreateSystem(int taskType) {
  switch (taskType) {
    case TrvTask::kPursuit:
      return new TrvPursuitFollowingSystem();
    case TrvTask::kCompensatory:
      return new TrvCompensatoryFollowingSystem();
    case TrvTask::kDisturbance:
      return new TrvCompensatoryDisturbanceSystem();
    case TrvTask::kStep:
      return new TrvStepResponseSystem();
    default:
      return nullptr;
  }
}

// The experiment stores transfer functions as coefficient tables; the conversion goes
// through the transfer function so that an improper table or too many outputs are caught.
TrvStateSpace* MakeStateSpace(const TrvMatrix& table, double dt, int outputs) {
  // `outputs` sets how many output rows a step yields. Filters ask for 2, because
  // ProcessInputDevices reads row 0 as position and row 1 as velocity; controlled elements ask for
  // 3. The caller owns the result.
  TrvFunctionTF tf;
  tf.SetFromMatrix(table);
  return new TrvStateSpace(dt, tf, outputs);
}

// Forcing-function value at t = 0, dt, 2 dt, ... (t accumulated by repeated addition).
TrvArray* SampleForcingFunction(const TrvMatrix& sineTable, double dt, int count) {
  TrvFunctionSineSum sum;
  sum.SetFromMatrix(sineTable);
  TrvArray* samples = new TrvArray(count);
  // Computing i * dt instead would round differently and change the last digits of the samples, so
  // a repeated run would no longer match exactly.
  double t = 0.0;
  for (int i = 0; i < count; ++i) {
    samples->At(i) = sum.Evaluate(t);
    t += dt;
  }
  return samples;
}

}  // namespace

TrvSystemDynamicsEngine::TrvSystemDynamicsEngine() = default;

TrvSystemDynamicsEngine::~TrvSystemDynamicsEngine() {
  system_.reset();
  for (auto& filter : filters_) filter.reset();
  delayBuffer_.reset();
  for (auto& samples : forcingSamples_) samples.reset();
  TrvMessage() << "TrvSystemDynamicsEngine " << TrvAddressText(this) << " disposed." << std::endl;
}

TrvStateSpace* TrvSystemDynamicsEngine::GetFilter(int device) const {
  return device >= 0 && device < 3 ? filters_[device].get() : nullptr;
}

const TrvArray* TrvSystemDynamicsEngine::GetForcingSamples(int axis) const {
  return axis >= 0 && axis < 3 ? forcingSamples_[axis].get() : nullptr;
}

bool TrvSystemDynamicsEngine::SetSystemDynamics(TrvExperimentSettings* experiment) {
  // The old system goes first, so after a failure GetSystem() is null and a following Init builds
  // its default compensatory system instead of running a stale task.
  system_.reset();
  if (experiment == nullptr) {
    TrvMessage() << "ERROR: Could not set the system dynamics objects" << kSetPlace << std::endl;
    return false;
  }
  try {
    TrvGeneralSettings& general = *experiment->GetGeneralSettings();
    TrvSystemSettings& settings = *experiment->GetSystemSettings();
    const TrvForcingFunctionSettings& forcing = *experiment->GetForcingFunctionSettings();
    const TrvInputSettings& input = *experiment->GetInputSettings();

    const int taskType = general.GetTaskType();
    system_.reset(CreateSystem(taskType));
    if (!system_) {
      TrvMessage() << "ERROR: Could not create a system of type" << kSetPlace << taskType
                   << std::endl;
      return false;
    }
    system_->SetDescription(experiment->Summary());

    const double dt = general.GetSampleTime();
    const double ratio = general.GetExperimentTime() / dt;
    // Written as a negated <= so that a NaN ratio (0 s at a period of 0) is refused along with
    // infinity and oversized runs. This also keeps the cast to int below within range.
    if (!(ratio <= kMaxForcingSamples)) {
      system_.reset();
      TrvMessage() << "ERROR: Could not set the system dynamics objects" << kSetPlace << std::endl;
      return false;
    }
    // The fraction is dropped and a negative ratio gives an empty array. For example, 60 s at 0.02
    // s gives 3000 samples; Run uses 0 as the forcing value once the index passes the end.
    const int count = ratio > 0.0 ? static_cast<int>(ratio) : 0;

    const int dimension = general.GetDimension();
    const TrvMatrix* elements[3] = {settings.GetHorizontalSystem(), settings.GetVerticalSystem(),
                                    settings.GetDepthSystem()};
    for (int axis = 0; axis < 3; ++axis) {
      // Samples of an axis that is not in use would otherwise survive from an earlier set-up.
      forcingSamples_[axis].reset();
      // The dimension is a bit mask: bit 0 horizontal, bit 1 vertical, bit 2 depth. A value of 3
      // therefore sets up the first two axes and skips depth.
      if ((dimension & (1 << axis)) == 0) continue;
      if (elements[axis] != nullptr) {
        system_->SetDynamics(axis, MakeStateSpace(*elements[axis], dt, 3));
      }
      const TrvMatrix* sineTable = forcing.GetSineTable(axis);
      if (sineTable != nullptr) {
        forcingSamples_[axis].reset(SampleForcingFunction(*sineTable, dt, count));
      }
    }

    // Only the pursuit task shows where its moving target goes; the step task's target jumps.
    if (taskType == TrvTask::kPursuit && general.ShowsPreview()) {
      // An axis outside the dimension passes a null table even when the experiment holds one for
      // it, so the preview gets sines only for axes in use.
      const bool x = (dimension & TrvDimension::kHorizontal) != 0;
      const bool y = (dimension & TrvDimension::kVertical) != 0;
      system_->Preview().Set(general.GetPreviewTime(), dt, x ? forcing.GetSineTable(0) : nullptr,
                             y ? forcing.GetSineTable(1) : nullptr);
    }

    // A square target for all tasks; the step task replaces this size below with a drawn one.
    const double targetSize = settings.GetTargetSize();
    system_->SetTargetSize(targetSize, targetSize);

    if (taskType == TrvTask::kStep) {
      // One seed is split into the generator's two seeds as remainder and quotient of 31329: seed
      // 31330 gives (1, 1), and the largest allowed seed gives (31328, 30081). The draws below
      // must keep their order and lengths, or the same seed would yield other targets.
      std::unique_ptr<TrvRandomGenerator> random(
          stepSeed_ < 0 ? TrvRandomGenerator::CreateTimeSeeded()
                        : new TrvRandomGenerator(static_cast<int>(stepSeed_ % 31329),
                                                 static_cast<int>(stepSeed_ / 31329)));
      TrvArray signs(3);
      random->Generate(signs);
      TrvArray size(1);
      random->GenerateRange(size, settings.GetStepTargetMinSize(), settings.GetStepTargetMaxSize());
      system_->SetTargetSize(size.Get(0), size.Get(0));
      settings.SetStepTargetSize(size.Get(0));
      TrvArray distances(3);
      random->GenerateRange(distances, settings.GetStepMinDistance(),
                            settings.GetStepMaxDistance());
      // A sign draw above 0.5 mirrors the distance: 0.3 with a draw of 0.7 becomes -0.3. The
      // settings thus only need to give the distance range once, for both directions.
      for (int i = 0; i < 3; ++i) {
        if (signs.Get(i) > 0.5) distances.At(i) = -distances.Get(i);
      }
      // The cast holds because CreateSystem makes a TrvStepResponseSystem for exactly this task
      // type.
      auto* step = static_cast<TrvStepResponseSystem*>(system_.get());
      step->SetStepTargets(distances.Get(0), distances.Get(1), distances.Get(2));
      // The signed distances are written back, so the experiment records the targets actually
      // used. The depth distance goes to the system alone.
      settings.SetStepHorizontalDistance(distances.Get(0));
      settings.SetStepVerticalDistance(distances.Get(1));
      step->SetRequiredTimeOnTarget(settings.GetStepTimeOnTarget());
    }

    // The position in this list is the device index, which must agree with the bit
    // ProcessInputDevices tests in the device mask.
    const TrvMatrix* filterTables[3] = {input.GetMouseFilter(), input.GetJoystickFilter(),
                                        input.GetKeyboardFilter()};
    for (int device = 0; device < 3; ++device) {
      // A device without a table is left null here, and InitFilters later gives it the default
      // filter.
      filters_[device].reset();
      if (filterTables[device] != nullptr) {
        filters_[device].reset(MakeStateSpace(*filterTables[device], dt, 2));
      }
    }
    return true;
  } catch (...) {
    // An exception may leave a system with only some of its axes, targets or filters set, so it is
    // dropped rather than left for Init to pick up.
    system_.reset();
    TrvMessage() << "ERROR: Could not set the system dynamics objects" << kSetPlace << std::endl;
    return false;
  }
}
