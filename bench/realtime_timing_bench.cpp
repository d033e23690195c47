// Timing of a real tracking run: a 10 s two-axis run at 100 Hz samples and 25 Hz frames in
// the real window (Xvfb under `make bench`) while the mouse moves, measured from the time
// column of the logged frame and from the frames themselves.
//
// Counters: rows logged; mean sample interval against the nominal one (ms, and the error
// in %); standard deviation of the interval; 99th percentile and largest deviation of an
// interval from nominal (ms); late, the intervals more than 1 ms too long; frames drawn during
// the run, their rate (frame_hz), the longest gap between two (frame_gap_max_ms) and the
// frames the loop skipped; mean and largest frame time (ms, drawing plus buffer swap) and,
// apart, the longest clear and the longest swap (with software GL both wait for the X
// server); swap_control as the driver reports it (-1: not supported); cpu_share, the
// processor time the loop got over the wall time of the run (count-down included): a busy
// loop that keeps its core reads close to 1, a crowded machine less, and every moment the
// loop is not scheduled delays the samples due then.
//
// Four runs: quiet and under a bounded CPU load (one busy process per core the bench may run
// on, so `taskset -c 0,1` gives two; TARVIK_BENCH_LOAD_PROCS sets another count; all stopped
// when the run ends), each with the run's real-time priority refused (priority 0: ordinary
// scheduling) and asked for (priority 1; granted tells whether the system allowed it). The
// timing figures are those of the "timing:" line (analysis/run_timing.h).
//
// The display server is Xvfb with ordinary scheduling, as scripts/with-display starts it; a
// lab whose X server runs at a raised priority can be modelled with TARVIK_XVFB_WRAP (for
// example `chrt -f 5`). The figures in the README say which set-up they were taken under.
//
// Under Xvfb the frames come from Mesa's software rasteriser; unless LP_NUM_THREADS is set,
// the bench has it draw in the calling thread (LP_NUM_THREADS=0, what the engine sets when it
// asks for priority), which on a loaded machine makes frames several times cheaper than
// handing them to worker threads. Set it to compare.
//
// BM_TrackingFrame times single frames, with the target's path ahead drawn and without.
#include <GL/gl.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/run_timing.h"
#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "realtime/gl_drawing.h"
#include "realtime/graphics_engine.h"
#include "realtime/real_time_engine.h"
#include "simulation/data_engine.h"
#include "simulation/runtime_state.h"
#include "simulation/system_dynamics_engine.h"

extern char** environ;

namespace {

constexpr double kSamplePeriod = 0.01;
constexpr double kFramePeriod = 0.04;
constexpr double kRunTime = 10.0;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Times every frame drawn once the count-down is over: drawing plus buffer swap, and apart
// from it the clear, which the loop may take ahead of the frame.
class TimedDrawing : public TrvGLDrawing {
 public:
  explicit TimedDrawing(const TrvRuntimeState* state) : state_(state) {}
  void ClearFrame() override {
    const double start = WallSeconds();
    TrvGLDrawing::ClearFrame();
    if (state_->GetCountDown() <= 0.0) clearMax = std::max(clearMax, WallSeconds() - start);
  }
  void BeginFrame() override {
    start_ = WallSeconds();
    TrvGLDrawing::BeginFrame();
  }
  void EndFrame() override {
    const double swapStart = WallSeconds();
    TrvGLDrawing::EndFrame();
    if (state_->GetCountDown() > 0.0) return;
    const double end = WallSeconds();
    frameSeconds.push_back(end - start_);
    frameStarts.push_back(start_);
    swapMax = std::max(swapMax, end - swapStart);
  }
  std::vector<double> frameSeconds;
  std::vector<double> frameStarts;  // s, wall clock
  double clearMax = 0;              // s, the longest clear (the window's size asked again)
  double swapMax = 0;               // s, the longest buffer swap

 private:
  const TrvRuntimeState* state_;
  double start_ = 0;
};

// A child process that keeps moving the pointer back and forth through the X server.
class MovingMouse {
 public:
  MovingMouse() {
    pid_ = fork();
    if (pid_ == 0) {
      char* right[] = {const_cast<char*>("xdotool"), const_cast<char*>("mousemove_relative"),
                       const_cast<char*>("--"),      const_cast<char*>("6"),
                       const_cast<char*>("4"),       nullptr};
      char* left[] = {const_cast<char*>("xdotool"), const_cast<char*>("mousemove_relative"),
                      const_cast<char*>("--"),      const_cast<char*>("-6"),
                      const_cast<char*>("-4"),      nullptr};
      for (long i = 0;; ++i) {
        pid_t child = 0;
        if (posix_spawnp(&child, "xdotool", nullptr, nullptr, (i / 20) % 2 ? left : right,
                         environ) == 0) {
          waitpid(child, nullptr, 0);
        }
        usleep(10000);
      }
    }
  }
  ~MovingMouse() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);  // SDL turns SIGTERM into a quit event, also in this child
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
};

// One busy process per core the bench may run on (its affinity, so that a bench pinned with
// taskset loads the cores it runs on and no more) for as long as the object lives;
// TARVIK_BENCH_LOAD_PROCS sets another count.
class CpuLoad {
 public:
  CpuLoad() {
    const long count = LoadProcesses();
    for (long i = 0; i < count; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        volatile unsigned long spin = 0;
        for (;;) ++spin;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~CpuLoad() {
    for (pid_t pid : pids_) kill(pid, SIGKILL);
    for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
  }
  int Processes() const { return static_cast<int>(pids_.size()); }

 private:
  static long LoadProcesses() {
    const char* wanted = getenv("TARVIK_BENCH_LOAD_PROCS");
    if (wanted != nullptr && atol(wanted) > 0) return atol(wanted);
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return CPU_COUNT(&cores);
    return sysconf(_SC_NPROCESSORS_ONLN);
  }

  std::vector<pid_t> pids_;
};

// A virtual X server refuses connections for a moment after its previous client left:
// try the window a few times.
bool OpenWindow(TrvRealTimeEngine& engine) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (engine.Init() == 1) return true;
    engine.Shutdown();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

void BM_RealTimeTiming(benchmark::State& st) {
  setenv("LP_NUM_THREADS", "0", 0);
  const bool loaded = st.range(0) != 0;
  const bool priority = st.range(1) != 0;
  for (auto _ : st) {
    TrvExperimentSettings experiment;
    TrvGeneralSettings* general = experiment.GetGeneralSettings();
    general->SetSampleTime(kSamplePeriod);
    general->SetExperimentTime(kRunTime);
    general->SetFrameTime(kFramePeriod);
    general->SetDimension(TrvDimension::kBoth);
    general->SetInputDevice(TrvInputDevice::kMouse);
    TrvRealTimeEngine engine;
    engine.SetExperiment(&experiment);
    engine.SetPriorityWanted(priority);
    if (!OpenWindow(engine)) {
      st.SkipWithError("the tracking window could not be opened");
      return;
    }
    // The run's own frame holds a power of two of samples (512 here); log the whole run.
    engine.GetDataEngine()->Init(engine.GetRuntimeState(), 1100);
    auto drawing = std::make_unique<TimedDrawing>(engine.GetRuntimeState());
    TimedDrawing* timed = drawing.get();
    engine.GetGraphicsEngine()->SetDrawing(std::move(drawing));
    int swapControl = -1;
    if (SDL_GL_GetAttribute(SDL_GL_SWAP_CONTROL, &swapControl) != 0) swapControl = -1;

    const TrvMatrix* frame = nullptr;
    double cpuShare = 0;
    int loadProcesses = 0;
    {
      MovingMouse mouse;
      std::unique_ptr<CpuLoad> load(loaded ? new CpuLoad() : nullptr);
      loadProcesses = load ? load->Processes() : 0;
      const double wall = WallSeconds();
      const double cpu = CpuSeconds();
      frame = engine.Run();
      cpuShare = (CpuSeconds() - cpu) / (WallSeconds() - wall);
    }
    if (frame == nullptr || TrvMatrix::IsErrorMatrix(frame) || frame->Rows() < 3) {
      st.SkipWithError("the run logged no data");
      return;
    }

    const TrvRunTiming timing = TrvComputeRunTiming(*frame, kSamplePeriod);
    double frameSum = 0;
    double frameMax = 0;
    for (double f : timed->frameSeconds) {
      frameSum += f;
      frameMax = std::max(frameMax, f);
    }
    const double frames = static_cast<double>(timed->frameSeconds.size());
    // What the subject sees: the frame rate over the run, and the longest gap between frames.
    double frameGapMax = 0;
    for (size_t i = 1; i < timed->frameStarts.size(); ++i) {
      frameGapMax = std::max(frameGapMax, timed->frameStarts[i] - timed->frameStarts[i - 1]);
    }
    const double frameSpan =
        frames > 1 ? timed->frameStarts.back() - timed->frameStarts.front() : 0.0;

    st.counters["rows"] = timing.logged;
    st.counters["expected"] = static_cast<double>(timing.expected);
    st.counters["mean_ms"] = timing.meanInterval * 1e3;
    st.counters["mean_err_pct"] = timing.meanError * 100.0;
    st.counters["stddev_ms"] = timing.intervalSd * 1e3;
    st.counters["p99_dev_ms"] = timing.p99Deviation * 1e3;
    st.counters["max_dev_ms"] = timing.maxDeviation * 1e3;
    st.counters["late"] = timing.late;
    st.counters["load_procs"] = loadProcesses;
    st.counters["granted"] =
        engine.GetPriorityReport().find("real-time priority: not granted") == std::string::npos;
    st.counters["frames"] = frames;
    st.counters["frame_mean_ms"] = frames > 0 ? frameSum / frames * 1e3 : 0;
    st.counters["frame_max_ms"] = frameMax * 1e3;
    st.counters["clear_max_ms"] = timed->clearMax * 1e3;
    st.counters["swap_max_ms"] = timed->swapMax * 1e3;
    st.counters["frame_hz"] = frameSpan > 0 ? (frames - 1) / frameSpan : 0;
    st.counters["frame_gap_max_ms"] = frameGapMax * 1e3;
    st.counters["frames_skipped"] = static_cast<double>(engine.GetFramesSkipped());
    st.counters["swap_control"] = swapControl;
    st.counters["cpu_share"] = cpuShare;
  }
}

BENCHMARK(BM_RealTimeTiming)
    ->ArgNames({"load", "priority"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// One frame of the tracking display with and without the preview of the target's path
// (range 0: preview time in ms, 0 = none; range 1: axes, 1 horizontal or 3 both): a sample,
// then the frame drawn, swapped and finished, so that the time includes Mesa's rasterising.
// Three seconds into the run, 10 sines per axis, the 2 s preview at 100 Hz is 201 points.
void BM_TrackingFrame(benchmark::State& st) {
  setenv("LP_NUM_THREADS", "0", 0);
  TrvExperimentSettings experiment;
  TrvGeneralSettings* general = experiment.GetGeneralSettings();
  general->SetSampleTime(kSamplePeriod);
  general->SetDimension(static_cast<int>(st.range(1)));
  general->SetPreviewTime(static_cast<double>(st.range(0)) / 1000.0);
  TrvRealTimeEngine engine;
  engine.SetExperiment(&experiment);
  engine.SetPriorityWanted(false);
  if (!OpenWindow(engine)) {
    st.SkipWithError("the tracking window could not be opened");
    return;
  }
  TrvRuntimeState& state = *engine.GetRuntimeState();
  state.SetCountDown(0.0);
  for (int k = 0; k < 300; ++k) engine.GetDynamicsEngine()->Run(&state);
  for (auto _ : st) {
    engine.GetDynamicsEngine()->Run(&state);
    engine.GetGraphicsEngine()->Run(state);
    glFinish();
  }
  engine.Finish();
}

BENCHMARK(BM_TrackingFrame)
    ->ArgNames({"preview_ms", "axes"})
    ->ArgsProduct({{0, 2000}, {1, 3}})
    ->Iterations(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
