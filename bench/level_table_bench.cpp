// Opening the level table editor's model on a large design with the
// placement list on: its placement marks walk the design once. Target: a
// design of 1,000,000 figure lines on 32 levels, 20,000 figure vias, 20,000
// placed parts with 4 pins each and 10,000 signal vias opens in under 200 ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/bench_board.h"
#include "core/db/figures/record_pages.h"
#include "core/db/files/db_init.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "dialogs/tables/level_table_model.h"

namespace {

constexpr uint32_t kStoreBytes = 512u * 1048576;
constexpr int kLines = 1000000;
constexpr int kLevels = 32;
constexpr int kVias = 20000;
constexpr int kParts = 20000;
constexpr int kPinsPerPart = 4;
constexpr int kSigVias = 10000;

void BM_LevelTableOpensOnAMillionLines(benchmark::State& state) {
  bench::Folder();
  WPSHandle store = WPS_OpenInMemory(kStoreBytes);
  DDMContext* ctx = DDM_Open(store);
  DDM_Initialize(ctx, nullptr);
  ENV_SetHaichiIchiran(ctx, 1);
  // The lines of a level fill its pages one after the other.
  for (int i = 0; i < kLines; ++i) {
    DataPH* page = nullptr;
    QNFigRec* slot = PDL_AllocNewDataArea(static_cast<int16_t>(1 + i / (kLines / kLevels)), &page);
    if (!slot) {
      state.SkipWithError("the store is full");
      break;
    }
    *slot = QNFigRec{};
    slot->tableNo = 1;
    ++page->cnt;
  }
  for (int i = 0; i < kVias; ++i) {
    DataPH* page = nullptr;
    QNFigRec* slot = PDV_AllocNewDataArea(&page);
    if (!slot) break;
    *slot = QNFigRec{};
    slot->tableNo = 1 + i % 50;
    ++page->cnt;
  }
  // 20,000 placed parts of 100 shapes, each shape with a line page.
  constexpr int32_t kFirstShape = 1000;
  for (int s = 0; s < 100; ++s) PDP_AllocNewDataArea_ShpLin(static_cast<int16_t>(1 + s % kLevels), kFirstShape + s, 1);
  for (int i = 0; i < kParts; ++i) {
    DataPH* sym = PDP_AllocNewDataArea_Sym();
    if (!sym) break;
    SymbolRec part{};
    part.shapeKey = kFirstShape + i % 100;
    part.placement = (i % 2) ? kPlaceMirrorX : 0;
    std::memcpy(reinterpret_cast<char*>(sym) + kDataPHBytes, &part, sizeof part);
    // Its pins: pads of vias 1-50, mirrored with the part.
    if (DataPH* pins = PDP_AllocNewDataArea_Pin(sym->key[3].value, kPinsPerPart)) {
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(pins));
      for (int k = 0; k < kPinsPerPart; ++k) {
        recs[k] = QNFigRec{};
        recs[k].tableNo = 1 + (i + k) % 50;
        recs[k].status = (i % 2) ? uint32_t{kPdpMirrorX} : 0u;
      }
      pins->cnt = kPinsPerPart;
    }
  }
  for (int i = 0; i < kSigVias; ++i) {
    char via[kSigViaBytes];
    DDM_MakeFmtSigVia(ctx, 1 + i % 50, -1, 0, i * 100, 0, via);
    const std::string net = "N" + std::to_string(1 + i % 100);
    DDM_RegistorSigVia(ctx, via, 1 + i % 100, net.c_str(), "", nullptr);
  }
  for (auto _ : state) {
    zev::LevelTableModel model(ctx, 0);
    if (!model.Ready() || !(model.Marks(0) & zev::kMarkLine)) state.SkipWithError("no lines found on level 1");
    benchmark::DoNotOptimize(model.Marks(kLevels - 1));
  }
  DDM_Close(ctx);
  WPS_Close(store);
}
BENCHMARK(BM_LevelTableOpensOnAMillionLines)->Unit(benchmark::kMillisecond);

}  // namespace
