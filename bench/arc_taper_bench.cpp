// Arc tapers over selected figure vias on a board of 100,000 figure lines
// (bench::AddLineGrid, levels 1-8). Targets: the run over one selected via
// with four lines ending on it under 20 ms; the run over 1,000 selected vias
// (4,000 lines) under 1 s. Each iteration tapers fresh vias and lines placed
// below the grid; the ones of earlier iterations are no longer selected.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/bench_board.h"
#include "bench/bench_design.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_store.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/arc_taper_runs.h"
#include "editor/figure/fig_class.h"

namespace {

constexpr int kLines = 100000;
constexpr uint32_t kSelected = 2;
constexpr int32_t kSpacing = 1000000;  // between vias: their lines never meet

struct TaperBoard : bench::InitialisedDesign {
  int32_t nextRow = 0;
  std::vector<QNFigRec*> selected;

  TaperBoard() {
    bench::AddLineGrid(kLines);
    // Via row 1: a round pad of 1 mm on level 1; line row 1: 0.2 mm.
    TszTblRec* pad = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), 1);
    pad->outX = 100000, pad->outY = 0, pad->shape = 0;
    TLV_SetViaLayerIdx(TLV_Get_TlvClass(), 1, 1);
    TVT_Get_QNViaTblRec(TVT_Get_TvtClass(), 1)->apt[1] = 1;
    auto* rows = static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16;
    auto* row1 = reinterpret_cast<ZLinTbl*>(rows + sizeof(ZLinTbl));
    row1->aptNo = 0, row1->width = 20000;
    DataPH* cls = PDL_Get_PdlClass();
    PdlSetArcTaperMode(cls, 0);
    PdlSetArcTaperLength(cls, 200000);
  }

  // n fresh vias, each with four lines ending on it, selected; the vias of
  // the last call no longer.
  void Place(int n) {
    for (QNFigRec* v : selected) v->status &= ~kSelected;
    selected.clear();
    const int32_t y0 = -2 * kSpacing - nextRow * kSpacing;
    for (int i = 0; i < n; ++i) {
      const int32_t x = (i % 100) * kSpacing, y = y0 - (i / 100) * kSpacing;
      QNFigRec v{};
      v.kind = kFigKindVia;
      v.tableNo = 1;
      v.status = kSelected;
      v.p.pos = {x, y};
      selected.push_back(PDV_InsertNewData(&v, nullptr));
      const int32_t d = 300000;
      const FmtXY ends[4] = {{x + d, y}, {x - d, y}, {x, y + d}, {x, y - d}};
      for (const FmtXY& e : ends) {
        QNFigRec r{};
        PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x, y, e.x, e.y);
        r.status = kSelected;
        PDL_InsertNewData(1, &r, nullptr);
      }
    }
    nextRow += (n + 99) / 100;
  }
};

TaperBoard& Board() {
  static TaperBoard b;
  return b;
}

void Run(benchmark::State& state, int vias) {
  TaperBoard& b = Board();
  for (auto _ : state) {
    state.PauseTiming();
    b.Place(vias);
    state.ResumeTiming();
    int32_t made = 0, failed = 0;
    PdvArcTaperBuildAll(b.ctx, kSelected, &made, &failed);
    if (made != 4 * vias || failed != 0) {
      std::fprintf(stderr, "made %d, failed %d\n", made, failed);
      state.SkipWithError("not every line was tapered");
      break;
    }
  }
}

void BM_ArcTapersOfOneVia(benchmark::State& state) { Run(state, 1); }
BENCHMARK(BM_ArcTapersOfOneVia)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ArcTapersOfAThousandVias(benchmark::State& state) { Run(state, 1000); }
BENCHMARK(BM_ArcTapersOfAThousandVias)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
