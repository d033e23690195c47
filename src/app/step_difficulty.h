// Fitts' index of difficulty of one step of a step-response run, stored with each step result
// so that movement times can be related to how hard each step was.
#pragma once

// Bits; targetSize W and distance D in display units. log2(2|D| / W), written as
// -log10((W / 2) / |D|) / log10(2). A distance of 0 gives -inf.
double TrvStepDifficulty(double targetSize, double distance);
