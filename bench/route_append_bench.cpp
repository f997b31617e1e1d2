// One line append of a route on the large routing board: from a pin to
// another pin of its net, with the end check and the connection check. It
// should stay under 10 ms.
#include <benchmark/benchmark.h>

#include "bench/route_big_board.h"
#include "core/editops/sig_place_append.h"
#include "core/editops/sig_place_buffer.h"

namespace {

void BM_LineAppendBetweenTwoPins(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  // Part 0's pins lie at (1000 i, -10000), all of net 1.
  const FmtXY start{0, -10000};
  for (auto _ : state) {
    SigPlaceTmp* b = DDM_SigPlace_TmpStart(ctx);
    FmtXY end{5000, -10000};
    int result = 0;
    int32_t length = 0;
    b = DDM_SigPlace_TmpAddLine(ctx, nullptr, b, nullptr, &start, nullptr, &end, 1, -1, 1, 1, 1, 1, 0, &result,
                                &length, 0, 0);
    if (!b || result <= 0 || b->count != 1) state.SkipWithError("not appended");
    DDM_SigPlace_TmpEnd(ctx, b);
  }
}
BENCHMARK(BM_LineAppendBetweenTwoPins)->Unit(benchmark::kMillisecond);

}  // namespace
