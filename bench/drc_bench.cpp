// The whole design rule check on the seeded boards: the standard board (four
// levels, 10,000 segments, 3,000 pads, 3,000 VIAs, 100 fills) and the
// ten-times board, every level checked with 0.2 mm clearances, one level for
// the error marks; flags 0x1 (routing and parts), 0x100 (net comparison) and
// 0x1000 (every finding on the one error level), the report with its
// findings and the net files written, no progress window. The seeded boards
// are dense with findings (about 24,000 on the standard board): the
// ten-times board's run stops at the error array's limit, which the counter
// stopped_at_limit shows. Targets: under
// 0.4 s and under 2 s with peak RSS under 1 GiB. The pair loops run on worker
// threads (one per processor); one thread and the literal walk over every
// pair are timed beside them, with peak RSS.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench/bench_board.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/drc_param.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_net_numbers.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_state.h"
#include "editor/drc/drc_threads.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/support/seeded_board.h"
#include "tests/support/drc_no_windows.h"

namespace {

struct Board : void_passes_test::VoidDesign {
  void TestBody() override {}
};

using drc_no_windows::kNoWindows;

enum class Mode { kThreaded, kOneThread, kLiteral };

// The board's parts placed from shapes, so the check reads their pads.
seeded_board::Params WithParts(seeded_board::Params def) {
  def.extras.shapedParts = true;
  return def;
}

void RunCheck(benchmark::State& st, const seeded_board::Params& boardParams, uint32_t storeMb, Mode mode) {
  const seeded_board::Params def = WithParts(boardParams);
  const std::string dir = bench::Folder();
  DrcRun_SetUi(&kNoWindows);
  DrcThreads_Set(mode == Mode::kThreaded ? 0 : 1);
  int32_t errors = 0;
  bool stopped = false;
  for (auto _ : st) {
    st.PauseTiming();
    auto b = std::make_unique<Board>();
    b->storeBytes = storeMb * 1048576u;
    b->SetUp();
    DDM_Initialize(b->ctx, nullptr);
    seeded_board::Build(*b, def);
    seeded_board::CheckTables(b->ctx, def);
    ENGENV_SetWorkStore(b->store);
    DrcKept_Reset();
    DrcIndex_SetLiteral(mode == Mode::kLiteral ? 1 : 0);
    DRCParam* param = DDM_Open_DRCParam(b->ctx);
    param->flags = kDrcRoutingParts | kDrcNetCompare | kDrcCommonLevel;
    std::memset(param->outputs, 0, sizeof param->outputs);
    const char* names[] = {"board.drc", "board.net", "board.idx", "board.pin"};
    for (int slot : {kDrcOutErrors, kDrcOutNet, kDrcOutIndex, kDrcOutEmptyPins}) {
      param->outputs[slot].on = 1;
      std::strcpy(param->outputs[slot].path, plat::WindowsPath(dir + names[slot]).c_str());
    }
    int32_t warning = 0, outline = 0;
    st.ResumeTiming();
    const int32_t r = DrcRun_Execute(nullptr, param, &errors, &warning, &outline);
    st.PauseTiming();
    // The ten-times board's findings outnumber the error array: its run
    // stops at the limit, as a user's would.
    if (r != 1 && r != kDrcRunStoppedAtLimit) st.SkipWithError("the run did not reach its end");
    stopped = r == kDrcRunStoppedAtLimit;
    ENGENV_SetWorkStore(nullptr);
    DrcKept_Reset();
    b->TearDown();
    st.ResumeTiming();
  }
  DrcIndex_SetLiteral(0);
  DrcThreads_Set(0);
  DrcRun_SetUi(nullptr);
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  st.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
  st.counters["errors"] = errors;
  st.counters["stopped_at_limit"] = stopped ? 1 : 0;
  st.counters["threads"] = mode == Mode::kThreaded ? DrcThreads_Count() : 1;
}

void BM_DrcStandardBoard(benchmark::State& st) { RunCheck(st, seeded_board::kStandard, 256, Mode::kThreaded); }
void BM_DrcStandardBoardOneThread(benchmark::State& st) {
  RunCheck(st, seeded_board::kStandard, 256, Mode::kOneThread);
}
void BM_DrcStandardBoardLiteral(benchmark::State& st) { RunCheck(st, seeded_board::kStandard, 256, Mode::kLiteral); }
void BM_DrcTenTimesBoard(benchmark::State& st) { RunCheck(st, seeded_board::kTenTimes, 1024, Mode::kThreaded); }
void BM_DrcTenTimesBoardOneThread(benchmark::State& st) {
  RunCheck(st, seeded_board::kTenTimes, 1024, Mode::kOneThread);
}
void BM_DrcTenTimesBoardLiteral(benchmark::State& st) {
  RunCheck(st, seeded_board::kTenTimes, 1024, Mode::kLiteral);
}

}  // namespace

// Peak RSS is the process's: run one board per process for its own figure
// (--benchmark_filter), the ten-times board first.
BENCHMARK(BM_DrcStandardBoard)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DrcStandardBoardOneThread)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DrcStandardBoardLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrcTenTimesBoard)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrcTenTimesBoardOneThread)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrcTenTimesBoardLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);
