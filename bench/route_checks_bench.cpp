// The routing object checks at a free point of a large board: 100,000 string
// segments in 1,000 nets, 20,000 pins in 200 parts and 5,000 vias. The point
// check should stay under 3 ms, the via check under 5 ms.
#include <benchmark/benchmark.h>

#include "bench/route_big_board.h"
#include "core/editops/pnt_obj_check.h"
#include "core/editops/sig_place_buffer.h"
#include "core/editops/via_obj_check.h"

namespace {

using route_bench::Board;

void BM_PointObjectCheckAtAFreePoint(benchmark::State& state) {
  DDMContext* ctx = Board().ctx;
  SigPlaceTmpItem it;
  DDM_SigPlace_MakeTmpLine(&it, ctx, 0, -900000, -900000, -800000, -900000, 1, -1, 1, 1);
  FmtXY at{};
  for (auto _ : state)
    if (DDM_SigPlace_PntObjCheck(ctx, &it, kPntObjStart | kPntObjEnd, 0, 0, &at) != 0) state.SkipWithError("hit");
}
BENCHMARK(BM_PointObjectCheckAtAFreePoint)->Unit(benchmark::kMillisecond);

void BM_ViaObjectCheckAtAFreePoint(benchmark::State& state) {
  DDMContext* ctx = Board().ctx;
  SigPlaceTmpItem it{};
  it.type = kPlaceItemVia;
  it.number = 1;
  it.net = 1;
  it.u.via.x = -900000;
  it.u.via.y = -900000;
  for (auto _ : state)
    if (DDM_SigPlace_ViaObjCheck(ctx, &it) != 0) state.SkipWithError("hit");
}
BENCHMARK(BM_ViaObjectCheckAtAFreePoint)->Unit(benchmark::kMillisecond);

}  // namespace
