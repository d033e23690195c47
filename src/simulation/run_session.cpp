/*
 * Fixes the order of one run: Prepare, ReserveFrame, Sample once per time step, Close. One state
 * object passes through both engines and carries each sample from the dynamics step to its logged
 * row.
 */
#include "simulation/run_session.h"

#include "experiment/experiment_settings.h"
#include "numerics/matrix.h"
#include "simulation/data_engine.h"
#include "simulation/runtime_state.h"
#include "simulation/system_dynamics_engine.h"

TrvRunSession::TrvRunSession()
    : state_(new TrvRuntimeState()),
      dynamics_(new TrvSystemDynamicsEngine()),
      data_(new TrvDataEngine()) {}

TrvRunSession::~TrvRunSession() {
  dynamics_.reset();
  data_.reset();
  state_.reset();
}

TrvRunSetup TrvRunSession::Prepare(TrvExperimentSettings* experiment) {
  TrvRunSetup setup;
  if (experiment != nullptr) {
    state_->InitFrom(experiment);
    setup.dynamicsSet = dynamics_->SetSystemDynamics(experiment);
  }
  setup.loopInitialised = dynamics_->Init(state_.get());
  return setup;
}

bool TrvRunSession::ReserveFrame() {
  // Needs a loaded state: a new one has sample count 0, which the data engine refuses.
  return data_->Init(state_.get(), state_->GetSampleCount()) == 1;
}

void TrvRunSession::Sample() {
  dynamics_->Run(state_.get());
  data_->Add(state_.get());
}

TrvMatrix* TrvRunSession::Close(TrvExperimentSettings* experiment) {
  // Trimming can replace the matrix, so the frame pointer is fetched only afterwards.
  data_->TrimFrame();
  if (experiment != nullptr) {
    experiment->GetOutputSettings()->SetTimeOnTarget(state_->GetTimeOnTarget());
  }
  return data_->GetFrame();
}
