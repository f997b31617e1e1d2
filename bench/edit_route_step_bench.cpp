// Interactive routing on the large routing board: one routing step (a line
// append with the real-time clearance check, and the rubber band built
// again) under 1 ms, and the commit of a 10-step route replacing a picked
// segment, with its reports to the member client, under 20 ms. Both report
// the peak resident size. The routing commands make the strings' reading
// when the route opens and keep it from one click to the next; a step after
// a page move or another writer reads them anew (BM_RoutingStep's second
// argument).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "bench/route_big_board.h"
#include "core/base/rubber/rubber_list.h"
#include "core/concurrent/member_client_internal.h"
#include "core/editops/route_commit.h"
#include "core/editops/pnt_obj_check.h"
#include "core/editops/probe_step.h"
#include "core/editops/probe_step_internal.h"
#include "core/editops/route_hold.h"
#include "core/editops/sig_place_append.h"
#include "core/editops/sig_place_buffer.h"
#include "core/editops/sig_place_via.h"
#include "core/editops/via_obj_check.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_strings.h"
#include "core/select/select_obj.h"
#include "editor/routing/sig_view_helpers.h"

namespace {

double PeakMB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Arguments: the real-time check on (1) or off (0), to tell the two costs
// apart; and whether the step runs in a session that keeps the strings'
// reading made before it (1, as the routing commands run a step) or reads
// them anew (0).
void BM_RoutingStep(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  RubberList* band = nullptr;
  ProbeStepSession session;
  for (auto _ : state) {
    SigPlaceTmp* b = DDM_SigPlace_TmpStart(ctx);
    // Between the first vertices of two strings of net 1000.
    FmtXY start{0, 9990}, end{0, 19990};
    int result = 0;
    int32_t length = 0;
    if (state.range(1)) session.Begin();
    b = DDM_SigPlace_TmpAddLine(ctx, nullptr, b, nullptr, &start, nullptr, &end, 1000, -1, 1, 1, 1, 0, 0, &result,
                                &length, 0, static_cast<int>(state.range(0)));
    band = SigMakeupRubber(ctx, band, 1, 0.1, end.x, end.y);
    if (!b || !band) state.SkipWithError("no buffer or band");
    DDM_SigPlace_TmpEnd(ctx, b);
  }
  RubberListFree(nullptr, band, "");
  state.counters["peak_rss_MB"] = PeakMB();
}
BENCHMARK(BM_RoutingStep)
    ->ArgNames({"check", "session"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

// A step in the middle of a route: the start follows from the segment before,
// so only the end is probed (the first step above probes both ends).
void BM_RoutingNextStep(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  RubberList* band = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    SigPlaceTmp* b = DDM_SigPlace_TmpStart(ctx);
    FmtXY start{0, 9990}, corner{500, 14995}, end{0, 19990};
    int result = 0;
    int32_t length = 0;
    b = DDM_SigPlace_TmpAddLine(ctx, nullptr, b, nullptr, &start, nullptr, &corner, 1000, -1, 1, 1, 1, 0, 0, &result,
                                &length, 0, 1);
    state.ResumeTiming();
    b = DDM_SigPlace_TmpAddLine(ctx, nullptr, b, &start, &corner, nullptr, &end, 1000, -1, 1, 1, 1, 0, 1, &result,
                                &length, 0, 1);
    band = SigMakeupRubber(ctx, band, 1, 0.1, end.x, end.y);
    state.PauseTiming();
    const bool refused = !b || !band || result < 0;
    DDM_SigPlace_TmpEnd(ctx, b);
    state.ResumeTiming();
    if (refused) {
      state.SkipWithError(("step refused: " + std::to_string(result)).c_str());
      break;
    }
  }
  RubberListFree(nullptr, band, "");
}
BENCHMARK(BM_RoutingNextStep)->Unit(benchmark::kMillisecond);

// The two probes a step makes (what lies at the segment's end) and the one a
// via makes (what the via touches), each on its own: the end lies on the
// first vertex of a string of the last net, so every net is looked at.
void BM_EndProbe(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  SigPlaceTmpItem it;
  DDM_SigPlace_MakeTmpLine(&it, ctx, 0, 0, 9990, 0, 19990, 1000, -1, 1, 1);
  for (auto _ : state) {
    FmtXY at{};
    if (DDM_SigPlace_PntObjCheck(ctx, &it, kPntObjEnd, 0, 0, &at) != kPntObjLine) state.SkipWithError("no line");
  }
}
BENCHMARK(BM_EndProbe)->Unit(benchmark::kMillisecond);

// A step's reading of the strings (probe_step.h), and the end probe on it.
void BM_StepReading(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  for (auto _ : state) {
    const ProbeStepScope step(ctx);
    benchmark::DoNotOptimize(ProbeStepReading(ctx));
  }
}
BENCHMARK(BM_StepReading)->Unit(benchmark::kMillisecond);

void BM_EndProbeOnReading(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  SigPlaceTmpItem it;
  DDM_SigPlace_MakeTmpLine(&it, ctx, 0, 0, 9990, 0, 19990, 1000, -1, 1, 1);
  const ProbeStepScope step(ctx);
  for (auto _ : state) {
    FmtXY at{};
    if (DDM_SigPlace_PntObjCheck(ctx, &it, kPntObjEnd, 0, 0, &at) != kPntObjLine) state.SkipWithError("no line");
  }
}
BENCHMARK(BM_EndProbeOnReading)->Unit(benchmark::kMillisecond);

void BM_ViaProbe(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  SigPlaceTmpItem it;
  int made = 0;
  DDM_SigPlace_MakeTmpVia(&it, ctx, 0, 0, 19990, 1000, 0, 1, 1, &made);
  for (auto _ : state) benchmark::DoNotOptimize(DDM_SigPlace_ViaObjCheck(ctx, &it));
}
BENCHMARK(BM_ViaProbe)->Unit(benchmark::kMillisecond);

// The via probe on a step's reading, as the via placement runs it.
void BM_ViaProbeOnReading(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  SigPlaceTmpItem it;
  int made = 0;
  DDM_SigPlace_MakeTmpVia(&it, ctx, 0, 0, 19990, 1000, 0, 1, 1, &made);
  const ProbeStepScope step(ctx);
  for (auto _ : state) benchmark::DoNotOptimize(DDM_SigPlace_ViaObjCheck(ctx, &it));
}
BENCHMARK(BM_ViaProbeOnReading)->Unit(benchmark::kMillisecond);

void BM_CommitTenStepRoute(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  TzmcReportRecorder recorder;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Segment 0 of string i (its points run along y = 10 i), a new string
    // each time: the commit replaces it.
    const int32_t y = 10 * (i++ % route_bench::kStrings);
    SelectObj* sel = route_bench::BoardStringPointSel(ctx, y, 0);
    FmtXY s{}, f{};
    const int startEnd = sel ? DDM_Makeup_GetSpntEpnt(ctx, sel, 300, y, &s, &f) : 0;
    SigPlaceTmp* b = DDM_SigPlace_TmpStart(ctx);
    const int32_t net = 1 + (y / 10) % route_bench::kNets;
    std::vector<FmtXY> path{s};
    for (int32_t x = 100; x <= 900; x += 100) path.push_back({x, y + 4});
    path.push_back(f);
    for (size_t k = 0; b && k + 1 < path.size(); ++k) {
      SigPlaceTmpItem it;
      DDM_SigPlace_MakeTmpLine(&it, ctx, 0, path[k].x, path[k].y, path[k + 1].x, path[k + 1].y, net, -1, 1, 1);
      b = DDM_SigPlace_TmpAppendItem(ctx, b, &it, nullptr);
    }
    TZMC_TestTakeReports();
    if (!startEnd || !b) {
      state.SkipWithError(!sel ? "no segment caught" : !startEnd ? "no ends" : "no buffer");
      break;
    }
    state.ResumeTiming();
    const int committed = DDM_Makeup_UpdateData(ctx, nullptr, sel, startEnd, b, 0, nullptr, f.x, f.y);
    benchmark::DoNotOptimize(TZMC_TestTakeReports());
    if (committed < 0) {
      state.SkipWithError("no route committed");
      break;
    }
    state.PauseTiming();
    DDM_SigPlace_TmpEnd(ctx, b);
    DDM_SelectObjFree(ctx, sel);
    state.ResumeTiming();
  }
  state.counters["peak_rss_MB"] = PeakMB();
}
BENCHMARK(BM_CommitTenStepRoute)->Unit(benchmark::kMillisecond);

}  // namespace
