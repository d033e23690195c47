/*
 * Checks the settings objects that make up one experiment: derived timing, the one-line summary,
 * ownership of tables, logged output, forcing functions and the transfer function typed in the
 * editor. Some tests build a single section on its own, while those that need generated sine
 * tables or several sections start from a whole experiment. Tables are handed over as raw
 * pointers, so many checks compare addresses to tell whether a table was taken in, refused or
 * copied. Forcing functions do not look up the measurement time themselves; the caller passes it
 * in with each regeneration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "signals/function_tf.h"
#include "signals/random_generator.h"

namespace {

// Divided by a window length it gives the lowest frequency in rad/s; multiplied by a random draw
// it gives a phase in radians.
constexpr double kTwoPi = 6.283185307179586;

// Turns a whole table into one comparable string, so that a single check covers its size and all
// elements. A missing table becomes "none" instead of being dereferenced.
std::string Text(const TrvMatrix* m) {
  return m == nullptr ? "none" : m->ToByteString();
}

// The sample count is the largest power of two that fits in experiment time / sample time, and the
// measurement time is that count times the sample time.
TEST(GeneralSettings, TimingIsTheLargestPowerOfTwoOfSamples) {
  struct Case {
    double experimentTime;
    double sampleTime;
    // Zero when not even one sample fits, as with 0.01 s at 0.02 s per sample. A sample time of
    // zero makes the quotient infinite, so the count stops at 2^30, the largest power of two an
    // int can hold.
    int sampleCount;
    double measurementTime;
  };
  // First row: 30 / 0.02 = 1500 samples, the power of two below is 1024, and 1024 * 0.02 = 20.48
  // s. At 0.2 s there are only 150 samples, hence 128 and 25.6 s.
  const Case cases[] = {
      {30, 0.02, 1024, 20.48},
      {30, 0.01, 2048, 20.48},
      {30, 0.2, 128, 25.6},
      {1, 0.02, 32, 0.64},
      {1400, 0.01, 131072, 1310.72},
      // Values only a damaged file can bring: no samples, or the int-sized ceiling.
      {0, 0.02, 0, 0.0},
      {-5, 0.02, 0, 0.0},
      {NAN, 0.02, 0, 0.0},
      {0.01, 0.02, 0, 0.0},
      {30, 0.0, 1 << 30, 0.0},
  };
  for (const Case& c : cases) {
    TrvGeneralSettings g;
    g.SetSampleTime(c.sampleTime);
    g.SetExperimentTime(c.experimentTime);
    EXPECT_EQ(g.GetSampleCount(), c.sampleCount) << c.experimentTime << " s at " << c.sampleTime;
    EXPECT_NEAR(g.GetMeasurementTime(), c.measurementTime, 1e-9)
        << c.experimentTime << " s at " << c.sampleTime;
  }
}

// The run-in is what remains of the experiment time once the measurement window is placed at its
// end. A window at the start leaves none, and a step task ignores the window setting.
TEST(GeneralSettings, RunInIsTheTimeBeforeAWindowAtTheEndExceptInStepTasks) {
  TrvGeneralSettings g;
  EXPECT_EQ(g.GetMeasurementWindow(), kTrvWindowAtStart);
  EXPECT_FALSE(g.LogsLastSamples());
  EXPECT_EQ(g.GetRunInTime(), 0.0);
  g.SetMeasurementWindow(kTrvWindowAtEnd);
  EXPECT_TRUE(g.LogsLastSamples());
  // 1024 samples of 0.02 s fill 20.48 of the 30 s, so the first 9.52 s are run-in.
  EXPECT_NEAR(g.GetRunInTime(), 30.0 - 20.48, 1e-12);
  g.SetTaskType(TrvTask::kStep);
  EXPECT_FALSE(g.LogsLastSamples());
  EXPECT_EQ(g.GetRunInTime(), 0.0);
}

// A preview time is rounded to the nearest whole number of samples and held between 0 and
// kMaxPreviewTime. The sample time has to be set first, because the rounding uses the value in
// force at that moment.
TEST(GeneralSettings, PreviewTimeIsKeptInRangeAtTheSampleTimesResolution) {
  struct Case {
    double sampleTime;
    double typed;
    double stored;
  };
  // 0.511 / 0.02 = 25.55 rounds to 26 samples, 0.52 s, while 0.509 gives 25.45 and so 25 samples,
  // 0.5 s. With 0.03 s samples the 2 s limit is no whole multiple: 67 samples would be 2.01 s, so
  // 7.0 ends at 66 samples, 1.98 s. Infinity is treated like NaN and gives 0, not the maximum.
  const Case cases[] = {
      {0.02, 0.5, 0.5},      {0.02, 0.511, 0.52}, {0.02, 0.509, 0.5}, {0.01, 0.006, 0.01},
      {0.02, 0.009, 0.0},    {0.02, 2.0, 2.0},    {0.02, 7.0, 2.0},   {0.035, 1.99, 1.995},
      {0.03, 1.99, 1.98},    {0.03, 7.0, 1.98},   {0.02, -0.5, 0.0},  {0.02, NAN, 0.0},
      {0.02, INFINITY, 0.0},
  };
  for (const Case& c : cases) {
    TrvGeneralSettings g;
    g.SetSampleTime(c.sampleTime);
    g.SetPreviewTime(c.typed);
    EXPECT_NEAR(g.GetPreviewTime(), c.stored, 1e-12) << c.typed << " s at " << c.sampleTime;
    // Checked without a tolerance: rounding to whole samples may not carry the result past the
    // limit, not even by the last bit.
    EXPECT_LE(g.GetPreviewTime(), TrvGeneralSettings::kMaxPreviewTime);
  }
  TrvGeneralSettings g;
  EXPECT_FALSE(g.ShowsPreview());
  g.SetPreviewTime(0.4);
  EXPECT_TRUE(g.ShowsPreview());
  // A preview time above zero is not enough; these tasks show no preview whatever time is stored.
  for (int task : {TrvTask::kCompensatory, TrvTask::kDisturbance, TrvTask::kStep}) {
    g.SetTaskType(task);
    EXPECT_FALSE(g.ShowsPreview()) << task;
  }
}

// Setting the sample time alone must update the count, with no further call: 30 s give 1500
// samples at first, then 3000, so 1024 becomes 2048.
TEST(GeneralSettings, ChangingTheSampleTimeRecomputesTiming) {
  TrvGeneralSettings g;
  EXPECT_EQ(g.GetSampleCount(), 1024);
  g.SetSampleTime(0.01);
  EXPECT_EQ(g.GetSampleCount(), 2048);
  EXPECT_EQ(g.GetFileName(), "New Experiment.trv");
}

// A new experiment can be run at once: each axis already has ten sines with columns amplitude,
// frequency and phase, drawn from its own default seed of 100, 200 or 300.
TEST(ExperimentSettings, NewExperimentHasGeneratedForcingFunctionsAndNoData) {
  TrvExperimentSettings e;
  const TrvForcingFunctionSettings* f = e.GetForcingFunctionSettings();
  // The lowest frequency that completes a full period in the window, here 2 * pi / 20.48 = 0.307
  // rad/s.
  const double w0 = kTwoPi / e.GetGeneralSettings()->GetMeasurementTime();
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(f->GetSeed(a), 100 * (a + 1));
    const TrvMatrix* table = f->GetSineTable(a);
    const TrvArray* multiples = f->GetMultiples(a);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(multiples, nullptr);
    ASSERT_EQ(table->Rows(), 10);
    ASSERT_EQ(table->Cols(), 3);
    ASSERT_EQ(multiples->Count(), 10);
    // The table's frequencies are the stored multiples of the measurement window.
    for (int r = 0; r < 10; ++r) EXPECT_NEAR(table->At(r, 1), multiples->Get(r) * w0, 1e-9);
  }
  EXPECT_EQ(e.GetOutputSettings()->GetRawData(), nullptr);
  EXPECT_EQ(e.GetOutputSettings()->GetRunEndTable(), nullptr);
  EXPECT_EQ(e.GetOutputSettings()->GetStepResultCount(), 0);
  EXPECT_EQ(Text(e.GetSystemSettings()->GetHorizontalSystem()),
            TrvMatrix("1 0; 0 1;").ToByteString());
  EXPECT_EQ(Text(e.GetInputSettings()->GetKeyboardFilter()),
            TrvMatrix("40 0; 40 1").ToByteString());
}

// Each case changes a fresh experiment and compares the complete text, so spacing, separators and
// the order of the parts are fixed too.
TEST(ExperimentSettings, SummaryDescribesTheSetUp) {
  struct Case {
    const char* what;
    std::function<void(TrvExperimentSettings&)> change;
    const char* summary;
  };
  const Case cases[] = {
      {"defaults", [](TrvExperimentSettings&) {},
       "Horizontal Pursuit Following tracking task @50Hz;30 seconds;Mouse Input;640x480 "
       "graphics;1st order predictor;"},
      {"step response before its first run",
       [](TrvExperimentSettings& e) { e.GetGeneralSettings()->SetTaskType(TrvTask::kStep); },
       "Horizontal Step Response tracking task [run 1 of 3] @50Hz;30 seconds;Mouse Input;"
       "640x480 graphics;1st order predictor;"},
      {"vertical compensatory, joystick, full screen, 0th order",
       [](TrvExperimentSettings& e) {
         e.GetGeneralSettings()->SetDimension(TrvDimension::kVertical);
         e.GetGeneralSettings()->SetTaskType(TrvTask::kCompensatory);
         e.GetGeneralSettings()->SetInputDevice(TrvInputDevice::kJoystick);
         e.GetGeneralSettings()->SetWindowed(false);
         e.GetSystemSettings()->SetPredictorOrder(0);
       },
       "Vertical Compensatory Following tracking task @50Hz;30 seconds;Joystick Input;"
       "Fullscreen Graphics;0th order predictor;"},
      {"both axes, disturbance, keyboard, 100 Hz, 2nd order, 12.5 s",
       [](TrvExperimentSettings& e) {
         e.GetGeneralSettings()->SetDimension(TrvDimension::kBoth);
         e.GetGeneralSettings()->SetTaskType(TrvTask::kDisturbance);
         e.GetGeneralSettings()->SetInputDevice(TrvInputDevice::kKeyboard);
         e.GetGeneralSettings()->SetSampleTime(0.01);
         e.GetGeneralSettings()->SetExperimentTime(12.5);
         e.GetSystemSettings()->SetPredictorOrder(2);
       },
       "Horizontal&Vertical Compensatory Disturbance tracking task @100Hz;12.5 seconds;Keyboard "
       "Input;640x480 graphics;2nd order predictor;"},
      {"unknown codes contribute nothing, predictor off",
       [](TrvExperimentSettings& e) {
         // Codes outside the known ones are skipped rather than printed as numbers. With both axis
         // and task unknown, the words "tracking task" disappear as well.
         e.GetGeneralSettings()->SetDimension(4);
         e.GetGeneralSettings()->SetTaskType(9);
         e.GetGeneralSettings()->SetInputDevice(3);
         e.GetSystemSettings()->SetPredictorOn(false);
       },
       "@50Hz;30 seconds;640x480 graphics;No predictor;"},
      {"3rd order is named, 5th order prints nothing",
       [](TrvExperimentSettings& e) { e.GetSystemSettings()->SetPredictorOrder(5); },
       "Horizontal Pursuit Following tracking task @50Hz;30 seconds;Mouse Input;640x480 "
       "graphics;"},
      {"step counts from a damaged file",
       [](TrvExperimentSettings& e) {
         e.GetGeneralSettings()->SetTaskType(TrvTask::kStep);
         // The run shown is the current step plus one, held at the number of repeats. Adding one
         // to the largest int would overflow, yet the text must still read 3 of 3.
         e.GetSystemSettings()->SetCurrentStep(2147483647);
         e.GetSystemSettings()->SetPredictorOrder(3);
       },
       "Horizontal Step Response tracking task [run 3 of 3] @50Hz;30 seconds;Mouse "
       "Input;640x480 graphics;3rd order predictor;"},
      {"step series with every run done",
       [](TrvExperimentSettings& e) {
         e.GetGeneralSettings()->SetTaskType(4);
         // Steps count from zero, so 3 of 3 repeats means all runs are done; the summary stays at
         // run 3 instead of naming a fourth.
         e.GetSystemSettings()->SetCurrentStep(3);
       },
       "Horizontal Step Response tracking task [run 3 of 3] @50Hz;30 seconds;Mouse Input;"
       "640x480 graphics;1st order predictor;"},
  };
  for (const Case& c : cases) {
    TrvExperimentSettings e;
    c.change(e);
    EXPECT_EQ(e.Summary(), c.summary) << c.what;
  }
}

// Every table setter of the systems and filters refuses what is not a usable table and
// keeps the previous one.
TEST(ExperimentSettings, TableSettersRefuseMissingAndInvalidTables) {
  // One table of the experiment seen through its setter, getter and reset, so that the same checks
  // run on all six.
  struct Slot {
    const char* name;
    std::function<bool(TrvExperimentSettings&, TrvMatrix*)> set;
    std::function<TrvMatrix*(TrvExperimentSettings&)> get;
    std::function<void(TrvExperimentSettings&)> reset;
  };
  const Slot slots[] = {
      {"horizontal system",
       [](TrvExperimentSettings& e, TrvMatrix* m) {
         return e.GetSystemSettings()->SetHorizontalSystem(m);
       },
       [](TrvExperimentSettings& e) { return e.GetSystemSettings()->GetHorizontalSystem(); },
       [](TrvExperimentSettings& e) { e.GetSystemSettings()->ResetHorizontalSystem(); }},
      {"vertical system",
       [](TrvExperimentSettings& e, TrvMatrix* m) {
         return e.GetSystemSettings()->SetVerticalSystem(m);
       },
       [](TrvExperimentSettings& e) { return e.GetSystemSettings()->GetVerticalSystem(); },
       [](TrvExperimentSettings& e) { e.GetSystemSettings()->ResetVerticalSystem(); }},
      {"depth system",
       [](TrvExperimentSettings& e, TrvMatrix* m) {
         return e.GetSystemSettings()->SetDepthSystem(m);
       },
       [](TrvExperimentSettings& e) { return e.GetSystemSettings()->GetDepthSystem(); },
       [](TrvExperimentSettings& e) { e.GetSystemSettings()->ResetDepthSystem(); }},
      {"mouse filter",
       [](TrvExperimentSettings& e, TrvMatrix* m) {
         return e.GetInputSettings()->SetMouseFilter(m);
       },
       [](TrvExperimentSettings& e) { return e.GetInputSettings()->GetMouseFilter(); },
       [](TrvExperimentSettings& e) { e.GetInputSettings()->ResetMouseFilter(); }},
      {"joystick filter",
       [](TrvExperimentSettings& e, TrvMatrix* m) {
         return e.GetInputSettings()->SetJoystickFilter(m);
       },
       [](TrvExperimentSettings& e) { return e.GetInputSettings()->GetJoystickFilter(); },
       [](TrvExperimentSettings& e) { e.GetInputSettings()->ResetJoystickFilter(); }},
      {"keyboard filter",
       [](TrvExperimentSettings& e, TrvMatrix* m) {
         return e.GetInputSettings()->SetKeyboardFilter(m);
       },
       [](TrvExperimentSettings& e) { return e.GetInputSettings()->GetKeyboardFilter(); },
       [](TrvExperimentSettings& e) { e.GetInputSettings()->ResetKeyboardFilter(); }},
  };
  for (const Slot& slot : slots) {
    TrvExperimentSettings e;
    const std::string original = Text(slot.get(e));
    // An accepted table belongs to the settings from here on; the test keeps the pointer only to
    // compare addresses.
    TrvMatrix* custom = new TrvMatrix("5 0; 5 1");
    ASSERT_TRUE(slot.set(e, custom)) << slot.name;
    EXPECT_EQ(slot.get(e), custom) << slot.name;

    EXPECT_FALSE(slot.set(e, nullptr)) << slot.name;
    // The error matrix is a shared object, so a setter has to turn it down without disposing of
    // it, unlike the empty table below, which was allocated for this call.
    EXPECT_FALSE(slot.set(e, TrvMatrix::ErrorMatrix("test"))) << slot.name;
    EXPECT_FALSE(slot.set(e, new TrvMatrix(0, 3))) << slot.name;  // disposed, not leaked
    EXPECT_EQ(slot.get(e), custom) << slot.name;

    // After the reset the custom table may be gone, so only the text of the built-in table is
    // compared, not the old pointer.
    slot.reset(e);
    EXPECT_EQ(Text(slot.get(e)), original) << slot.name;
  }
}

// There are two ways in. SetRawData copies a finished run, insists on 13 columns and records the
// row count in a 1x1 run-end table; AdoptRawData takes over the pointer itself and leaves that
// table alone.
TEST(OutputSettings, SetRawDataKeepsACopyOfThirteenColumnTablesOnly) {
  TrvOutputSettings out;
  TrvMatrix twelve(5, 12);
  EXPECT_FALSE(out.SetRawData(&twelve));
  EXPECT_EQ(out.GetRawData(), nullptr);
  EXPECT_EQ(out.GetRunEndTable(), nullptr);

  TrvMatrix run(7, 13);
  // Marks the very last element, which arrives only if all rows and columns are copied.
  run.At(6, 12) = 4.5;
  ASSERT_TRUE(out.SetRawData(&run));
  // The matrix lives on the stack of this test, so the settings must hold their own copy and not
  // its address.
  ASSERT_NE(out.GetRawData(), &run);
  EXPECT_EQ(out.GetRawData()->At(6, 12), 4.5);
  ASSERT_NE(out.GetRunEndTable(), nullptr);
  EXPECT_EQ(out.GetRunEndTable()->Rows(), 1);
  EXPECT_EQ(out.GetRunEndTable()->Cols(), 1);
  EXPECT_EQ(out.GetRunEndTable()->At(0, 0), 7);

  // A refused table may not disturb either result: the 7 rows of the earlier run and its run-end
  // count both stay.
  EXPECT_FALSE(out.SetRawData(&twelve));
  EXPECT_EQ(out.GetRawData()->Rows(), 7);
  EXPECT_EQ(out.GetRunEndTable()->At(0, 0), 7);

  // The file reader's path: any width, and the run-end table stays as it was.
  TrvMatrix* other = new TrvMatrix(3, 4);
  ASSERT_TRUE(out.AdoptRawData(other));
  EXPECT_EQ(out.GetRawData(), other);
  EXPECT_EQ(out.GetRunEndTable()->At(0, 0), 7);
  EXPECT_FALSE(out.AdoptRawData(TrvMatrix::ErrorMatrix("test")));
  EXPECT_EQ(out.GetRawData(), other);
}

TEST(OutputSettings, StepResultsAreCopiedInOrderAndCleared) {
  TrvOutputSettings out;
  TrvStepResult first(4.0, 3.0, 2.5);
  out.AddStepResult(first);
  // Changed after the call: the stored result must keep 2.5, which shows that a copy was added.
  first.time = 99.0;
  out.AddStepResult(TrvStepResult(1.0, 2.0, 3.0));
  ASSERT_EQ(out.GetStepResultCount(), 2);
  EXPECT_EQ(out.GetStepResults()[0].time, 2.5);
  EXPECT_EQ(out.GetStepResults()[1].horizontalDifficulty, 1.0);
  out.ClearStepResults();
  EXPECT_EQ(out.GetStepResultCount(), 0);
  EXPECT_TRUE(out.GetStepResults().empty());
}

// Covers the three seed modes. A random seed is stored for the axis, the default mode puts 100 *
// (axis + 1) back, and the stored mode draws from whatever SetSeed left. Equal seeds give equal
// tables, so the text of the table tells which seed was used.
TEST(ForcingFunctionSettings, DefaultSeedRestoresThePhasesAfterARandomOne) {
  TrvExperimentSettings e;
  TrvForcingFunctionSettings* f = e.GetForcingFunctionSettings();
  const double T = e.GetGeneralSettings()->GetMeasurementTime();
  const std::string before = Text(f->GetSineTable(1));

  f->Regenerate(1, T, TrvForcingFunctionSettings::kRandomSeed);
  // Random seeds come from 0 to 6, so one can never equal the default of 200 and the phases are
  // bound to be drawn from another seed.
  EXPECT_GE(f->GetSeed(1), 0);
  EXPECT_LE(f->GetSeed(1), 6);
  EXPECT_NE(Text(f->GetSineTable(1)), before);

  f->Regenerate(1, T, TrvForcingFunctionSettings::kDefaultSeed);
  EXPECT_EQ(f->GetSeed(1), 200);
  EXPECT_EQ(Text(f->GetSineTable(1)), before);

  // The stored seed is used as it is.
  f->SetSeed(1, 4321);
  f->Regenerate(1, T, TrvForcingFunctionSettings::kStoredSeed);
  EXPECT_EQ(f->GetSeed(1), 4321);
  EXPECT_NE(Text(f->GetSineTable(1)), before);
}

// New axis settings take effect at the next regeneration, which also spreads the frequencies over
// the window length it is given.
TEST(ForcingFunctionSettings, RegenerationFollowsTheAxisSettings) {
  TrvExperimentSettings e;
  TrvForcingFunctionSettings* f = e.GetForcingFunctionSettings();
  f->SetSineCount(2, 4);
  f->SetFilterType(2, TrvFilter::kSquareSpectrum);
  f->RegenerateAll(40.0);
  const TrvMatrix* table = f->GetSineTable(2);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Rows(), 4);
  ASSERT_EQ(f->GetMultiples(2)->Count(), 4);
  // The first sine is the second multiple of the base frequency: 2 * 2 * pi / 40 = 0.314 rad/s.
  EXPECT_NEAR(table->At(0, 1), 2 * kTwoPi / 40.0, 1e-12);
  // Axes left alone keep ten sines.
  EXPECT_EQ(f->GetSineTable(0)->Rows(), 10);
}

// With zero sines both getters return null rather than an empty table, so callers have to test for
// null before reading rows.
TEST(ForcingFunctionSettings, AGenerationWithoutSinesLeavesNoTable) {
  TrvForcingFunctionSettings f;
  f.SetSineCount(0, 0);
  f.Regenerate(0, 20.48, TrvForcingFunctionSettings::kStoredSeed);
  EXPECT_EQ(f.GetSineTable(0), nullptr);
  EXPECT_EQ(f.GetMultiples(0), nullptr);
}

// Repeats the draw with a generator of its own, seeded from the seed the call stored, and so
// predicts each new phase exactly.
TEST(ForcingFunctionSettings, RandomisePhasesRedrawsOnlyThePhases) {
  TrvExperimentSettings e;
  TrvForcingFunctionSettings* f = e.GetForcingFunctionSettings();
  // A deep copy, since the table behind the getter is about to change.
  TrvMatrix before(*f->GetSineTable(0));
  f->RandomisePhases(0);

  const int seed = f->GetSeed(0);
  ASSERT_GE(seed, 0);
  ASSERT_LE(seed, 6);
  // The second seed is the integer half of the first, for example 5 and 2. Both must match the
  // settings' own generator or the predicted phases differ.
  TrvRandomGenerator expected(seed, seed / 2);
  TrvArray u(before.Rows());
  expected.Generate(u);
  const TrvMatrix* after = f->GetSineTable(0);
  ASSERT_EQ(after->Rows(), before.Rows());
  for (int r = 0; r < before.Rows(); ++r) {
    EXPECT_EQ(after->At(r, 0), before.At(r, 0));
    EXPECT_EQ(after->At(r, 1), before.At(r, 1));
    // A draw of 0.25 becomes a quarter turn, 1.571 rad.
    EXPECT_DOUBLE_EQ(after->At(r, 2), u.Get(r) * kTwoPi);
  }
  EXPECT_EQ(f->GetMultiples(0)->Count(), before.Rows());
}

TEST(ForcingFunctionSettings, RandomisePhasesWithoutAThreeColumnTableChangesNothing) {
  TrvForcingFunctionSettings f;  // no tables
  f.RandomisePhases(0);
  EXPECT_EQ(f.GetSeed(0), 100);
  // Two columns leave no place for a phase. The call must return before it picks a new seed, so
  // the default of 200 survives along with the table.
  ASSERT_TRUE(f.SetSineTable(1, new TrvMatrix("1 2; 3 4;")));
  f.RandomisePhases(1);
  EXPECT_EQ(f.GetSeed(1), 200);
  EXPECT_EQ(f.GetSineTable(1)->At(1, 1), 4);
}

// A missing field and an invalid one differ: while either field is null no function is built, but
// an invalid table only leaves its own half unset. The caller owns the function returned.
TEST(ExperimentSettings, EditorFunctionIsBuiltFromTheValidFields) {
  TrvExperimentSettings e;
  EXPECT_EQ(e.BuildEditorFunction(), nullptr);
  e.SetEditorDenominator(new TrvMatrix("40 1"));
  EXPECT_EQ(e.BuildEditorFunction(), nullptr);  // numerator missing

  e.SetEditorNumerator(new TrvMatrix("40"));
  std::unique_ptr<TrvFunctionTF> both(e.BuildEditorFunction());
  ASSERT_NE(both, nullptr);
  ASSERT_TRUE(both->HasNumerator());
  ASSERT_TRUE(both->HasDenominator());
  // Coefficients start with the constant term: at zero the denominator "40 1" is 40, and 40 / 40 =
  // 1.
  EXPECT_DOUBLE_EQ(both->Evaluate(0.0), 1.0);
  EXPECT_DOUBLE_EQ(both->Evaluate(40.0), 0.5);

  // An unparsable numerator: only the denominator is set.
  e.SetEditorNumerator(new TrvMatrix(0, 1));
  std::unique_ptr<TrvFunctionTF> denominatorOnly(e.BuildEditorFunction());
  ASSERT_NE(denominatorOnly, nullptr);
  EXPECT_FALSE(denominatorOnly->HasNumerator());
  EXPECT_TRUE(denominatorOnly->HasDenominator());

  // The shared error matrix is never taken in.
  TrvMatrix* kept = e.GetEditorNumerator();
  e.SetEditorNumerator(TrvMatrix::ErrorMatrix("test"));
  EXPECT_EQ(e.GetEditorNumerator(), kept);
  e.ClearEditorFunction();
  EXPECT_EQ(e.GetEditorNumerator(), nullptr);
  EXPECT_EQ(e.GetEditorDenominator(), nullptr);
}

}  // namespace
