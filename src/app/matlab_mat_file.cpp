// The .mat form of both Matlab exports, through libmatio: every variable of the raw-data and
// the estimated-data script (block 0) as a native double matrix, in the MAT 5 form or the
// HDF5-based 7.3 form. The file replaces its old version only when written whole.
#include <matio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/experiment_controller.h"
#include "app/matlab_variables.h"
#include "numerics/message_channel.h"
#include "numerics/replace_file.h"

namespace {

// A libmatio file closed on every path out of the function that opened it.
class MatFileHandle {
 public:
  explicit MatFileHandle(mat_t* file) : file_(file) {}
  ~MatFileHandle() { Close(); }
  MatFileHandle(const MatFileHandle&) = delete;
  MatFileHandle& operator=(const MatFileHandle&) = delete;
  mat_t* Get() const { return file_; }
  // 0 when closed cleanly (or nothing was open).
  int Close() {
    mat_t* file = file_;
    file_ = nullptr;
    return file == nullptr ? 0 : Mat_Close(file);
  }

 private:
  mat_t* file_;
};

bool WriteVariables(const std::vector<TrvMatlabVariable>& variables, const std::string& path,
                    bool mat73, std::string* reason) {
  MatFileHandle file(Mat_CreateVer(path.c_str(), "MATLAB 5.0 MAT-file, written by Tarvik",
                                   mat73 ? MAT_FT_MAT73 : MAT_FT_MAT5));
  if (file.Get() == nullptr) {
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
    if (variable == nullptr || Mat_VarWrite(file.Get(), variable, MAT_COMPRESSION_NONE) != 0) {
      *reason = "libmatio could not write the variable " + v.name;
      ok = false;
    }
    if (variable != nullptr) Mat_VarFree(variable);
    if (!ok) break;
  }
  if (file.Close() != 0 && ok) {
    *reason = "libmatio could not finish the file";
    ok = false;
  }
  return ok;
}

// The 7.3 form in a child process. When HDF5 cannot flush a file at its close it keeps a
// file id whose object it has already freed, and the next HDF5 call, or the library's own
// clean-up at exit, crashes; a failed file must therefore end with a process of its own.
// The child reports through a pipe and leaves by _exit, so it runs no exit handlers.
bool WriteVariablesApart(const std::vector<TrvMatlabVariable>& variables, const std::string& path,
                         std::string* reason) {
  int channel[2];
  if (pipe(channel) != 0) {
    *reason = std::strerror(errno);
    return false;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    *reason = std::strerror(errno);
    close(channel[0]);
    close(channel[1]);
    return false;
  }
  if (child == 0) {
    close(channel[0]);
    std::string why;
    const bool ok = WriteVariables(variables, path, true, &why);
    if (!ok) {
      const char* text = why.c_str();
      std::size_t left = why.size();
      while (left > 0) {
        const ssize_t n = write(channel[1], text, left);
        if (n <= 0) break;
        text += n;
        left -= static_cast<std::size_t>(n);
      }
    }
    close(channel[1]);
    _exit(ok ? 0 : 1);
  }
  close(channel[1]);
  std::string why;
  char buffer[256];
  for (;;) {
    const ssize_t n = read(channel[0], buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    why.append(buffer, static_cast<std::size_t>(n));
  }
  close(channel[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      *reason = std::strerror(errno);
      return false;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  *reason = !why.empty() ? why : "libmatio stopped while writing the 7.3 (HDF5) file";
  return false;
}

// libmatio does not report every failed write (a full disk can leave a short file that it
// closed without complaint): read every variable back and compare it before the file counts.
bool ReadsBack(const std::vector<TrvMatlabVariable>& variables, const std::string& path,
               std::string* reason) {
  MatFileHandle file(Mat_Open(path.c_str(), MAT_ACC_RDONLY));
  if (file.Get() == nullptr) {
    *reason = "the written file cannot be read back";
    return false;
  }
  bool ok = true;
  for (const TrvMatlabVariable& v : variables) {
    matvar_t* read = Mat_VarRead(file.Get(), v.name.c_str());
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
            const bool whole = mat73 ? WriteVariablesApart(variables, temporary, problem)
                                     : WriteVariables(variables, temporary, false, problem);
            return whole && ReadsBack(variables, temporary, problem);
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
