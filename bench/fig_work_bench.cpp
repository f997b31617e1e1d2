// The figure placement work list's commit. Target: 100 elements (90 lines
// and arcs, 10 vias) registered in under 20 ms on a design that holds
// 100,000 figure lines on levels 1-8.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"
#include "bench/bench_design.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "editor/figure/fig_work_list.h"
#include "editor/shell/engine_env.h"

namespace {

struct Design : bench::InitialisedDesign {
  explicit Design(int lines) : InitialisedDesign(256) {
    ENGENV_SetWorkStore(store);
    bench::AddLineGrid(lines);
    PdlWorkAlloc(nullptr);
  }
  ~Design() {
    PdlWorkFree(nullptr);
    ENGENV_SetWorkStore(nullptr);
  }
};

// A closed outline of 80 lines, 10 arcs and 10 vias at its corners.
void Fill() {
  PdlWorkReset();
  for (int i = 0; i < 80; ++i)
    PdlWorkAddLine(0, static_cast<int16_t>(1 + i % 8), 1, -1, -1, {i * 100000, 0}, {i * 100000 + 100000, 0}, 0);
  for (int i = 0; i < 10; ++i) {
    FmtXY centre{i * 1000000, 5000000};
    int32_t radius = 200000;
    PdlWorkAddArc(0, 0, 2, 1, -1, -1, {}, {}, {}, &centre, &radius);
    PdlWorkAddVia(0, 0, {i * 1000000, 0}, 1, -1, -1, "", 0);
  }
}

void BM_CommitOf100Elements(benchmark::State& state) {
  Design d(100000);
  for (auto _ : state) {
    state.PauseTiming();
    Fill();
    state.ResumeTiming();
    benchmark::DoNotOptimize(PdlWorkCommit());
  }
  state.counters["elements"] = PdlWorkCount(PdlWorkGet());
}
BENCHMARK(BM_CommitOf100Elements)->Unit(benchmark::kMillisecond);

}  // namespace
