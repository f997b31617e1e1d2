// The chain delete, the make-up and the error-mark pick on a board of
// 100,000 figure lines over levels 1-8 (bench::AddLineGrid) with a chain of
// 20 lines and an error mark away from the grid. Targets: a chain delete of
// 20 lines (and its take-back) and one make-up decision under 20 ms each;
// the error-mark pick step and the make-up's pick step with its rubber under
// 1 ms; one mark's entry looked up in a report of 10,000 entries under 20 ms.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/bench_board.h"
#include "bench/bench_design.h"
#include "bench/fig_pick_step.h"
#include "core/editops/edit_batch.h"
#include "core/editops/fig_taper_inuse.h"
#include "editor/figure/drc_err_file.h"
#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_layer_change.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_place_cmd.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/figure/fig_work_list.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"

namespace {

constexpr int kLines = 100000;
constexpr int kChain = 20;
constexpr int32_t kMm = 100000;
constexpr int32_t kChainY = -10 * kMm, kMarkY = -20 * kMm, kMakeupY = -30 * kMm;
constexpr int kEntries = 10000;

struct Board : bench::InitialisedDesign {
  PdlChainItem* chain = nullptr;
  by_flag::Found mark;
  DrcErrFile* report = nullptr;

  Board() {
    ENGENV_SetWorkStore(store);
    bench::AddLineGrid(kLines);
    for (int i = 0; i < kChain; ++i) {
      DataPH* page = nullptr;
      QNFigRec* r = Insert({i * kMm, kChainY}, {(i + 1) * kMm, kChainY}, &page);
      chain = PdlChainPut(chain, i, by_flag::FoundAt<FigLineKind>(page, r));
    }
    DataPH* page = nullptr;
    QNFigRec* m = Insert({0, kMarkY}, {kMm, kMarkY}, &page);
    m->status |= kDrcMarkListed;
    m->phNet = kEntries;  // the last entry of the report
    mark = by_flag::FoundAt<FigLineKind>(page, m);
    const std::string path = bench::Folder() + "/bench.drc";
    {
      std::ofstream out(path, std::ios::binary);
      for (int i = 1; i <= kEntries; ++i) {
        char entry[80];
        std::snprintf(entry, sizeof entry, "%05d clearance VIA-LINE 0.100mm at (%d, %d)\r\n", i, i, i);
        out << entry;
      }
    }
    DrcErrFileDef def{};
    const std::string stored = plat::WindowsPath(path);
    std::snprintf(def.name, sizeof def.name, "%s", stored.c_str());
    report = DrcErrFile_Open(nullptr, def);
    PdlWorkAlloc(nullptr);
  }
  static QNFigRec* Insert(FmtXY a, FmtXY b, DataPH** page) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, a.x, a.y, b.x, b.y);
    return PDL_InsertNewData(1, &r, page);
  }
};

Board& TheBoard() {
  static Board b;
  return b;
}

// The picked chain held by an edit batch, its confirmed delete (let go,
// deleted with its tapers, kept) and the take back, as the command runs them.
void BM_ChainDeleteOfTwentyLines(benchmark::State& state) {
  Board& b = TheBoard();
  for (auto _ : state) {
    EditBatch batch;
    for (int i = 0; i < kChain; ++i) {
      const FigAt at = PdlFoundAt(b.chain[i].at);
      batch.Touch(b.ctx, at.page, at.rec, 0, EditBatch::Hold::kMarked);
    }
    for (size_t i = 0; i < batch.Count(); ++i) batch.LetGo(b.ctx, i, 1);
    for (size_t i = 0; i < batch.Count(); ++i) batch.Delete(b.ctx, i);
    batch.CommitKept(b.ctx);
    batch.TakeBack(b.ctx);
  }
}
BENCHMARK(BM_ChainDeleteOfTwentyLines)->Unit(benchmark::kMillisecond);

// One pick of the error pick without the lookup (measured below): the mark
// caught, highlighted and released.
void BM_ErrorMarkPickStep(benchmark::State& state) {
  Board& b = TheBoard();
  for (auto _ : state) {
    DataPH* page = nullptr;
    QNFigRec* rec = PdlCatchDrcMark(b.ctx, 0, 0, {kMm / 2, kMarkY}, &page);
    if (!rec) {
      state.SkipWithError("missed");
      break;
    }
    PdlUpdateNotify(b.ctx, nullptr, page, rec, 0, 1);
    PdlUpdateNotify(b.ctx, nullptr, page, rec, 0, 0);
  }
}
BENCHMARK(BM_ErrorMarkPickStep)->Unit(benchmark::kMillisecond);

// The lookup alone: the last of 10,000 entries.
void BM_MarkEntryInTenThousand(benchmark::State& state) {
  Board& b = TheBoard();
  const QNFigRec* rec = PdlFoundRecord(b.mark);
  char text[kDrcErrEntryChars + 1];
  for (auto _ : state)
    if (DrcErrMarkText(nullptr, b.report, *rec, text) <= 0) state.SkipWithError("not found");
}
BENCHMARK(BM_MarkEntryInTenThousand)->Unit(benchmark::kMillisecond);

// The make-up's pick step: the line caught and held, the corner rubber made.
void BM_MakeupPickStep(benchmark::State& state) {
  Board& b = TheBoard();
  bench::FigLinePickStep(state, b.ctx, {3000, 0}, [&](const QNFigRec& rec) {
    return PdlMakeMakeupEndRubber(b.ctx, nullptr, 1, 0.25, rec.u.ends.x2, rec.u.ends.y2);
  });
}
BENCHMARK(BM_MakeupPickStep)->Unit(benchmark::kMillisecond);

// One decision: a path of two lines registered in place of a picked line,
// which is deleted.
void BM_MakeupDecision(benchmark::State& state) {
  Board& b = TheBoard();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int32_t x = (n++ % 1000) * 3 * kMm;
    DataPH* page = nullptr;
    QNFigRec* old = Board::Insert({x, kMakeupY}, {x + 2 * kMm, kMakeupY}, &page);
    const by_flag::Found found = by_flag::FoundAt<FigLineKind>(page, old);
    EditBatch held;
    held.Touch(b.ctx, page, old, 1);
    PdlWorkReset();
    PdlWorkAddLine(0, 1, 1, -1, -1, {x, kMakeupY}, {x + kMm, kMakeupY + kMm}, 0);
    PdlWorkAddLine(0, 1, 1, -1, -1, {x + kMm, kMakeupY + kMm}, {x + 2 * kMm, kMakeupY}, 0);
    if (PdlWorkCount(PdlWorkGet()) != 2) state.SkipWithError("no path");
    state.ResumeTiming();
    PdlWorkMakeupCommit(b.ctx, EditSink_Members(), PdlFoundRecord(found), 1, x + 2 * kMm, kMakeupY);
    PdlDeleteElement(b.ctx, nullptr, held, 0);
    held.Commit(b.ctx);
    state.PauseTiming();
    if (!FigIsDeleted(*PdlFoundRecord(found))) state.SkipWithError("not replaced");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MakeupDecision)->Unit(benchmark::kMillisecond);

}  // namespace
