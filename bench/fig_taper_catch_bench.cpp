// The figure taper catch over 20,000 straight tapers when the point lies on
// the last one in walk order, so every taper is looked at. Should stay under
// 20 ms per pick.
#include <benchmark/benchmark.h>

#include "bench/bench_design.h"
#include "core/db/figures/fig_taper.h"
#include "core/editops/fig_taper_catch.h"

namespace {

void BM_FigTaperCatchWalkingEveryTaper(benchmark::State& state) {
  bench::EmptyDesign design;
  DDMContext* ctx = design.ctx;
  constexpr int kTapers = 20000;
  FmtXY last{};
  for (int i = 0; i < kTapers; ++i) {
    // A 200 x 100 grid of lines 200000 long, 300000 apart.
    const int32_t x = 300000 * (i % 200), y = 300000 * (i / 200);
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x, y, x + 200000, y);
    DataPH* page = nullptr;
    QNFigRec* line = PDL_InsertNewData(1, &r, &page);
    FigTaperRec t{};
    DDM_MakeFmtFigTaper(ctx, 1, 1, 0, 0, kFigTaperStraight, x + 200000, y, x, y, 0, 0, 0, 5000, x, y, 30000,
                        kFigTaperAtFirst, &t);
    if (!line || !DDM_RegistorFigTaper(ctx, &t, 1, &line->taperPage)) {
      state.SkipWithError("not stored");
      return;
    }
    last = {x, y + 25000};
  }
  for (auto _ : state)
    if (DDM_FigTaperCatch_Flag(ctx, 10, 10, last.x, last.y) != 1) state.SkipWithError("missed");
}
BENCHMARK(BM_FigTaperCatchWalkingEveryTaper)->Unit(benchmark::kMillisecond);

}  // namespace
