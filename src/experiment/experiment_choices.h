// The choices the program offers for an experiment and the names it shows for stored codes,
// so that the command line and the main window offer, check and name the same things.
#pragma once

#include <vector>

class TrvInputSettings;
class TrvMatrix;

// Lower-case names of the stored codes ("pursuit following", "mouse"); "unknown" for a code
// no setting has.
const char* TrvTaskName(int taskType);
const char* TrvDeviceName(int inputDevice);
// "horizontal", "vertical", "horizontal and vertical"; empty for any other dimension.
const char* TrvDimensionName(int dimension);
// The forcing-function shaping as the editor offers it ("First Order Low Pass", "Second Order
// Low Pass", "Square Spectrum"); empty for another type.
const char* TrvFilterTypeName(int filterType);

// The analysis axes (1 horizontal, 2 vertical) that a dimension selects; none for a
// dimension outside 1..3.
std::vector<int> TrvAnalysedAxes(int dimension);

// The input filter and the gain that act on the experiment's input device (the mouse's for a
// code that names no device, as the run uses it).
const TrvMatrix* TrvDeviceFilter(const TrvInputSettings& input, int inputDevice);
double TrvDeviceGain(const TrvInputSettings& input, int inputDevice);
