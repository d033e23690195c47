// The Matlab writers of TrvExperimentController: each block is built in memory and the file is
// replaced as a whole (old contents first when appending), so a failure never leaves half a
// block behind or loses the blocks appended before.

#include "analysis/analysis_engine.h"
#include "analysis/analysis_results.h"
#include "analysis/subject_fit.h"
#include "app/experiment_controller.h"
#include "app/matlab_names.h"
#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "experiment/step_series.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/number_format.h"
#include "numerics/owned_matrix.h"
#include "numerics/replace_file.h"
#include "numerics/text.h"
#include "signals/function_tf.h"

namespace {

// Written above and below the version line of a new file. The leading % makes Matlab read the line
// as a comment, so the header adds no variables to the script.
const char kBannerLine[] =
    "%****************************************************************************\n";
const char kSeparator[] =
    "%===============================================================================\n";
// HeaderFor numbers an appended block from the markers already in the file, so a change to this
// text would also concern files written earlier.
const char kMarkerPrefix[] = "% Don't delete or edit this-> ";
const double kVersion = 1.21;

// std::to_string on a double keeps just six decimals, so a value such as 0.0000004 would come out
// as 0.000000. Measured and fitted values therefore go through this formatter.
std::string Num(double value) {
  return TrvFormatRoundTrip(value);
}

// A table that is missing or unusable is written as an empty matrix, so the script still runs.
std::string MatlabForm(const TrvMatrix* table) {
  // The empty form brings its own semicolon and line end, so whatever a caller appends lands on
  // the following line of the script. There it has to be a comment or blank space, as it is in the
  // callers here.
  if (table == nullptr || !table->IsValid()) return "[\n];\n";
  return table->ToMatlabString();
}

std::string Marker(int n) {
  // For n = 3 the line reads "% Don't delete or edit this-> <INT>3<NINT>". To Matlab it is a
  // comment; the number between the tags is there for the next append.
  return std::string(kMarkerPrefix) + "<INT>" + std::to_string(n) + "<NINT>\n";
}

std::string DateLine() {
  // TimeStamp ends with two line ends; the date line adds its own.
  return "% Following Data was saved on: " + TimeStamp() + "\n";
}

// Each word carries its own trailing space because the caller joins the task word straight onto
// it. An unknown dimension gives an empty string, so no double space appears in the title.
std::string DimensionWord(int dimension) {
  switch (dimension) {
    case TrvDimension::kHorizontal:
      return "Horizontal ";
    case TrvDimension::kVertical:
      return "Vertical ";
    case TrvDimension::kBoth:
      return "Horizontal and vertical ";
    default:
      return "";
  }
}

// Unlike DimensionWord, this returns no trailing space: callers follow it with " tracking task". A
// step run is thus titled "step response tracking task", and an unknown type leaves the word out.
std::string TaskWord(int taskType) {
  switch (taskType) {
    case TrvTask::kPursuit:
      return "pursuit";
    case TrvTask::kCompensatory:
      return "compensatory";
    case TrvTask::kDisturbance:
      return "compensatory disturbance";
    case TrvTask::kStep:
      return "step response";
    default:
      return "";
  }
}

// Numerator and denominator of a controlled element in descending powers of s, as Matlab's
// polynomial functions expect them; empty tables when the element is unusable.
void DescendingCoefficients(const TrvMatrix* system, TrvOwnedMatrix& numerator,
                            TrvOwnedMatrix& denominator) {
  // Both outputs are cleared before the first check, so each early return leaves them null rather
  // than holding an older table. MatlabForm then writes null as an empty matrix, and the caller
  // needs no error path.
  numerator.reset();
  denominator.reset();
  if (system == nullptr || !system->IsValid()) return;
  TrvFunctionTF tf;
  if (tf.SetFromMatrix(*system) != 1) return;
  // Row 0 holds the numerator and row 1 the denominator, hence the demand for two rows. The table
  // is held by tf and not released here, so the rows are copied out while tf is still in scope.
  const TrvMatrix* coefficients = tf.getTransferFunction();
  if (coefficients == nullptr || !coefficients->IsValid() || coefficients->Rows() < 2) return;
  const TrvOwnedMatrix top(coefficients->SubMatrix(0, 0, 1, -1));
  // The coefficients are stored in ascending powers, and reversing the columns gives Matlab's
  // order: 2 + 3s, stored as [2 3], becomes [3 2]. The two rows are handled separately, so one can
  // be filled while the other stays empty.
  if (top->IsValid()) numerator.reset(top->FlipLR());
  const TrvOwnedMatrix bottom(coefficients->SubMatrix(1, 0, 1, -1));
  if (bottom->IsValid()) denominator.reset(bottom->FlipLR());
}

// The wording that differs between the two axis sections. The assignment text is part of it
// because the horizontal lines have a tab before the equals sign and the vertical ones do not.
struct AxisNames {
  const char* word;    // "horizontal"
  const char* letter;  // "X"
  const char* assign;  // "\t = " or " = "
};

// The axis counts from 0 here (0 horizontal, 1 vertical), whereas TrvTFEstimator takes 1 and 2.
// The same index goes to the forcing-function getters, so the two conventions must not be mixed.
std::string SystemAndForcingBlock(const TrvExperimentSettings& experiment, int axis,
                                  const AxisNames& names, int n) {
  const TrvSystemSettings* system = experiment.GetSystemSettings();
  const TrvForcingFunctionSettings* forcing = experiment.GetForcingFunctionSettings();
  const std::string nr = std::to_string(n);
  const std::string l = names.letter;
  TrvOwnedMatrix numerator;
  TrvOwnedMatrix denominator;
  DescendingCoefficients(axis == 0 ? system->GetHorizontalSystem() : system->GetVerticalSystem(),
                         numerator, denominator);
  std::string text;
  text += std::string("% ") + names.word + " system dynamics\n";
  // Axis letter and block number are both part of the variable name, giving num_Xs2 for the
  // horizontal axis of block 2. Without the number, running a script of several blocks would
  // overwrite the values of the earlier ones.
  text += "num_" + l + "s" + nr + names.assign + MatlabForm(numerator.get()) + "\t\t%" + l +
          " numerator\n";
  text += "den_" + l + "s" + nr + names.assign + MatlabForm(denominator.get()) + "\t\t%" + l +
          " denominator\n";
  text += std::string("% ") + names.word + " forcing function: \n";
  text += "fofu_" + l + "s" + nr + names.assign + std::to_string(forcing->GetFilterType(axis)) +
          ";                %" + l + " fofu filter order\n";
  text += "fofu_" + l + "f" + nr + names.assign + Num(forcing->GetBreakFrequency(axis)) +
          ";           %" + l + " fofu filter break frequency [r/s]\n";
  text += "% array:[amplitude\tfrequency [r/s]\tphase [rad]]\n";
  text += "fofu_" + l + nr + names.assign + MatlabForm(forcing->GetSineTable(axis)) + "\n";
  return text;
}

// Writes one axis, chosen by column: 0 horizontal, 1 vertical. The tables are read without a check
// here, so the caller must first have passed all three through StatisticsUsable. A null score
// leaves out the score line.
std::string StatisticsBlock(const TrvMatrix& error, const TrvMatrix& input,
                            const TrvMatrix& velocity, int column, const double* score,
                            double timeOnTarget, const std::string& l, const std::string& nr) {
  // Each entry borrows a table from the parameters and names the row to read: 0 mean, 1 standard
  // deviation, 2 rms. The separators differ in their tabs to suit the lengths of the names, so a
  // new entry needs its own.
  struct Line {
    const char* name;
    const char* separator;
    const TrvMatrix* table;
    int row;
    const char* comment;
  };
  const Line lines[] = {
      {"m_err", "\t\t = ", &error, 0, ";\t\t%mean error"},
      {"std_err", "\t = ", &error, 1, ";\t\t%STD  error"},
      {"rms_err", "\t = ", &error, 2, ";\t\t%RMS  error"},
      {"m_inp", "\t\t = ", &input, 0, ";\t\t%mean input"},
      {"std_inp", "\t = ", &input, 1, ";\t\t%STD  input"},
      {"rms_inp", "\t = ", &input, 2, ";\t\t%RMS  input"},
      {"m_vinp", "\t = ", &velocity, 0, ";\t\t%mean vel. input"},
      {"std_vinp", "\t = ", &velocity, 1, ";\t\t%STD  vel. input"},
      {"rms_vinp", "\t = ", &velocity, 2, ";\t\t%RMS  vel. input"},
  };
  std::string text;
  for (const Line& line : lines) {
    text += line.name + l + nr + line.separator + Num(line.table->At(line.row, column)) +
            line.comment + "\n";
  }
  // A step task has no score: its forcing is constant, so the score would divide by zero.
  if (score != nullptr) {
    text += "Score" + l + nr + "\t\t = " + Num(*score) + ";\t\t%error score    [%] \n";
  }
  // There is a single time on target for the run, not one per axis. With both axes in use the same
  // value appears as TtargetX and TtargetY.
  text += "Ttarget" + l + nr + "\t = " + Num(timeOnTarget) + ";\t%time on target [sec]\n";
  return text;
}

// The closing lines of an estimated-data block.
std::string BlockEnd(const std::string& task, const std::string& nr) {
  return "\n" + std::string(kSeparator) + "% End of " + task + " tracking task. (Experiment nr " +
         nr + ")\n" + kSeparator + "\n\n";
}

// One row per finished step: horizontal and vertical difficulty (bits) and time (s).
std::string StepResultsBlock(const TrvExperimentSettings& experiment, const std::string& nr) {
  std::string text = "% Step results: [difficulty X [bit]\tdifficulty Y [bit]\ttime [s]]\n";
  text += "steps" + nr + " = [";
  // Each row ends in "; ", the last one too, which Matlab accepts inside brackets. Without any
  // finished step the result is "steps0 = [];", so the variable still exists.
  for (const TrvStepResult& step : experiment.GetOutputSettings()->GetStepResults()) {
    text += Num(step.horizontalDifficulty) + " " + Num(step.verticalDifficulty) + " " +
            Num(step.time) + "; ";
  }
  text += "];\n";
  return text;
}

// These limits match what StatisticsBlock reads: rows 0 to 2 and columns 0 and 1. Two columns are
// required even when a single axis is written.
bool StatisticsUsable(const TrvMatrix* table) {
  return table != nullptr && table->IsValid() && table->Rows() >= 3 && table->Cols() >= 2;
}

// The results object must not be null; callers check that first. The matrix it hands out is owned
// here and freed on return, and a null one becomes an empty Wdata1 variable.
std::string PilotModelBlock(const TrvAnalysisResults* results, const char* title,
                            const std::string& l, const std::string& nr) {
  const TrvOwnedMatrix table(results->getEstPilotModelMatrix());
  return std::string(title) + "\nWdata1_" + l + nr + " = " + MatlabForm(table.get()) + "\n";
}

// The fit kept with an axis's results (the model chosen automatically) as scalars named like
// the statistics (fit_KX0, fit_TL_seY3), after every older variable, so scripts that read the
// older ones are not disturbed. Without a reliable fit every variable is NaN.
std::string FittedModelBlock(const TrvAnalysisResults& results, const char* title,
                             const std::string& l, const std::string& nr) {
  // Stands in when the results hold no fits, so the code below needs no null checks. The fit
  // reference may point at this local, so it must not outlive the function.
  TrvSubjectFit none;
  none.problem = "no describing function to fit";
  const TrvSubjectFits* fits = results.GetSubjectFits();
  const TrvSubjectFit& fit = fits != nullptr ? fits->Chosen() : none;
  struct Line {
    const char* name;
    double value;
    const char* comment;
    bool atBound;
  };
  // A parameter and its standard error share one bound flag, so both lines carry the note when the
  // parameter was held at 0. Values are copied in even for a failed fit; the loop below decides
  // whether they are shown.
  const Line lines[] = {
      {"K", fit.gain, "gain", false},
      {"TL", fit.lead, "lead [s]", fit.leadAtBound},
      {"TI", fit.lag, "lag [s]", fit.lagAtBound},
      {"tau", fit.delay, "delay [s]", fit.delayAtBound},
      {"K_se", fit.gainError, "standard error of K", false},
      {"TL_se", fit.leadError, "standard error of TL [s]", fit.leadAtBound},
      {"TI_se", fit.lagError, "standard error of TI [s]", fit.lagAtBound},
      {"tau_se", fit.delayError, "standard error of tau [s]", fit.delayAtBound},
      {"rms", fit.rmsResidual, "rms of |fitted - measured Hp| over the bins", false},
      {"vaf", fit.vaf, "variance accounted for [%] over the bins used", false},
      {"bins", static_cast<double>(fit.points), "bins used", false},
  };
  std::string text = std::string(title) + ": " +
                     (fit.ok ? std::string(TrvSubjectModelName(fit.model))
                             : "no reliable fit (" + fit.problem + ")") +
                     "\n";
  // The same variables are written whether or not the fit succeeded, so a script can read fit_TLX0
  // and test it for NaN instead of checking that it exists. The bound note is dropped for a failed
  // fit, where it would describe a value that is not printed.
  for (const Line& line : lines) {
    text += std::string("fit_") + line.name + l + nr + " = " + (fit.ok ? Num(line.value) : "NaN") +
            ";\t\t%" + line.comment + (fit.ok && line.atBound ? ", held at its bound 0" : "") +
            "\n";
  }
  return text;
}

// The fits of the axes written, under one heading; nothing when no axis has results.
std::string FittedModelsBlock(const TrvAnalysisEngine& engine, const std::string& nr,
                              bool horizontal, bool vertical) {
  // A null entry means either that the axis is outside the experiment's dimension or that it has
  // no results. Both cases are skipped alike below.
  const TrvAnalysisResults* axes[] = {
      horizontal && engine.hasHorizontalResults() ? engine.getHorizontalResults() : nullptr,
      vertical && engine.hasVerticalResults() ? engine.getVerticalResults() : nullptr};
  if (axes[0] == nullptr && axes[1] == nullptr) return "";
  std::string text =
      "% Fitted subject model: Hp = K (1 + TL s) / (1 + TI s) e^(-tau s), the loop chain "
      "divided out; per axis the model with the lowest information criterion\n";
  if (axes[0] != nullptr) text += FittedModelBlock(*axes[0], "% Horizontal fitted model", "X", nr);
  if (axes[1] != nullptr) text += FittedModelBlock(*axes[1], "% Vertical fitted model", "Y", nr);
  return text;
}

}  // namespace

// Reads the file itself, for callers that want just the header. WriteMatlab calls HeaderFor
// directly with contents it has already read, so its block number and the text it puts back come
// from the same read.
std::string TrvExperimentController::MakeMatlabHeader(const std::string& path, bool append,
                                                      int& n) const {
  std::string existing;
  // An unreadable append target (a folder, for instance) is treated as a new file here; the
  // writers refuse it before they get this far.
  if (append && !TrvReadWholeFile(path, existing)) existing.clear();
  return HeaderFor(existing, append, n);
}

std::string TrvExperimentController::HeaderFor(const std::string& existing, bool append,
                                               int& n) const {
  // There are three cases. Appending to a file with contents gives a date line and the next
  // number; appending to an empty one gives the full banner plus marker 0; a plain new file gives
  // the banner without a marker. The last two leave n at 0.
  n = 0;
  if (append && !existing.empty()) {
    n = TrvNextMatlabExperimentNumber(existing);
    return "\n\n" + DateLine() + Marker(n);
  }
  std::string header = kBannerLine;
  header += "%*********  This m-file has been generated by Tarvik (version " + Num(kVersion) +
            ") *********\n";
  header += kBannerLine;
  header += "\n\n";
  header += DateLine();
  // The marker gives a later append a number to continue from. It comes last in the header,
  // directly ahead of the block it numbers.
  if (append) header += Marker(0);
  return header;
}

std::string TrvExperimentController::RawDataBlock(int n) const {
  const std::string nr = std::to_string(n);
  const TrvGeneralSettings* general = experiment_->GetGeneralSettings();
  std::string text = kSeparator;
  text += "% Start of raw data from experiment '" + general->GetExperimentName() +
          "' (Experiment nr " + nr + ")\n";
  text += kSeparator;
  // This line is a Matlab comment naming the 13 logged columns in stored order; the variable
  // itself is RawData_ plus the number. If the column layout changes, this text must change with
  // it, since nothing checks one against the other.
  text += "%array" + nr +
          " = [time[s] input-x input-y output-x output-y error-x error-y fofu-x fofu-y "
          "velocity_input-x velocity_input-y velocity_output-x velocity_output-y] \n";
  text +=
      "RawData_" + nr + " = " + MatlabForm(experiment_->GetOutputSettings()->GetRawData()) + "\n";
  text += kSeparator;
  text += "% End of raw data array nr " + nr + "\n";
  text += kSeparator;
  text += "\n\n";
  return text;
}

std::string TrvExperimentController::EstimatedDataBlock(int n) const {
  const std::string nr = std::to_string(n);
  const TrvGeneralSettings* general = experiment_->GetGeneralSettings();
  const int dimension = general->GetDimension();
  // These two flags govern all the axis sections below. A dimension code that is none of the three
  // leaves both false, and the block then holds the general settings without any axis data.
  const bool horizontal =
      dimension == TrvDimension::kHorizontal || dimension == TrvDimension::kBoth;
  const bool vertical = dimension == TrvDimension::kVertical || dimension == TrvDimension::kBoth;
  const std::string task = TaskWord(general->GetTaskType());
  const bool stepTask = TrvIsStepTask(*experiment_);

  std::string text = kSeparator;
  text += "%\t" + DimensionWord(dimension) + task + " tracking task '" +
          general->GetExperimentName() + "'. (Experiment nr " + nr + ")\n";
  text += kSeparator;
  text += "rec_time" + nr + " =  " + Num(general->GetExperimentTime()) +
          ";           %recording time\n";
  text += "tgt_size" + nr + " =  " + Num(experiment_->GetSystemSettings()->GetTargetSize()) +
          ";           %target size\n";
  // A preview time may be set while no preview is shown. Writing 0 in that case records what the
  // subject saw rather than the idle setting.
  text += "previewTime" + nr + " =  " +
          Num(general->ShowsPreview() ? general->GetPreviewTime() : 0.0) +
          ";           %preview time [s] shown ahead of the target (0: none)\n";
  if (horizontal) text += SystemAndForcingBlock(*experiment_, 0, {"horizontal", "X", "\t = "}, n);
  if (vertical) text += SystemAndForcingBlock(*experiment_, 1, {"vertical", "Y", " = "}, n);

  // The engine hands over these three tables, and the owning wrappers free them when the function
  // returns. One unusable table drops the statistics of both axes, but the rest of the block is
  // still written.
  const TrvOwnedMatrix error(analysisEngine_->getErrorStatistics());
  const TrvOwnedMatrix input(analysisEngine_->getInputStatistics());
  const TrvOwnedMatrix velocity(analysisEngine_->getInputVelocityStatistics());
  if (StatisticsUsable(error.get()) && StatisticsUsable(input.get()) &&
      StatisticsUsable(velocity.get())) {
    const double onTarget = experiment_->GetOutputSettings()->GetTimeOnTarget();
    // Held in a local array because StatisticsBlock takes the score by pointer. For a step task
    // null is passed instead, so these values are not written.
    const double scores[2] = {analysisEngine_->getHorizontalScore(),
                              analysisEngine_->getVerticalScore()};
    if (horizontal) {
      text += "% Horizontal data for " + task + " tracking task " + nr + "\n";
      text += StatisticsBlock(*error, *input, *velocity, 0, stepTask ? nullptr : &scores[0],
                              onTarget, "X", nr);
    }
    if (vertical) {
      text += "% Vertical data for " + task + " tracking task " + nr + "\n";
      text += StatisticsBlock(*error, *input, *velocity, 1, stepTask ? nullptr : &scores[1],
                              onTarget, "Y", nr);
    }
  }
  if (stepTask) {
    // The step results take the place of the describing function, which a constant forcing
    // does not have.
    text += StepResultsBlock(*experiment_, nr);
    // Returning here keeps the Wdata1 and fit_ variables out of a step task's block, while the
    // closing lines stay the same as for the other tasks.
    return text + BlockEnd(task, nr);
  }

  text += "\n";
  text += "% Results of pilot TF estimation------------------------------------------------\n";
  text +=
      "% " + task + " tracking task: " + nr + " ------------------------------------------------\n";
  text += "% array = [w[r/s] |Hp| <Hp[deg] |Hol| <Hol[deg] |Hcl| <Hcl[deg] ] \n";
  // The dimension is tested as well as the results, so an axis the experiment does not use is left
  // out even if the engine still holds results for it.
  if (horizontal && analysisEngine_->hasHorizontalResults() &&
      analysisEngine_->getHorizontalResults() != nullptr) {
    text += PilotModelBlock(analysisEngine_->getHorizontalResults(), "% Horizontal pilot model",
                            "X", nr);
  }
  if (vertical && analysisEngine_->hasVerticalResults() &&
      analysisEngine_->getVerticalResults() != nullptr) {
    text +=
        PilotModelBlock(analysisEngine_->getVerticalResults(), "% Vertical pilot model", "Y", nr);
  }
  text += FittedModelsBlock(*analysisEngine_, nr, horizontal, vertical);
  return text + BlockEnd(task, nr);
}

bool TrvExperimentController::WriteMatlab(const std::string& path, bool append, bool estimated,
                                          std::string* reason) const {
  // The message names the public method that was called, since both writers share this function.
  const char* place = estimated ? "WriteEstimatedDataMatlab" : "WriteRawDataMatlab";
  std::string why;
  bool written = false;
  try {
    // The old file is read once: its last marker numbers the block, and it goes ahead of the
    // block into the temporary copy that replaces it.
    std::string existing;
    // Without append the file is not read, existing stays empty, and the new text replaces the old
    // contents. When appending, a failed read skips the writing altogether and leaves its reason
    // in why, so blocks that could not be read are not overwritten.
    if (!append || TrvReadWholeFile(path, existing, &why)) {
      int n = 0;
      // This has to come before the block is built, because it sets the n that goes into the
      // block's variable names. If the last marker in the file is 4, n becomes 5 and the raw data
      // is written as RawData_5.
      std::string text = HeaderFor(existing, append, n);
      text += estimated ? EstimatedDataBlock(n) : RawDataBlock(n);
      written = TrvReplaceFile(path, existing + text, &why);
    }
  } catch (...) {
    // An exception from building or writing the text ends here with written still false, so the
    // caller gets false and a message instead of the exception.
    why = "out of memory";
  }
  if (written) return true;
  // The caller's string is touched only on failure; after a success it keeps whatever it held
  // before.
  if (reason != nullptr) *reason = why;
  TrvMessage() << "ERROR: Could not write the Matlab file '" << path << "': " << why << " [in "
               << "TrvExperimentController::" << place << "()]" << std::endl;
  return false;
}

bool TrvExperimentController::WriteRawDataMatlab(const std::string& path, bool append,
                                                 std::string* reason) {
  // This early return gives no message and leaves reason as it was, unlike a failed write.
  if (experiment_ == nullptr) return false;
  return WriteMatlab(path, append, false, reason);
}

bool TrvExperimentController::WriteEstimatedDataMatlab(const std::string& path, bool append,
                                                       std::string* reason) {
  // The estimated data also needs the analysis engine, which supplies the statistics, scores and
  // describing functions. The raw data needs the experiment alone.
  if (experiment_ == nullptr || analysisEngine_ == nullptr) return false;
  return WriteMatlab(path, append, true, reason);
}
