// Route change on the large routing board: the replacement of a 20-segment
// stretch (the stretch caught between two picked segments, marked, deleted
// and replaced by a rats line, and that rats line caught for routing) under
// 20 ms. Reports the peak resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/route_big_board.h"
#include "core/concurrent/member_client_internal.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_walk_internal.h"
#include "core/select/chain_catch.h"
#include "core/select/net_line_catch.h"
#include "core/select/select_obj.h"
#include "editor/routing/route_change_run.h"

namespace {

constexpr int kSegments = 22;  // picks on segments 1 and 20: 20 segments between

double PeakMB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// A new string of the net along y, below the board's own strings; the page
// and record it went to.
bool AddLongString(DDMContext* ctx, int32_t net, int32_t y, DAMPageNo* page, int32_t* index) {
  const int32_t points = kSegments + 1;
  std::vector<char> rec(size_t(SigStringBytes(points)));
  auto* head = reinterpret_cast<SigStringData*>(rec.data());
  head->length = static_cast<uint16_t>(rec.size());
  head->kind = kSigKindString;
  head->capacity = points;
  head->level = 1;
  head->lineNo = 1;
  for (int32_t i = 0; i < points; ++i) {
    SigPoint* p = SigStringPoint(rec.data(), head->used++);
    p->kind = i == 0 ? kSigPointFirst : kSigPointLine;
    p->x = 1000 * i;
    p->y = y;
  }
  *index = DDM_RegistorSigLine2(ctx, rec.data(), net, "", "", page);
  return *index >= 0;
}

void BM_ReplaceTwentySegmentStretch(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  TzmcReportRecorder recorder;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int32_t net = 1 + i % route_bench::kNets;
    const int32_t y = -100000 - 100 * i++;
    NetGrpData* grp = NetGrpFind(ctx, net);
    DAMPageNo page{};
    int32_t index = -1;
    if (!grp || !AddLongString(ctx, net, y, &page, &index)) {
      state.SkipWithError("no string");
      break;
    }
    grp = NetGrpFind(ctx, net);
    grp->ratsLevel = 1;
    grp->ratsLineNo = 1;
    SelectObj* first = route_bench::StringPointSel(ctx, net, page, index, 1);
    SelectObj* last = route_bench::StringPointSel(ctx, net, page, index, 20);
    SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, net, nullptr, nullptr, 0);
    TZMC_TestTakeReports();
    state.ResumeTiming();

    FmtXY a{}, b{};
    int32_t status = 0;
    SelectObj* stretch = DDM_SigChaineDataCatch(ctx, first, last, 1, 1, &a, &b, &status);
    int32_t flash = 0, entered = 0;
    MemberSink members;
    if (stretch) RouteChangeReplaceStretch(ctx, members, nullptr, stretch, a, b, 0, 1, 1, &flash);
    SelectObj* rats = DDM_NetLineOrRatsCatch2_forRouteChange(ctx, cond, a.x, a.y, b.x, b.y, 30, 30, &entered);
    benchmark::DoNotOptimize(TZMC_TestTakeReports());

    state.PauseTiming();
    const bool ok = stretch && stretch->grp[0]->count == 20 && rats;
    for (SelectObj* s : {first, last, stretch, rats})
      if (s) DDM_SelectObjFree(ctx, s);
    DDM_DelSelCondition(ctx, cond);
    if (!ok) {
      state.SkipWithError(!stretch ? "no stretch" : !rats ? "no rats line caught" : "not 20 segments");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["peak_rss_MB"] = PeakMB();
}
BENCHMARK(BM_ReplaceTwentySegmentStretch)->Unit(benchmark::kMillisecond);

}  // namespace
