// The selection engine on large designs. Targets: a 16-vertex polygon over
// 1,000,000 figure lines marked in under 250 ms; the area check, a move and
// the release of 100,000 marked lines in under 500 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_board.h"
#include "bench/bench_design.h"
#include "core/db/store/design_context.h"
#include "editor/edit/sel_apply.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_kinds.h"

namespace {

// Builds a grid of figure lines once per benchmark and times selection calls on it, leaving the
// setting and clearing of flags between passes out of the time. Both runs hand the engine the same
// line-only filter from Lines(). The polygon run lets the engine set the marks, while the other
// sets kSelMark straight on the records, so its time holds no search for them.
struct Design : bench::InitialisedDesign {
  explicit Design(int lines) : InitialisedDesign(512) { bench::AddLineGrid(lines); }
};

SelKindFilter Lines() {
  SelKindFilter f{};
  f.editType = kEditMoveKind;
  f.kinds[kSelLine] = 1;
  return f;
}

void BM_PolygonOverAMillionLines(benchmark::State& state) {
  Design d(1000000);
  RubberList* poly = nullptr;
  // Sixteen vertices on a circle of radius 4000000 about (5000000, 5000000): i = 0 gives (9000000,
  // 5000000) and i = 4 gives (5000000, 9000000). Each add returns the list to carry on with.
  for (int i = 0; i < 16; ++i) {
    const double a = i * 2 * 3.141592653589793 / 16;
    poly = SelPolyPointAdd(poly, static_cast<int32_t>(5000000 + 4000000 * std::cos(a)),
                           static_cast<int32_t>(5000000 + 4000000 * std::sin(a)));
  }
  for (auto _ : state) {
    SelKindCounts counts{};
    SelPolygonMarkAll(d.ctx, nullptr, &poly, 1, Lines(), counts);
    state.PauseTiming();
    // Marks left standing would have the next pass meet lines already marked.
    PdlClearStatus(kSelMark);
    state.ResumeTiming();
    benchmark::DoNotOptimize(counts);
  }
  MemFree(nullptr, poly, "bench");
}
BENCHMARK(BM_PolygonOverAMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CheckMoveReleaseOf100kLines(benchmark::State& state) {
  Design d(100000);
  const SelKindFilter f = Lines();
  for (auto _ : state) {
    state.PauseTiming();
    PdlClearStatus(kSelMark | kSelNewMark | kMarkSelected | kMarkHighlighted);
    by_flag::ForEachRecord<FigLineKind>([](DataPH*, int16_t, QNFigRec& r) {
      r.status |= kSelMark;
      return true;
    });
    state.ResumeTiming();
    benchmark::DoNotOptimize(SelAreaCheck(d.ctx, 1000, 0, f, 1));
    // Declared inside the pass, so its construction and destruction are timed with the move.
    EditBatch batch;
    // Nothing moves the lines back between passes, so each pass starts from where the last one
    // left them.
    SelMoveMarked(d.ctx, nullptr, 1000, 0, f, 1, batch);
    SelKindCounts counts{};
    SelClear(d.ctx, nullptr, counts);
  }
}
BENCHMARK(BM_CheckMoveReleaseOf100kLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
