// The line data list on a design of 1,000,000 figure lines over 20 levels and
// 50 line rows: counted by line row, sorted, with the aperture columns
// (target under 100 ms).
#include <benchmark/benchmark.h>

#include "bench/bench_design.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/tables/level_table.h"
#include "editor/info/data_count.h"
#include "editor/shell/engine_env.h"

namespace {

constexpr int kLines = 1000000;

void BM_LineListCollect(benchmark::State& state) {
  bench::InitialisedDesign d(512);
  ENGENV_SetWorkStore(d.store);
  for (int i = 0; i < kLines; ++i) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1 + i % 50, -1, -1, -1, 0, i, 100000, i);
    if (!PDL_InsertNewData(static_cast<int16_t>(1 + i % 20), &r, nullptr)) {
      state.SkipWithError("the design is full");
      return;
    }
  }
  const LevelFilter filter(kLevelPresetLevels, 0);
  for (auto _ : state) {
    DataCountTable t = DataCount_Build(kDataLines, kScopeBoth, filter);
    if (t.back().count != kLines) state.SkipWithError("lines lost");
    benchmark::DoNotOptimize(t.data());
  }
  ENGENV_SetWorkStore(nullptr);
}
BENCHMARK(BM_LineListCollect)->Unit(benchmark::kMillisecond);

}  // namespace
