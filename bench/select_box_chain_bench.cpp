// The box search over 100,000 straight string segments (25,000 strings) in
// 1,000 nets, a box holding a tenth of them: should stay under 10 ms per
// search. The chain catch along a 150-segment trace in a net of 2,000
// segments: should stay under 20 ms per catch.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_design.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_pages.h"
#include "core/select/box_search.h"
#include "core/select/chain_catch.h"
#include "core/select/select_obj.h"

namespace {

void BM_BoxSearchOverAHundredThousandSegments(benchmark::State& state) {
  bench::EmptyDesign design;
  DDMContext* ctx = design.ctx;
  constexpr int kNets = 1000, kStrings = 25000;
  bench::AddNets(ctx, 1, kNets);
  for (int i = 0; i < kStrings; ++i) DDM_RegistorSigLine2(ctx, bench::Segments(i).data(), 1 + i % kNets, "", "", nullptr);
  for (auto _ : state) {
    // The marks of the last search are cleared outside the timing.
    state.PauseTiming();
    DDM_SigData_BitSet(ctx, 0, 0, 1, kBoxSearchMark, kBoxSearchPinMark);
    state.ResumeTiming();
    if (DDM_SearchSigData_Box(ctx, -10, -10, 4010, 25000, 0, 0, 1, 1) <= 0) state.SkipWithError("nothing marked");
  }
}
BENCHMARK(BM_BoxSearchOverAHundredThousandSegments)->Unit(benchmark::kMillisecond);

// A trace of n straight segments along y = 0 from x = 0, net 1, level 1.
std::vector<char> Trace(int32_t n) {
  std::vector<char> rec(SigStringBytes(n + 1));
  auto* s = reinterpret_cast<SigStringData*>(rec.data());
  s->length = static_cast<uint16_t>(rec.size());
  s->kind = kSigKindString;
  s->level = 1;
  s->physNet = -1;
  s->capacity = s->used = n + 1;
  for (int32_t i = 0; i <= n; ++i) {
    SigPoint* p = SigStringPoint(rec.data(), i);
    p->kind = i == 0 ? kSigPointFirst : kSigPointLine;
    p->x = 1000 * i;
  }
  return rec;
}

void BM_ChainCatchOf150Segments(benchmark::State& state) {
  bench::EmptyDesign design(256);
  DDMContext* ctx = design.ctx;
  bench::AddNets(ctx, 1, 1);
  DAMPageNo page{};
  const int32_t slot = DDM_RegistorSigLine2(ctx, Trace(150).data(), 1, "", "", &page);
  for (int i = 1; i <= 1850 / 4 + 1; ++i) DDM_RegistorSigLine2(ctx, bench::Segments(i).data(), 1, "", "", nullptr);
  const DAMPageNo owner = DAM_GetPageNo(ctx->dam, RootListPage(ctx, kRootNetList, 0, kNetGrpPageList));
  SelectObj* start = DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(page), slot, 0, 0, 0, int32_t(owner), 0, 0, 0, 0);
  SelectObj* end = DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(page), slot, 149, 0, 0, int32_t(owner), 0, 0, 0, 0);
  for (auto _ : state) {
    FmtXY a{}, b{};
    int32_t status = 0;
    SelectObj* chain = DDM_SigChaineDataCatch(ctx, start, end, 0, 0, &a, &b, &status);
    if (!chain || chain->grp[0]->count != 150) state.SkipWithError("no chain");
    DDM_SelectObjFree(ctx, chain);
  }
  DDM_SelectObjFree(ctx, start);
  DDM_SelectObjFree(ctx, end);
}
BENCHMARK(BM_ChainCatchOf150Segments)->Unit(benchmark::kMillisecond);

}  // namespace
