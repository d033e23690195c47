// Names used by the Matlab export: the file an experiment's blocks are appended to, and the
// experiment number a new block takes from the markers already in that file.
#pragma once

#include <string>

// Suffixes of the append targets of the raw data and of the estimated data.
extern const char* const kTrvRawAppendSuffix;        // "_rawapp.m"
extern const char* const kTrvEstimatedAppendSuffix;  // ".m"

// experimentName + suffix made safe by TrvSafeFileName, so that a name holding a path
// separator stays one file in its folder: "run 1/b" + "_rawapp.m" gives "run_1_b_rawapp.m".
std::string TrvMatlabAppendFileName(const std::string& experimentName, const std::string& suffix);

// Number of the next block appended to a file with this content: one more than the decimal
// integer between the last "<INT>" and the last "<NINT>" (0 when missing or not a number).
int TrvNextMatlabExperimentNumber(const std::string& content);
