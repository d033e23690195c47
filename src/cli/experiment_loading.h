// Reading an experiment file for a command, with a message that tells the user what is wrong
// with a file that cannot serve: missing, empty, unreadable, of an older format, or damaged.
// The experiment loader itself is tolerant (damaged parts keep their defaults), which suits
// the main window; a command working on a file must not act on defaults it took for data.
#pragma once

#include <string>

class TrvExperimentSettings;

// Loads path into experiment. False with problem set (a line without "ERROR: ", naming the
// file) when the file cannot serve; the experiment is then unchanged unless it was damaged.
bool TrvCliLoadExperiment(const std::string& path, TrvExperimentSettings& experiment,
                          std::string& problem);

// What is damaged in the text of an experiment file that loaded into experiment: a section cut
// off or missing, an unbalanced table block, logged data that could not be read. Empty when
// nothing is found.
std::string TrvCliFindDamage(const std::string& text, const TrvExperimentSettings& experiment);
