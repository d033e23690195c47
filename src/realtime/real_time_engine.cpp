#include "realtime/real_time_engine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "experiment/experiment_settings.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "realtime/graphics_engine.h"
#include "simulation/data_engine.h"
#include "simulation/run_session.h"
#include "simulation/runtime_state.h"
#include "simulation/system_dynamics_engine.h"

namespace {

const char kInitFailed[] =
    "ERROR: TrvRealTimeEngine Could not be initialized. [in TrvRealTimeEngine.Run()]";
const char kNoDataEngine[] =
    "ERROR: No DataEngine was defined, as a result no data was logged [in "
    "TrvRealTimeEngine.Run()]";
const char kFatal[] = "FATAL ERROR: Unknown error in Realtime Engine [in TrvRealTimeEngine.Run()]";

}  // namespace

TrvRealTimeEngine::TrvRealTimeEngine()
    : session_(new TrvRunSession()),
      state_(session_->GetState()),
      graphics_(new TrvGraphicsEngine()) {}

TrvRealTimeEngine::~TrvRealTimeEngine() {
  // The graphics engine refers to the dynamics engine's system: let go of it first.
  graphics_.reset();
  session_.reset();
  TrvMessage() << "TrvRealTimeEngine " << static_cast<const void*>(this) << " disposed."
               << std::endl;
}

void TrvRealTimeEngine::SetExperiment(TrvExperimentSettings* experiment) {
  running_ = false;
  pauseRequested_ = false;
  initialised_ = false;
  experiment_ = experiment;
  state_->InitFrom(experiment_);
  if (experiment_ == nullptr) return;
  const TrvGeneralSettings* general = experiment_->GetGeneralSettings();
  windowed_ = general->GetWindowed();
  windowWidth_ = fullScreenWidth_ = currentWidth_ = general->GetWindowWidth();
  windowHeight_ = fullScreenHeight_ = currentHeight_ = general->GetWindowHeight();
  framePeriod_ = general->GetFrameTime();
  auxiliaryPeriod_ = general->GetAuxiliaryPeriod();
}

TrvSystemDynamicsEngine* TrvRealTimeEngine::GetDynamicsEngine() const {
  return session_->GetDynamicsEngine();
}

TrvDataEngine* TrvRealTimeEngine::GetDataEngine() const {
  return session_->GetDataEngine();
}

TrvRunLimitCount TrvRealTimeEngine::GetLimitCount() const {
  return session_->GetDataEngine()->GetLimitCount();
}

double TrvRealTimeEngine::GetRunSeconds() const {
  return state_->ElapsedRunTime();
}

const TrvMatrix* TrvRealTimeEngine::RunExperiment(TrvExperimentSettings* experiment) {
  runError_.clear();
  if (experiment != experiment_) SetExperiment(experiment);
  const TrvMatrix* frame = Run();
  if (frame == nullptr || !frame->IsValid()) {
    runError_ = frame != nullptr ? frame->GetError() : "the run delivered no frame";
    return nullptr;
  }
  return frame;
}

bool TrvRealTimeEngine::UsesMouse() const {
  return experiment_ == nullptr ||
         experiment_->GetGeneralSettings()->GetInputDevice() == TrvInputDevice::kMouse;
}

int TrvRealTimeEngine::Init() {
  try {
    if (experiment_ != nullptr) framePeriod_ = experiment_->GetGeneralSettings()->GetFrameTime();
    // A failing dynamics set-up does not stop the run: the dynamics engine falls back on its
    // default loop and retries by itself.
    session_->Prepare(experiment_);
    // Mesa's software rasteriser otherwise draws in worker threads of ordinary priority,
    // which a loaded machine (or the loop's own real-time priority) starves; the variable is
    // read when the context is made and means nothing to other drivers. A user's value stays.
    if (priorityWanted_) setenv("LP_NUM_THREADS", "0", 0);
    if (InitSDL() == 1 && CreateGUI() == 1) {
      graphics_->SetSystem(session_->GetDynamicsEngine()->GetSystem());
      session_->ReserveFrame();
      initialised_ = true;
      return 1;
    }
    return -1;
  } catch (...) {
    TrvMessage() << "Error occurred while initializing the real time engine!" << std::endl;
    return -1;
  }
}

TrvMatrix* TrvRealTimeEngine::Run() {
  try {
    if (!initialised_) {
      if (Init() != 1) {
        TrvMessage() << "Something went wrong while trying to initialize the real time engine!"
                     << std::endl
                     << std::endl
                     << kInitFailed << std::endl;
        // A window that did open must not keep the pointer grabbed after a failed start.
        Shutdown();
        return TrvMatrix::ErrorMatrix(kInitFailed);
      }
      state_->SetStartTime(clockTimer_.Now());
      state_->SetClockTime(state_->GetStartTime());
    }
    // Once per run, also when the caller opened the window itself; a resumed run keeps it.
    if (!priority_) {
      priority_.reset(new TrvRunPriority(priorityWanted_));
      priorityReport_ = priority_->Report();
    }

    if (state_->GetCountDown() > 0.0) CountDown();

    clockTimer_.Reset();
    sampleTimer_.Reset();
    frameSchedule_.Start(clockTimer_.Now(), framePeriod_);
    running_ = true;
    pauseRequested_ = false;

    while (running_) {
      state_->AdvanceClock(clockTimer_.Elapsed());
      // The iteration that reaches the run time still takes its due sample.
      if (state_->ElapsedRunTime() >= state_->GetRunDuration()) running_ = false;
      const bool sampled = sampleTimer_.Tick(state_->GetSamplePeriod());
      if (sampled) session_->Sample();
      const double now = clockTimer_.Now();
      if (frameSchedule_.ShouldDraw(now, sampled, SampleDueIn(), FrameNeeds())) {
        frameSchedule_.Drawn(now);
        DrawFrame();
      } else if (sampled) {
        // Right after the sample that follows a frame: the next frame's clear has a whole
        // sample period to itself.
        graphics_->ClearNextFrame();
      }
      if (eventTimer_.Tick(eventPeriod_)) HandleEvents();
      if (state_->IsRunDone()) running_ = false;
      if (running_) SleepUntilDue();
    }

    if (pauseRequested_) {
      TrvMessage() << "RealTimeEngine is paused..." << std::endl;
      // A resumed run finishes inside the nested Run, which has already trimmed the frame.
      TrvMatrix* resumed = Pause();
      if (resumed != nullptr) return resumed;
    } else {
      EndLoop();
    }

    if (session_->GetDataEngine() == nullptr) {
      TrvMessage() << std::endl << kNoDataEngine << std::endl;
      return TrvMatrix::ErrorMatrix(kNoDataEngine);
    }
    return session_->Close(experiment_);
  } catch (...) {
    TrvMessage() << "FATAL ERROR 1: Unknown error in Realtime Engine [in TrvRealTimeEngine.Run()]"
                 << std::endl;
    try {
      graphics_->ClearItems();
    } catch (...) {
      TrvMessage() << "FATAL ERROR 2: Could not cleanup the OpenGL GUI [in TrvRealTimeEngine.Run()]"
                   << std::endl;
    }
    try {
      Shutdown();
    } catch (...) {
      TrvMessage() << "FATAL ERROR 2: Could not exit SDL, you may have to reboot your system for "
                      "SDL to run correctly [in TrvRealTimeEngine.Run()]"
                   << std::endl;
    }
    return TrvMatrix::ErrorMatrix(kFatal);
  }
}

double TrvRealTimeEngine::SampleDueIn() const {
  return state_->GetSamplePeriod() - sampleTimer_.AccumulatedNow();
}

double TrvRealTimeEngine::FrameNeeds() const {
  return 1.5 * frameTime_.Value() + wakeLateness_.Value();
}

void TrvRealTimeEngine::SleepUntilDue() {
  if (!priority_ || !priority_->IsSchedulingGranted()) return;
  const double sampleDue = SampleDueIn();
  const double frameDue = frameSchedule_.DueIn(clockTimer_.Now());
  const double eventDue = eventPeriod_ - eventTimer_.AccumulatedNow();
  // A frame that is due already waits for the next sample; that one wakes the loop.
  double due = std::min(sampleDue, eventDue);
  if (frameDue > 0.0) due = std::min(due, frameDue);
  SleepBefore(due);
}

void TrvRealTimeEngine::SleepBefore(double due) {
  // A real-time loop that never sleeps is throttled by the kernel for tens of milliseconds
  // each second (and RealtimeKit's CPU limit would stop it); so it sleeps until shortly
  // before the moment, waking earlier by as much as recent sleeps overslept, and polls the
  // rest, so that firing keeps the clock's precision.
  const double kSpin = 0.00005;  // s polled after every wake-up
  const double request = due - wakeLateness_.Value() - kSpin;
  if (request <= kSpin) return;
  const double before = clockTimer_.Now();
  std::this_thread::sleep_for(std::chrono::duration<double>(request));
  wakeLateness_.Add(clockTimer_.Now() - before - request);
}

void TrvRealTimeEngine::DrawFrame() {
  const double start = clockTimer_.Now();
  graphics_->Run(*state_);
  ++framesDrawn_;
  frameTime_.Add(clockTimer_.Now() - start);
}

void TrvRealTimeEngine::EndLoop() {
  TrvMessage() << "main loop ended!" << std::endl;
  Finish();
}

void TrvRealTimeEngine::CountDown() {
  double remaining = state_->GetCountDown();
  clockTimer_.Reset();
  while (remaining > 0.0) {
    if (graphicsTimer_.Tick(framePeriod_)) DrawFrame();
    HandleEvents();
    const double dt = clockTimer_.Elapsed();
    state_->AdvanceClock(dt);
    // The count-down is not run time.
    state_->SetStartTime(state_->GetStartTime() + dt);
    remaining -= dt;
    state_->SetCountDown(remaining);
    if (priority_ && priority_->IsSchedulingGranted()) {
      SleepBefore(std::min(framePeriod_ - graphicsTimer_.AccumulatedNow(), eventPeriod_));
    }
  }
}

TrvMatrix* TrvRealTimeEngine::Pause() {
  clockTimer_.Reset();
  while (pauseRequested_) {
    const double dt = clockTimer_.Elapsed();
    state_->AdvanceClock(dt);
    // Paused time is not run time.
    state_->SetStartTime(state_->GetStartTime() + dt);
    if (eventTimer_.Tick(eventPeriod_)) HandleEvents();
    if (graphicsTimer_.Tick(framePeriod_)) DrawFrame();
    if (priority_ && priority_->IsSchedulingGranted()) {
      SleepBefore(std::min(framePeriod_ - graphicsTimer_.AccumulatedNow(),
                           eventPeriod_ - eventTimer_.AccumulatedNow()));
    }
  }
  if (running_) return Run();
  EndLoop();
  return nullptr;
}

void TrvRealTimeEngine::Finish() {
  priority_.reset();
  state_->SetCountDown(5.0);
  state_->ResetRawInputs();
  graphics_->ClearItems();
  Shutdown();
}
