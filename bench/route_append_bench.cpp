// One line append of a route on the large routing board with the end check
// and the connection check, under 10 ms each:
// - between vertices of two strings of the last net (1000), so that every
//   walk passes the other nets first: the append is taken, its end on the
//   string;
// - from a vertex of net 1 to a free point: every walk runs to its end and
//   the free end is refused by the connection check (the slowest case).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/route_big_board.h"
#include "core/editops/pnt_obj_check.h"
#include "core/editops/sig_place_append.h"
#include "core/editops/sig_place_buffer.h"

namespace {

// Appends start -> end of the net on level 1 with line 1 into a fresh buffer each time;
void Append(benchmark::State& state, FmtXY start, FmtXY endPoint, int expected, int32_t net) {
  DDMContext* ctx = route_bench::Board().ctx;
  for (auto _ : state) {
    SigPlaceTmp* b = DDM_SigPlace_TmpStart(ctx);
    FmtXY end = endPoint;
    int result = 0;
    int32_t length = 0;
    b = DDM_SigPlace_TmpAddLine(ctx, nullptr, b, nullptr, &start, nullptr, &end, net, -1, 1, 1, 1, 1, 0, &result,
                                &length, 0, 0);
    if (!b || result != expected) state.SkipWithError(("unexpected result " + std::to_string(result)).c_str());
    DDM_SigPlace_TmpEnd(ctx, b);
  }
}

void BM_LineAppendBetweenTwoStrings(benchmark::State& state) {
  // First vertices of strings 999 and 1999 (both net 1000).
  Append(state, {0, 9990}, {0, 19990}, kPntObjLine, 1000);
}
BENCHMARK(BM_LineAppendBetweenTwoStrings)->Unit(benchmark::kMillisecond);

void BM_LineAppendToAFreePointIsRefused(benchmark::State& state) {
  // From the first vertex of net 1's first string.
  Append(state, {0, 0}, {-500000, 0}, kPlaceNoConnect, 1);
}
BENCHMARK(BM_LineAppendToAFreePointIsRefused)->Unit(benchmark::kMillisecond);

}  // namespace
