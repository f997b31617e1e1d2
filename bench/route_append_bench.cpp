// One line append of a route on the large routing board, from a vertex of
// net 1 to a free point, with the end check and the connection check: every
// check runs and the free end is refused by the connection check. It should
// stay under 10 ms.
#include <benchmark/benchmark.h>

#include "bench/route_big_board.h"
#include "core/editops/sig_place_append.h"
#include "core/editops/sig_place_buffer.h"

namespace {

void BM_LineAppendWithEndAndConnectionChecks(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  SigPlaceTmp* b = DDM_SigPlace_TmpStart(ctx);
  const FmtXY start{0, 0};  // the first vertex of net 1's first string
  for (auto _ : state) {
    FmtXY end{-500000, 0};
    int result = 0;
    int32_t length = 0;
    b = DDM_SigPlace_TmpAddLine(ctx, nullptr, b, nullptr, &start, nullptr, &end, 1, -1, 1, 1, 1, 1, 0, &result,
                                &length, 0, 0);
    if (!b || result != kPlaceNoConnect) state.SkipWithError("unexpected result");
  }
  DDM_SigPlace_TmpEnd(ctx, b);
}
BENCHMARK(BM_LineAppendWithEndAndConnectionChecks)->Unit(benchmark::kMillisecond);

}  // namespace
