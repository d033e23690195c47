// Timing of a real tracking run: a 10 s two-axis run at 100 Hz samples and 25 Hz frames in
// the real window (Xvfb under `make bench`) while the mouse moves, measured from the time
// column of the logged frame and from the frames themselves.
//
// Counters: rows logged; mean sample interval against the nominal one (ms, and the error
// in %); standard deviation of the interval; 99th percentile and largest deviation of an
// interval from nominal (ms); frames drawn during the run; mean and largest frame time (ms,
// drawing plus buffer swap); swap_control as the driver reports it (-1: not supported);
// cpu_share, the processor time the loop got over the wall time of the run (count-down
// included): a busy loop that keeps its core reads close to 1, a crowded machine less, and
// every moment the loop is not scheduled delays the samples due then.
//
// Under Xvfb the frames come from Mesa's software rasteriser; unless LP_NUM_THREADS is set,
// the bench has it draw in the calling thread (LP_NUM_THREADS=0), which on a loaded machine
// makes frames several times cheaper than handing them to worker threads. Set it to compare.
#include <GL/gl.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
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
#include <thread>
#include <vector>

#include "experiment/experiment_settings.h"
#include "experiment/frame_columns.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "realtime/gl_drawing.h"
#include "realtime/graphics_engine.h"
#include "realtime/real_time_engine.h"
#include "simulation/data_engine.h"
#include "simulation/runtime_state.h"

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

// Times every frame drawn once the count-down is over.
class TimedDrawing : public TrvGLDrawing {
 public:
  explicit TimedDrawing(const TrvRuntimeState* state) : state_(state) {}
  void BeginFrame() override {
    start_ = WallSeconds();
    TrvGLDrawing::BeginFrame();
  }
  void EndFrame() override {
    TrvGLDrawing::EndFrame();
    if (state_->GetCountDown() <= 0.0) frameSeconds.push_back(WallSeconds() - start_);
  }
  std::vector<double> frameSeconds;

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
    {
      MovingMouse mouse;
      const double wall = WallSeconds();
      const double cpu = CpuSeconds();
      frame = engine.Run();
      cpuShare = (CpuSeconds() - cpu) / (WallSeconds() - wall);
    }
    if (frame == nullptr || TrvMatrix::IsErrorMatrix(frame) || frame->Rows() < 3) {
      st.SkipWithError("the run logged no data");
      return;
    }

    std::vector<double> intervals;
    for (int r = 1; r < frame->Rows(); ++r) {
      intervals.push_back(frame->At(r, TrvFrameColumn::kTime) -
                          frame->At(r - 1, TrvFrameColumn::kTime));
    }
    double sum = 0;
    for (double d : intervals) sum += d;
    const double mean = sum / intervals.size();
    double squares = 0;
    std::vector<double> deviations;
    for (double d : intervals) {
      squares += (d - mean) * (d - mean);
      deviations.push_back(std::fabs(d - kSamplePeriod));
    }
    std::sort(deviations.begin(), deviations.end());
    const size_t p99 = std::min(deviations.size() - 1,
                                static_cast<size_t>(std::ceil(0.99 * deviations.size())) - 1);
    double frameSum = 0;
    double frameMax = 0;
    for (double f : timed->frameSeconds) {
      frameSum += f;
      frameMax = std::max(frameMax, f);
    }
    const double frames = static_cast<double>(timed->frameSeconds.size());

    st.counters["rows"] = frame->Rows();
    st.counters["nominal_ms"] = kSamplePeriod * 1e3;
    st.counters["mean_ms"] = mean * 1e3;
    st.counters["mean_err_pct"] = (mean - kSamplePeriod) / kSamplePeriod * 100.0;
    st.counters["stddev_ms"] = std::sqrt(squares / intervals.size()) * 1e3;
    st.counters["p99_dev_ms"] = deviations[p99] * 1e3;
    st.counters["max_dev_ms"] = deviations.back() * 1e3;
    st.counters["frames"] = frames;
    st.counters["frame_mean_ms"] = frames > 0 ? frameSum / frames * 1e3 : 0;
    st.counters["frame_max_ms"] = frameMax * 1e3;
    st.counters["swap_control"] = swapControl;
    st.counters["cpu_share"] = cpuShare;
  }
}

BENCHMARK(BM_RealTimeTiming)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
