// The parallel move's pick line on a large board: 100,000 string segments in
// 1,000 nets, 20,000 pins in 200 parts and 5,000 vias. The catch walks every
// segment of the board; with a pick line that crosses five of them it should
// stay under 20 ms.
#include <benchmark/benchmark.h>

#include "bench/route_big_board.h"
#include "core/editops/parallel_move_catch.h"
#include "core/select/select_obj.h"

namespace {

using route_bench::Board;

void BM_ParallelMovePickLine(benchmark::State& state) {
  DDMContext* ctx = Board().ctx;
  for (auto _ : state) {
    SelectObj* sel = DDM_ParallelMoveLine_LineCatchFromLine(ctx, nullptr, 500, 995, 500, 1045);
    if (!sel || DDM_GetSelectGrpDataNum(ctx, sel, 0) != 5) state.SkipWithError("not five segments");
    DDM_SelectObjFree(ctx, sel);
  }
}
BENCHMARK(BM_ParallelMovePickLine)->Unit(benchmark::kMillisecond);

}  // namespace
