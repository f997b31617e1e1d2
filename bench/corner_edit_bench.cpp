// The pick-time work of the fillet and chamfer commands on the routing
// benchmarks' board (100,000 segments in 1,000 nets): clearing the pick marks
// and cancelling the (here no) marked chamfers run once per pick and should
// each stay under 5 ms.
#include <benchmark/benchmark.h>

#include "bench/route_big_board.h"
#include "core/editops/chamfer_cancel.h"
#include "core/editops/corner_edit_marks.h"

namespace {

void BM_ClearPickMarks(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  for (auto _ : state) benchmark::DoNotOptimize(DDM_SigCEditSts2BitClr(ctx, kCEditPickMarks));
}
BENCHMARK(BM_ClearPickMarks)->Unit(benchmark::kMillisecond);

void BM_ChamferCancelNothingMarked(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  for (auto _ : state)
    if (DDM_SigCEditChamferCancel(ctx, nullptr, nullptr, 0, 0) != 1) state.SkipWithError("cancel failed");
}
BENCHMARK(BM_ChamferCancelNothingMarked)->Unit(benchmark::kMillisecond);

}  // namespace
