// The Simulate tool button: the model subject runs a copy of the experiment, so forcing
// functions and controlled elements can be checked before a subject is booked. The copy's
// results are shown on their own; nothing of them reaches the experiment.
#pragma once

struct TrvGuiState;
struct TrvSubjectParameters;

// Asks for the subject, runs the copy once and shows its results.
void TrvSimulateExperiment(TrvGuiState& state);
// The modal dialog of the subject (gain, lead, lag, delay, remnant, seed) and the number of
// runs to average; false when cancelled.
bool TrvAskSimulatedSubject(TrvGuiState& state, TrvSubjectParameters& subject, int& runs);
// Puts the Simulate button beside Run and connects it.
void TrvConnectSimulationHandlers(TrvGuiState& state);
