// The longest experiment time (the length of one run) every front end offers.
#pragma once

// Longest experiment time offered, s.
constexpr double kTrvLongestExperimentTime = 1400.0;
