// Ratsnest creation over a whole design: the spanning connection of every
// net's pins, the pins collected from the design's pin references, over the
// design of rats_board.h.
// BM_WholeDesign times all nets (goal: under 20 ms); BM_NetOfSize times one
// net of each size, the ground net and a typical small net; BM_SpanOnly the
// spanning connection alone, of the ground net and of every small net, from
// points looked up beforehand.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/rats_board.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/rats_span.h"
#include "core/nets/rats_optimize.h"
#include "core/nets/rats_pin_points.h"

namespace {

constexpr int kPins = bench::kRatsPins, kNets = bench::kRatsNets, kGround = bench::kRatsGround;

struct Design : bench::RatsBoard {
  // The spanning connection of one net; false when it did not run. A run
  // over every net keeps the pin points for all of them, as the net input's
  // rats creation does.
  bool Optimise(int net, RatsPinPoints* points = nullptr) {
    int status = -5;
    NetinOptiPinObj* obj = DDM_NetinOptiPinObjCreate(nullptr, ctx, 1);
    obj = pDS_Netin_RatsOptimaize(nullptr, ctx, -1, nullptr, net, 1, 1, 0, obj, 0, &status, points);
    const int32_t n = obj ? obj->count : 0;
    DDM_NetinOptiPinObjDelete(nullptr, ctx, obj);
    return status == 0 || (status == -1 && n < 2);
  }

  // The points of a net's pins, in the order the optimisation takes them.
  std::vector<SpanPoint> Points(int net) {
    std::vector<SpanPoint> pts;
    NetinOptiPinObj* obj = pDS_Netin_RatsOpti_PinCollect(ctx, net, DDM_NetinOptiPinObjCreate(nullptr, ctx, 1), 0);
    for (int32_t i = 0; obj && i < obj->count; ++i)
      if (const PinRef* ref = NetinOptiPinRef(ctx, NetinOptiEntries(obj)[i].pin)) {
        const FmtXY p = DDM_GetSymPinPoint(ctx, *ref);
        pts.push_back({p.x, p.y});
      }
    DDM_NetinOptiPinObjDelete(nullptr, ctx, obj);
    return pts;
  }
};

Design& TheDesign() {
  static Design d;
  return d;
}

void BM_WholeDesign(benchmark::State& state) {
  Design& d = TheDesign();
  for (auto _ : state) {
    RatsPinPoints points(d.ctx);
    for (int net = 1; net <= kNets; ++net)
      if (!d.Optimise(net, &points)) state.SkipWithError("optimisation failed");
  }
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

void BM_SpanOnly(benchmark::State& state) {
  Design& d = TheDesign();
  std::vector<std::vector<SpanPoint>> nets;
  if (state.range(0) == 0) nets.push_back(d.Points(kGround));
  else
    for (int net = 1; net <= kNets; ++net)
      if (net != kGround) nets.push_back(d.Points(net));
  size_t edges = 0;
  for (auto _ : state)
    for (const std::vector<SpanPoint>& pts : nets) edges += RatsSpanningConnection(pts).size();
  benchmark::DoNotOptimize(edges);
  state.SetLabel(state.range(0) == 0 ? "ground net" : "every small net");
}
BENCHMARK(BM_SpanOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
