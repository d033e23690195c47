// Whether a transfer function stored as a coefficient table (numerator row, denominator row,
// ascending powers of s) can be run as a controlled element or input filter, with the problem
// as a text for the editors' Apply and the command line instead of only a console line when
// the run realises it.
#pragma once

#include <string>

class TrvMatrix;

// Empty when the run can realise table; otherwise one sentence saying why not: it is empty
// (no table, not two rows, no coefficients), holds a coefficient that is not a finite
// number, has a zero denominator or numerator, is improper (numerator of higher order than
// denominator), or has an order above the highest one simulated.
std::string TrvTransferFunctionProblem(const TrvMatrix* table);
