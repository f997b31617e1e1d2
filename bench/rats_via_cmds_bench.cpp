// The ratsnest move and the signal via delete on the large routing board:
// one rats-move step (the pick of a rats line with its rubber band, or the
// destination: a pin of the net caught and the end moved, then moved back)
// under 1 ms, and a via delete with its rats rebuilt through the via's point
// under 20 ms (its restore untimed). Each reports the peak resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/route_big_board.h"
#include "core/base/rubber/rubber_list.h"
#include "core/concurrent/member_client_internal.h"
#include "core/editops/sig_via_delete.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_catch.h"
#include "core/nets/rats.h"
#include "core/nets/rats_corner_move.h"
#include "core/nets/sel_sym_pin.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_inuse.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "editor/routing/rats_cmds.h"

namespace {

double PeakMB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

constexpr int32_t kPinsY = -10000, kViaX = 0, kViaY = 20000;

// Rats on the board: along the pins of each part (its net), and two from the
// first via (net 1) to pins of its net.
DDMContext* Board() {
  static DDMContext* ctx = [] {
    DDMContext* c = route_bench::Board().ctx;
    for (int p = 0; p < route_bench::kParts; ++p) {
      Rats r{};
      const int32_t y = kPinsY - 1000 * p;
      DDM_MakeFmtRats(c, 1, 1, 0, y, 99000, y, 0, 0, &r);
      DDM_RegistorRats(c, &r, 1 + p % route_bench::kNets, "", "");
    }
    for (int32_t x : {0, 99000}) {
      Rats r{};
      DDM_MakeFmtRats(c, 1, 1, kViaX, kViaY, x, kPinsY, 0, 0, &r);
      DDM_RegistorRats(c, &r, 1, "", "");
    }
    return c;
  }();
  return ctx;
}

void BM_RatsMovePick(benchmark::State& state) {
  DDMContext* ctx = Board();
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, kPageCodeRats, 0, 0, 0, nullptr, nullptr, 0);
  int i = 0;
  for (auto _ : state) {
    const int32_t y = kPinsY - 1000 * (i++ % route_bench::kParts);
    SelectObj* sel = DDM_NetLineOrRatsCatch(ctx, cond, 90000, y, 300, 300);
    FmtXY a{}, b{};
    if (!sel || !DDM_GetSelSigLinPoint(ctx, sel, 0, 0, &a, &b)) {
      state.SkipWithError("no rats caught");
      break;
    }
    RubberList* band = RatsMoveRubber(a, b, 1);
    benchmark::DoNotOptimize(band);
    RubberListFree(nullptr, band, "");
    DDM_SelectObjFree(ctx, sel);
  }
  DDM_DelSelCondition(ctx, cond);
  state.counters["peak_rss_MB"] = PeakMB();
}
BENCHMARK(BM_RatsMovePick)->Unit(benchmark::kMillisecond);

void BM_RatsMoveTarget(benchmark::State& state) {
  DDMContext* ctx = Board();
  TzmcReportRecorder recorder;
  SelCondition* rats = DDM_CleateSelCondition(ctx, nullptr, kPageCodeRats, 0, 0, 0, nullptr, nullptr, 0);
  SelCondition* pins = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int p = i++ % route_bench::kParts;
    const int32_t y = kPinsY - 1000 * p;
    SelectObj* sel = DDM_NetLineOrRatsCatch(ctx, rats, 90000, y, 300, 300);
    DDM_SetSelCondition(ctx, pins, nullptr, 0, 0, 0, 1 + p % route_bench::kNets, nullptr, nullptr, 0);
    state.ResumeTiming();
    SelectObj* pin = DDM_DefPinDataCatch(ctx, pins, 50000, y);
    FmtXY to{};
    DDM_Get_SelSymPinPos(ctx, pin, 0, 0, &to);
    DDM_NetSelDataInuse(ctx, nullptr, sel, 1, 1, 1);
    const int moved = DDM_SigRatsCornerMove(ctx, sel, 0, 0, to.x, to.y, 1);
    DDM_SigRatsCornerMove(ctx, sel, 0, 0, 99000, y, 1);
    DDM_NetSelDataInuse(ctx, nullptr, sel, 0, 0, 1);
    state.PauseTiming();
    if (!moved) state.SkipWithError("not moved");
    DDM_SelectObjFree(ctx, pin);
    DDM_SelectObjFree(ctx, sel);
    TZMC_TestTakeReports();
    state.ResumeTiming();
    if (!moved) break;
  }
  DDM_DelSelCondition(ctx, rats);
  DDM_DelSelCondition(ctx, pins);
  state.counters["peak_rss_MB"] = PeakMB();
}
BENCHMARK(BM_RatsMoveTarget)->Unit(benchmark::kMillisecond);

// A list naming the first via of net 1 (at the via point).
SelectObj* FirstVia(DDMContext* ctx) {
  NetGrpData* grp = NetGrpFind(ctx, 1);
  for (int32_t i = 0; grp && i < grp->count; ++i)
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia))
      for (int32_t k = 0; k < SigPageCount(ctx, page); ++k) {
        const auto* v = static_cast<const SigVia*>(SigFixedSlot(page, kSigViaBytes, k));
        if (v && v->x == kViaX && v->y == kViaY)
          return DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(DAM_GetPageNo(ctx->dam, page)), k, 0, 0, 0,
                                       int32_t(DAM_GetPageNo(ctx->dam, grp)), 0, 0, 0, 0);
      }
  return nullptr;
}

void BM_ViaDeleteWithRats(benchmark::State& state) {
  DDMContext* ctx = Board();
  TzmcReportRecorder recorder;
  SelectObj* via = FirstVia(ctx);
  if (!via) state.SkipWithError("no via");
  for (auto _ : state) {
    if (!via) break;
    SelectObj *old = nullptr, *made = nullptr;
    DDM_SigViaDelete(ctx, EditSink_Members(), via, 1);
    DDM_SigViaDel_RatsUpdate(nullptr, ctx, EditSink_Members(), via, &old, &made, 1);
    state.PauseTiming();
    if (DDM_GetSelectGrpDataNum(ctx, old, 0) != 2 || DDM_GetSelectGrpDataNum(ctx, made, 0) != 1)
      state.SkipWithError("rats not rebuilt");
    DDM_SigViaDelete(ctx, EditSink_Members(), via, 0);
    DDM_SigViaDel_RatsUpdate(nullptr, ctx, EditSink_Members(), via, &old, &made, 0);
    DDM_SelectObjFree(ctx, old);
    DDM_SelectObjFree(ctx, made);
    TZMC_TestTakeReports();
    state.ResumeTiming();
  }
  DDM_SelectObjFree(ctx, via);
  state.counters["peak_rss_MB"] = PeakMB();
}
BENCHMARK(BM_ViaDeleteWithRats)->Unit(benchmark::kMillisecond);

}  // namespace
