// Each control of the main window writes its one setting and nothing else; refreshes write
// nothing; the frequency and resolution lists; which controls are enabled.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "experiment/experiment_settings.h"
#include "experiment/sample_rates.h"
#include "gui/main_window/handler_connection.h"
#include "gui/main_window/main_window_enabling.h"
#include "gui/main_window/main_window_refresh.h"
#include "gui/main_window/widget_names.h"
#include "gui/main_window/window_controls.h"
#include "gui/support/window_driver.h"
#include "numerics/message_channel.h"

namespace {

// A new window with fresh settings for every test. The tests change its experiment freely and do
// not put the settings back.
class SettingsHandlers : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window.Started()); }

  WindowDriver window;
};

// One change described twice: act makes it through the window, and expect makes it directly on a
// copy of the settings. The test then requires both to give the same experiment.
struct ControlCase {
  const char* what;
  std::function<void(WindowDriver&)> act;
  std::function<void(TrvExperimentSettings&)> expect;
};

TEST_F(SettingsHandlers, EachControlWritesItsOneSetting) {
  using E = TrvExperimentSettings;
  // Changing the experiment time or the sample time changes the measurement time, and the sine
  // tables are made for that. The window rebuilds them, so the expected copy has to do the same or
  // the two texts would differ.
  const auto regenerate = [](E& e) {
    e.GetForcingFunctionSettings()->RegenerateAll(e.GetGeneralSettings()->GetMeasurementTime());
  };
  // List positions are not the stored codes: the task at index 2 is stored as 3, and the device at
  // index 2 as 4. The cases run in order on one window, so each starts from what the earlier ones
  // left. The preview case needs the 0.02 s sample time, where 0.733 s is 36.65 samples and
  // becomes 37, or 0.74 s; it therefore stands before the case that sets 0.01 s.
  const std::vector<ControlCase> cases = {
      {"experiment name", [](WindowDriver& w) { w.Type(trv_widget::kExperimentName, "Pilot 7"); },
       [](E& e) {
         e.GetGeneralSettings()->SetExperimentName("Pilot 7");
         // Typing a name also sets the file name, so this one control has two effects that must
         // both be expected.
         e.GetGeneralSettings()->SetFileName("Pilot 7.trv");
       }},
      {"subject", [](WindowDriver& w) { w.Type(trv_widget::kSubjectName, "Ann"); },
       [](E& e) { e.GetGeneralSettings()->SetSubjectName("Ann"); }},
      {"task", [](WindowDriver& w) { w.Choose(trv_widget::kTask, 2); },
       [](E& e) { e.GetGeneralSettings()->SetTaskType(3); }},
      {"task, second list", [](WindowDriver& w) { w.Choose(trv_widget::kSystemTask, 3); },
       [](E& e) { e.GetGeneralSettings()->SetTaskType(4); }},
      {"axes", [](WindowDriver& w) { w.Choose(trv_widget::kDimension, 2); },
       [](E& e) { e.GetGeneralSettings()->SetDimension(3); }},
      {"axes, second list", [](WindowDriver& w) { w.Choose(trv_widget::kSystemDimension, 1); },
       [](E& e) { e.GetGeneralSettings()->SetDimension(2); }},
      {"device", [](WindowDriver& w) { w.Choose(trv_widget::kDevice, 2); },
       [](E& e) { e.GetGeneralSettings()->SetInputDevice(4); }},
      {"device, second list", [](WindowDriver& w) { w.Choose(trv_widget::kInputDevice, 1); },
       [](E& e) { e.GetGeneralSettings()->SetInputDevice(2); }},
      {"frame rate", [](WindowDriver& w) { w.Choose(trv_widget::kFrameRate, 0); },
       [](E& e) { e.GetGeneralSettings()->SetFrameTime(0.01); }},
      {"resolution", [](WindowDriver& w) { w.Choose(trv_widget::kResolution, 3); },
       [](E& e) { e.GetGeneralSettings()->SetWindowSize(800, 600); }},
      {"full screen", [](WindowDriver& w) { w.Toggle(trv_widget::kFullScreen, true); },
       [](E& e) { e.GetGeneralSettings()->SetWindowed(false); }},
      {"average", [](WindowDriver& w) { w.Toggle(trv_widget::kAverageRuns, true); },
       [](E& e) { e.GetGeneralSettings()->SetAverageRuns(true); }},
      {"no predictor", [](WindowDriver& w) { w.Toggle(trv_widget::kNoPredictor, true); },
       [](E& e) { e.GetSystemSettings()->SetPredictorOn(false); }},
      {"predictor order", [](WindowDriver& w) { w.Choose(trv_widget::kPredictorOrder, 2); },
       [](E& e) { e.GetSystemSettings()->SetPredictorOrder(2); }},
      {"position gain", [](WindowDriver& w) { w.Type(trv_widget::kPredictorPositionGain, "2.5"); },
       [](E& e) { e.GetSystemSettings()->SetPredictorPositionGain(2.5); }},
      // Text that is no number is refused (typed_numbers_test has the details): nothing is
      // written.
      {"velocity gain, not a number",
       [](WindowDriver& w) { w.Type(trv_widget::kPredictorVelocityGain, "abc"); }, [](E&) {}},
      {"acceleration gain",
       [](WindowDriver& w) { w.Type(trv_widget::kPredictorAccelerationGain, "1e-3"); },
       [](E& e) { e.GetSystemSettings()->SetPredictorAccelerationGain(0.001); }},
      {"target size", [](WindowDriver& w) { w.Spin(trv_widget::kTargetSize, 0.25); },
       [](E& e) { e.GetSystemSettings()->SetTargetSize(0.25); }},
      {"step maximum size", [](WindowDriver& w) { w.Spin(trv_widget::kStepMaxTargetSize, 0.5); },
       [](E& e) { e.GetSystemSettings()->SetStepTargetMaxSize(0.5); }},
      {"step minimum size", [](WindowDriver& w) { w.Spin(trv_widget::kStepMinTargetSize, 0.05); },
       [](E& e) { e.GetSystemSettings()->SetStepTargetMinSize(0.05); }},
      {"step maximum distance", [](WindowDriver& w) { w.Spin(trv_widget::kStepMaxDistance, 0.8); },
       [](E& e) { e.GetSystemSettings()->SetStepMaxDistance(0.8); }},
      {"step minimum distance", [](WindowDriver& w) { w.Spin(trv_widget::kStepMinDistance, 0.3); },
       [](E& e) { e.GetSystemSettings()->SetStepMinDistance(0.3); }},
      {"step repeats", [](WindowDriver& w) { w.Spin(trv_widget::kStepRepeats, 7); },
       [](E& e) { e.GetSystemSettings()->SetStepRepeats(7); }},
      {"time on target", [](WindowDriver& w) { w.Spin(trv_widget::kStepTimeOnTarget, 3.5); },
       [](E& e) { e.GetSystemSettings()->SetStepTimeOnTarget(3.5); }},
      {"mouse gain", [](WindowDriver& w) { w.Type(trv_widget::kMouseGain, "2"); },
       [](E& e) { e.GetInputSettings()->SetMouseGain(2.0); }},
      {"joystick gain", [](WindowDriver& w) { w.Type(trv_widget::kJoystickGain, "0.5"); },
       [](E& e) { e.GetInputSettings()->SetJoystickGain(0.5); }},
      {"keyboard gain, partly a number",
       [](WindowDriver& w) { w.Type(trv_widget::kKeyboardGain, "3x"); }, [](E&) {}},
      {"input delay", [](WindowDriver& w) { w.Type(trv_widget::kInputDelay, "0.15"); },
       [](E& e) { e.GetInputSettings()->SetInputDelay(0.15); }},
      {"input delay, overflowing",
       [](WindowDriver& w) { w.Type(trv_widget::kInputDelay, "1e400"); }, [](E&) {}},
      {"mouse gain, nan", [](WindowDriver& w) { w.Type(trv_widget::kMouseGain, "nan"); },
       [](E&) {}},
      {"position gain, inf",
       [](WindowDriver& w) { w.Type(trv_widget::kPredictorPositionGain, "-inf"); }, [](E&) {}},
      {"experiment time", [](WindowDriver& w) { w.Spin(trv_widget::kExperimentTime, 60); },
       [regenerate](E& e) {
         // The time has to be set first, because regenerate asks the settings for the measurement
         // time that follows from it.
         e.GetGeneralSettings()->SetExperimentTime(60);
         regenerate(e);
       }},
      {"preview time", [](WindowDriver& w) { w.Spin(trv_widget::kPreviewTime, 0.5); },
       [](E& e) { e.GetGeneralSettings()->SetPreviewTime(0.5); }},
      {"preview time between two samples: the nearer one",
       [](WindowDriver& w) { w.Spin(trv_widget::kPreviewTime, 0.733); },
       [](E& e) { e.GetGeneralSettings()->SetPreviewTime(0.74); }},
      {"system frequency", [](WindowDriver& w) { w.Choose(trv_widget::kSystemFrequency, 0); },
       [regenerate](E& e) {
         // The sample time comes before regenerate for the same reason. The experiment time is
         // still the 60 s set by an earlier case.
         e.GetGeneralSettings()->SetSampleTime(0.01);
         regenerate(e);
       }},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Brings the controls in line with the settings before each case, so the change made by act
    // starts from what is stored.
    window.State().refreshMainWindow(window.State());
    // Copied before the control is used. A copy taken afterwards would already hold the change and
    // hide a wrong write.
    std::unique_ptr<TrvExperimentSettings> expected = window.ExperimentCopy();
    c.act(window);
    c.expect(*expected);
    // Comparing the whole text catches a control that writes its own setting correctly but
    // disturbs another. For refused input, such as "abc" or "1e400", expect does nothing, so the
    // experiment must be unchanged.
    EXPECT_EQ(window.Experiment().ToString(), expected->ToString());
  }
}

TEST_F(SettingsHandlers, FrequencyListStoresThePeriodOfEachRate) {
  // The position in the list is used directly as the index into the table of rates, so the two
  // must keep the same order.
  for (int index = 0; index < kTrvSampleRateCount; ++index) {
    SCOPED_TRACE(index);
    window.Choose(trv_widget::kSystemFrequency, index);
    EXPECT_DOUBLE_EQ(window.Experiment().GetGeneralSettings()->GetSampleTime(),
                     kTrvSampleRates[index].period);
  }
}

TEST_F(SettingsHandlers, ResolutionListShowsAStoredWidthAtItsBoundaries) {
  // The cases come in pairs at both ends of each range: 1281 still shows entry 0 and 1280 shows
  // entry 1, 1025 still shows entry 1 and 1024 shows entry 2. Widths of 320 and below all show the
  // last entry.
  const struct {
    int width;
    int index;
  } cases[] = {{1600, 0}, {1281, 0}, {1280, 1}, {1025, 1}, {1024, 2}, {801, 2},
               {800, 3},  {641, 3},  {640, 4},  {321, 4},  {320, 5},  {1, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // Written past the window, since no list entry stores a width such as 1281. The height of 100
    // fits none of the entries and shows that the width alone picks the entry.
    window.Experiment().GetGeneralSettings()->SetWindowSize(c.width, 100);
    window.State().refreshMainWindow(window.State());
    EXPECT_EQ(TrvComboIndex(window.State(), trv_widget::kResolution), c.index);
    // Shown, not written: the stored size stays.
    EXPECT_EQ(window.Experiment().GetGeneralSettings()->GetWindowWidth(), c.width);
  }
  // "Maximum" and "1280x1024" store the same size.
  for (int index : {0, 1}) {
    // Moves to 800x600 first, so that choosing the entry is a real change: a combo box sends no
    // signal when its active entry stays the same, and the stored size would then prove nothing.
    window.Choose(trv_widget::kResolution, 3);
    window.Choose(trv_widget::kResolution, index);
    EXPECT_EQ(window.Experiment().GetGeneralSettings()->GetWindowWidth(), 1280);
    EXPECT_EQ(window.Experiment().GetGeneralSettings()->GetWindowHeight(), 1024);
  }
}

TEST_F(SettingsHandlers, StepLimitsFollowTheirPartner) {
  window.Spin(trv_widget::kStepMaxTargetSize, 0.3);
  // The minimum of 0.9 is above the maximum of 0.3 just set, so it is stored as 0.3. The value
  // being entered gives way and its partner stays.
  window.Spin(trv_widget::kStepMinTargetSize, 0.9);
  EXPECT_DOUBLE_EQ(window.Experiment().GetSystemSettings()->GetStepTargetMinSize(), 0.3);
  window.Spin(trv_widget::kStepMinDistance, 0.6);
  // The same rule from the other side: a maximum of 0.3 below the minimum of 0.6 is raised to 0.6.
  window.Spin(trv_widget::kStepMaxDistance, 0.3);
  EXPECT_DOUBLE_EQ(window.Experiment().GetSystemSettings()->GetStepMaxDistance(), 0.6);
}

TEST_F(SettingsHandlers, ControlsAreEnabledForTaskAxesAndDevice) {
  // The stored code for each position in the device list. The codes are needed because
  // TrvDeviceControls takes a code, while Choose takes a position.
  const int devices[] = {1, 2, 4};
  // All 4 x 3 x 3 = 36 combinations are set one after another in the same window, so controls must
  // also come back when a later combination needs them.
  for (int task = 0; task < 4; ++task) {
    for (int axes = 0; axes < 3; ++axes) {
      for (int device = 0; device < 3; ++device) {
        SCOPED_TRACE("task " + std::to_string(task) + " axes " + std::to_string(axes) + " device " +
                     std::to_string(device));
        window.Choose(trv_widget::kTask, task);
        window.Choose(trv_widget::kDimension, axes);
        window.Choose(trv_widget::kInputDevice, device);
        const bool step = task == 3;
        for (const std::string& name : TrvStepControls()) {
          EXPECT_EQ(TrvIsSensitive(window.State(), name), step) << name;
          // A control's caption is a widget of its own, named with the prefix "lbl_", and must be
          // greyed together with the control.
          EXPECT_EQ(TrvIsSensitive(window.State(), "lbl_" + name), step) << name;
        }
        EXPECT_EQ(TrvIsSensitive(window.State(), trv_widget::kTargetSize), !step);
        // Only the pursuit task has a moving target whose path can be shown.
        EXPECT_EQ(TrvIsSensitive(window.State(), trv_widget::kPreviewTime), task == 0);
        EXPECT_EQ(TrvIsSensitive(window.State(), "lbl_sbPreviewTime"), task == 0);
        for (int axis = 0; axis < 2; ++axis) {
          // Adding 1 turns both indexes into bits: horizontal is 1, vertical is 2 and both is 3.
          // For the vertical entry, 2 & 1 is 0, so the horizontal controls are off, and 2 & 2 is
          // not 0, so the vertical ones are on.
          const bool used = ((axes + 1) & (axis + 1)) != 0;
          for (const std::string& name : TrvAxisControls(axis)) {
            EXPECT_EQ(TrvIsSensitive(window.State(), name), used) << name;
          }
        }
        // Looks at the controls of all three devices and not just the chosen one, since those of
        // the other two must be greyed.
        for (int each : devices) {
          for (const std::string& name : TrvDeviceControls(each)) {
            EXPECT_EQ(TrvIsSensitive(window.State(), name), each == devices[device]) << name;
          }
        }
      }
    }
  }
  // Full screen has no resolution; no predictor has no order.
  window.Toggle(trv_widget::kFullScreen, true);
  EXPECT_FALSE(TrvIsSensitive(window.State(), trv_widget::kResolution));
  // Switching back checks that the resolution list is released again and does not stay greyed
  // after its first use.
  window.Toggle(trv_widget::kFullScreen, false);
  EXPECT_TRUE(TrvIsSensitive(window.State(), trv_widget::kResolution));
  window.Toggle(trv_widget::kNoPredictor, true);
  EXPECT_FALSE(TrvIsSensitive(window.State(), trv_widget::kPredictorOrder));
}

TEST_F(SettingsHandlers, DefaultListsAreGeneratedForTheAnalysedWindow) {
  window.Spin(trv_widget::kExperimentTime, 50);
  TrvForcingFunctionSettings& forcing = *window.Experiment().GetForcingFunctionSettings();
  forcing.RandomisePhases(0);
  window.Click(trv_widget::kDefaultHorizontalSines);
  // 50 s at 50 Hz analyses 2048 samples, 40.96 s: every sine sits on a bin of that window.
  const double base = 2.0 * 3.14159265358979 / 40.96;
  // Fetched after the click, because the button builds the list anew and a pointer taken earlier
  // might refer to the old one.
  const TrvMatrix* table = forcing.GetSineTable(0);
  ASSERT_NE(table, nullptr);
  const TrvArray* multiples = forcing.GetMultiples(0);
  ASSERT_NE(multiples, nullptr);
  for (int sine = 0; sine < table->Rows(); ++sine) {
    // The base is about 0.1534 rad/s, so a sine with multiple 6 has to lie near 0.9204 rad/s. The
    // small tolerance leaves room for rounding but not for a table made for another window length.
    EXPECT_NEAR(table->At(sine, 1), base * multiples->Get(sine), 1e-4) << sine;
  }
  EXPECT_EQ(forcing.GetSeed(0), 100);
  EXPECT_EQ(table->Rows(), 10);
}

TEST_F(SettingsHandlers, AnUnmeasurableTimingIsShownBesideTheTimeSettings) {
  // The warning must be absent at first, or the text read later could have been there all along.
  EXPECT_EQ(window.Label(trv_widget::kMeasurementWarnings), "");
  window.Spin(trv_widget::kExperimentTime, 10);
  window.Choose(trv_widget::kSystemFrequency, 8);  // 10 s at 5 Hz: 32 samples to analyse
  const std::string shown = window.Label(trv_widget::kMeasurementWarnings);
  EXPECT_EQ(shown.rfind("WARNING: ", 0), 0u) << shown;
  // Returning to a faster rate must clear the label, although the experiment time is still the
  // short 10 s.
  window.Choose(trv_widget::kSystemFrequency, 3);
  EXPECT_EQ(window.Label(trv_widget::kMeasurementWarnings), "");
}

}  // namespace

// A handler that fails is reported and stops there; the window's flags come back as they
// were, so that the next change is still written and marked.
TEST_F(SettingsHandlers, AHandlerThatThrowsLeavesNoFlagSet) {
  // Set up before the handler fails, so that the error report lands here and can be searched.
  TrvMessageCapture messages;
  TrvConnectSetting(window.State(), trv_widget::kSubjectName, "changed",
                    [](TrvGuiState& s, GtkWidget*) {
                      // The scope object sets the refresh guard and gives it up in its destructor,
                      // which also runs while the exception unwinds the handler.
                      TrvRefreshScope refreshing(s);
                      // A plain field with no scope object in this handler, so only the code that
                      // calls the handler can put it back after the throw.
                      s.changeCancelled = true;
                      throw std::runtime_error("broken handler");
                    });
  window.Type(trv_widget::kSubjectName, "Ada");
  // The report names the handler as "on_", the widget's name and the signal, which is how a
  // failure can be traced to its control.
  EXPECT_NE(messages.Text().find("ERROR: broken handler [in on_tbSubjectName_changed]"),
            std::string::npos);
  EXPECT_FALSE(window.State().refreshGuard);
  EXPECT_FALSE(window.State().changeCancelled);
  // Cleared so that the last check can only be met by the change made next. With a flag left set
  // by the failed handler, that change could be taken for a refresh and never written.
  window.State().unsavedChanges = false;
  window.Type(trv_widget::kInputDelay, "0.25");
  // An exact comparison is fine here, because 0.25 has an exact binary form.
  EXPECT_EQ(window.Experiment().GetInputSettings()->GetInputDelay(), 0.25);
  EXPECT_TRUE(window.State().unsavedChanges);
}
