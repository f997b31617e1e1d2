// The line-or-rats catch over a board where it finds nothing, so the whole
// net scan runs: 100,000 straight segments in 25,000 strings and 20,000 rats
// lines of 1,000 nets. Should stay under 3 ms per pick.
#include <benchmark/benchmark.h>

#include "bench/bench_design.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/select/net_line_catch.h"
#include "core/select/select_obj.h"

namespace {

void BM_LineOrRatsCatchFindingNothing(benchmark::State& state) {
  bench::EmptyDesign design;
  DDMContext* ctx = design.ctx;
  constexpr int kNets = 1000, kStrings = 25000, kRats = 20000;
  bench::AddNets(ctx, 1, kNets);
  for (int i = 0; i < kStrings; ++i) DDM_RegistorSigLine2(ctx, bench::Segments(i).data(), 1 + i % kNets, "", "", nullptr);
  for (int i = 0; i < kRats; ++i) {
    Rats r{};
    DDM_MakeFmtRats(ctx, 1, 1, 0, 10 * i, 5000, 10 * i + 5, 0, 0, &r);
    DDM_RegistorRats(ctx, &r, 1 + i % kNets, "", "");
  }
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  for (auto _ : state) {
    if (SelectObj* hit = DDM_NetLineOrRatsCatch(ctx, cond, -100000000, -100000000, 10, 10)) {
      DDM_SelectObjFree(ctx, hit);
      state.SkipWithError("caught");
    }
  }
  DDM_DelSelCondition(ctx, cond);
}
BENCHMARK(BM_LineOrRatsCatchFindingNothing)->Unit(benchmark::kMillisecond);

}  // namespace
