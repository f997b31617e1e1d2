// The layer change, the corner offset and the corner delete on the figure
// commands' board of 100,000 figure lines over levels 1-8
// (bench::AddLineGrid), with a chain of 20 lines and a staircase of 201
// lines (200 corners) on level 1 above the grid. Targets: every pick step
// and rubber rebuild under 1 ms, the chain walk of the 20 lines under 20 ms;
// the layer change of the 20 lines and the box corner delete of the 200
// corners each under 20 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_board.h"
#include "bench/bench_design.h"
#include "core/base/heap/heap.h"
#include "core/editops/edit_batch.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_chain_collect.h"
#include "editor/figure/fig_corner_delete_cmd.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_layer_change.h"
#include "editor/figure/fig_layer_cmd.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_pick_list.h"
#include "editor/figure/fig_rubber.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/figure/fig_work_list.h"
#include "editor/shell/engine_env.h"

namespace {

constexpr int kLines = 100000;
constexpr int kChain = 20;
constexpr int kCorners = 200;
constexpr int32_t kMm = 100000;
constexpr int32_t kChainY = 20 * kMm;   // above the grid
constexpr int32_t kStairY = 30 * kMm;
constexpr int32_t kStep = kMm / 2;

by_flag::Found AddLine(int16_t level, FmtXY a, FmtXY b) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, a.x, a.y, b.x, b.y);
  DataPH* page = nullptr;
  QNFigRec* stored = PDL_InsertNewData(level, &r, &page);
  return by_flag::FoundAt<FigLineKind>(page, stored);
}

struct Board : bench::InitialisedDesign {
  by_flag::Found first, last;
  Board() {
    ENGENV_SetWorkStore(store);
    bench::AddLineGrid(kLines);
    int32_t rows = 0;
    LevelRec* row = TLV_LevelRows(DDM_Open_LevelTable(ctx), &rows);
    if (row && rows > 2) row[1].pairLevel = 2, row[2].pairLevel = 1;
    for (int i = 0; i < kChain; ++i) {
      const by_flag::Found f = AddLine(1, {i * kMm, kChainY}, {(i + 1) * kMm, kChainY});
      (i == 0 ? first : last) = f;
    }
    // A staircase: right, up, right, up ... 201 lines, 200 corners.
    FmtXY at{0, kStairY};
    for (int i = 0; i <= kCorners; ++i) {
      const FmtXY next = i % 2 ? FmtXY{at.x, at.y + kStep} : FmtXY{at.x + kStep, at.y};
      AddLine(1, at, next);
      at = next;
    }
    PdlWorkAlloc(nullptr);
    PdlWorkReset();
  }
};

Board& TheBoard() {
  static Board b;
  return b;
}

// The chain's items, walked once: a layer change makes them name the copies
// it moved the lines to, so every run of the benchmark goes on from there.
PdlChainItem* Chain(Board& b, int32_t* count) {
  static int32_t n = 0;
  static PdlChainItem* list = [&b] {
    PdlChainItem* l = PdlChainPut(nullptr, 0, b.first);
    l = PdlChainPut(l, 1, b.last);
    n = PdlPairSameLevel2(b.ctx, 2, l);
    return l;
  }();
  *count = n;
  return list;
}

std::vector<PdlElement> Elements(const PdlChainItem* list, int32_t count) {
  std::vector<PdlElement> out;
  for (int32_t i = 0; i < count; ++i)
    if (const FigAt at = PdlFoundAt(list[i].at); at.page) out.push_back({at.page->pageNo, list[i].at.index});
  return out;
}

// The layer change's second pick: the line caught, the chain walked back to
// the first, marked, both ends analysed, released.
void BM_LayerChangeSecondPick(benchmark::State& state) {
  Board& b = TheBoard();
  for (auto _ : state) {
    DataPH* page = nullptr;
    QNFigRec* rec = PdlCatchLine(b.ctx, 1, kPdlKindBoth, {(kChain - 1) * kMm + kMm / 2, kChainY}, 0, &page);
    if (!rec) {
      state.SkipWithError("missed");
      break;
    }
    int32_t count = 0;
    PdlChainItem* list = PdlChainPut(nullptr, 0, b.first);
    list = PdlChainPut(list, 1, FigFound(page, rec));
    count = PdlPairSameLevel2(b.ctx, 2, list);
    if (count != kChain) state.SkipWithError("no chain");
    const std::vector<PdlElement> e = Elements(list, count);
    DDM_PluralQNDataInuse(b.ctx, nullptr, nullptr, 1, count, e.data(), 0, 1, 0, 1);
    int32_t cancel = 0;
    PdlLayerChangeViaPlan(b.ctx, nullptr, list, count, 1, {0, kChainY}, &cancel);
    PdlLayerChangeViaPlan(b.ctx, nullptr, list, count, 1, {kChain * kMm, kChainY}, &cancel);
    DDM_PluralQNDataInuse(b.ctx, nullptr, nullptr, 1, count, e.data(), 0, 0, 0, 1);
    PdlChainFree(list);
  }
}
BENCHMARK(BM_LayerChangeSecondPick)->Unit(benchmark::kMillisecond);

// The change of the 20 lines to the swap level with the end VIAs, the
// lines held by the edit batch first; each iteration moves the chain to the
// other level of the pair.
void BM_LayerChangeOfTwentyLines(benchmark::State& state) {
  Board& b = TheBoard();
  int32_t count = 0;
  PdlChainItem* list = Chain(b, &count);
  if (count != kChain) state.SkipWithError(("no chain: " + std::to_string(count)).c_str());
  for (auto _ : state) {
    const FigAt at = PdlFoundAt(list[0].at);
    const int16_t level = FigLineKind::Level(at.page);
    PdlViaPlan plans[2]{};
    int32_t cancel = 0;
    plans[0] = PdlLayerChangeViaPlan(b.ctx, nullptr, list, count, level, {0, kChainY}, &cancel);
    plans[1] = PdlLayerChangeViaPlan(b.ctx, nullptr, list, count, level, {kChain * kMm, kChainY}, &cancel);
    // Held and let go through an edit batch as the command does (the pick
    // and the let-go, not timed here), then changed; the list then names the
    // copies for the next iteration.
    state.PauseTiming();
    EditBatch batch;
    for (int32_t i = 0; i < count; ++i) {
      const FigAt held = PdlFoundAt(list[i].at);
      batch.Touch(b.ctx, held.page, held.rec, 0, EditBatch::Hold::kMarked);
      batch.LetGo(b.ctx, size_t(i), 0);
    }
    state.ResumeTiming();
    if (!PdlLayerChangeCommit(b.ctx, nullptr, batch)) state.SkipWithError("refused");
    PdlLayerChangeVias(b.ctx, batch, plans, {0, kChainY}, {kChain * kMm, kChainY}, level);
    for (int32_t i = 0; i < count; ++i) {
      DataPH* page = nullptr;
      if (QNFigRec* copy = batch.Record(b.ctx, size_t(count + i), &page)) list[i].at = FigFound(page, copy);
    }
    batch.CommitKept(b.ctx);
  }
}
BENCHMARK(BM_LayerChangeOfTwentyLines)->Unit(benchmark::kMillisecond);

// A corner offset pick: the element caught, checked against the picks,
// its rubber built; then the picks are let go.
void BM_COffsetPickStep(benchmark::State& state) {
  Board& b = TheBoard();
  const FmtXY at[2] = {{kStep / 2, kStairY}, {kStep, kStairY + kStep / 2}};
  for (auto _ : state) {
    COffsetPicks picks{};
    for (const FmtXY& p : at) {
      DataPH* page = nullptr;
      QNFigRec* rec = PdlCatchLine(b.ctx, 1, kPdlKindBoth, p, 0, &page);
      if (!rec || !PdlCOffsetConnect(b.ctx, picks, FigFound(page, rec))) {
        state.SkipWithError("not a run");
        break;
      }
      picks.picks[picks.count++] = FigFound(page, rec);
      RubberListFree(nullptr, PdlMakeCOffsetRubber(picks), "bench");
    }
  }
}
BENCHMARK(BM_COffsetPickStep)->Unit(benchmark::kMillisecond);

void BM_LayerChangeRubberRebuild(benchmark::State& state) {
  Board& b = TheBoard();
  const QNFigRec* rec = PdlFoundRecord(b.first);
  for (auto _ : state) RubberListFree(nullptr, PdlMakeLayerChangeRubber(*rec), "bench");
}
BENCHMARK(BM_LayerChangeRubberRebuild)->Unit(benchmark::kMillisecond);

// The single corner delete's pick: the two lines at the corner, no pin or
// VIA there, both held and the preview made; then both let go.
void BM_CornerDeletePickStep(benchmark::State& state) {
  Board& b = TheBoard();
  for (auto _ : state) {
    DataPH* pages[3] = {};
    QNFigRec* recs[3] = {};
    FmtXY corner{};
    if (PdlCollectAtEnd(b.ctx, {kStep - 1000, kStairY}, 0, 3, pages, recs, &corner) != 2) {
      state.SkipWithError("not two");
      break;
    }
    EditBatch batch;
    for (int i = 0; i < 2; ++i) batch.Touch(b.ctx, pages[i], recs[i], 1, EditBatch::Hold::kMarked);
    RubberList* rubber = PztMakeCAddRubber(corner.x, corner.y, recs, nullptr);
    batch.Commit(b.ctx);
    RubberListFree(nullptr, rubber, "bench");
  }
}
BENCHMARK(BM_CornerDeletePickStep)->Unit(benchmark::kMillisecond);

// The box corner delete of the staircase's 200 corners into one line; the
// run is taken back between iterations, untimed.
void BM_BoxCornerDeleteOf200Corners(benchmark::State& state) {
  Board& b = TheBoard();
  const FmtXY lo{-kMm / 10, kStairY - kMm / 10};
  const FmtXY hi{(kCorners / 2 + 1) * kStep + kMm / 10, kStairY + (kCorners / 2) * kStep + kMm / 10};
  for (auto _ : state) {
    state.PauseTiming();
    PdlCatchList* picks = PdlCatchToList(b.ctx, lo.x, lo.y, hi.x, hi.y, kPdlKindBoth, 0, 0, 0);
    if (!picks || picks->count != kCorners + 1) {
      state.SkipWithError("box missed the staircase");
      PdlListFree(picks);
      break;
    }
    // Held as the command holds them.
    EditBatch batch;
    for (int32_t j = 0; j < picks->count; ++j) {
      const FigAt at = PdlListAt(picks, j);
      at.rec->work = 0;
      batch.Touch(b.ctx, at.page, at.rec, 0, EditBatch::Hold::kMarked);
    }
    state.ResumeTiming();
    PdlCatchList* result = PdlBoxCornerDelete(b.ctx, nullptr, batch, picks);
    batch.CommitKept(b.ctx);
    state.PauseTiming();
    if (!result || result->count != 1) state.SkipWithError("not one line");
    batch.TakeBack(b.ctx);
    PdlListFree(picks);
    PdlListFree(result);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BoxCornerDeleteOf200Corners)->Unit(benchmark::kMillisecond);

}  // namespace
