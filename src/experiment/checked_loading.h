// Reading an experiment file with a message that tells the user what is wrong with a file
// that cannot serve: missing, empty, unreadable, of an older format, or damaged. The loader
// itself is tolerant (damaged parts keep their defaults); the command line refuses such a
// file, and the main window's Open warns about it.
#pragma once

#include <string>

class TrvExperimentSettings;

enum class TrvCheckedLoad {
  kLoaded,   // the whole file was read
  kDamaged,  // the file was read into the experiment, but part of it is cut off or unreadable
  kRefused,  // nothing was read; the experiment is unchanged
};

// Loads path into experiment. Unless kLoaded, problem is set to a line without "ERROR: " that
// names the file and says what is wrong with it.
TrvCheckedLoad TrvLoadCheckedExperiment(const std::string& path, TrvExperimentSettings& experiment,
                                        std::string& problem);

// What is damaged in the text of an experiment file that loaded into experiment: a section cut
// off or missing, an unbalanced table block, a general setting that cannot be read (the
// loader would give it and every later one its default), values no experiment can have (a
// sample or experiment time that is not a positive number, no sample at all, an unknown task
// type), logged data that could not be read. Empty when nothing is found.
std::string TrvFindExperimentDamage(const std::string& text,
                                    const TrvExperimentSettings& experiment);
