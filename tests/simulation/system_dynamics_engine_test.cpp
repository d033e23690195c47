// Set-up, initialisation and failure paths of the dynamics engine.
#include "simulation/system_dynamics_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "signals/state_space.h"
#include "simulation/support/sample_path.h"
#include "simulation/task_systems.h"

namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// The row count is the delay over the sample period, cut down to a whole number and capped at
// 1000: 0.055 / 0.01 is 5.5, so 5 rows. A plain cut of 0.29 / 0.01 would give 28, so the expected
// 29 needs some tolerance for rounding error before the cut.
TEST(SystemDynamicsEngine, DelayBufferRowsFollowTheDelay) {
  const struct {
    double delay, sampleTime, experimentTime;
    int rows;  // 0: no buffer
  } cases[] = {
      {0.0, 0.01, 2.0, 0},
      {0.01, 0.01, 2.0, 0},  // one period or less: used in the same sample
      {0.005, 0.01, 2.0, 0},
      {0.05, 0.01, 2.0, 5},
      {0.29, 0.01, 2.0, 29},  // the quotient is a hair below 29
      {0.1, 0.01, 2.0, 10},
      {100.0, 0.01, 200.0, 1000},  // capped
      // Not a whole number of periods: the rows are cut down, not rounded.
      {0.055, 0.01, 2.0, 5},
      {0.015, 0.01, 2.0, 1},
  };
  for (const auto& c : cases) {
    TrvSamplePathSetup setup;
    setup.inputDelay = c.delay;
    setup.sampleTime = c.sampleTime;
    setup.experimentTime = c.experimentTime;
    TrvSamplePath path(setup);
    ASSERT_TRUE(path.Start(16)) << c.delay;
    const TrvMatrix* buffer = path.dynamics->GetDelayBuffer();
    if (c.rows == 0) {
      EXPECT_EQ(buffer, nullptr) << c.delay;
    } else {
      ASSERT_NE(buffer, nullptr) << c.delay;
      EXPECT_EQ(buffer->Rows(), c.rows) << c.delay;
      EXPECT_EQ(buffer->Cols(), 6);
    }
  }
}

// A buffer of n rows gives a lag of n - 1 samples, so a 0.05 s delay at the default 0.01 s period
// has 5 rows but shows up 4 samples later. With no buffer, or with a single row, the input is used
// in the sample that wrote it.
TEST(SystemDynamicsEngine, InputWrittenAtSampleKIsUsedRowsMinusOneSamplesLater) {
  const struct {
    double delay;
    int lag;  // samples
  } cases[] = {{0.0, 0},
               {0.01, 0},
               {0.05, 4},
               {0.1, 9},
               // Fractions of a period: 5 rows, 4 samples; 1 row, no lag at all.
               {0.055, 4},
               {0.015, 0}};
  for (const auto& c : cases) {
    TrvSamplePathSetup setup;
    setup.inputDelay = c.delay;
    TrvSamplePath path(setup);
    ASSERT_TRUE(path.Start(64));
    // A ramp of raw values, so each sample's input names the sample it came from.
    for (int k = 0; k < 40; ++k) {
      path.state.MouseRaw().At(0, 0) = 0.01 * (k + 1);
      path.state.MouseRaw().At(0, 1) = -0.01 * (k + 1);
      path.Sample();
      // With a lag of 4, sample k = 3 still reads 0, and k = 4 reads 0.01 * (4 + 1 - 4) = 0.01,
      // the value written at k = 0.
      const double expected = k >= c.lag ? 0.01 * (k + 1 - c.lag) : 0.0;  // zeros at first
      EXPECT_NEAR(path.state.InputPosition().At(0, 0), expected, 1e-12) << c.delay << " " << k;
      EXPECT_NEAR(path.state.InputPosition().At(0, 1), -expected, 1e-12) << c.delay << " " << k;
    }
  }
}

// A delay equal to the run length is already refused, not just a longer one. The steps of Start
// are done by hand so that the capture opens after the system is built and holds the text of Init
// and Run alone.
TEST(SystemDynamicsEngine, DelayAsLongAsTheRunFailsInitAndRunKeepsRetrying) {
  TrvSamplePathSetup setup;
  setup.inputDelay = 2.0;
  setup.experimentTime = 2.0;
  TrvSamplePath path(setup);
  path.state.InitFrom(&path.experiment);
  ASSERT_TRUE(path.dynamics->SetSystemDynamics(&path.experiment));
  TrvMessageCapture messages;
  EXPECT_FALSE(path.dynamics->Init(&path.state));
  path.state.MouseRaw().At(0, 0) = 0.5;
  path.dynamics->Run(&path.state);
  path.dynamics->Run(&path.state);
  const std::string out = messages.Take();
  const std::string delayMessage =
      "ERROR: The time delay is larger than or equal to the total experiment time, please "
      "decrease the time delay or increase experiment time. [in TrvSystemDynamicsEngine.Init()]\n";
  const std::string runMessage =
      "ERROR: System could not be initialized. [in TrvSystemDynamicsEngine::Run()]\n";
  // Init reports the delay once. Each Run then tries Init again, which repeats that message, and
  // adds its own: 1 + 2 * 2 = 5 messages, in this order.
  EXPECT_EQ(out, delayMessage + delayMessage + runMessage + delayMessage + runMessage);
  EXPECT_FALSE(path.dynamics->IsInitialised());
  EXPECT_EQ(path.state.InputPosition().At(0, 0), 0.0) << "no movement";
  EXPECT_EQ(path.dynamics->GetSampleIndex(), 0);
}

// Init without a preceding SetSystemDynamics builds a default system and writes its task type and
// axis into the state. The state starts with pursuit on both axes so that the overwrite can be
// seen.
TEST(SystemDynamicsEngine, WithoutSystemRunsAHorizontalCompensatoryIntegrator) {
  TrvRuntimeState state;
  state.SetSamplePeriod(0.01);
  state.SetDimensionMask(TrvDimension::kBoth);
  state.SetTaskType(TrvTask::kPursuit);
  TrvSystemDynamicsEngine engine;
  TrvMessageCapture messages;
  ASSERT_TRUE(engine.Init(&state));
  messages.Take();
  auto* system = dynamic_cast<TrvCompensatoryFollowingSystem*>(engine.GetSystem());
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->TaskType(), 2);
  EXPECT_EQ(state.GetTaskType(), TrvTask::kCompensatory);
  EXPECT_EQ(state.GetDimensionMask(), TrvDimension::kHorizontal);
  ASSERT_TRUE(system->HasDynamics(kTrvAxisX));
  EXPECT_FALSE(system->HasDynamics(kTrvAxisY));
  EXPECT_EQ(system->GetDynamics(kTrvAxisX)->GetOutputCount(), 2);
  // Every device got the default 40/(s + 40) filter.
  for (int device = 0; device < 3; ++device) {
    ASSERT_NE(engine.GetFilter(device), nullptr);
    EXPECT_NEAR(engine.GetFilter(device)->GetA()->At(0, 0), -40.0, 1e-12);
  }
  // The integrator answers one sample late: after n updates with input u it shows (n-1) dt u.
  state.SetInputPosition(0.5, 0.0, 0.0);
  // Update is called directly instead of Run, so the input position set above is used as it
  // stands. After n = 3 updates the position is (3 - 1) * 0.01 * 0.5 = 0.01, while the second
  // output, the velocity, equals the input 0.5 without that delay.
  for (int k = 0; k < 3; ++k) system->Update(&state);
  ASSERT_EQ(state.ControlledElementOutput(kTrvAxisX).Rows(), 2);
  EXPECT_NEAR(state.ControlledElementOutput(kTrvAxisX).At(0, 0), 2 * 0.01 * 0.5, 1e-12);
  EXPECT_NEAR(state.ControlledElementOutput(kTrvAxisX).At(1, 0), 0.5, 1e-12);
}

// Dimension code 3 turns on both axes. The second-order element needs 2 states and gives 3 outputs
// on each of them; the depth axis has no dynamics, keeps a single output row and prints no
// heading.
TEST(SystemDynamicsEngine, InitSizesTheStateAndPrintsEachAxisDynamics) {
  TrvSamplePathSetup setup;
  setup.dimension = 3;
  setup.element = "1 0 0; 0 0 1;";  // 1/s^2: position, velocity, acceleration
  TrvSamplePath path(setup);
  path.state.InitFrom(&path.experiment);
  ASSERT_TRUE(path.dynamics->SetSystemDynamics(&path.experiment));
  TrvMessageCapture messages;
  ASSERT_TRUE(path.dynamics->Init(&path.state));
  const std::string out = messages.Take();
  EXPECT_THAT(out, HasSubstr("-----------------------------\nHorizontal dynamics \n\n"));
  EXPECT_THAT(out, HasSubstr("-----------------------------\nVertical dynamics \n\n"));
  EXPECT_THAT(out, HasSubstr("Matrices of TrvStateSpace"));
  EXPECT_EQ(out.find("Depth dynamics"), std::string::npos);
  EXPECT_EQ(path.state.GetDimensionMask(), TrvDimension::kBoth);
  for (int axis : {kTrvAxisX, kTrvAxisY}) {
    EXPECT_EQ(path.state.ControlledElementState(axis).Rows(), 2);
    EXPECT_EQ(path.state.ControlledElementOutput(axis).Rows(), 3);
    EXPECT_EQ(path.state.FilterState(kTrvMouse, axis).Rows(), 1);
  }
  EXPECT_EQ(path.state.ControlledElementOutput(kTrvAxisZ).Rows(), 1);
}

// A system built for codes 1 to 4 reports the same code back. 0 and 5 test both edges of that
// range, and a refused code leaves the engine without a system.
TEST(SystemDynamicsEngine, BuildsTheSystemOfEachTaskType) {
  const struct {
    int taskType;
    bool valid;
  } cases[] = {{1, true}, {2, true}, {3, true}, {4, true}, {0, false}, {5, false}, {-1, false}};
  for (const auto& c : cases) {
    TrvSamplePathSetup setup;
    setup.taskType = c.taskType;
    TrvSamplePath path(setup);
    TrvMessageCapture messages;
    const bool built = path.dynamics->SetSystemDynamics(&path.experiment);
    const std::string out = messages.Take();
    EXPECT_EQ(built, c.valid) << c.taskType;
    if (c.valid) {
      ASSERT_NE(path.dynamics->GetSystem(), nullptr);
      EXPECT_EQ(path.dynamics->GetSystem()->TaskType(), c.taskType);
      EXPECT_EQ(path.dynamics->GetSystem()->GetDescription(), path.experiment.Summary());
    } else {
      EXPECT_EQ(path.dynamics->GetSystem(), nullptr);
      EXPECT_EQ(out,
                "ERROR: Could not create a system of type [in "
                "TrvSystemDynamicsEngine::SetSystemDynamics()]" +
                    std::to_string(c.taskType) + "\n");
    }
  }
  TrvSystemDynamicsEngine engine;
  TrvMessageCapture messages;
  EXPECT_FALSE(engine.SetSystemDynamics(nullptr));
  EXPECT_THAT(messages.Take(), HasSubstr("ERROR: Could not set the system dynamics objects"));
}

TEST(SystemDynamicsEngine, TargetSizeComesFromTheExperiment) {
  // The braces matter: with empty parentheses instead, the language would read this line as a
  // function declaration.
  TrvSamplePath path(TrvSamplePathSetup{});
  // Has to be set before Start, which hands the full size to the system; the system keeps half of
  // it.
  path.experiment.GetSystemSettings()->SetTargetSize(0.3);
  ASSERT_TRUE(path.Start(8));
  EXPECT_FLOAT_EQ(path.dynamics->GetSystem()->GetTargetHalfSizeX(), 0.15f);
  EXPECT_FLOAT_EQ(path.dynamics->GetSystem()->GetTargetHalfSizeY(), 0.15f);
}

// Init, Run and ProcessInputDevices must each return on a null state. Their messages share one
// capture, so the checks look for parts of the text.
TEST(SystemDynamicsEngine, NullStateIsRefusedWithItsMessage) {
  TrvSystemDynamicsEngine engine;
  TrvMessageCapture messages;
  EXPECT_FALSE(engine.Init(nullptr));
  engine.Run(nullptr);
  engine.ProcessInputDevices(nullptr);
  const std::string out = messages.Take();
  EXPECT_THAT(out, HasSubstr("ERROR: The initial/runtime state was NULL! Initialize it first "
                             "before initializing the SystemDynamicsEngine. [in "
                             "TrvSystemDynamicsEngine::Init()]\n"));
  EXPECT_THAT(out, HasSubstr("ERROR: System could not be initialized."));
}

TEST(SystemDynamicsEngine, WritesItsDisposalLine) {
  // Opened before the engine and outside its block, so it is still collecting when the destructor
  // writes. The pattern has to match the whole text, so output from the constructor would fail the
  // test too.
  TrvMessageCapture messages;
  { TrvSystemDynamicsEngine engine; }
  EXPECT_THAT(messages.Take(), MatchesRegex("TrvSystemDynamicsEngine 0x[0-9a-f]+ disposed\\.\n"));
}

}  // namespace

namespace {

// The second run repeats InitFrom and both Init calls but not SetSystemDynamics, so it reuses the
// same system object. Motion left over from the first run would shift the second frame.
TEST(SystemDynamicsEngine, ASecondRunOnTheSameEngineStartsAtRest) {
  TrvSamplePathSetup setup;
  setup.element = "1 0 0; 0 0 1;";
  // Coefficients are in rising powers of s, numerator first, so this is 40 / (s + 40). Unlike the
  // pass-through default it has memory, which gives the test some filter state to find.
  setup.mouseFilter = "40 0; 40 1";
  TrvSamplePath path(setup);
  ASSERT_TRUE(path.Start(32));
  auto runOnce = [&path]() {
    for (int k = 0; k < 32; ++k) {
      path.state.MouseRaw().At(0, 0) = 0.3;
      path.Sample();
    }
    // A copy, because the data engine is initialised again before the second run and the first
    // frame has to outlive that.
    return TrvMatrix(*path.data.GetFrame());
  };
  const TrvMatrix first = runOnce();
  // Guards against an empty success: two frames of zeros would also compare equal.
  EXPECT_NE(first.At(31, 3), 0.0);
  TrvMessageCapture messages;
  path.state.InitFrom(&path.experiment);
  ASSERT_TRUE(path.dynamics->Init(&path.state));
  ASSERT_EQ(path.data.Init(&path.state, 32), 1);
  messages.Take();
  const TrvMatrix second = runOnce();
  for (int k = 0; k < 32; ++k) {
    for (int col = 1; col < 13; ++col) EXPECT_EQ(second.At(k, col), first.At(k, col)) << k;
  }
}

}  // namespace

namespace {

// The run length sets the number of forcing samples, so SetSystemDynamics has to refuse a bad one
// before it reserves them. NaN needs its own case because it compares false with every limit and
// would slip past a plain upper bound.
TEST(SystemDynamicsEngine, ImpossibleRunLengthsAreRefusedWithoutAllocating) {
  const struct {
    double experimentTime;
    bool built;
  } cases[] = {
      {1e12, false},  // would be 1e14 forcing samples
      {std::nan(""), false},
      {-5.0, true},  // no samples at all: the forcing value is 0 throughout
  };
  for (const auto& c : cases) {
    TrvSamplePathSetup setup;
    TrvSamplePath path(setup);
    path.experiment.GetGeneralSettings()->SetExperimentTime(c.experimentTime);
    TrvMessageCapture messages;
    const bool built = path.dynamics->SetSystemDynamics(&path.experiment);
    const std::string out = messages.Take();
    EXPECT_EQ(built, c.built) << c.experimentTime;
    if (!c.built) {
      EXPECT_THAT(out, HasSubstr("ERROR: Could not set the system dynamics objects [in "
                                 "TrvSystemDynamicsEngine::SetSystemDynamics()]"));
      EXPECT_EQ(path.dynamics->GetSystem(), nullptr);
    } else {
      EXPECT_EQ(path.dynamics->GetForcingSamples(kTrvAxisX)->Count(), 0);
    }
  }
}

}  // namespace
