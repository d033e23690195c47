// The experiment file: the five section texts between their tags, after a version header.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "experiment/experiment_settings.h"
#include "experiment/replace_file.h"
#include "experiment/section_text.h"
#include "numerics/message_channel.h"

std::string TrvExperimentSettings::ToString() const {
  std::string text = "VERSION\n1\n0.21\n";
  text += "<GS>" + generalSettings.ToString() + "<NGS>\n";
  text += "<SS>" + systemSettings.ToString() + "<NSS>\n";
  text += "<FFS>" + forcingFunctionSettings.ToString() + "<NFFS>\n";
  text += "<IS>" + inputSettings.ToString() + "<NIS>\n";
  text += "<OS>" + outputSettings.ToString() + "<NOS>\n";
  return text;
}

int TrvExperimentSettings::SaveToFile(const std::string& path) const {
  const std::string& target = path.empty() ? generalSettings.GetFileName() : path;
  bool written = false;
  try {
    written = TrvReplaceFile(target, ToString());
  } catch (...) {
    written = false;
  }
  if (written) return 1;
  TrvMessage() << "ERROR: Could not write Experiment Settings to Hard Drive\n";
  return -1;
}

int TrvExperimentSettings::LoadFromFile(const std::string& path) {
  try {
    long long length = -1;
    std::ifstream in;
    std::error_code error;
    // A folder opens like a file on some systems but has no contents to read.
    if (!std::filesystem::is_directory(path, error)) in.open(path, std::ios::binary);
    if (in.is_open()) {
      in.seekg(0, std::ios::end);
      length = static_cast<long long>(in.tellg());
    }
    TrvMessage() << "length of file: " << std::to_string(length) << "\n";
    if (length <= 0) {
      TrvMessage() << "Could not create TrvExperimentSettings object from data in file " << path
                   << "\n";
      return kEmpty;
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    in.seekg(0, std::ios::beg);
    in.read(&text[0], length);
    if (in.gcount() != length) return kFailed;
    in.close();
    return LoadFromString(text);
  } catch (...) {
    return kFailed;
  }
}

int TrvExperimentSettings::LoadFromString(const std::string& fileText) {
  try {
    if (fileText.empty()) return kEmpty;
    const char* kSpace = " \t\n\r\v\f";
    std::size_t begin = fileText.find_first_not_of(kSpace);
    if (begin == std::string::npos) return kNotAnExperiment;
    std::size_t end = fileText.find_first_of(kSpace, begin);
    if (end == std::string::npos) end = fileText.size();
    if (fileText.compare(begin, end - begin, "VERSION") != 0) {
      return kNotAnExperiment;
    }

    std::string text = fileText;
    std::string generalText = TrvCutBlock(text, "<GS>", "<NGS>");
    std::string forcingText = TrvCutBlock(text, "<FFS>", "<NFFS>");
    std::string systemText = TrvCutBlock(text, "<SS>", "<NSS>");
    std::string inputText = TrvCutBlock(text, "<IS>", "<NIS>");
    std::string outputText = TrvCutBlock(text, "<OS>", "<NOS>");
    text.clear();

    TrvForcingFunctionSettings forcing;
    forcing.FromString(forcingText);
    TrvGeneralSettings general;
    general.FromString(generalText);
    TrvInputSettings input;
    input.FromString(inputText);
    TrvOutputSettings output;
    output.FromString(outputText);
    TrvSystemSettings system;
    system.FromString(systemText);

    // Nothing above touched the experiment, so a failure leaves it exactly as it was.
    forcingFunctionSettings = std::move(forcing);
    generalSettings = std::move(general);
    inputSettings = std::move(input);
    outputSettings = std::move(output);
    systemSettings = std::move(system);
    return kLoaded;
  } catch (...) {
    return kFailed;
  }
}
