// The BOX via-number update on the routing benchmarks' board: one box that
// catches 1,000 of the 5,000 signal vias, their highlight and in-use marks,
// the all-or-nothing change to the other via row and the release, as the
// command runs them for one confirmed box. The target is under 20 ms.
#include <benchmark/benchmark.h>

#include "bench/move_multi_board.h"
#include "bench/route_big_board.h"
#include "core/editops/via_number_update.h"
#include "core/select/box_catch.h"
#include "core/select/select_obj.h"
#include "core/select/sig_sel_inuse.h"

namespace {

DDMContext* Design() {
  static DDMContext* ctx = [] {
    DDMContext* c = route_bench::Board().ctx;
    move_bench::PadTables(c);
    // A small pad, so the box takes the vias whose centres it holds; row 2
    // has the same pad, so every via may take either number.
    TSZ_Get_TszTblRec(DDM_Open_APSizeTable(c), 1)->outX = 100;
    TSZ_Get_TszTblRec(DDM_Open_APSizeTable(c), 1)->outY = 100;
    TVT_Get_QNViaTblRec(DDM_Open_ViaTable(c), 2)->apt[1] = 1;
    return c;
  }();
  return ctx;
}

void BM_BoxViaNumberUpdate(benchmark::State& state) {
  DDMContext* ctx = Design();
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  int32_t to = 2, changed = 0;
  for (auto _ : state) {
    int32_t locked = 0;
    SelectObj* sel = DDM_SigViaCatch_Box(ctx, cond, 0, 20000, 49500, 24500, 0, &locked);
    DDM_SigSelDataInuse(ctx, nullptr, sel, 0, 1);
    DDM_SigSelDataInuse(ctx, nullptr, sel, 1, 1);
    changed = DDM_SigDataUpdateViaNo_Via(ctx, sel, to);
    DDM_SigSelDataInuse(ctx, nullptr, sel, 0, 0);
    DDM_SelectObjFree(ctx, sel);
    to = 3 - to;
  }
  DDM_DelSelCondition(ctx, cond);
  if (changed != 1000) state.SkipWithError("the box did not change 1,000 vias");
  state.counters["vias"] = changed;
}
BENCHMARK(BM_BoxViaNumberUpdate)->Unit(benchmark::kMillisecond);

}  // namespace
