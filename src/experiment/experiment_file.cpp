// The experiment file: the five section texts between their tags, after a version header.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "experiment/experiment_settings.h"
#include "experiment/file_sections.h"
#include "experiment/section_text.h"
#include "numerics/message_channel.h"
#include "numerics/replace_file.h"
#include "numerics/text_sink.h"

std::string TrvExperimentSettings::ToString() const {
  std::string text;
  // Most logged values take 17 to 20 characters in their exact form.
  const TrvMatrix* raw = outputSettings.GetRawData();
  text.reserve((raw != nullptr ? static_cast<std::size_t>(raw->Count()) * 21 : 0) + 65536);
  TrvTextSink sink(text);
  WriteText(sink);
  return text;
}

void TrvExperimentSettings::WriteText(TrvTextSink& out) const {
  out.Append("VERSION\n1\n0.21\n");
  const auto add = [&out](const TrvFileSection& section, const std::string& body) {
    out.Append(section.open);
    out.Append(body);
    out.Append(section.close);
    out.Append('\n');
  };
  add(kTrvGeneralSection, generalSettings.ToString());
  add(kTrvSystemSection, systemSettings.ToString());
  add(kTrvForcingSection, forcingFunctionSettings.ToString());
  add(kTrvInputSection, inputSettings.ToString());
  // The logged data go to the file as they are formatted, never held whole.
  out.Append(kTrvOutputSection.open);
  outputSettings.WriteText(out);
  out.Append(kTrvOutputSection.close);
  out.Append('\n');
}

int TrvExperimentSettings::SaveToFile(const std::string& path, std::string* reason) const {
  const std::string& target = path.empty() ? generalSettings.GetFileName() : path;
  std::string why;
  const bool written = TrvReplaceFileWith(
      target,
      [this](int fd, std::string* failure) {
        TrvTextSink sink(fd);
        WriteText(sink);
        if (sink.Flush()) return true;
        *failure = sink.Reason();
        return false;
      },
      &why);
  if (written) return 1;
  if (reason != nullptr) *reason = why;
  TrvMessage() << "ERROR: Could not write Experiment Settings to Hard Drive: " << why << "\n";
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
    // The length is still -1 when nothing was opened, and tellg gives -1 when it fails, so this
    // one test covers a missing file, a folder and an empty file.
    if (length <= 0) {
      TrvMessage() << "Could not create TrvExperimentSettings object from data in file " << path
                   << "\n";
      return kEmpty;
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    in.seekg(0, std::ios::beg);
    in.read(&text[0], length);
    // After a short read the tail of the text would still hold the zero bytes it was filled with,
    // so it is not parsed.
    if (in.gcount() != length) return kFailed;
    in.close();
    return LoadFromText(std::move(text));
  } catch (...) {
    return kFailed;
  }
}

int TrvExperimentSettings::LoadFromString(std::string fileText) {
  try {
    return LoadFromText(std::move(fileText));
  } catch (...) {
    return kFailed;
  }
}

int TrvExperimentSettings::LoadFromText(std::string fileText) {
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

    std::string& text = fileText;
    // The rest of the text is not read once the sections are out, so the small ones are
    // blanked rather than removed: removing them moved the logged data after them each time.
    const auto cut = [&text](const TrvFileSection& section) {
      return TrvBlankBlock(text, section.open, section.close);
    };
    std::string generalText = cut(kTrvGeneralSection);
    std::string forcingText = cut(kTrvForcingSection);
    std::string systemText = cut(kTrvSystemSection);
    std::string inputText = cut(kTrvInputSection);
    // The output section, tens of megabytes with the logged data, becomes the text itself
    // instead of a copy: what follows it goes, and all before it turns to blanks.
    std::string outputText;
    std::size_t span = 0, inside = 0, insideEnd = 0, spanEnd = 0;
    if (TrvFindBlock(text, kTrvOutputSection.open, kTrvOutputSection.close, span, inside, insideEnd,
                     spanEnd)) {
      text.erase(insideEnd);
      text.replace(0, inside, inside, ' ');
      outputText = std::move(text);
    }
    text.clear();

    TrvForcingFunctionSettings forcing;
    forcing.FromString(forcingText);
    TrvGeneralSettings general;
    general.FromString(generalText);
    TrvInputSettings input;
    input.FromString(inputText);
    TrvOutputSettings output;
    output.FromString(std::move(outputText));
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
