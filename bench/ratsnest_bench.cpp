// Ratsnest creation over a whole design: the spanning connection of every
// net's pins, the pins collected from the design's pin references, over the
// design of rats_board.h.
// BM_WholeDesign times all nets (goal: under 50 ms); BM_NetOfSize times one
// net of each size, the ground net and a typical small net.
#include <benchmark/benchmark.h>

#include "bench/rats_board.h"
#include "core/nets/rats_optimize.h"

namespace {

constexpr int kPins = bench::kRatsPins, kNets = bench::kRatsNets, kGround = bench::kRatsGround;

struct Design : bench::RatsBoard {
  // The spanning connection of one net; false when it did not run.
  bool Optimise(int net) {
    int status = -5;
    NetinOptiPinObj* obj = DDM_NetinOptiPinObjCreate(nullptr, ctx, 1);
    obj = pDS_Netin_RatsOptimaize(nullptr, ctx, -1, nullptr, net, 1, 1, 0, obj, 0, &status);
    const int32_t n = obj ? obj->count : 0;
    DDM_NetinOptiPinObjDelete(nullptr, ctx, obj);
    return status == 0 || (status == -1 && n < 2);
  }
};

Design& TheDesign() {
  static Design d;
  return d;
}

void BM_WholeDesign(benchmark::State& state) {
  Design& d = TheDesign();
  for (auto _ : state)
    for (int net = 1; net <= kNets; ++net)
      if (!d.Optimise(net)) state.SkipWithError("optimisation failed");
  state.counters["pins"] = kPins;
}
BENCHMARK(BM_WholeDesign)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_NetOfSize(benchmark::State& state) {
  Design& d = TheDesign();
  const int net = state.range(0) == 0 ? kGround : d.smallNet;
  for (auto _ : state)
    if (!d.Optimise(net)) state.SkipWithError("optimisation failed");
  state.SetLabel(state.range(0) == 0 ? "ground net, 4000 pins" : "small net, about 18 pins");
}
BENCHMARK(BM_NetOfSize)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
