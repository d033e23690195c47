// A transfer function shown as a fraction on a page: its numerator and denominator labels.
#pragma once

struct TrvGuiState;
class TrvMatrix;

// The texts of the coefficient table's polynomials; empty texts for none.
void TrvShowTransferFunction(const TrvGuiState& state, const TrvMatrix* table,
                             const char* numeratorName, const char* denominatorName);
