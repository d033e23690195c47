// Reads the experiment number from arbitrary content of a Matlab append target, as a file
// edited by hand or cut short would hold it, and appends a block to such a file: the number
// must stay inside int, and the block written next must carry the number that follows it.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/experiment_controller.h"
#include "app/matlab_names.h"

namespace {

// A plain array: it must outlive the exit handler that removes the file.
char scratchName[] = "/tmp/tarvik_matlab_fuzz_XXXXXX";

const char* ScratchFile() {
  static const bool made = [] {
    const int fd = mkstemp(scratchName);
    if (fd >= 0) close(fd);
    // Gone when the fuzzer stops on its time limit.
    std::atexit([] { std::remove(scratchName); });
    return true;
  }();
  (void)made;
  return scratchName;
}

std::string Marker(int n) {
  return "% Don't delete or edit this-> <INT>" + std::to_string(n) + "<NINT>\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const int next = TrvNextMatlabExperimentNumber(content);
  if (next == INT_MIN) std::abort();  // one more than a number inside int
  if (next < INT_MAX && TrvNextMatlabExperimentNumber(content + Marker(next)) != next + 1)
    std::abort();

  // The controller's append header reads the same number from the file itself.
  static TrvExperimentController* controller = new TrvExperimentController();
  {
    std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  int n = -1;
  const std::string header = controller->MakeMatlabHeader(ScratchFile(), true, n);
  if (n != (content.empty() ? 0 : next)) std::abort();
  if (header.find(Marker(n)) == std::string::npos) std::abort();
  return 0;
}
