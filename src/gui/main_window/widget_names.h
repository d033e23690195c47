// The names under which the main window registers the widgets that code looks up: builders,
// handlers, the refresh, the enabling rules and tests all use these, so a control is renamed
// in one place. Containers and separators that nobody looks up keep their name at their
// builder. Screen readers and the lab session find controls by their captions, not by these.
#pragma once

namespace trv_widget {

// These strings are keys into the main window's object data, matched exactly and with regard to
// case. A key that no builder registered compiles all the same and shows up only at run time, as a
// null widget and a warning from TrvControl. One key holds one widget, so two controls must not
// share a string.
constexpr char kWindow[] = "window1";
constexpr char kNotebook[] = "notebook2";
// TrvSetStatus and TrvStatusText both go through this key, so the line written is the line read
// back.
constexpr char kStatusBar[] = "statusbar1";

// Menu and tool bar.
constexpr char kMenuNew[] = "new1";
constexpr char kMenuOpen[] = "open1";
constexpr char kMenuRecent[] = "recent1";
constexpr char kMenuRecentList[] = "recent1_menu";
constexpr char kMenuSave[] = "save1";
constexpr char kMenuSaveAs[] = "save_as1";
constexpr char kMenuQuit[] = "quit1";
constexpr char kMenuAbout[] = "about1";
constexpr char kToolbar[] = "toolbar1";
constexpr char kToolNew[] = "bToolNew";
constexpr char kToolOpen[] = "bToolOpen";
constexpr char kToolSave[] = "bToolSave";
constexpr char kToolSaveAs[] = "bToolSaveAs";
constexpr char kToolRun[] = "bToolRun";
constexpr char kToolSimulate[] = "bToolSimulate";
// The Output page has a plot button of its own, bOutShowPlot; enabling or connecting one leaves
// the other as it was.
constexpr char kToolShowPlot[] = "bToolShowPlot";

// General page.
constexpr char kExperimentName[] = "tbExperimentName";
constexpr char kSubjectName[] = "tbSubjectName";
constexpr char kTask[] = "cbSysType";
constexpr char kDimension[] = "cbSysDim";
constexpr char kRunCount[] = "lblRunCount";
constexpr char kAverageRuns[] = "cbAverageRuns";
constexpr char kDevice[] = "cbInputDevice";
// The row number carries the meaning: TrvResolutionOfIndex turns index 0 to 5 into a window size,
// so the order of the rows must match it.
constexpr char kResolution[] = "cbGraphicsRes";
constexpr char kFullScreen[] = "chkFullScreen";
constexpr char kExperimentTime[] = "sbExperimentTime";
constexpr char kSamplingTime[] = "lblSamplingTime";
constexpr char kSampleCount[] = "lblSamplingCount";
constexpr char kDataSize[] = "lblDataSize";
// The rows of this list and of kFrameRate follow the nine periods of TrvPeriodOfIndex, index 0 to
// 8. A stored period of 1 s lies beyond the 5 Hz end of the table and is shown as index 8.
constexpr char kSystemFrequency[] = "cbSysFreq";
constexpr char kFrameRate[] = "cbGraphicsFreq";
constexpr char kPreviewTime[] = "sbPreviewTime";
constexpr char kMeasurementWarnings[] = "lblMeasurementWarnings";

// System page.
constexpr char kSystemTask[] = "cbSysType_2";
// The General page has the same choice under cbSysDim. The suffix keeps the two widgets apart,
// since a second one under the same key would hide the first.
constexpr char kSystemDimension[] = "cbSysDim_2";
constexpr char kHorizontalSystemNumerator[] = "tbHorNumHs";
constexpr char kHorizontalSystemDenominator[] = "tbHorDenomHs";
// This is the button's key; the editor it opens is told its target by another string, "SysHorHs".
constexpr char kEditHorizontalSystem[] = "bEditHorHs";
constexpr char kDefaultHorizontalSystem[] = "bDefaultHorHs";
// Read it as "make horizontal the same as vertical": the click overwrites the horizontal system
// with a copy of the vertical one. kVerticalSystemAsHorizontal goes the other way.
constexpr char kHorizontalSystemAsVertical[] = "bSameHorHs";
constexpr char kVerticalSystemNumerator[] = "tbVertNumHs";
constexpr char kVerticalSystemDenominator[] = "tbVertDenomHs";
constexpr char kEditVerticalSystem[] = "bEditVertHs";
constexpr char kDefaultVerticalSystem[] = "bDefaultVertHs";
constexpr char kVerticalSystemAsHorizontal[] = "bSameVertHs";
constexpr char kPredictorOrder[] = "cbPredictorOrder";
constexpr char kNoPredictor[] = "chkNoPredictor";
constexpr char kPredictorPositionGain[] = "tbPredPosGain";
// The accessors cast to the GTK type they expect, so choose one by the widget's real kind and not
// by the prefix of its key: this one is read with TrvEntryText.
constexpr char kPredictorVelocityGain[] = "bPredVelGain";  // an entry, for all its name
constexpr char kPredictorAccelerationGain[] = "tbPredAccGain";
constexpr char kTargetSize[] = "sbTargetSize";
constexpr char kStepMaxTargetSize[] = "sbStepTargMaxSize";
constexpr char kStepMinTargetSize[] = "sbStepTargMinSize";
constexpr char kStepMaxDistance[] = "sbStepMaxDist";
constexpr char kStepMinDistance[] = "sbStepMinDist";
constexpr char kStepRepeats[] = "sbStepRepeats";
// Contains the key of kStepRepeats, sbStepRepeats, so a rename there should be carried through
// here.
constexpr char kStepRepeatsUnit[] = "lbl_sbStepRepeats_times";
constexpr char kStepTimeOnTarget[] = "sbStepToT";

// Forcing-function page.
constexpr char kHorizontalSines[] = "tvFoFuHorList";
// The action follows the axis here, as in bFoFuHorEdit, while the System page has bEditHorHs. A
// key therefore cannot be put together by one pattern for both pages.
constexpr char kEditHorizontalSines[] = "bFoFuHorEdit";
constexpr char kShowHorizontalSines[] = "bFoFuHorShow";
constexpr char kDefaultHorizontalSines[] = "bFoFuHorDefaultList";
constexpr char kHorizontalSinesAsVertical[] = "bFoFuHorSame";
constexpr char kRandomiseHorizontalPhases[] = "bFoFuHorRnd";
constexpr char kVerticalSines[] = "tvFoFuVertList";
constexpr char kEditVerticalSines[] = "bFoFuVertEdit";
constexpr char kShowVerticalSines[] = "bFoFuVertShow";
constexpr char kDefaultVerticalSines[] = "bFoFuVertDefaultList";
constexpr char kVerticalSinesAsHorizontal[] = "bFoFuVertSame";
constexpr char kRandomiseVerticalPhases[] = "bFoFuVertRnd";

// Input page.
constexpr char kInputDevice[] = "cbInputDevice_2";
// The six mouse keys recur for the joystick and the keyboard with Joy or Key in place of Mouse;
// only the joystick adds a calibration button.
constexpr char kMouseGain[] = "tbMouseGain";
constexpr char kDefaultMouseGain[] = "bDefaultMouseGain";
constexpr char kMouseFilterNumerator[] = "tbMouseNumHs";
constexpr char kMouseFilterDenominator[] = "tbMouseDenomHs";
constexpr char kEditMouseFilter[] = "bEditMouseHs";
constexpr char kDefaultMouseFilter[] = "bDefaultMouseHs";
constexpr char kJoystickGain[] = "tbJoyGain";
constexpr char kDefaultJoystickGain[] = "bDefaultJoyGain";
constexpr char kCalibrateJoystick[] = "bCalibrateJoy";
constexpr char kJoystickFilterNumerator[] = "tbJoyNumHs";
constexpr char kJoystickFilterDenominator[] = "tbJoyDenomHs";
constexpr char kEditJoystickFilter[] = "bEditJoyHs";
constexpr char kDefaultJoystickFilter[] = "bDefaultJoyHs";
constexpr char kKeyboardGain[] = "tbKeyGain";
constexpr char kDefaultKeyboardGain[] = "bDefaultKeyGain";
constexpr char kKeyboardFilterNumerator[] = "tbKeyNumHs";
constexpr char kKeyboardFilterDenominator[] = "tbKeyDenomHs";
constexpr char kEditKeyboardFilter[] = "bEditKeyHs";
constexpr char kDefaultKeyboardFilter[] = "bDefaultKeyHs";
constexpr char kInputDelay[] = "tbInputDelay";

// Output page.
constexpr char kResultsNotebook[] = "notebook3";
constexpr char kStatisticsAxis[] = "cbOutStatDim";
constexpr char kAnalysisAxis[] = "cbOutAnalyseDim";
constexpr char kRecordTime[] = "lblOutRecTime";
constexpr char kSampleFrequency[] = "lblOutSampFreq";
constexpr char kScore[] = "lblOutScore";
constexpr char kScoredTargetSize[] = "lblOutTargSize";
constexpr char kTimeOnTarget[] = "lblOutTargTime";
constexpr char kTimeOnTargetPercentage[] = "lblOutTargPerc";
// Nine labels form a grid of Mean, Std and RMS by Err, Inp and VelInp, as in lblOutStdVelInp. The
// key spells RMS in capitals although the constant has Rms.
constexpr char kMeanError[] = "lblOutMeanErr";
constexpr char kMeanInput[] = "lblOutMeanInp";
constexpr char kMeanVelocityInput[] = "lblOutMeanVelInp";
constexpr char kStdError[] = "lblOutStdErr";
constexpr char kStdInput[] = "lblOutStdInp";
constexpr char kStdVelocityInput[] = "lblOutStdVelInp";
constexpr char kRmsError[] = "lblOutRMSErr";
constexpr char kRmsInput[] = "lblOutRMSInp";
constexpr char kRmsVelocityInput[] = "lblOutRMSVelInp";
constexpr char kSubjectFit[] = "lblOutSubjectFit";
constexpr char kShowPlotWindow[] = "bOutShowPlot";
constexpr char kNumericalResults[] = "tvOutNumerical";
constexpr char kSaveResultsAs[] = "bOutSaveAs";
// The ending is Mat here but Matlab in kAppendRawData, so neither key can be derived from the
// other.
constexpr char kAppendResults[] = "bOutSaveMat";
constexpr char kRawData[] = "tvOutRaw";
constexpr char kSaveRawDataAs[] = "bOutRawSaveAs";
constexpr char kAppendRawData[] = "bOutRawSaveMatlab";

}  // namespace trv_widget
