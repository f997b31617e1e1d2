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

// Strings the commits below have used on the shared board, counted across
// runs so a repeated run takes fresh ones too: the adds from the first string
// up, the deletes from the last one down.
int g_added = 0, g_deleted = 0;

// Takes the next fresh string for a commit; false when none is left.
bool TakeFresh(int* counter) {
  if (g_added + g_deleted >= route_bench::kStrings) return false;
  ++*counter;
  return true;
}

void BM_CornerAddCommit(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  TzmcReportRecorder recorder;
  const int first = g_added;
  for (auto _ : state) {
    state.PauseTiming();
    // Segment 1 of a fresh string (the commit replaces it), the corner in
    // the middle of it, as the routing buffer holds it.
    const int i = g_added;
    if (!TakeFresh(&g_added)) {
      state.SkipWithError("no fresh string left");
      break;
    }
    const int32_t y = 10 * i;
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
  // The run's first string has its corner now.
  SelectObj* firstSel = route_bench::BoardStringPointSel(ctx, 10 * first, 0);
  if (!firstSel || DDM_GetSelectGrpDataNum(ctx, firstSel, 0) != 1 || StringPoints(ctx, firstSel) != 6)
    state.SkipWithError("the commit made nothing");
  DDM_SelectObjFree(ctx, firstSel);
}
// A fixed count: each commit takes a string of its own, never one changed before
// (five runs of each, as --benchmark_repetitions=5 makes, fit the board's
// 25,000 strings).
BENCHMARK(BM_CornerAddCommit)->Iterations(2000)->Unit(benchmark::kMillisecond);

void BM_CornerDeleteCommit(benchmark::State& state) {
  DDMContext* ctx = route_bench::Board().ctx;
  TzmcReportRecorder recorder;
  const int first = g_deleted;
  for (auto _ : state) {
    state.PauseTiming();
    // Corner 2 of a fresh string, counted from the other end of the board
    // than the corner add's strings.
    const int i = g_deleted;
    if (!TakeFresh(&g_deleted)) {
      state.SkipWithError("no fresh string left");
      break;
    }
    const int32_t y = 10 * (route_bench::kStrings - 1 - i);
    SelectObj* sel = route_bench::BoardStringPointSel(ctx, y, 2);
    FmtXY a{}, b{};
    if (!sel || !DDM_SigCDel_GetEndPoints(ctx, sel, &a, &b)) {
      state.SkipWithError(("no corner at y " + std::to_string(y)).c_str());
      break;
    }
    state.ResumeTiming();
    DDM_CDel_UpdateData(ctx, EditSink_Members(), 0, sel, a, b);
    state.PauseTiming();
    DDM_SelectObjFree(ctx, sel);
    TZMC_TestTakeReports();
    state.ResumeTiming();
  }
  // The run's first string has lost its corner.
  SelectObj* firstSel = route_bench::BoardStringPointSel(ctx, 10 * (route_bench::kStrings - 1 - first), 0);
  if (!firstSel || StringPoints(ctx, firstSel) != 4) state.SkipWithError("the commit made nothing");
  DDM_SelectObjFree(ctx, firstSel);
}
BENCHMARK(BM_CornerDeleteCommit)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
