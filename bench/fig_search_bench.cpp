// The figure searches on a board of 100,000 figure lines over levels 1-8 (as
// bench::Board lays them: ten units long along y = 0) and 3,000 figure vias on
// a 1 mm grid above them. Each pick and catch should stay under 1 ms: a line
// pick that hits, one that finds nothing (every line looked at twice), the via
// pick, and the catch list of a 1 mm box at the end of the lines.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"
#include "bench/bench_design.h"
#include "core/base/heap/heap.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_via_search.h"

namespace {

constexpr int kLines = 100000;
constexpr int kVias = 3000;
constexpr int32_t kMm = 100000;

struct SearchBoard : bench::InitialisedDesign {
  FmtXY lastVia{};
  SearchBoard() {
    bench::AddLines(kLines);
    for (int i = 0; i < kVias; ++i) {
      QNFigRec v = bench::PadOnGrid(kFigKindVia, i);
      PDV_InsertNewData(&v, nullptr);
      lastVia = {v.p.pos.x, v.p.pos.y};
    }
  }
};

SearchBoard& Board() {
  static SearchBoard b;
  return b;
}

void BM_CatchLineAtAPoint(benchmark::State& state) {
  SearchBoard& b = Board();
  for (auto _ : state)
    if (!PdlCatchLine(b.ctx, 0, kPdlKindBoth, {50005, 0}, 0, nullptr)) state.SkipWithError("missed");
}
BENCHMARK(BM_CatchLineAtAPoint)->Unit(benchmark::kMillisecond);

void BM_CatchLineFindingNothing(benchmark::State& state) {
  SearchBoard& b = Board();
  for (auto _ : state)
    if (PdlCatchLine(b.ctx, 0, kPdlKindBoth, {50005, kMm / 2}, 0, nullptr)) state.SkipWithError("hit");
}
BENCHMARK(BM_CatchLineFindingNothing)->Unit(benchmark::kMillisecond);

void BM_SearchAllLevels(benchmark::State& state) {
  SearchBoard& b = Board();
  for (auto _ : state) benchmark::DoNotOptimize(PdvSearchAllLevels(b.ctx, b.lastVia, nullptr));
}
BENCHMARK(BM_SearchAllLevels)->Unit(benchmark::kMillisecond);

void BM_CatchToListOfAMillimetreBox(benchmark::State& state) {
  SearchBoard& b = Board();
  for (auto _ : state) {
    PdlCatchList* list = PdlCatchToList(b.ctx, kLines + 5, -kMm / 2, kLines + 5 + kMm, kMm / 2, kPdlKindBoth, 0, 0, 0);
    if (!list) state.SkipWithError("empty");
    MemFree(nullptr, list, "bench");
  }
}
BENCHMARK(BM_CatchToListOfAMillimetreBox)->Unit(benchmark::kMillisecond);

}  // namespace
