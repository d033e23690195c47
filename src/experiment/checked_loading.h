// Reading an experiment file with a message that tells the user what is wrong with a file
// that cannot serve: missing, empty, unreadable, of an older format, or damaged. The loader
// itself is tolerant (damaged parts keep their defaults); the command line refuses such a
// file, and the main window's Open warns about it.
#pragma once

#include <cstdint>
#include <string>

class TrvExperimentSettings;

enum class TrvCheckedLoad {
  kLoaded,   // the whole file was read
  kDamaged,  // the file was read into the experiment, but part of it is cut off or unreadable
  kRefused,  // nothing was read; the experiment is unchanged
};

// Largest experiment file read, bytes: far above the longest run (1400 s at 100 Hz, about
// 50 MB with every number at full precision).
constexpr std::uintmax_t kTrvLargestExperimentFile = 256000000;

// Loads path into experiment. Unless kLoaded, problem is set to a line without "ERROR: " that
// names the file and says what is wrong with it. Refused at once, before anything is read: a
// missing file (or one behind a symbolic link loop, with the system's reason), a folder, a
// device, pipe or socket; a file whose first bytes are not an experiment file's; one larger
// than kTrvLargestExperimentFile. A file cut off inside its logged data keeps its whole rows
// and is kDamaged ("damaged after row N: N rows kept").
TrvCheckedLoad TrvLoadCheckedExperiment(const std::string& path, TrvExperimentSettings& experiment,
                                        std::string& problem);

// What is damaged in the text of an experiment file that loaded into experiment: a section cut
// off or missing, an unbalanced table block, a general setting that cannot be read (the
// loader would give it and every later one its default), values no experiment can have (a
// sample or experiment time that is not a positive number, no sample at all, an unknown task
// type), logged data that could not be read. Empty when nothing is found.
std::string TrvFindExperimentDamage(const std::string& text,
                                    const TrvExperimentSettings& experiment);
