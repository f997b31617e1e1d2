// Pair routing on the large routing board: one pair step (the trace points
// of a guide click and the moved corners, a segment appended to each trace
// with the real-time clearance check, the four-line rubber band built
// again) under 1 ms, and the commit of a routed pair of 10 steps (two picked
// segments replaced, with the reports to the member client) under 20 ms.
// Both report the peak resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <vector>

#include "bench/route_big_board.h"
#include "core/base/rubber/rubber_list.h"
#include "core/concurrent/member_client_internal.h"
#include "core/editops/route_commit.h"
#include "core/editops/probe_step.h"
#include "core/editops/route_hold.h"
#include "core/editops/sig_place_append.h"
#include "core/editops/sig_place_buffer.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_strings.h"
#include "core/select/select_obj.h"
#include "editor/routing/pair_geometry.h"

namespace {

double PeakMB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// One guide click after two: the trace points, the corners, one segment on
// each trace (nets 1000 and 999, between the first vertices of two of their
// strings) and the band.
void BM_PairStep(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  const int rt = static_cast<int>(state.range(0));
  RubberList* band = nullptr;
  const FmtXY g[3] = {{5, 0}, {5, 9985}, {5, 19985}};
  ProbeStepSession session;  // as the pair command: held from one guide click to the next
  for (auto _ : state) {
    FmtXY ta[3] = {{0, 0}, {0, 9990}, {}}, tb[3] = {{10, 0}, {10, 9980}, {}};
    int32_t sa[3] = {180000, 180000, 0}, sb[3] = {0, 0, 0};
    SigPairNextPoints(g[2], g[1], 5, &ta[2], &tb[2], sa, sb, 2, 4);
    FmtXY ca{}, cb{};
    SigPairCornerPoints(2, &ca, &cb, g, ta, tb);
    SigPlaceTmp* a = DDM_SigPlace_TmpStart(ctx);
    SigPlaceTmp* b = DDM_SigPlace_TmpStart(ctx);
    FmtXY fromA{0, 9990}, endA{0, 19990}, fromB{0, 9980}, endB{0, 19980};
    int ra = 0, rb = 0;
    int32_t la = 0, lb = 0, runA = 0, runB = 0;
    {
      session.Begin();
      const ProbeStepScope step(ctx);  // as the pair command's step: one reading for both traces
      a = DDM_SigPairPlace_TmpAddLine(ctx, nullptr, a, &fromA, &fromA, nullptr, &endA, 1000, -1, 1, 1, 1, 0, 0, &ra,
                                      &la, 0, rt, &runA);
      b = DDM_SigPairPlace_TmpAddLine(ctx, nullptr, b, &fromB, &fromB, nullptr, &endB, 999, -1, 1, 1, 1, 0, 0, &rb,
                                      &lb, 0, rt, &runB);
    }
    band = SigPairRubber(ctx, band, 1, 0.1, ta[2], {0, 50000}, tb[2], {10, 50000});
    if (!a || !b || !band || ra < 0 || rb < 0) state.SkipWithError("step refused");
    DDM_SigPlace_TmpEnd(ctx, a);
    DDM_SigPlace_TmpEnd(ctx, b);
  }
  RubberListFree(nullptr, band, "");
  state.counters["peak_rss_MB"] = PeakMB();
}
// Argument: the real-time check on (1) or off (0).
BENCHMARK(BM_PairStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The two traces of a pair: segment 0 of strings i and i + 1 (two nets),
// each replaced by a route of 10 steps 4 units beside it.
void BM_CommitTenStepPair(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  TzmcReportRecorder recorder;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    struct Line {
      SelectObj* sel;
      int startEnd;
      FmtXY f;
      SigPlaceTmp* buf;
    } lines[2] = {};
    bool ready = true;
    for (int t = 0; t < 2; ++t) {
      const int32_t k = (i + t) % route_bench::kStrings, y = 10 * k, net = 1 + k % route_bench::kNets;
      Line& l = lines[t];
      l.sel = route_bench::BoardStringPointSel(ctx, 10 * k, 0);
      FmtXY s{};
      l.startEnd = l.sel ? DDM_Makeup_GetSpntEpnt(ctx, l.sel, 300, y, &s, &l.f) : 0;
      l.buf = DDM_SigPlace_TmpStart(ctx);
      std::vector<FmtXY> path{s};
      for (int32_t x = 100; x <= 900; x += 100) path.push_back({x, y + 4});
      path.push_back(l.f);
      for (size_t p = 0; l.buf && p + 1 < path.size(); ++p) {
        SigPlaceTmpItem it;
        DDM_SigPlace_MakeTmpLine(&it, ctx, 0, path[p].x, path[p].y, path[p + 1].x, path[p + 1].y, net, -1, 1, 1);
        l.buf = DDM_SigPlace_TmpAppendItem(ctx, l.buf, &it, nullptr);
      }
      ready = ready && l.startEnd && l.buf;
    }
    i += 2;
    TZMC_TestTakeReports();
    if (!ready) {
      state.SkipWithError("no segment or buffer");
      break;
    }
    state.ResumeTiming();
    for (Line& l : lines)
      if (DDM_Makeup_UpdateData(ctx, nullptr, l.sel, l.startEnd, l.buf, 0, nullptr, l.f.x, l.f.y) < 0)
        state.SkipWithError("no route committed");
    benchmark::DoNotOptimize(TZMC_TestTakeReports());
    state.PauseTiming();
    for (Line& l : lines) {
      DDM_SigPlace_TmpEnd(ctx, l.buf);
      DDM_SelectObjFree(ctx, l.sel);
    }
    state.ResumeTiming();
  }
  state.counters["peak_rss_MB"] = PeakMB();
}
BENCHMARK(BM_CommitTenStepPair)->Unit(benchmark::kMillisecond);

}  // namespace
