// Whether the loop that a fitted subject model closes around the controlled element is
// stable. A fit of a run whose loop diverged (a controlled element of the wrong sign, for
// instance) still returns numbers, but they describe no subject; they must not be reported.
#pragma once

struct TrvDiscreteResponse;
struct TrvLoopChain;
struct TrvSubjectFit;

// Simulates the loop (the model with its delay rounded to whole samples, the lead by a
// backward difference, the lag by the bilinear rule; then the chain and the element as the
// loop steps them) from an impulse for kTrvStabilitySamples samples: stable when the
// response's largest value in the last quarter stays below that of the first quarter.
bool TrvFittedLoopStable(const TrvDiscreteResponse& element, const TrvLoopChain& chain,
                         const TrvSubjectFit& fit);
// The same for count fits at once (the models of one axis), stable[i] for fits[i]: the loops
// are stepped side by side, which takes little longer than one.
void TrvFittedLoopsStable(const TrvDiscreteResponse& element, const TrvLoopChain& chain,
                          const TrvSubjectFit* const* fits, int count, bool* stable);

// Long enough for a stable loop's answer to die out: over 160 s at 100 Hz.
constexpr int kTrvStabilitySamples = 1 << 14;
