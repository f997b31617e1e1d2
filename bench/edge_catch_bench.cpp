// The edge catch of signal-line ends over a board where it finds nothing:
// 100,000 straight segments in 25,000 strings of 2,000 nets. Should stay under
// 5 ms per catch.
#include <benchmark/benchmark.h>

#include "bench/bench_design.h"
#include "core/display/display_context.h"
#include "core/editops/edge_catch.h"
#include "core/tables/display_mode.h"

namespace {

void BM_EdgeCatchFindingNothing(benchmark::State& state) {
  bench::EmptyDesign design;
  DDMContext* ctx = design.ctx;
  WIN_ModuleInit(ctx, 0);
  WIN_SetLineDispMode(ctx, 1);
  constexpr int kNets = 2000, kStrings = 25000;
  bench::AddNets(ctx, 1, kNets);
  for (int i = 0; i < kStrings; ++i) DDM_RegistorSigLine2(ctx, bench::Segments(i).data(), 1 + i % kNets, "", "", nullptr);
  DisplaySC sc{};
  sc.unitsX = sc.unitsY = 100;
  sc.zoom = 1;
  for (auto _ : state) {
    FmtXY p{-100000000, -100000000};
    if (Edge_Catch4Signal(ctx, &sc, &p, 0) != 0) state.SkipWithError("caught");
  }
}
BENCHMARK(BM_EdgeCatchFindingNothing)->Unit(benchmark::kMillisecond);

}  // namespace
