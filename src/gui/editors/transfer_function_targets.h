// The five transfer functions the editor can work on, by the name the main window asks for
// them with: the controlled element of either axis and the filter of each input device.
#pragma once

#include <string>

class TrvExperimentSettings;
class TrvMatrix;

struct TrvTransferFunctionTarget {
  const char* name;  // "SysHorHs", "SysVertHs", "MouseHs", "JoyHs" or "KeyHs"
  TrvMatrix* (*get)(TrvExperimentSettings&);
  bool (*set)(TrvExperimentSettings&, TrvMatrix*);  // takes the table
};

// The target named name; null for another name.
const TrvTransferFunctionTarget* TrvFindTransferFunctionTarget(const std::string& name);
