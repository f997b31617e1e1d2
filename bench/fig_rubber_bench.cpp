// The corner-move rubber band of the figure commands. Target: the band of a
// four-line corner (thin, and wide with a clearance) built in under 1 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_design.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/store/design_context.h"
#include "editor/figure/fig_rubber.h"

namespace {

void BM_CornerMoveRubberOfFourLines(benchmark::State& state) {
  bench::InitialisedDesign design(64);
  DDMContext* ctx = design.ctx;
  const int32_t c = 1000000;
  QNFigRec lines[4]{};
  const int32_t far[4][2] = {{0, c}, {2 * c, c}, {c, 0}, {c, 2 * c}};
  for (int i = 0; i < 4; ++i) {
    // Two start on the corner, two end there.
    if (i % 2) PDL_MakeNewQNLine(kFigKindLine, &lines[i], 1, -1, -1, -1, far[i][0], far[i][1], c, c);
    else PDL_MakeNewQNLine(kFigKindLine, &lines[i], 1, -1, -1, -1, c, c, far[i][0], far[i][1]);
  }
  QNFigRec* recs[4] = {&lines[0], &lines[1], &lines[2], &lines[3]};
  const int wide = static_cast<int>(state.range(0));
  RubberList* list = nullptr;
  for (auto _ : state) {
    list = PdlMakeCMoveRubber(ctx, list, wide, 0.1, c, c, 4, recs);
    benchmark::DoNotOptimize(list);
  }
  if (!list || list->stepCount != 8) state.SkipWithError("no band of eight steps");
  MemFree(nullptr, list, "bench");
}
BENCHMARK(BM_CornerMoveRubberOfFourLines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
