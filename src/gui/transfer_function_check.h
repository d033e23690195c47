// ADAPTER until the engine's own runnability check is merged: whether a two-row
// coefficient table (ascending powers of s) is a transfer function a run can realise.
#pragma once

#include <string>

class TrvMatrix;

// Empty when the run can realise it; otherwise the problem as a sentence (untranslated).
std::string TrvTransferFunctionProblem(const TrvMatrix& table);
