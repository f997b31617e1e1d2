// The net displays on the routing board: one logical net highlighted (the
// old highlight taken down first, as a pick does) and the board's physical
// net numbers gathered for the physical net list.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/route_big_board.h"
#include "core/nets/logical_net_display.h"
#include "core/nets/phys_net_numbers.h"

namespace {

void BM_LogicalNetHighlight(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  for (auto _ : state) {
    LtrbRect box{};
    DDM_LogicalNetDisp_SetSelect(ctx, 0, 0, &box);
    DDM_LogicalNetDisp_SetSelect(ctx, 1, 1, &box);
    benchmark::DoNotOptimize(box);
  }
}
BENCHMARK(BM_LogicalNetHighlight)->Unit(benchmark::kMillisecond);

void BM_PhysNetNumbers(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  for (auto _ : state) {
    std::vector<int32_t> nets;
    DDM_PhysNetNumbers(ctx, &nets);
    benchmark::DoNotOptimize(nets.data());
  }
}
BENCHMARK(BM_PhysNetNumbers)->Unit(benchmark::kMillisecond);

}  // namespace
