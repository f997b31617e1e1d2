// The pin-number choice of the pin-name command on a large design. Target:
// over 20,000 figure vias holding the pin numbers 1 to 20,000, a search that
// starts at 1 steps past all of them in under 20 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_board.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "editor/edit/pin_name.h"
#include "editor/figure/fig_kinds.h"

namespace {

constexpr uint32_t kStoreBytes = 64u * 1048576;
constexpr int kVias = 20000;

void BM_PinNumberPastTwentyThousandVias(benchmark::State& state) {
  bench::Folder();
  WPSHandle store = WPS_OpenInMemory(kStoreBytes);
  DDMContext* ctx = DDM_Open(store);
  DDM_Initialize(ctx, nullptr);
  for (int i = 0; i < kVias; ++i) {
    QNFigRec r{};
    r.kind = kFigKindVia;
    r.tableNo = 1;
    r.p.pos.x = (i % 200) * 10000, r.p.pos.y = (i / 200) * 10000;
    r.pinNo = static_cast<int16_t>(i + 1);
    DataPH* page = nullptr;
    PDV_InsertNewData(&r, &page);
  }
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  for (auto _ : state) {
    ENV_SetPinNo(env, 1);
    auto use = std::make_unique<PinNoUse>();
    use->Gather();
    const int16_t no = PinNoChoose(env, *use);
    if (no != kVias + 1) state.SkipWithError("the vias' pin numbers were not all passed");
  }
  DDM_Close(ctx);
  WPS_Close(store);
}
BENCHMARK(BM_PinNumberPastTwentyThousandVias)->Unit(benchmark::kMillisecond);

}  // namespace
