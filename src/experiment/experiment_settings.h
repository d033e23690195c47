// The experiment: every setting, the generated forcing functions, the logged data of the
// last run (or the running average), the editors' working state, and its file form.
#pragma once

#include <functional>
#include <string>

#include "experiment/forcing_function_settings.h"
#include "experiment/general_settings.h"
#include "experiment/input_settings.h"
#include "experiment/output_settings.h"
#include "experiment/owned_table.h"
#include "experiment/system_settings.h"
#include "numerics/list.h"
#include "numerics/matrix.h"
#include "numerics/object.h"

class TrvFunctionTF;

class TrvExperimentSettings : public TrvObject {
 public:
  // Result codes of LoadFromFile and LoadFromString.
  static constexpr int kLoaded = 1;
  static constexpr int kNotAnExperiment = 2;  // does not begin with "VERSION"
  static constexpr int kEmpty = 0;            // missing or empty file
  static constexpr int kFailed = -1;          // the text could not be read at all

  // All defaults, with the three forcing functions generated for the default measurement
  // time; no raw data, no step results, editor fields empty.
  TrvExperimentSettings();
  ~TrvExperimentSettings() override;
  TrvExperimentSettings(const TrvExperimentSettings&) = delete;
  TrvExperimentSettings& operator=(const TrvExperimentSettings&) = delete;

  // The sections stay the same objects for the experiment's whole life (a load replaces
  // their contents), so callers may keep these pointers. Not owned by the caller.
  TrvGeneralSettings* GetGeneralSettings() { return &generalSettings; }
  TrvSystemSettings* GetSystemSettings() { return &systemSettings; }
  TrvForcingFunctionSettings* GetForcingFunctionSettings() { return &forcingFunctionSettings; }
  TrvInputSettings* GetInputSettings() { return &inputSettings; }
  TrvOutputSettings* GetOutputSettings() { return &outputSettings; }
  const TrvGeneralSettings* GetGeneralSettings() const { return &generalSettings; }
  const TrvSystemSettings* GetSystemSettings() const { return &systemSettings; }
  const TrvForcingFunctionSettings* GetForcingFunctionSettings() const {
    return &forcingFunctionSettings;
  }
  const TrvInputSettings* GetInputSettings() const { return &inputSettings; }
  const TrvOutputSettings* GetOutputSettings() const { return &outputSettings; }

  // The one-line status-bar text (no line break). translate (when given) turns each fixed
  // English phrase into the user's language; numbers stay as they are.
  std::string Summary(const std::function<std::string(const std::string&)>& translate = {}) const;

  // The whole experiment file text.
  std::string ToString() const override;
  // Writes the file text to path (empty: the general settings' fileName), making a missing
  // folder. The previous file stays intact unless the whole new text was written. 1, or -1
  // after the message, which names the system's reason; reason (when not null) gets it too.
  int SaveToFile(const std::string& path, std::string* reason = nullptr) const;
  // 1 loaded, 2 not an experiment file, 0 missing or empty file, -1 unreadable. Only a
  // load that returns 1 changes the experiment; the editor fields are never touched.
  int LoadFromFile(const std::string& path);
  // The same from the text of a file held in memory (no console lines about the file); a
  // text moved in is cut up without a copy.
  int LoadFromString(std::string text);

  // Editor working state, never saved. The setters take ownership and ignore none (and
  // the shared error matrix); the getters return none when the field is empty.
  TrvMatrix* GetEditorNumerator() const { return editorNumerator.get(); }
  void SetEditorNumerator(TrvMatrix* table);
  TrvMatrix* GetEditorDenominator() const { return editorDenominator.get(); }
  void SetEditorDenominator(TrvMatrix* table);
  TrvMatrix* GetPreviewTable() const { return previewTable.get(); }
  void SetPreviewTable(TrvMatrix* table);
  TrvList* GetPreviewResponse() const { return previewResponse.get(); }  // of TrvComplex
  void SetPreviewResponse(TrvList* response);
  void ClearEditorFunction();
  // A new transfer function owned by the caller, or none when either editor field is
  // empty. Both valid: numerator and denominator set; only the denominator valid: only
  // the denominator set.
  TrvFunctionTF* BuildEditorFunction() const;

 private:
  // LoadFromString on a text of its own, which it cuts into sections in place.
  int LoadFromText(std::string fileText);
  // The text of ToString, written to out as it is made.
  void WriteText(TrvTextSink& out) const;

  TrvSystemSettings systemSettings;
  TrvForcingFunctionSettings forcingFunctionSettings;
  TrvGeneralSettings generalSettings;
  TrvInputSettings inputSettings;
  TrvOutputSettings outputSettings;
  TrvOwnedMatrix editorNumerator;
  TrvOwnedMatrix editorDenominator;
  TrvOwnedMatrix previewTable;
  std::unique_ptr<TrvList> previewResponse;
};
