// One figure taper made as the single taper command makes it, on a board of
// 100,000 figure lines over levels 1-8 (bench::AddLineGrid) and 1,000 figure
// vias with pads on levels 1 and 2: the base line caught and shown picked,
// the via caught under the second pick, its pad taken, the taper made and
// the line let go (held and let go by an edit batch, as the command does).
// Target: under 20 ms. The taper is taken off again between the
// iterations, outside the time.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"
#include "bench/bench_design.h"
#include "core/editops/edit_batch.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/figure_line.h"
#include "core/editops/fig_taper_append.h"
#include "core/editops/fig_taper_pad_search.h"
#include "core/editops/fig_taper_upkeep.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"

namespace {

constexpr int kLines = 100000;
constexpr int kVias = 1000;
constexpr int32_t kMm = 100000;

struct Board : bench::InitialisedDesign {
  Board() {
    ENGENV_SetWorkStore(store);
    bench::AddLineGrid(kLines);
    redraw_board::PadTables(ctx);
    // Levels 1 and 2 on copper layers 1 and 2, where the vias have pads;
    // line row 1 on a round aperture of 0.2 mm.
    DataPH* lt = DDM_Open_LevelTable(ctx);
    int32_t rows = 0;
    LevelRec* level = TLV_LevelRows(lt, &rows);
    level[1].layer = 1, level[2].layer = 2;
    for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
    TszTblRec* apt = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 3);
    apt->number = 3, apt->shape = 0, apt->outX = apt->outY = kMm / 5;
    reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 + 72)->aptNo = 3;
    for (int i = 0; i < kVias; ++i) {
      QNFigRec v{};
      v.kind = kFigKindVia;
      v.tableNo = redraw_board::kViaRow;
      v.p.pos.x = kMm * (i % 50);
      v.p.pos.y = -kMm * (1 + i / 50);
      PDV_InsertNewData(&v, nullptr);
    }
    // The base line: from the last via's centre to the right, off the grid.
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, kMm * 49, -kMm * 20, kMm * 52, -kMm * 20);
    PDL_InsertNewData(1, &r, nullptr);
  }
};

void BM_SingleFigureTaper(benchmark::State& state) {
  Board b;
  const FmtXY linePick{kMm * 51, -kMm * 20}, viaPick{kMm * 49, -kMm * 20};
  for (auto _ : state) {
    DataPH* page = nullptr;
    QNFigRec* line = PdlCatchLine(b.ctx, 0, 0, linePick, 0, &page);
    if (!line) {
      state.SkipWithError("no line");
      break;
    }
    EditBatch held;
    held.Touch(b.ctx, page, line, 0, EditBatch::Hold::kMarked);
    DataPH* viaPage = nullptr;
    const QNFigRec* via = DDM_FigTaperViaCatch(b.ctx, 0, 0, 0, 0, 0, 0, 0, 0, viaPick, &viaPage);
    if (!via) {
      state.SkipWithError("no via");
      break;
    }
    QNFigRec flash{};
    PDL_FigVia2Flash(&flash, via, 1, 1);
    if (DDM_FigTaperAppendSingle(b.ctx, EditSink_Members(), 0, 0, 0, 0, 0, 0, 0, 1, line, &flash) != 1) {
      state.SkipWithError("no taper");
      break;
    }
    held.Commit(b.ctx);
    state.PauseTiming();
    DDM_Edit_FigTaperDelete(b.ctx, EditSink_Members(), line, 0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SingleFigureTaper)->Unit(benchmark::kMillisecond);

}  // namespace
