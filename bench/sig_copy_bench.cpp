// The trace copy on the routing benchmarks' board, with 500 chains of ten
// segments each (5,000 segments, one net per chain) beside it: the polygon
// catch with its chain building should stay under 50 ms, and the crossing
// test of one 20-segment chain copy under 50 ms. The catch makes a list of
// 200 zeroed entries per chain; where the allocator hands freed pages back
// to the system between runs, their page faults show in the first figure
// (GLIBC_TUNABLES=glibc.malloc.trim_threshold=...:glibc.malloc.mmap_threshold=...
// large keeps them).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/route_big_board.h"
#include "core/editops/sig_copy_place.h"
#include "core/editops/sig_copy_polygon.h"
#include "core/select/select_obj.h"

namespace {

constexpr int kChains = 500, kChainSegments = 10, kChainStep = 1000;
constexpr int32_t kChainsX = -2000000;  // left of everything on the board

// Chain c: one string of eleven points along y = 2000 c, in net 1 + c.
DDMContext* ChainBoard() {
  static DDMContext* ctx = [] {
    DDMContext* c = route_bench::Board().ctx;
    for (int chain = 0; chain < kChains; ++chain) {
      std::vector<char> rec(size_t(SigStringBytes(kChainSegments + 1)));
      auto* s = reinterpret_cast<SigStringData*>(rec.data());
      s->length = uint16_t(rec.size());
      s->kind = kSigKindString;
      s->level = 1;
      s->physNet = -1;
      s->capacity = s->used = kChainSegments + 1;
      for (int i = 0; i <= kChainSegments; ++i) {
        SigPoint* p = SigStringPoint(s, i);
        p->kind = i == 0 ? kSigPointFirst : kSigPointLine;
        p->x = kChainsX + kChainStep * i;
        p->y = 2000 * chain;
      }
      DDM_RegistorSigLine2(c, s, 1 + chain, "", "", nullptr);
    }
    return c;
  }();
  return ctx;
}

void BM_PolygonCatchAndChainsOf5000Segments(benchmark::State& state) {
  DDMContext* ctx = ChainBoard();
  const std::vector<FmtXY> box{{kChainsX - 10, -10},
                               {kChainsX + kChainStep * kChainSegments + 10, -10},
                               {kChainsX + kChainStep * kChainSegments + 10, 2000 * kChains},
                               {kChainsX - 10, 2000 * kChains}};
  for (auto _ : state) {
    SelectObj* lines = nullptr;
    SelectObj* vias = nullptr;
    SigCopyChainObj* obj = nullptr;
    uint32_t bits = 0;
    const int ok = DDM_SigLineCopy_TakakuCatch(nullptr, ctx, 4, box.data(), &lines, &vias, &obj, &bits,
                                               kSigCopyAsFigure);
    if (!ok || !obj || obj->count != kChains) state.SkipWithError("chains not found");
    DDM_SigLineCopy_FreeChainObj(ctx, obj);
    DDM_SelectObjFree(ctx, lines);
    DDM_SelectObjFree(ctx, vias);
  }
}
BENCHMARK(BM_PolygonCatchAndChainsOf5000Segments)->Unit(benchmark::kMillisecond);

void BM_CrossingTestOfA20SegmentCopy(benchmark::State& state) {
  DDMContext* ctx = ChainBoard();
  SigCopyNewData data;
  for (int i = 0; i < 20; ++i) {
    SigPoint pts[2]{};
    pts[0] = {kSigPointFirst, 0, 0, 0, -900000 + 1000 * i, -900000, 0, 0};
    pts[1] = {kSigPointLine, 0, 0, 0, -900000 + 1000 * (i + 1), -900000, 0, 0};
    SigCopyNewString ns;
    ns.record.assign(size_t(SigStringBytes(2)), 0);
    DDM_MakeFmtSigLine2(ctx, 1, 1, -1, 0, 2, 2, pts, ns.record.data());
    ns.net = 1;
    data.strings.push_back(ns);
  }
  for (auto _ : state) {
    uint32_t result = 0;
    if (DDM_SigLineCopy_CrossTest(nullptr, ctx, 1, data, &result) != 1) state.SkipWithError("crossing");
  }
}
BENCHMARK(BM_CrossingTestOfA20SegmentCopy)->Unit(benchmark::kMillisecond);

}  // namespace
