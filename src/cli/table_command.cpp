// tarvik-cli table: one tidy table over many experiment files, a row per file and analysed
// axis or per file, axis and forcing bin, for Octave, Matlab, Python or R. Files are analysed
// on several threads; the rows keep the order of the files whatever the threads do.
#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/table_columns.h"
#include "numerics/replace_file.h"

namespace {

const char kName[] = "table";
// More threads than this gain nothing on any lab machine and only cost memory.
const long long kMostJobs = 256;

namespace fs = std::filesystem;

// The .trv files of a folder (and its sub-folders with --recursive), sorted by path.
bool FilesOfFolder(const std::string& folder, bool recursive, std::vector<std::string>& files,
                   std::string& problem) {
  std::vector<std::string> found;
  std::error_code error;
  const auto visit = [&found](const fs::directory_entry& entry) {
    std::error_code ignored;
    if (entry.is_regular_file(ignored) && entry.path().extension() == ".trv")
      found.push_back(entry.path().string());
  };
  if (recursive) {
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) visit(*it);
  } else {
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) visit(*it);
  }
  if (error) {
    problem = folder + ": " + error.message();
    return false;
  }
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
  return true;
}

// One cell of a comma-separated table: quoted when it holds a comma, a quote or a line end.
std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// A tab-separated cell cannot be quoted: tabs and line ends in a name become blanks.
std::string TsvCell(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

void AppendRow(const std::vector<std::string>& cells, bool tabs, std::string& out) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += tabs ? '\t' : ',';
    out += tabs ? TsvCell(cells[i]) : CsvCell(cells[i]);
  }
  out += '\n';
}

// "table: 12 of 100 files, 0:07 left", rewritten in place on a terminal.
void ShowProgress(int done, int total, std::chrono::steady_clock::time_point start) {
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::string left = "";
  if (done > 0 && done < total) {
    const long long seconds = static_cast<long long>(elapsed / done * (total - done) + 0.5);
    char text[32];
    std::snprintf(text, sizeof(text), ", %lld:%02lld left", seconds / 60, seconds % 60);
    left = text;
  }
  std::fprintf(stderr, "\rtable: %d of %d files%s\033[K", done, total, left.c_str());
  std::fflush(stderr);
}

// The cores this process may run on (taskset, a container's share), not all the machine's:
// one thread per core, since more only compete for the same cores and memory.
long long UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

int TrvCliTableCommand(const TrvCliWords& args, std::ostream& out, std::ostream& err) {
  TrvCliArguments a;
  std::string problem =
      TrvCliSplitArguments(args, {"--per", "-o", "--jobs"}, {"--csv", "--tsv", "--recursive"}, a);
  if (!problem.empty()) return TrvCliUsage(kName, problem, err);
  if (a.positional.empty()) return TrvCliUsage(kName, "give experiment files or a folder", err);
  if (a.Has("--csv") && a.Has("--tsv")) return TrvCliUsage(kName, "give --csv or --tsv", err);
  bool perBin = false;
  if (a.values.count("--per")) {
    if (a.values["--per"] != "axis" && a.values["--per"] != "bin")
      return TrvCliUsage(kName, "--per takes axis or bin", err);
    perBin = a.values["--per"] == "bin";
  }
  long long jobs = UsableCores();
  if (a.values.count("--jobs") &&
      (!TrvCliReadCount(a.values["--jobs"], kMostJobs, jobs) || jobs < 1)) {
    return TrvCliUsage(kName, "--jobs takes a whole number from 1 to 256", err);
  }
  const bool tabs = a.Has("--tsv");

  // Unreadable folders are reported like unreadable files; the rest of the table is made.
  bool failed = false;
  std::vector<std::string> files;
  for (const std::string& given : a.positional) {
    std::error_code error;
    if (!fs::is_directory(given, error)) {
      files.push_back(given);
      continue;
    }
    const std::size_t before = files.size();
    if (!FilesOfFolder(given, a.Has("--recursive"), files, problem)) {
      err << "ERROR: " << problem << "\n";
      failed = true;
    } else if (files.size() == before) {
      err << "ERROR: " << given << ": no experiment files (.trv) in the folder\n";
      failed = true;
    }
  }

  // Every file needs blocks of tens of megabytes (its text, its table, its spectra). Above
  // 32 MB the C library maps each one fresh and unmaps it when freed: each file then pays page
  // faults and zeroing again, and the threads queue on the process's one memory map. Freed
  // blocks are kept for the next file instead. That holds only in the main heap: the heaps
  // the C library gives further threads are 64 MB at most and are unmapped whenever one falls
  // empty, which a file's spectra make happen every file. So every thread allocates from the
  // main heap; the lock it shares costs far less than the unmapping did.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  mallopt(M_ARENA_MAX, 1);

  // Each thread takes the next file by number and fills that file's own slot.
  std::vector<TrvTableFile> results(files.size());
  std::atomic<std::size_t> next(0);
  std::atomic<int> done(0);
  const auto work = [&]() {
    for (std::size_t i = next++; i < files.size(); i = next++) {
      results[i] = TrvTableRowsOfFile(files[i], perBin);
      ++done;
    }
  };
  const std::size_t threadCount =
      std::min<std::size_t>(static_cast<std::size_t>(jobs), std::max<std::size_t>(files.size(), 1));
  std::vector<std::thread> threads;
  for (std::size_t t = 1; t < threadCount; ++t) threads.emplace_back(work);
  // Progress only for a person at a terminal: never into a pipe, a file or a test's stream.
  const bool progress = &err == &std::cerr && isatty(STDERR_FILENO) && files.size() > 1;
  if (progress) {
    const auto start = std::chrono::steady_clock::now();
    std::thread shower([&]() {
      while (done < static_cast<int>(files.size())) {
        ShowProgress(done, static_cast<int>(files.size()), start);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    });
    work();
    for (std::thread& t : threads) t.join();
    shower.join();
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
  } else {
    work();
    for (std::thread& t : threads) t.join();
  }

  std::string table;
  AppendRow(TrvTableHeader(perBin), tabs, table);
  for (const TrvTableFile& file : results) {
    if (!file.ok) {
      err << "ERROR: " << file.problem << "\n";
      failed = true;
      continue;
    }
    for (const std::vector<std::string>& row : file.rows) AppendRow(row, tabs, table);
  }
  if (a.values.count("-o")) {
    if (!TrvReplaceFile(a.values["-o"], table, &problem))
      return TrvCliFail("could not write " + a.values["-o"] + ": " + problem, err);
  } else {
    out << table;
  }
  return failed ? kTrvCliFailed : kTrvCliOk;
}
