// The one rule by which every command may write its output over a file that is already there:
// a file that holds logged runs, or that is not of the kind being written, is replaced only
// with --force; an output that is one of the command's inputs is never written.
#pragma once

#include <string>
#include <vector>

enum class TrvCliOutputKind {
  kExperiment,  // a .trv file
  kMatlab,      // a Matlab script (.m), new or appended to
  kPicture,     // a PNG, PDF or SVG picture
};

// Why path may not be written as kind, or empty when it may: it names the same file as one of
// inputs (always refused); or, unless force, it is a file of another kind (an experiment file
// where a Matlab script or a picture is written, a picture where an experiment is written, any
// file that is no experiment file where one is written), or an experiment file with logged
// runs. What is not a plain file (a folder) is left to the writer, which names the system's
// reason. The text names path and ends in what to do.
std::string TrvCliOutputProblem(const std::string& path, TrvCliOutputKind kind,
                                const std::vector<std::string>& inputs, bool force);

// The output of a run (simulate, run): its own input file may be written back, as the main
// window saves the experiment after a run (the experiment's fold of the runs: averaged or
// replaced); another file by TrvCliOutputProblem as an experiment.
std::string TrvCliRunOutputProblem(const std::string& output, const std::string& input, bool force);

// True when a and b name one existing file (by any path or link).
bool TrvCliSameFile(const std::string& a, const std::string& b);
