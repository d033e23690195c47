// The windows the program opens through the shared state's hooks: the plot window, the two
// editors, the file choosers and the simulated-subject dialog, in one place.
#pragma once

#include "gui/window_hooks.h"

// Every hook filled.
TrvWindowHooks TrvProductionWindowHooks();
