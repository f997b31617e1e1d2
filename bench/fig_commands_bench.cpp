// The steps of the figure commands on a board of 100,000 figure lines over
// levels 1-8 (bench::AddLineGrid: 5000 units long on a 10000-unit grid) and
// 1,000 figure vias with pads on levels 1 and 2, each with a free flash at its
// centre. Targets: every
// pick step (the element found, marked in use with its rubber, released) and
// every rubber rebuild under 1 ms; a finish committing 1,000 placed lines
// and the copy of one line 150 times each under 20 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/bench_board.h"
#include "bench/bench_design.h"
#include "bench/fig_pick_step.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/flash_lists.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/tables/via_table.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_place_cmd.h"
#include "editor/figure/fig_rubber.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/figure/fig_via_rubber.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/fig_work_list.h"
#include "editor/figure/flash_search.h"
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
    TVT_Set_ActiveQNViaNo(DDM_Open_ViaTable(ctx), redraw_board::kViaRow);
    for (int i = 0; i < kVias; ++i) {
      QNFigRec v{};
      v.kind = kFigKindVia;
      v.tableNo = redraw_board::kViaRow;
      v.p.pos.x = kMm * (i % 50);
      v.p.pos.y = -kMm * (1 + i / 50);
      PDV_InsertNewData(&v, nullptr);
      QNFigRec f{};
      f.kind = kFigKindFlash;
      f.tableNo = 2;
      f.p.pos.x = v.p.pos.x, f.p.pos.y = v.p.pos.y;
      TmpList_Append(static_cast<int16_t>(1 + i % 2), &f, nullptr);
    }
    // The line the copy takes, away from the grid.
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, -5 * kMm * 10, 0, -4 * kMm * 10, 0);
    PDL_InsertNewData(1, &r, nullptr);
    PdlWorkAlloc(nullptr);
  }
};

Board& TheBoard() {
  static Board b;
  return b;
}

// A line picked under the cursor, its rubber made, marked in use and let go.
void BM_LinePickStep(benchmark::State& state) {
  Board& b = TheBoard();
  bench::FigLinePickStep(state, b.ctx, {3000, 0},
                         [&](const QNFigRec& rec) { return PdlMakeRubber(b.ctx, rec, rec.u.ends.x2, rec.u.ends.y2); });
}
BENCHMARK(BM_LinePickStep)->Unit(benchmark::kMillisecond);

// The figure via commands' steps on the via at (49, -20) mm with its flash:
// picked (the via into the edit's batch, the flashes at its centre listed
// and marked), then let go, moved onto the same point, or deleted (given
// back untimed), each step ending as the command's does.
struct ViaStep {
  explicit ViaStep(Board& board) : b(board) {}
  Board& b;
  DataPH* page = nullptr;
  QNFigRec* via = nullptr;
  FlashPickList* flashes = nullptr;
  EditBatch batch;
  static constexpr FmtXY kAt{kMm * 49, -kMm * 20};

  bool Pick(int select) {
    via = PdvSearchAllLevels(b.ctx, kAt, &page);
    if (!via) return false;
    batch = EditBatch(nullptr);
    batch.Touch(b.ctx, page, via, select);
    flashes = PdfCollectAt(kKindEditListByLevel, 0, 0, 1, kAt);
    if (flashes && flashes->count > 0) batch.RepaintWhole();
    PdfListSetSelect(flashes, select, 1);
    return true;
  }
  void Done() {
    PdfListSetSelect(flashes, 0, 0);
    MemFree(nullptr, flashes, "bench");
  }
};

void BM_ViaPickStep(benchmark::State& state) {
  ViaStep s(TheBoard());
  for (auto _ : state) {
    if (!s.Pick(1)) {
      state.SkipWithError("missed");
      break;
    }
    s.batch.TakeBack(s.b.ctx);
    s.Done();
  }
}
BENCHMARK(BM_ViaPickStep)->Unit(benchmark::kMillisecond);

void BM_ViaMoveStep(benchmark::State& state) {
  ViaStep s(TheBoard());
  for (auto _ : state) {
    if (!s.Pick(1)) {
      state.SkipWithError("missed");
      break;
    }
    if (QNFigRec* rec = s.batch.Change(s.b.ctx, 0))
      PdlShiftElement(s.b.ctx, s.batch, rec, {rec->p.pos.x, rec->p.pos.y}, ViaStep::kAt);
    PdfListMoveTo(s.flashes, ViaStep::kAt.x, ViaStep::kAt.y);
    s.batch.Commit(s.b.ctx);
    s.Done();
  }
}
BENCHMARK(BM_ViaMoveStep)->Unit(benchmark::kMillisecond);

void BM_ViaDeleteStep(benchmark::State& state) {
  ViaStep s(TheBoard());
  for (auto _ : state) {
    if (!s.Pick(0)) {
      state.SkipWithError("missed");
      break;
    }
    s.batch.Delete(s.b.ctx, 0);
    PdfListDelete(s.flashes);
    s.batch.Commit(s.b.ctx);
    state.PauseTiming();
    s.via->status &= ~(kFigDeleted | kFigInUse | kFigHeld);
    for (int32_t i = 0; s.flashes && i < s.flashes->count; ++i)
      if (QNFigRec* f = FlashPickRecord(s.flashes, i, nullptr)) f->status &= ~kFigDeleted;
    state.ResumeTiming();
    s.Done();
  }
}
BENCHMARK(BM_ViaDeleteStep)->Unit(benchmark::kMillisecond);

void BM_ChainRubberRebuild(benchmark::State& state) {
  Board& b = TheBoard();
  RubberList* list = nullptr;
  for (auto _ : state) list = PdlMakeChainRubber(b.ctx, list, 1, 0.25);
  RubberListFree(nullptr, list, "bench");
}
BENCHMARK(BM_ChainRubberRebuild)->Unit(benchmark::kMillisecond);

void BM_MoveRubberRebuild(benchmark::State& state) {
  Board& b = TheBoard();
  QNFigRec* rec = PdlCatchLine(b.ctx, 0, 0, {3000, 0}, 0, nullptr);
  for (auto _ : state) RubberListFree(nullptr, PdlMakeRubber(b.ctx, *rec, 0, 0), "bench");
}
BENCHMARK(BM_MoveRubberRebuild)->Unit(benchmark::kMillisecond);

void BM_ViaRubberRebuild(benchmark::State& state) {
  TheBoard();
  for (auto _ : state) RubberListFree(nullptr, PdlMakeViaRubber(0, 0), "bench");
}
BENCHMARK(BM_ViaRubberRebuild)->Unit(benchmark::kMillisecond);

// The finish of a placement: 1,000 lines registered and taken off the view.
void BM_FinishCommitting1000Lines(benchmark::State& state) {
  TheBoard();
  for (auto _ : state) {
    state.PauseTiming();
    PdlWorkReset();
    for (int i = 0; i < 1000; ++i)
      PdlWorkAddLine(0, static_cast<int16_t>(1 + i % 8), 1, -1, -1, {i * 10000, 3 * kMm}, {i * 10000, 4 * kMm}, 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(PdlWorkCommit());
    PdlWorkErase();
  }
}
BENCHMARK(BM_FinishCommitting1000Lines)->Unit(benchmark::kMillisecond);

// One line copied 150 times up to the work area's edge. The copies are
// deleted again between iterations, untimed: left on the board, every
// iteration's catch read 150 more lines than the last.
void BM_LineCopy150(benchmark::State& state) {
  Board& b = TheBoard();
  for (auto _ : state) {
    state.PauseTiming();
    int32_t newest = 0;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
      newest = std::max(newest, r.elementNo);
      return true;
    });
    state.ResumeTiming();
    DataPH* page = nullptr;
    QNFigRec* rec = PdlCatchLine(b.ctx, 0, 0, {-45 * kMm, 0}, 0, &page);
    if (!rec) {
      state.SkipWithError("missed");
      break;
    }
    const MinMaxRect box{rec->u.ends.x1, rec->u.ends.y1, rec->u.ends.x2, rec->u.ends.y2};
    const int m = RectRepeatCheck(box, {0, 0}, {0, 1000000}, 1, 999);
    if (m != 150) {
      state.SkipWithError(("copies: " + std::to_string(m) + " of line y " + std::to_string(rec->u.ends.y1)).c_str());
      break;
    }
    PdlCopyElement(b.ctx, nullptr, page, rec, {0, 0}, {0, 1000000}, m);
    state.PauseTiming();
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
      if (r.elementNo > newest) r.status |= kFigDeleted;
      return true;
    });
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LineCopy150)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
