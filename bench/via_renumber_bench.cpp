// Renumbering a board's vias after its defined-via table was edited: 100,000
// signal vias in 1,000 nets and 20,000 pins on 200 pin pages, all on 2,000
// generated rows of one defined via, four levels on layers 1..4 with two
// lines per net. The target is under 1 s for the whole update.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/bench_board.h"
#include "core/db/files/db_init.h"
#include "core/db/parts/part_pages.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_renumber.h"
#include "core/tables/via_table.h"

namespace {

// Builds a complete board in an in-memory store and times a single call of
// DDM_DefViaUpdate_ViaTblUpdate on it. The level, via layer, hole and defined-via tables are set
// up first, then the generated via rows, and after them the nets with their lines and vias and the
// pin pages, which refer to those rows by number. Every iteration gets a new store, so the update
// never runs on a board it has already renumbered. Building and closing the board are not timed.
constexpr int kRows = 2000;
constexpr int kNets = 1000;
constexpr int kViasPerNet = 100;
constexpr int kPinPages = 200;
constexpr int kPinsPerPage = 100;

bool Tables(DDMContext* ctx) {
  int32_t count = 0;
  LevelRec* levels = TLV_LevelRows(DDM_Open_LevelTable(ctx), &count);
  // Rows are addressed from 1, so levels[count] is the last one, and at least four are needed for
  // the layers below.
  if (!levels || count < 4) return false;
  for (int k = 1; k <= 4; ++k) {
    levels[k].layer = int16_t(k);
    levels[k].levelCode = 2;
    levels[k].flags = 0;
  }
  // The remaining levels get layer 0, leaving only levels 1 to 4 assigned to layers 1 to 4.
  for (int k = 5; k <= count; ++k) levels[k].layer = 0;
  ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(ctx));
  TVT_ViaLayerInit_idx(ctx, DDM_Open_LevelTable(ctx), 0, 128, layers);
  TLV_ViaLayerNoInit(ctx);
  // Set after both init calls, so that neither can overwrite the levels chosen here.
  for (int v = 1; v <= 4; ++v) layers[v].defViaLevel = v;
  void* defVias = DDM_Open_DefViaTable(ctx);
  HoleTblRec* hole = THL_Get_HoleTblRec(ctx, 1);
  if (!defVias || !hole) return false;
  static_cast<DefViaTableHead*>(defVias)->useSwitch = 1;
  hole->fromLayer = hole->toLayer = 0;
  DefViaTblRec* d = TDV_Get_DefViaTblRec(defVias, 1);
  // The generated rows name defined via 1, so the board is refused if the first record carries
  // another number.
  if (d->number != 1) return false;
  d->drills[0] = 1;
  // Gives all sixteen entries different values: level 1 gets 11 to 14, and level 4 gets 41 to 44.
  for (int g = 1; g <= 4; ++g)
    for (int k = 0; k < 4; ++k) d->apertures[g][k] = 10 * g + k + 1;
  return true;
}

bool Board(DDMContext* ctx) {
  if (!Tables(ctx)) return false;
  for (int i = 0; i < kRows; ++i) {
    QNViaTblRec row{};
    row.defViaNo = 1;
    row.drlNo = 1;
    row.apt[1] = uint32_t(i + 1);  // stale words, one row each
    if (TVT_AddViaTblRec(ctx, &row) == 0) return false;
  }
  bench::AddNets(ctx, 1, kNets);
  for (int n = 1; n <= kNets; ++n) {
    // One line on each outer level, which makes 2,000 lines in all.
    for (int16_t level : {int16_t(1), int16_t(4)}) {
      std::vector<char> s = bench::String(n);
      auto* head = reinterpret_cast<SigStringData*>(s.data());
      head->level = level;
      head->used = 2;  // from the net's first via along its row of vias
      *SigStringPoint(s.data(), 0) = SigPoint{kSigPointFirst, 0, 0, 0, n, 0, 0, 0};
      *SigStringPoint(s.data(), 1) = SigPoint{kSigPointLine, 0, 0, 0, n + 1000 * kViasPerNet, 0, 0, 0};
      if (DDM_RegistorSigLine(ctx, s.data(), n, "", "") == 0) return false;
    }
    for (int i = 0; i < kViasPerNet; ++i) {
      SigVia v = bench::Via(n);
      // Each net covers 100 consecutive rows and the pattern repeats every 20 nets: net 1 takes
      // offsets 100 to 199, net 20 wraps to 0 to 99. Every row thus serves 50 vias.
      v.viaNo = kViaFirstGenerated + (n * kViasPerNet + i) % kRows;
      // The last via lies 99000 from the first, just inside the 100000 by which the line's second
      // point is moved.
      v.x += 1000 * i;
      if (!DDM_RegistorSigVia(ctx, &v, n, "", "", nullptr)) return false;
    }
  }
  for (int p = 0; p < kPinPages; ++p) {
    DataPH* page = PDP_AllocNewDataArea_Pin(1000 + p, kPinsPerPage);
    if (!page) return false;
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
    for (int i = 0; i < kPinsPerPage; ++i) {
      QNFigRec& r = recs[i];
      r = QNFigRec{};
      r.kind = kFigKindVia;
      // The 20,000 pins run through the rows in order, ten pins to a row; page 20 starts again at
      // offset 0.
      r.tableNo = kViaFirstGenerated + (p * kPinsPerPage + i) % kRows;
      r.p.pos = {100000 * i, 5000 * p};
      r.lgNet = 1 + (p * kPinsPerPage + i) % kNets;
      r.pinNo = int16_t(i + 1);
    }
    // The records were written straight into the page data, so their count is entered by hand.
    page->cnt = kPinsPerPage;
  }
  return true;
}

void BM_DefinedViaUpdate(benchmark::State& state) {
  bench::Folder();
  for (auto _ : state) {
    state.PauseTiming();
    WPSHandle store = WPS_OpenInMemory(1024u * 1048576);
    DDMContext* ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    if (!Board(ctx)) state.SkipWithError("board");
    state.ResumeTiming();
    if (DDM_DefViaUpdate_ViaTblUpdate(ctx) != 1) state.SkipWithError("update");
    state.PauseTiming();
    // The context was opened on the store, so it is closed first.
    DDM_Close(ctx);
    WPS_Close(store);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DefinedViaUpdate)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
