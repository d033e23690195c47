// Writes the committed seed corpora of the fuzz targets from the program's own output:
//   fuzz_seed_writer <fuzz/corpus directory>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#if TARVIK_HAVE_APP
#include "app/experiment_controller.h"
#include "experiment/frame_columns.h"
#endif

namespace {

// Missing target folders are created on the way, so an empty corpus directory is enough. An
// existing seed of the same name is overwritten, and binary mode keeps every byte as given.
void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

#if TARVIK_HAVE_APP
// Stream-buffer iterators copy every character, whitespace included, which `>>` would skip. A file
// that cannot be opened yields an empty string.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
#endif

// Copies the object's memory as it stands, in the host's byte order and with any padding, so T
// must be trivially copyable.
template <class T>
std::string Bytes(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count ends the program before anything is written.
  if (argc != 2) return 2;
  const std::filesystem::path corpus(argv[1]);

  const std::vector<std::string> texts = {"1 0; 0 1;", "40 0; 40 1", "3 4",
                                          "2.5",       "1 ;2 ;",     "0 1 0.5; 1 0.2 0.01;"};
  for (size_t i = 0; i < texts.size(); ++i) {
    Write(corpus / "matrix_text_fuzz" / ("text" + std::to_string(i)), texts[i]);
    TrvMatrix matrix(texts[i]);
    // Only texts that parse get a byte-form seed. It keeps the number of its text, so a rejected
    // text leaves a gap in the numbering.
    if (matrix.IsValid()) {
      Write(corpus / "matrix_bytes_fuzz" / ("bytes" + std::to_string(i)), matrix.ToByteString());
    }
  }

  // Coefficient seeds: column count, output count, sample-time byte, then doubles.
  const std::vector<std::vector<double>> coefficients = {
      {1, 0, 0, 1}, {40, 0, 40, 1}, {1, 0, 0, 0, 0, 1}, {4, 0, 0, 4, 1.6, 1}};
  for (size_t i = 0; i < coefficients.size(); ++i) {
    std::string seed;
    // Half the values make one row, and the byte holds that length less one: six values are two
    // rows of three, stored as 2.
    seed += static_cast<char>(coefficients[i].size() / 2 - 1);
    seed += static_cast<char>(3);
    seed += static_cast<char>(19);
    for (double value : coefficients[i]) seed += Bytes(value);
    Write(corpus / "state_space_fuzz" / ("tf" + std::to_string(i)), seed);
  }

  // Must keep the field order and types of the struct in the forcing-function fuzz target, which
  // copies the seed bytes straight over its own; a reordered field would land in another
  // parameter.
  struct Parameters {
    double period;
    double breakFrequency;
    int32_t count;
    int32_t seed;
    int32_t type;
  };
  const std::vector<Parameters> generations = {{81.92, 1.5, 10, 0, 1},
                                               {40.96, 0.5, 5, 7, 2},
                                               {163.84, 3.0, 20, 1, 3},
                                               {10.24, 1.0, 1, 0, 1}};
  for (size_t i = 0; i < generations.size(); ++i) {
    Write(corpus / "fofu_generator_fuzz" / ("parameters" + std::to_string(i)),
          Bytes(generations[i]));
  }

  TrvExperimentSettings experiment;
  // Saved before the raw data is attached below, so this seed stays one without a logged run.
  Write(corpus / "experiment_file_fuzz" / "default.trv", experiment.ToString());
  // With a short logged run, so the data blocks are exercised too.
  TrvMatrix raw(40, TrvFrameColumn::kCount);
  for (int row = 0; row < raw.Rows(); ++row) {
    // Neighbouring cells differ, by 0.001 along a row and 0.02 down a column: row 39, column 2
    // holds 0.782.
    for (int col = 0; col < raw.Cols(); ++col) raw.At(row, col) = 0.02 * row + 0.001 * col;
  }
  experiment.GetOutputSettings()->SetRawData(&raw);
  Write(corpus / "experiment_file_fuzz" / "with_data.trv", experiment.ToString());

  // Short runs of every task on both axes, with a delay and an element of second order.
  for (int task = TrvTask::kPursuit; task <= TrvTask::kStep; ++task) {
    // Fresh settings for each task, so nothing carries over from the previous one.
    TrvExperimentSettings run;
    TrvGeneralSettings& general = *run.GetGeneralSettings();
    general.SetTaskType(task);
    general.SetDimension(TrvDimension::kBoth);
    general.SetExperimentTime(2.0);
    // Coefficients rise in powers of s, numerator first: 4 / (s^2 + 1.6 s + 4), a natural
    // frequency of 2 rad/s with damping 0.4. The horizontal element keeps its default.
    run.GetSystemSettings()->SetVerticalSystem(new TrvMatrix("4 0 0; 4 1.6 1;"));
    run.GetInputSettings()->SetInputDelay(0.1);
    Write(corpus / "experiment_run_fuzz" / ("task" + std::to_string(task) + ".trv"),
          run.ToString());
  }

  // What tarvik-cli reads: typed numbers, counts and transfer functions, and a saved file.
  const std::vector<std::string> typed = {"2.5",      "100",          "1; 0 1",
                                          "40; 40 1", "4 0; 4 1.6 1", "1e-3"};
  for (size_t i = 0; i < typed.size(); ++i) {
    Write(corpus / "cli_input_fuzz" / ("typed" + std::to_string(i)), typed[i]);
  }
  // The experiment still holds the raw data set above, so this seed reaches the damage check with
  // data blocks in it.
  Write(corpus / "cli_input_fuzz" / "with_data.trv", experiment.ToString());

#if TARVIK_HAVE_APP
  // Matlab files as the export writes them: a new file, and a file appended to three times.
  TrvExperimentController controller;
  controller.GetExperiment()->GetOutputSettings()->SetRawData(&raw);
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / "tarvik_seed_writer.m";
  std::filesystem::remove(scratch);
  controller.WriteRawDataMatlab(scratch.string(), false);
  Write(corpus / "matlab_marker_fuzz" / "new.m", Read(scratch));
  // Without this the first append below would follow the raw-data block instead of starting a new
  // file.
  std::filesystem::remove(scratch);
  for (int i = 0; i < 3; ++i) {
    controller.WriteEstimatedDataMatlab(scratch.string(), true);
    // The file keeps growing through the loop, so the one-block state has to be captured after the
    // first pass.
    if (i == 0) Write(corpus / "matlab_marker_fuzz" / "appended_once.m", Read(scratch));
  }
  Write(corpus / "matlab_marker_fuzz" / "appended_three_times.m", Read(scratch));
  std::filesystem::remove(scratch);
#endif
  return 0;
}
