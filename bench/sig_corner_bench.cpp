// The signal corner commands on the large routing board (100,000 segments in
// 1,000 nets): the corner move's rubber-band step (the band of what hangs on
// the held corner and its locked point) under 1 ms, and the commits of a
// corner add and of a corner delete, with their reports to the member client,
// under 20 ms each.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/route_big_board.h"
#include "core/base/rubber/rubber_list.h"
#include "core/concurrent/member_client_internal.h"
#include "core/editops/sig_cmove_rubber.h"
#include "core/editops/sig_corner_add.h"
#include "core/editops/sig_corner_delete.h"
#include "core/editops/sig_place_buffer.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_strings.h"
#include "core/select/corner_catch.h"
#include "core/select/select_obj.h"

namespace {

// The point count of the string a list names.
int32_t StringPoints(DDMContext* ctx, const SelectObj* sel) {
  const SelectGrpData& e = sel->grp[0]->data[0];
  void* page = DAM_GetPage(ctx->dam, e.pageNo);
  auto* s = page ? static_cast<const SigStringData*>(DDM_GetSigStringData(ctx, page, e.index)) : nullptr;
  return s ? s->used : -1;
}

void BM_CornerMoveRubberStep(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  // The second corner of the string along y = 50000, as the corner catch
  // names it.
  SelectObj* sel = route_bench::BoardStringPointSel(ctx, 50000, 1);
  const int32_t corner[2] = {1000, 50000};
  if (!sel) {
    state.SkipWithError("no corner");
    return;
  }
  RubberList* band = nullptr;
  int32_t step = 0;
  for (auto _ : state) {
    band = DDM_SigCMoveMakeRubber(ctx, band, 1, 0.1, sel, corner[0], corner[1]);
    FmtXY locked{};
    ++step;
    DDM_SigCMove_GetLockPoint(ctx, sel, 0, 0, corner[0] + step % 700, corner[1] + 300, corner[0] + step % 700,
                              corner[1] + 300, &locked);
    if (!band) state.SkipWithError("no band");
    benchmark::DoNotOptimize(locked);
  }
  RubberListFree(nullptr, band, "");
  DDM_SelectObjFree(ctx, sel);
}
BENCHMARK(BM_CornerMoveRubberStep)->Unit(benchmark::kMicrosecond);

void BM_CornerAddCommit(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  TzmcReportRecorder recorder;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Segment 1 of string i (a new string each time: the commit replaces
    // it), the corner in the middle of it, as the routing buffer holds it.
    const int32_t y = 10 * (i++ % route_bench::kStrings);
    SelectObj* sel = route_bench::BoardStringPointSel(ctx, y, 1);
    const int32_t net = 1 + (y / 10) % route_bench::kNets;
    SigPlaceTmp* b = DDM_SigPlace_TmpStart(ctx);
    SigPlaceTmpItem line{};
    DDM_SigPlace_MakeTmpLine(&line, ctx, 0, 1000, y, 1500, y + 4, net, -1, 1, 1);
    b = b ? DDM_SigPlace_TmpAppendItem(ctx, b, &line, nullptr) : nullptr;
    if (!sel || !b) {
      state.SkipWithError("no segment or buffer");
      break;
    }
    state.ResumeTiming();
    DDM_CAdd_UpdateData(ctx, 0, sel, b);
    state.PauseTiming();
    DDM_SigPlace_TmpEnd(ctx, b);
    DDM_SelectObjFree(ctx, sel);
    TZMC_TestTakeReports();
    state.ResumeTiming();
  }
  // The first string has its corner now.
  SelectObj* first = route_bench::BoardStringPointSel(ctx, 0, 0);
  if (!first || DDM_GetSelectGrpDataNum(ctx, first, 0) != 1 || StringPoints(ctx, first) != 6)
    state.SkipWithError("the commit made nothing");
  DDM_SelectObjFree(ctx, first);
}
// A fixed count: each commit takes a string of its own, never one changed before.
BENCHMARK(BM_CornerAddCommit)->Iterations(5000)->Unit(benchmark::kMillisecond);

void BM_CornerDeleteCommit(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  TzmcReportRecorder recorder;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Corner 2 of string i, counted from the other end of the board than the
    // corner add's strings.
    const int32_t y = 10 * (route_bench::kStrings - 1 - i++ % route_bench::kStrings);
    SelectObj* sel = route_bench::BoardStringPointSel(ctx, y, 2);
    FmtXY a{}, b{};
    if (!sel || !DDM_SigCDel_GetEndPoints(ctx, sel, &a, &b)) {
      state.SkipWithError(("no corner at y " + std::to_string(y)).c_str());
      break;
    }
    state.ResumeTiming();
    DDM_CDel_UpdateData(ctx, 0, sel, a, b);
    state.PauseTiming();
    DDM_SelectObjFree(ctx, sel);
    TZMC_TestTakeReports();
    state.ResumeTiming();
  }
  // The last string has lost its corner.
  SelectObj* last = route_bench::BoardStringPointSel(ctx, 10 * (route_bench::kStrings - 1), 0);
  if (!last || StringPoints(ctx, last) != 4) state.SkipWithError("the commit made nothing");
  DDM_SelectObjFree(ctx, last);
}
BENCHMARK(BM_CornerDeleteCommit)->Iterations(5000)->Unit(benchmark::kMillisecond);

}  // namespace
