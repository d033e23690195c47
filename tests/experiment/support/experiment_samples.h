// Shared material of the experiment tests: an experiment with every saved field away from
// its default, and a scratch folder that removes itself.
#pragma once

#include <string>

#include "experiment/experiment_settings.h"

// Changes every saved field of experiment to a value that differs from its default and
// survives six significant digits; rawRows rows of 13-column raw data, five step results.
void FillWithNonDefaults(TrvExperimentSettings& experiment, int rawRows);

// A fresh folder under the system's temporary folder, removed with its contents.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path; }
  std::string File(const std::string& name) const { return path + "/" + name; }
  // Names of the entries in the folder, sorted.
  std::string Listing() const;

 private:
  std::string path;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& contents);
