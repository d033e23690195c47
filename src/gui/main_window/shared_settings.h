// The settings that two pages both show (the task, the dimension and the input device), read
// and written once for the rows of both, and the lists offered for them and for the rates.
// Rows sharing a read function show the same setting: a change shows in all of them.
#pragma once

#include <vector>

#include "gui/main_window/setting_bindings.h"

TrvShownValue TrvReadTask(const TrvExperimentSettings& experiment);
void TrvWriteTask(TrvExperimentSettings& experiment, const TrvShownValue& value);
TrvShownValue TrvReadDimension(const TrvExperimentSettings& experiment);
void TrvWriteDimension(TrvExperimentSettings& experiment, const TrvShownValue& value);
TrvShownValue TrvReadDevice(const TrvExperimentSettings& experiment);
void TrvWriteDevice(TrvExperimentSettings& experiment, const TrvShownValue& value);

// The entries of the lists (translated).
std::vector<const char*> TrvTaskEntries();
std::vector<const char*> TrvDeviceEntries();
// The system and graphics frequencies in Hz.
std::vector<const char*> TrvFrequencyEntries();
