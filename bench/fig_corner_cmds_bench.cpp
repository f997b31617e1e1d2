// The corner commands on a board of 100,000 figure lines over levels 1-8 (as
// bench::Board lays them: ten units long along y = 0), with the corners they
// edit 50 mm above. Targets: the corner picks (through a VIA, at a line end
// with arcs, by a line's end) and the rubber of each step under 1 ms; one
// corner commit (a three-line move with a VIA, a chamfer, a fillet, a
// chamfer removal) under 20 ms; the box chamfer of a 200-corner outline
// (catch, marks, run) under 20 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_board.h"
#include "bench/bench_design.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/editops/edit_batch.h"
#include "core/editops/fig_taper_corners.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_chain_collect.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_corner_cmd.h"
#include "editor/figure/fig_corner_edit.h"
#include "editor/figure/fig_cut_cmd.h"
#include "editor/figure/fig_cut_remove_cmd.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_pick_list.h"
#include "editor/figure/fig_rubber.h"
#include "editor/figure/fig_search.h"

namespace {

constexpr int kLines = 100000;
constexpr int32_t kMm = 100000;
constexpr int32_t kAbove = 50 * kMm;

struct CornerBoard : bench::InitialisedDesign {
  CornerBoard() {
    bench::AddLines(kLines);
    // Via row 1: a round pad of 1 mm on level 1.
    TszTblRec* pad = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), 1);
    pad->outX = kMm, pad->outY = 0, pad->shape = 0;
    TLV_SetViaLayerIdx(TLV_Get_TlvClass(), 1, 1);
    TVT_Get_QNViaTblRec(TVT_Get_TvtClass(), 1)->apt[1] = 1;
    TVT_Get_TvtViaLayerTbl(TVT_Get_TvtClass())[1].layer = 1;
    TVT_Get_TvtViaLayerTbl(TVT_Get_TvtClass())[1].levelCode = 2;
    int32_t rows = 0;
    LevelRec* level = TLV_LevelRows(TLV_Get_TlvClass(), &rows);
    level[1].layer = 1, level[1].levelCode = 2;
    PdlSetChamferLen(PDL_Get_PdlClass(), kMm / 10);
    PdlSetFilletR(PDL_Get_PdlClass(), kMm / 10);
  }
  // A line on level 1; its found form.
  by_flag::Found Line(FmtXY a, FmtXY b, uint32_t status = 0) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, a.x, a.y, b.x, b.y);
    r.status = status;
    DataPH* page = nullptr;
    QNFigRec* stored = PDL_InsertNewData(1, &r, &page);
    return stored ? FigFound(page, stored) : by_flag::Found{};
  }
};

CornerBoard& Board() {
  static CornerBoard b;
  return b;
}

// A corner of two lines at (x, above), the first from the left, the second
// going up.
struct Corner {
  by_flag::Found f[2];
  FmtXY at;
  bool Resolve(DataPH* pages[2], QNFigRec* recs[2]) const {
    for (int i = 0; i < 2; ++i) {
      const FigAt a = PdlFoundAt(f[i]);
      pages[i] = a.page, recs[i] = a.rec;
    }
    return recs[0] && recs[1];
  }
};
Corner MakeCorner(CornerBoard& b, int32_t x, int32_t y = kAbove) {
  const FmtXY c{x, y};
  return {{b.Line({x - 5 * kMm, y}, c), b.Line(c, {x, y + 5 * kMm})}, c};
}

// ---- Picks and rubbers ----------------------------------------------------------------

struct PickCorner {
  FmtXY at{20 * kMm, kAbove};
  PickCorner() {
    CornerBoard& b = Board();
    static bool made = false;
    if (made) return;
    made = true;
    MakeCorner(b, at.x);
    b.Line(at, {at.x + 5 * kMm, kAbove - 5 * kMm});
    QNFigRec v = bench::PadOnGrid(kFigKindVia, 0);
    v.p.pos.x = at.x, v.p.pos.y = at.y;
    PDV_InsertNewData(&v, nullptr);
  }
};

void BM_CornerPickThroughVia(benchmark::State& state) {
  CornerBoard& b = Board();
  const PickCorner p;
  DataPH* pages[256];
  QNFigRec* recs[256];
  for (auto _ : state) {
    FmtXY end{};
    const int32_t n = PdlCollectThroughVia(b.ctx, {p.at.x - 1000, p.at.y}, 256, pages, recs, &end);
    if (n != 4) {
      state.SkipWithError("not three lines and the via");
      break;
    }
  }
}
BENCHMARK(BM_CornerPickThroughVia)->Unit(benchmark::kMillisecond);

void BM_CornerPickAtEndWithArcs(benchmark::State& state) {
  CornerBoard& b = Board();
  const PickCorner p;
  DataPH* pages[3];
  QNFigRec* recs[3];
  for (auto _ : state) {
    FmtXY end{};
    int16_t level = 0;
    if (PdlCollectAtEndAll(b.ctx, {p.at.x - 1000, p.at.y}, 0, 3, pages, recs, &end, &level) != 3)
      state.SkipWithError("not three lines");
  }
}
BENCHMARK(BM_CornerPickAtEndWithArcs)->Unit(benchmark::kMillisecond);

void BM_CornerPickByLineEnd(benchmark::State& state) {
  CornerBoard& b = Board();
  const PickCorner p;
  for (auto _ : state) {
    DataPH* page = nullptr;
    QNFigRec* line = nullptr;
    FmtXY end{};
    if (!PdlCatchLineEnd(b.ctx, {p.at.x - 1000, p.at.y}, &page, &line, &end)) state.SkipWithError("missed");
  }
}
BENCHMARK(BM_CornerPickByLineEnd)->Unit(benchmark::kMillisecond);

void BM_StepRubbers(benchmark::State& state) {
  CornerBoard& b = Board();
  const Corner c = MakeCorner(b, 30 * kMm);
  DataPH* pages[2];
  QNFigRec* recs[2];
  for (auto _ : state) {
    if (!c.Resolve(pages, recs)) state.SkipWithError("gone");
    RubberList* add = PdlMakeCAddRubber(b.ctx, nullptr, 1, 0.1, recs[0]);
    RubberList* move = PdlMakeCMoveRubber(b.ctx, nullptr, 1, 0.1, c.at.x, c.at.y, 2, recs);
    RubberList* chamfer = PztChamferRubber(b.ctx, c.at.x, c.at.y, recs);
    if (!add || !move || !chamfer) state.SkipWithError("no rubber");
    for (RubberList* l : {add, move, chamfer}) RubberListFree(nullptr, l, "bench");
    for (int i = 0; i < 2; ++i) recs[i]->status &= ~(kFigInUse | kFigHeld);
  }
}
BENCHMARK(BM_StepRubbers)->Unit(benchmark::kMillisecond);

// ---- Commits --------------------------------------------------------------------------

void BM_CommitThreeLineMoveWithVia(benchmark::State& state) {
  CornerBoard& b = Board();
  const FmtXY c{40 * kMm, kAbove};
  // Made once on the shared board, the corner's place kept across runs: a
  // repeated run finds the same three lines and via, not a second set.
  static const bool made = [&] {
    MakeCorner(b, c.x);
    b.Line(c, {c.x + 5 * kMm, kAbove - 5 * kMm});
    QNFigRec v = bench::PadOnGrid(kFigKindVia, 0);
    v.p.pos.x = c.x, v.p.pos.y = c.y;
    PDV_InsertNewData(&v, nullptr);
    return true;
  }();
  (void)made;
  DataPH* pages[256];
  QNFigRec* recs[256];
  FmtXY end{};
  static FmtXY from = c, to{c.x + kMm, c.y + kMm};
  const int32_t n = PdlCollectThroughVia(b.ctx, {from.x - 1000, from.y}, 256, pages, recs, &end);
  if (n != 4) state.SkipWithError("not three lines and the via");
  for (auto _ : state) {
    // Held as the command holds them (the lines followed here), moved,
    // committed.
    EditBatch batch;
    for (int32_t i = 0; i < n; ++i) {
      if (recs[i]->kind == kFigKindVia) batch.Touch(b.ctx, pages[i], recs[i], 0, EditBatch::Hold::kMarked);
      else batch.Follow(b.ctx, pages[i], recs[i]);
    }
    if (!PdlCornerMoveCommit(b.ctx, batch, from, to, 0, nullptr, nullptr)) state.SkipWithError("refused");
    batch.Commit(b.ctx);
    std::swap(from, to);
  }
}
BENCHMARK(BM_CommitThreeLineMoveWithVia)->Unit(benchmark::kMillisecond)->Iterations(100);

// One corner cut per iteration, each on a fresh corner made outside the
// timing.
template <typename Cut>
void CutEach(benchmark::State& state, int32_t y, Cut cut) {
  CornerBoard& b = Board();
  int32_t x = 100 * kMm;
  for (auto _ : state) {
    state.PauseTiming();
    const Corner c = MakeCorner(b, x += 6 * kMm, y);
    DataPH* pages[2];
    QNFigRec* recs[2];
    c.Resolve(pages, recs);
    state.ResumeTiming();
    if (!cut(b, c, pages, recs)) state.SkipWithError("refused");
  }
}

void BM_CommitChamfer(benchmark::State& state) {
  CutEach(state, 80 * kMm, [](CornerBoard& b, const Corner& c, DataPH* pages[2], QNFigRec* recs[2]) {
    return PdlChamferReplace(b.ctx, nullptr, c.at, pages, recs) != 0;
  });
}
BENCHMARK(BM_CommitChamfer)->Unit(benchmark::kMillisecond)->Iterations(100);

// The single chamfer's path: the pair held by a batch, the cut's records
// stored in place of it, one commit.
void BM_CommitChamferThroughBatch(benchmark::State& state) {
  CutEach(state, 95 * kMm, [](CornerBoard& b, const Corner& c, DataPH* pages[2], QNFigRec* recs[2]) {
    EditBatch batch;
    for (int i = 0; i < 2; ++i) batch.Touch(b.ctx, pages[i], recs[i], 1, EditBatch::Hold::kMarked);
    QNFigRec made[3];
    if (!PdlChamferGeom(c.at, recs, made)) return false;
    for (size_t i = 0; i < 2; ++i) {
      batch.Record(b.ctx, i)->status |= kFigDeleted;
      batch.Settle(b.ctx, i);
    }
    for (int i = 0; i < 3; ++i) {
      DataPH* page = nullptr;
      QNFigRec* stored = PDL_InsertNewData(1, &made[i], &page);
      if (!stored) return false;
      batch.Added(b.ctx, page, stored);
      if (i < 2) DDM_PdlLinChamfer_Taper(b.ctx, batch, batch.Record(b.ctx, size_t(i)), stored);
    }
    return batch.Commit(b.ctx);
  });
}
BENCHMARK(BM_CommitChamferThroughBatch)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_CommitFillet(benchmark::State& state) {
  CutEach(state, 110 * kMm, [](CornerBoard& b, const Corner& c, DataPH* pages[2], QNFigRec* recs[2]) {
    QNFigRec made[3];
    if (!PdlFilletGeom(b.ctx, c.at, pages, recs, made)) return false;
    for (int i = 0; i < 2; ++i) recs[i]->status |= kFigDeleted;
    for (QNFigRec& r : made) PDL_InsertNewData(1, &r, nullptr);
    return true;
  });
}
BENCHMARK(BM_CommitFillet)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_CommitChamferRemoval(benchmark::State& state) {
  CornerBoard& b = Board();
  int32_t x = 100 * kMm;
  const int32_t y = 140 * kMm;
  for (auto _ : state) {
    state.PauseTiming();
    x += 6 * kMm;
    b.Line({x - 5 * kMm, y}, {x - kMm / 10, y});
    b.Line({x, y + kMm / 10}, {x, y + 5 * kMm});
    const by_flag::Found cut = b.Line({x - kMm / 10, y}, {x, y + kMm / 10}, kFigCornerCut);
    // The chamfer held as the pick holds it.
    EditBatch batch;
    const FigAt at = PdlFoundAt(cut);
    batch.Touch(b.ctx, at.page, at.rec, 0, EditBatch::Hold::kMarked);
    state.ResumeTiming();
    if (!PdlChamferRemoveList(b.ctx, nullptr, batch)) state.SkipWithError("not removed");
  }
}
BENCHMARK(BM_CommitChamferRemoval)->Unit(benchmark::kMillisecond)->Iterations(100);

// ---- Box run --------------------------------------------------------------------------

// A staircase of 200 corners (201 lines, the last one leaving to the right)
// from (x0, y0).
void Staircase(CornerBoard& b, int32_t x0, int32_t y0) {
  constexpr int32_t kStep = kMm;
  FmtXY p{x0, y0};
  for (int i = 0; i < 100; ++i) {
    const FmtXY q{p.x + kStep, p.y}, r{p.x + kStep, p.y + kStep};
    b.Line(p, q);
    b.Line(q, r);
    p = r;
  }
  b.Line(p, {p.x + 5 * kMm, p.y});
}

void BM_BoxChamferOf200Corners(benchmark::State& state) {
  CornerBoard& b = Board();
  int32_t x = -1400 * kMm;
  const int32_t y = 200 * kMm;
  // One batch for every run, as the command keeps its batch from box to box.
  EditBatch batch;
  for (auto _ : state) {
    state.PauseTiming();
    x += 110 * kMm;
    Staircase(b, x, y);
    state.ResumeTiming();
    PdlCatchList* list =
        PdlBoxToBatch(b.ctx, batch, {x - kMm, y - kMm}, {x + 106 * kMm, y + 101 * kMm}, kPdlKindBoth, 0, 0);
    for (size_t i = 0; i < batch.Count(); ++i) batch.LetGo(b.ctx, i, 0);
    const int32_t cut = PdlListCornerRun(b.ctx, nullptr, batch, list, 1);
    batch.Commit(b.ctx);
    PdlListFree(list);
    if (cut != 200) state.SkipWithError("not every corner cut");
  }
}
BENCHMARK(BM_BoxChamferOf200Corners)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
