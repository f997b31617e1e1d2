// The BOX signal delete on the routing benchmarks' board: 250 four-segment
// strings (1,000 segments) of 50 nets, placed apart from the rest of the
// board, caught by a box and deleted as a confirmed BOX delete does it (the
// marks of the catch turned into the deletion's own, the marked data cut
// out with rats in their place, the ratsnest of the touched nets rebuilt).
// Target: under 20 ms for catch, delete and rebuild. Each run first lays a
// fresh set of strings beside the last one (not timed), so no run finds the
// rats of an earlier one in its box.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/route_big_board.h"
#include "core/editops/sig_del_box.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_query.h"
#include "core/nets/rats_tidy.h"
#include "core/nets/sig_status.h"
#include "core/select/box_search.h"
#include "core/tables/aperture_table.h"

namespace {

constexpr int kStrings = 250, kNets = 50, kSegments = 4, kPitch = 1000;
constexpr int32_t kLeft = -5000000, kRunWidth = 10000;

// Run r's strings: string i along y = -400000 + 1000 i, from x = kLeft +
// r * kRunWidth, in net 1 + r * kNets + i % kNets (each run its own nets, so
// no run's rebuild meets the rats an earlier run left).
void LayStrings(DDMContext* ctx, int run) {
  for (int i = 0; i < kStrings; ++i) {
    std::vector<char> rec = bench::String(i);
    for (int32_t k = 0; k <= kSegments; ++k) {
      SigPoint* p = SigStringPoint(rec.data(), k);
      p->kind = k == 0 ? kSigPointFirst : kSigPointLine;
      p->x = kLeft + run * kRunWidth + kPitch * k;
      p->y = -400000 + 1000 * i;
    }
    DDM_RegistorSigLine2(ctx, rec.data(), 1 + (run * kNets) % route_bench::kNets + i % kNets, "", "", nullptr);
  }
}

DDMContext* DeleteBoard() {
  static DDMContext* ctx = [] {
    DDMContext* c = route_bench::Board().ctx;
    for (int n = 1; n <= route_bench::kNets; ++n)
      if (NetGrpData* g = DDM_GetNetGrpData(c, n)) {
        g->ratsLevel = 2;
        g->ratsLineNo = 1;
      }
    return c;
  }();
  return ctx;
}

void BM_BoxDeleteOf1000SegmentsWithRatsRebuilt(benchmark::State& state) {
  DDMContext* ctx = DeleteBoard();
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LayStrings(ctx, run);
    const int32_t x1 = kLeft + run * kRunWidth - 10, x2 = kLeft + run * kRunWidth + kPitch * kSegments + 10;
    ++run;
    state.ResumeTiming();
    const int32_t marked = SigDataBoxSearchAfresh(ctx, x1, -400010, x2, -400000 + 1000 * kStrings, 30, 30, 1, 1);
    std::vector<int32_t> touched;
    SigDataBitSetMarkedClearingRats(ctx, 1, 4, 0x20000000, kRatsByDelete, &touched);
    SigDataBitSetMarkedAt(ctx, touched, kPageCodePinRef, 1, 0x8000, 2);
    SigDataBitSetMarkedAt(ctx, touched, 0, 0, 2, 0x40000000);
    SigDataBitSetMarkedAt(ctx, touched, 0, 1, 2, 0x40000000);
    const int32_t sizeRow = DDM_Tsz_Use1stIdx2(ctx);
    SigDataDeleteBoxAt(ctx, EditSink_Members(), nullptr, 1, sizeRow, touched);
    DDM_SigRats_RatsUnitAll(ctx, nullptr, sizeRow);
    if (marked < kStrings * kSegments) state.SkipWithError("the box caught too little");
  }
}
BENCHMARK(BM_BoxDeleteOf1000SegmentsWithRatsRebuilt)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
