// The figure placement work list's commit. Target: 100 elements (90 lines
// and arcs, 10 vias) registered in under 20 ms on a design that holds
// 100,000 figure lines on levels 1-8.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"
#include "core/db/files/db_init.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "editor/figure/fig_work_list.h"
#include "editor/shell/engine_env.h"

namespace {

constexpr uint32_t kStoreBytes = 256u * 1048576;

struct Design {
  WPSHandle store = WPS_OpenInMemory(kStoreBytes);
  DDMContext* ctx = DDM_Open(store);
  explicit Design(int lines) {
    bench::Folder();
    DDM_Initialize(ctx, nullptr);
    ENGENV_SetWorkStore(store);
    for (int i = 0; i < lines; ++i) {
      QNFigRec r{};
      const int32_t x = (i % 1000) * 10000, y = (i / 1000) * 10000;
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x, y, x + 5000, y);
      DataPH* page = nullptr;
      PDL_InsertNewData(static_cast<int16_t>(1 + i % 8), &r, &page);
    }
    PdlWorkAlloc(nullptr);
  }
  ~Design() {
    PdlWorkFree(nullptr);
    ENGENV_SetWorkStore(nullptr);
    DDM_Close(ctx);
    WPS_Close(store);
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
