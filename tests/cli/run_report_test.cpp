// The end of `run` and `simulate`: a tracking run that ended early says how much was logged,
// and a run with nothing to analyse fails although its file is kept; a full run succeeds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/experiment_controller.h"
#include "cli/report.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "simulation/frame_source.h"
#include "simulation/simulated_subject.h"

namespace {

// A run that stopped after `rows` samples, as Escape stops one.
class StoppedRun : public TrvFrameSource {
 public:
  explicit StoppedRun(int rows) : frame_(rows, 13) {
    for (int r = 0; r < rows; ++r) frame_.At(r, 0) = r * 0.02;
  }
  const TrvMatrix* RunExperiment(TrvExperimentSettings*) override { return &frame_; }
  double GetRunSeconds() const override { return frame_.Rows() * 0.02; }
  std::string GetRunError() const override { return ""; }

 private:
  TrvMatrix frame_;
};

TEST(RunReport, ARunEndedEarlyIsNamedAndOneWithoutResultsFails) {
  TrvMessageCapture engineLines;  // the engines' progress lines are not under test
  struct Case {
    int task;
    int rows;
    int code;
    std::string err;  // exactly
  };
  const Case cases[] = {
      {TrvTask::kPursuit, 146, 1,
       "WARNING: the run ended early: 146 of the 1024 samples of the measurement window were "
       "logged\nERROR: out.trv: no describing function can be estimated from 146 logged rows "
       "(the analysis needs a power of two, at least 128)\n"},
      // A step run ends by itself; its step result is its analysis.
      {TrvTask::kStep, 146, 0, ""},
  };
  for (const Case& c : cases) {
    TrvExperimentController controller;
    controller.GetExperiment()->GetGeneralSettings()->SetTaskType(c.task);
    StoppedRun run(c.rows);
    ASSERT_TRUE(controller.RunAndAnalyse(run));
    std::ostringstream err;
    EXPECT_EQ(TrvCliFinishRun(controller, "out.trv", err), c.code) << c.task;
    EXPECT_EQ(err.str(), c.err) << c.task;
  }

  TrvExperimentController controller;
  TrvSimulatedSubject subject{TrvSubjectParameters()};
  ASSERT_TRUE(controller.RunAndAnalyse(subject));
  std::ostringstream err;
  EXPECT_EQ(TrvCliFinishRun(controller, "out.trv", err), 0);
  EXPECT_EQ(err.str(), "");
}

}  // namespace
