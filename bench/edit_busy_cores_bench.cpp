// The design rule check and the void of a shared model board
// (TOLVA_MODEL_PRESET, crossed-medium when unset) on a machine whose every
// core is busy with other work, against the same runs on an idle machine.
// The competing load is one busy-spinning child process per processor,
// started before the timed runs and killed after them. Each run takes its
// workers one of three ways: one thread; the cores free at its start
// (plat::FreeCores, what the check and the void take by themselves); one
// per processor (what they took before, for comparison). The aim: with the
// load, the free-core pools at least as fast as one thread.
//
// The check is the wiring group on every copper level of the voided board
// (bench/voided_model_board.h, untimed), its report written to the
// benchmarks' folder (busy-cores.drc); the void is
// every plane of the board built afresh (untimed) voided as the command
// voids them. The counters say how many threads a run took at its start.
// The spinners take every core while they run: run this on a machine
// nobody else is timing on.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "bench/voided_model_board.h"
#include "core/db/pages/drc_param.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_state.h"
#include "editor/drc/drc_threads.h"
#include "editor/shell/engine_env.h"
#include "platform/free_cores.h"
#include "tests/support/drc_no_windows.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Workers { kOne = 0, kFree = 1, kEvery = 2 };

int Processors() { return std::max(1, int(std::thread::hardware_concurrency())); }

// One spinning child per processor while it lives.
class Load {
 public:
  explicit Load(bool on) {
    if (!on) return;
    const pid_t parent = ::getpid();
    for (int i = 0; i < Processors(); ++i) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        // A child outlives no parent that died without killing it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(0);
        volatile unsigned long n = 0;
        for (;;) n = n + 1;
      }
      if (pid > 0) children_.push_back(pid);
    }
    // Let the scheduler see them running before a pool counts the free cores.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ~Load() {
    for (pid_t pid : children_) ::kill(pid, SIGKILL);
    for (pid_t pid : children_) ::waitpid(pid, nullptr, 0);
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;
  size_t Count() const { return children_.size(); }

 private:
  std::vector<pid_t> children_;
};

const char* Preset() {
  // The quick board unless one is named.
  ::setenv("TOLVA_MODEL_PRESET", "crossed-medium", 0);
  return std::getenv("TOLVA_MODEL_PRESET");
}

// The check's run: 0 asks for the free cores at each loop's start.
int CheckThreads(Workers w) { return w == kOne ? 1 : w == kFree ? 0 : Processors(); }

// One whole run of the check; false when it did not reach its end.
bool RunCheck(voided_model_board::Voided& v, int32_t* errors) {
  DrcKept_Reset();
  DRCParam* param = DDM_Open_DRCParam(v.d->ctx);
  param->flags = kDrcRoutingParts | kDrcCommonLevel;
  std::memset(param->outputs, 0, sizeof param->outputs);
  param->outputs[kDrcOutErrors].on = 1;
  std::strcpy(param->outputs[kDrcOutErrors].path, plat::WindowsPath(bench::Folder() + "busy-cores.drc").c_str());
  int32_t warning = 0, outline = 0;
  return DrcRun_Execute(nullptr, param, errors, &warning, &outline) == 1;
}

// The voided board with the check's tables, checked once untimed so that
// the first timed case does not pay alone for what the first run keeps.
voided_model_board::Voided* CheckedBoard() {
  static voided_model_board::Voided* board = [] {
    voided_model_board::Voided& v = voided_model_board::Get();
    if (!v.ok) return static_cast<voided_model_board::Voided*>(nullptr);
    seeded_board::CheckTables(v.d->ctx, seeded_board::Params{});
    DrcRun_SetUi(&drc_no_windows::kNoWindows);
    int32_t errors = 0;
    const bool ran = RunCheck(v, &errors);
    DrcRun_SetUi(nullptr);
    return ran ? &v : nullptr;
  }();
  return board;
}

void BM_CheckUnderLoad(benchmark::State& st) {
  Preset();
  voided_model_board::Voided* v = CheckedBoard();
  if (!v) return st.SkipWithError("the board's void or its first check failed");
  ENGENV_SetWorkStore(v->d->store);
  DrcRun_SetUi(&drc_no_windows::kNoWindows);
  const Workers w = Workers(st.range(0));
  const Load load(st.range(1) != 0);
  const int was = DrcThreads_Set(CheckThreads(w));
  for (auto _ : st) {
    int32_t errors = 0;
    st.counters["threads"] = DrcThreads_Count();
    if (!RunCheck(*v, &errors)) st.SkipWithError("the run stopped");
    st.counters["errors"] = errors;
  }
  DrcThreads_Set(was);
  DrcRun_SetUi(nullptr);
  st.counters["spinners"] = double(load.Count());
}

void BM_VoidUnderLoad(benchmark::State& st) {
  const std::string preset = Preset();
  const QJsonObject model = model_board::ReadModel(model_board::JsonPath(preset));
  const Workers w = Workers(st.range(0));
  const Load load(st.range(1) != 0);
  for (auto _ : st) {
    model_board::Board b;
    const auto d = model_board::FreshBoard(model, &b);
    ENGENV_SetWorkStore(d->store);
    const auto start = Clock::now();
    // The batch takes its count as given: the free cores at the run's start.
    const int threads = w == kOne ? 1 : w == kFree ? plat::FreeCores() : Processors();
    int failed = 0;
    {
      VoidNetIndexScope index(d->ctx);
      for (int code : model_board::VoidPlanes(d->ctx, b, threads)) failed += code != kVoidDone;
    }
    st.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    st.counters["threads"] = threads;
    if (failed) st.SkipWithError("a void failed");
    ENGENV_SetWorkStore(nullptr);
    d->TearDown();
  }
  st.counters["spinners"] = double(load.Count());
}

// Args: workers (0 one thread, 1 the free cores, 2 every processor), load (0 idle, 1 every core spinning).
void Cases(benchmark::internal::Benchmark* b) {
  for (int load : {0, 1})
    for (int w : {kOne, kFree, kEvery}) b->Args({w, load});
  b->ArgNames({"workers", "load"});
}

}  // namespace

BENCHMARK(BM_CheckUnderLoad)->Apply(Cases)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_VoidUnderLoad)->Apply(Cases)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();
