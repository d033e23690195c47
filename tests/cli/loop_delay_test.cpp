// The fit divides the measurement by the loop chain, so the chain's pure delay must be the one
// the loop really applies, also for a delay that is no whole number of samples: the engine's
// delay buffer and the chain agree on it.
#include <gtest/gtest.h>

#include <string>

#include "analysis/loop_chain.h"
#include "experiment/experiment_settings.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "simulation/runtime_state.h"
#include "simulation/system_dynamics_engine.h"

namespace {

// Samples from a raw device value to the control input it becomes, as the engine runs.
int EngineDelaySamples(TrvExperimentSettings& experiment) {
  TrvMessageCapture quiet;
  TrvRuntimeState state;
  state.InitFrom(&experiment);
  TrvSystemDynamicsEngine engine;
  EXPECT_TRUE(engine.SetSystemDynamics(&experiment));
  EXPECT_TRUE(engine.Init(&state));
  for (int k = 0; k < 200; ++k) {
    state.MouseRaw().At(0, 0) = k == 0 ? 1.0 : 0.0;
    engine.ProcessInputDevices(&state);
    if (state.InputPosition().At(0, 0) != 0.0) return k;
  }
  return -1;
}

TEST(LoopDelay, TheChainsPureDelayIsTheEnginesDelayBuffer) {
  struct Case {
    double delay;       // s
    double sampleTime;  // s
    int samples;        // the delay the loop applies, whole samples
  };
  const Case cases[] = {
      {0.05, 0.02, 1},   // 2.5 samples: a buffer of 2 rows, used 1 sample later
      {0.29, 0.01, 28},  // 29 samples, though 0.29 / 0.01 is a hair below 29
      {0.03, 0.02, 0},   // 1.5 samples: one row, used at once
      {0.1, 0.02, 4},   {0.0, 0.02, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.delay) + " s at " + std::to_string(c.sampleTime) + " s");
    TrvExperimentSettings experiment;
    experiment.GetGeneralSettings()->SetSampleTime(c.sampleTime);
    experiment.GetInputSettings()->SetInputDelay(c.delay);
    // A pass-through device, so that only the buffer delays the value.
    experiment.GetInputSettings()->SetMouseFilter(new TrvMatrix("1 0; 1 0"));
    EXPECT_EQ(EngineDelaySamples(experiment), c.samples);
    TrvLoopChain chain;
    std::string problem;
    ASSERT_TRUE(TrvMakeLoopChain(experiment, chain, problem)) << problem;
    EXPECT_EQ(chain.delaySamples, c.samples);
    EXPECT_EQ(chain.PureDelaySamples(), 1 + c.samples);
  }
}

}  // namespace
