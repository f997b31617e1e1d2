// The button bar's via list refilled from a via table of 1,023 listed rows
// (the most the list shows), every row's pad and hole looked up. Target:
// under 20 ms a refill.
#include <benchmark/benchmark.h>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/main_state.h"
#include "editor/shell/main_ops.h"

namespace {

void BM_RefillViaListOf1023Rows(benchmark::State& state) {
  WPSHandle store = WPS_OpenInMemory(64u << 20);
  DDMContext* ctx = DDM_Open(store);
  SYS_ModuleInit(ctx, 0);
  TLV_ModuleInit(ctx, 0);
  TSZ_ModuleInit(ctx, 0);
  THL_ModuleInit(ctx, 0);
  TVT_ModuleInit(ctx, 0);
  MainWndState main{};
  main.workFile = store;
  MAIN_SetState(&main);
  void* vias = TVT_Get_TvtClass();
  auto* head = static_cast<ViaTableHead*>(DAM_GetPageData(static_cast<DataPH*>(vias)));
  const int32_t rows = std::min<int32_t>(head->useNum, kBtnBarMaxVias);
  for (int32_t k = 1; k <= rows; ++k) {
    QNViaTblRec* r = TVT_Get_QNViaTblRec(vias, k);
    r->viaNo = k;
    r->setMode = static_cast<uint16_t>((2 + k % 3) << 8);
    r->drlNo = 1 + k % 8;
  }
  head->dispNum = head->useNum;
  for (auto _ : state) BTNBAR_FillViaList();
  state.counters["rows"] = static_cast<double>(BTNBAR_ListRows(BTNBAR_VIA_LIST).size());
  MAIN_SetState(nullptr);
  DDM_Close(ctx);
  WPS_Close(store);
}
BENCHMARK(BM_RefillViaListOf1023Rows)->Unit(benchmark::kMillisecond);

}  // namespace
