/*
 * Turns runtime states into rows of a 13-column frame and checks what is kept when a run ends
 * early, on time or late. A frame must first be made by Init or handed over by SetFrame; each Add
 * then derives one row from the state, and TrimFrame cuts the frame down to the rows written. By
 * default a full frame drops further samples, but a state that logs its last samples makes the
 * engine overwrite the oldest rows, and trimming puts them back in time order. Messages are
 * captured so that their wording can be checked too.
 */
#include "simulation/data_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "simulation/runtime_state.h"

namespace {

using ::testing::HasSubstr;

// A state with distinct values in every logged field.
void FillState(TrvRuntimeState& state, int taskType, int outputRows) {
  state.SetTaskType(taskType);
  state.SetStartTime(1.0);
  // The logged time is clock minus start, here 3.5 - 1.0 = 2.5.
  state.SetClockTime(3.5);
  // The third value of the input position, the input velocity and the forcing is not logged.
  // Giving it a value of its own makes a mixed-up axis show.
  state.SetInputPosition(0.1, 0.2, 0.3);
  state.SetInputVelocity(1.1, 1.2, 1.3);
  state.SetForcingValues(0.4, -0.6, 0.9);
  for (int axis = 0; axis < 2; ++axis) {
    TrvMatrix& out = state.ControlledElementOutput(axis);
    // Row 0 of the output is the position and row 1 the velocity. An element with a single row has
    // no velocity to offer.
    out.Init(outputRows, 1);
    out.At(0, 0) = axis == 0 ? 0.25 : -0.75;
    if (outputRows > 1) out.At(1, 0) = axis == 0 ? 2.5 : -3.5;
  }
}

TEST(DataEngine, WritesTheThirteenColumnsOfASample) {
  const struct {
    int taskType;
    int outputRows;
    double errorX, errorY, velocityX, velocityY;
  } cases[] = {
      {1, 3, 0.4 - 0.25, -0.6 + 0.75, 2.5, -3.5},
      {2, 2, 0.4 - 0.25, -0.6 + 0.75, 2.5, -3.5},
      // Disturbance: the target is the centre, so the error is 0 - output.
      {3, 3, -0.25, 0.75, 2.5, -3.5},
      {4, 1, 0.4 - 0.25, -0.6 + 0.75, 0.0, 0.0},  // single-row output: no velocity
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taskType);
    TrvRuntimeState state;
    FillState(state, c.taskType, c.outputRows);
    TrvDataEngine engine;
    TrvMessageCapture messages;
    ASSERT_EQ(engine.Init(&state, 4), 1);
    EXPECT_EQ(messages.Take(), "Created databuffer with row count: 4\n");
    ASSERT_EQ(engine.Add(&state), 1);
    // The columns are elapsed time, input position, output position, error, forcing, input
    // velocity and output velocity, with x before y in each pair. The forcing is logged as it is
    // in the disturbance task too, although the error there ignores it.
    const double expected[13] = {2.5, 0.1,  0.2, 0.25, -0.75,       c.errorX,   c.errorY,
                                 0.4, -0.6, 1.1, 1.2,  c.velocityX, c.velocityY};
    const TrvMatrix& frame = *engine.GetFrame();
    ASSERT_EQ(frame.Cols(), 13);
    for (int col = 0; col < 13; ++col) EXPECT_DOUBLE_EQ(frame.At(0, col), expected[col]) << col;
    // Only one sample was added, so the next row must still hold the zeros it was created with.
    for (int col = 0; col < 13; ++col) EXPECT_EQ(frame.At(1, col), 0.0);
  }
}

TEST(DataEngine, DropsSamplesOnceFullAndTrimsToWhatWasWritten) {
  TrvRuntimeState state;
  FillState(state, 1, 3);
  TrvDataEngine engine;
  TrvMessageCapture messages;
  engine.Init(&state, 4);
  // Samples 5 and 6 find the frame full. They are dropped, yet Add still returns 1, so a long run
  // is not treated as a failure.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(engine.Add(&state), 1);
  messages.Take();
  EXPECT_EQ(engine.GetRowCount(), 4);
  EXPECT_EQ(engine.TrimFrame(), 1);
  EXPECT_EQ(engine.GetFrame()->Rows(), 4);

  // Stopped early: k rows; then the frame is trimmed, and a further sample must not be
  // written past its end.
  messages.Take();
  // A second Init on the same engine starts again at row 0 with the new capacity.
  engine.Init(&state, 8);
  messages.Take();
  for (int k = 0; k < 3; ++k) {
    state.SetClockTime(10.0 + k);
    engine.Add(&state);
  }
  EXPECT_EQ(engine.TrimFrame(), 1);
  const TrvMatrix* frame = engine.GetFrame();
  ASSERT_EQ(frame->Rows(), 3);
  // The third sample has clock 12 and start 1, so its elapsed time is 11.
  EXPECT_EQ(frame->At(2, 0), 11.0);
  // The capacity stays 8 after the trim although the frame now has 3 rows. Testing the row count
  // against the capacity alone would let the next Add write to a row that no longer exists.
  EXPECT_EQ(engine.GetCapacity(), 8);
  EXPECT_EQ(engine.TrimFrame(), 1);
  EXPECT_EQ(engine.GetFrame()->Rows(), 3) << "a second trim keeps the same rows";
  EXPECT_EQ(engine.GetFrame()->At(1, 0), 10.0);
  EXPECT_EQ(engine.Add(&state), 1);
  EXPECT_EQ(engine.GetFrame()->Rows(), 3);

  // Stopped before the first sample: a single zero row.
  messages.Take();
  engine.Init(&state, 8);
  messages.Take();
  EXPECT_EQ(engine.TrimFrame(), 1);
  ASSERT_EQ(engine.GetFrame()->Rows(), 1);
  ASSERT_EQ(engine.GetFrame()->Cols(), 13);
  for (int col = 0; col < 13; ++col) EXPECT_EQ(engine.GetFrame()->At(0, col), 0.0);
}

// With 7 samples in 4 rows, samples 5, 6 and 7 replace 1, 2 and 3, so the rows hold 5, 6, 7, 4
// until the trim turns them into 4, 5, 6, 7.
TEST(DataEngine, ARunLoggingItsLastSamplesKeepsTheLatestInTimeOrder) {
  // samples offered to a 4-row frame -> elapsed times of the rows kept
  const struct {
    int samples;
    std::vector<double> times;
  } cases[] = {
      {3, {1, 2, 3}},     // stopped before the ring filled
      {4, {1, 2, 3, 4}},  // exactly full
      {7, {4, 5, 6, 7}},  // went round part of the way
      {9, {6, 7, 8, 9}},  // more than once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.samples);
    TrvRuntimeState state;
    FillState(state, 1, 3);
    state.SetStartTime(0.0);
    state.SetLogsLastSamples(true);
    TrvDataEngine engine;
    // Only keeps the message Init prints out of the test output.
    testing::internal::CaptureStdout();
    ASSERT_EQ(engine.Init(&state, 4), 1);
    testing::internal::GetCapturedStdout();
    for (int k = 1; k <= c.samples; ++k) {
      state.SetClockTime(k);
      // The position is tied to the time, so a row put together from two samples would show up as
      // a mismatch below.
      state.SetInputPosition(10.0 * k, 0.0, 0.0);
      ASSERT_EQ(engine.Add(&state), 1);
    }
    // The count covers each sample offered, including those overwritten since.
    EXPECT_EQ(engine.GetSamplesSeen(), c.samples);
    ASSERT_EQ(engine.TrimFrame(), 1);
    ASSERT_EQ(engine.TrimFrame(), 1) << "a second trim must not rotate again";
    const TrvMatrix& frame = *engine.GetFrame();
    ASSERT_EQ(frame.Rows(), static_cast<int>(c.times.size()));
    for (int r = 0; r < frame.Rows(); ++r) {
      EXPECT_EQ(frame.At(r, 0), c.times[r]) << r;
      EXPECT_EQ(frame.At(r, 1), 10.0 * c.times[r]) << "rows stay whole";
    }
  }
}

// InitFrom reads the settings afresh on each call, so one state can go through all three set-ups.
// The step task turns the window at the end off even though the setting still asks for it.
TEST(DataEngine, InitFromTakesTheWindowOfTheExperimentButNotForStepTasks) {
  TrvExperimentSettings experiment;
  TrvGeneralSettings* general = experiment.GetGeneralSettings();
  TrvRuntimeState state;
  state.InitFrom(&experiment);
  EXPECT_FALSE(state.LogsLastSamples());
  general->SetMeasurementWindow(kTrvWindowAtEnd);
  state.InitFrom(&experiment);
  EXPECT_TRUE(state.LogsLastSamples());
  general->SetTaskType(TrvTask::kStep);
  state.InitFrom(&experiment);
  EXPECT_FALSE(state.LogsLastSamples());
}

TEST(DataEngine, RefusesAddBeforeInitAndImpossibleFrames) {
  TrvRuntimeState state;
  TrvDataEngine engine;
  TrvMessageCapture messages;
  EXPECT_EQ(engine.Add(&state), -1);
  EXPECT_EQ(messages.Take(),
            "Please intialize the DataEngine with Init(long) before adding data [in "
            "TrvDataEngine::Add()]\n");
  EXPECT_EQ(engine.GetFrame(), nullptr);

  // Zero and negative counts make no frame, and 1 << 30 rows of 13 columns are 13,958,643,712
  // values, more than a 32-bit int can count.
  for (int rows : {0, -5, 1 << 30}) {
    messages.Take();
    EXPECT_EQ(engine.Init(&state, rows), -1) << rows;
    EXPECT_THAT(messages.Take(), HasSubstr("Failed to create databuffer with row count: " +
                                           std::to_string(rows) + " [in TrvDataEngine.Init()]"));
    messages.Take();
    EXPECT_EQ(engine.Add(&state), -1) << "a failed Init leaves nothing to write into";
    messages.Take();
  }

  messages.Take();
  engine.Init(&state, 2);
  // The frame is valid here, so the null state alone causes the failure. The message gives the row
  // that was due, 0 of 2.
  EXPECT_EQ(engine.Add(nullptr), -1);
  EXPECT_THAT(messages.Take(),
              HasSubstr("Something went wrong while trying to add data to frame 0 of 2"));
}

TEST(DataEngine, SetFrameTakesTheMatrixAsAnEmptyFrame) {
  TrvRuntimeState state;
  FillState(state, 1, 3);
  TrvDataEngine engine;
  // The engine takes over the matrix, so the test does not delete it. Its 5 rows become the
  // capacity, and writing starts at row 0.
  engine.SetFrame(new TrvMatrix(5, 13));
  EXPECT_EQ(engine.GetCapacity(), 5);
  EXPECT_EQ(engine.GetRowCount(), 0);
  EXPECT_EQ(engine.Add(&state), 1);
  EXPECT_EQ(engine.GetFrame()->At(0, 0), 2.5);

  // The error matrix is shared and not the engine's to delete. It also replaces the earlier frame,
  // leaving the engine with none and a capacity of 0.
  engine.SetFrame(TrvMatrix::ErrorMatrix("test"));
  EXPECT_EQ(engine.GetFrame(), nullptr);
  EXPECT_EQ(engine.GetCapacity(), 0);
  // Had the engine deleted the shared error matrix, this would touch freed memory.
  EXPECT_FALSE(TrvMatrix::ErrorMatrix("still alive")->IsValid());
}

}  // namespace
