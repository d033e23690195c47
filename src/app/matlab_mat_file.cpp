// The .mat form of both Matlab exports, through libmatio: every variable of the raw-data and
// the estimated-data script (block 0) as a native double matrix, in the MAT 5 form or the
// HDF5-based 7.3 form. The file replaces its old version only when written whole.
#include <matio.h>

#include <cstring>

#include "app/experiment_controller.h"
#include "app/matlab_variables.h"
#include "numerics/message_channel.h"
#include "numerics/replace_file.h"

namespace {

bool WriteVariables(const std::vector<TrvMatlabVariable>& variables, const std::string& path,
                    bool mat73, std::string* reason) {
  mat_t* file = Mat_CreateVer(path.c_str(), "MATLAB 5.0 MAT-file, written by Tarvik",
                              mat73 ? MAT_FT_MAT73 : MAT_FT_MAT5);
  if (file == nullptr) {
    *reason =
        mat73 ? "libmatio cannot create a 7.3 (HDF5) file" : "libmatio cannot create the file";
    return false;
  }
  bool ok = true;
  for (const TrvMatlabVariable& v : variables) {
    size_t dims[2] = {static_cast<size_t>(v.rows), static_cast<size_t>(v.cols)};
    // matio only reads the data it is given; the cast is its interface's.
    matvar_t* variable = Mat_VarCreate(
        v.name.c_str(), MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims,
        const_cast<double*>(v.values.empty() ? nullptr : v.values.data()), MAT_F_DONT_COPY_DATA);
    if (variable == nullptr || Mat_VarWrite(file, variable, MAT_COMPRESSION_NONE) != 0) {
      *reason = "libmatio could not write the variable " + v.name;
      ok = false;
    }
    if (variable != nullptr) Mat_VarFree(variable);
    if (!ok) break;
  }
  if (Mat_Close(file) != 0 && ok) {
    *reason = "libmatio could not finish the file";
    ok = false;
  }
  return ok;
}

// libmatio does not report every failed write (a full disk can leave a short file that it
// closed without complaint): read every variable back and compare it before the file counts.
bool ReadsBack(const std::vector<TrvMatlabVariable>& variables, const std::string& path,
               std::string* reason) {
  mat_t* file = Mat_Open(path.c_str(), MAT_ACC_RDONLY);
  if (file == nullptr) {
    *reason = "the written file cannot be read back";
    return false;
  }
  bool ok = true;
  for (const TrvMatlabVariable& v : variables) {
    matvar_t* read = Mat_VarRead(file, v.name.c_str());
    const std::size_t bytes = v.values.size() * sizeof(double);
    ok = read != nullptr && read->class_type == MAT_C_DOUBLE && read->rank == 2 &&
         read->dims[0] == static_cast<size_t>(v.rows) &&
         read->dims[1] == static_cast<size_t>(v.cols) &&
         (bytes == 0 || (read->data != nullptr && read->nbytes == bytes &&
                         std::memcmp(read->data, v.values.data(), bytes) == 0));
    if (read != nullptr) Mat_VarFree(read);
    if (!ok) {
      *reason = "the written file does not hold the variable " + v.name + " whole";
      break;
    }
  }
  Mat_Close(file);
  return ok;
}

}  // namespace

bool TrvExperimentController::WriteMatFile(const std::string& path, bool mat73,
                                           std::string* reason) {
  std::string why;
  bool written = false;
  if (experiment_ != nullptr && analysisEngine_ != nullptr) {
    try {
      const std::vector<TrvMatlabVariable> variables =
          TrvMatlabVariablesOf(RawDataBlock(0) + EstimatedDataBlock(0));
      written = TrvReplaceFileBy(
          path,
          [&](const std::string& temporary, std::string* problem) {
            return WriteVariables(variables, temporary, mat73, problem) &&
                   ReadsBack(variables, temporary, problem);
          },
          &why);
    } catch (...) {
      why = "out of memory";
    }
  }
  if (written) return true;
  if (reason != nullptr) *reason = why;
  TrvMessage() << "ERROR: Could not write the Matlab file '" << path << "': " << why
               << " [in TrvExperimentController::WriteMatFile()]" << std::endl;
  return false;
}
