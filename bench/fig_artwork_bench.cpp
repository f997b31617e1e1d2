// The analog offset and the intersection creation on a board of 100,000
// figure lines over levels 1-8 (bench::AddLineGrid). Targets: an offset of
// a 128-element chain with 10 copies written under 20 ms; an intersection
// creation over a box of 2,000 lines (1,000 crossing pairs) under 20 ms.
// The offset's chain finding (step 2 of the command) is measured too.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_board.h"
#include "bench/bench_design.h"
#include "core/db/figures/figure_line.h"
#include "editor/artwork/analog_offset_cmd.h"
#include "editor/artwork/intersection_cmd.h"
#include "editor/artwork/offset_engine.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_pick_list.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_work_list.h"
#include "editor/files/pcb_records.h"
#include "editor/shell/engine_env.h"

namespace {

constexpr int kLines = 100000, kChain = 128, kCopies = 10, kPairs = 1000;
constexpr int32_t kChainY = -5000000, kCrossY = -10000000;

struct Board : bench::InitialisedDesign {
  std::vector<AnlOfsEntry> chain;
  std::vector<PcbLineRec> recs;

  Board() {
    ENGENV_SetWorkStore(store);
    bench::AddLineGrid(kLines);
    // A zigzag of 128 lines.
    for (int i = 0; i < kChain; ++i) {
      DataPH* page = nullptr;
      QNFigRec* r = Insert({i * 200000, kChainY + (i % 2) * 100000}, {(i + 1) * 200000, kChainY + ((i + 1) % 2) * 100000},
                           &page);
      chain.push_back({FigFound(page, r)});
      PcbLineRec rec{};
      PcbLineRecMake(&rec, r, 0, 1, -1);
      recs.push_back(rec);
    }
    // 1,000 crossing pairs, 100 to a row.
    for (int k = 0; k < kPairs; ++k) {
      const int32_t x = (k % 100) * 100000, y = kCrossY - (k / 100) * 100000;
      Insert({x, y}, {x + 20000, y + 20000}, nullptr);
      Insert({x, y + 20000}, {x + 20000, y}, nullptr);
    }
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

// The 2,000 crossing lines alone.
struct CrossBoard : bench::InitialisedDesign {
  CrossBoard() {
    ENGENV_SetWorkStore(store);
    for (int k = 0; k < kPairs; ++k) {
      const int32_t x = (k % 100) * 100000, y = kCrossY - (k / 100) * 100000;
      Board::Insert({x, y}, {x + 20000, y + 20000}, nullptr);
      Board::Insert({x, y + 20000}, {x + 20000, y}, nullptr);
    }
    PdlWorkAlloc(nullptr);
  }
};

// The records written by the last run deleted again (they keep their slots).
void DropMade() {
  by_flag::ForEachRecord<FigLineKind>([](DataPH*, int16_t, QNFigRec& r) {
    if (r.work == kOffsetMadeMark) r.status |= kFigDeleted, r.work = 0;
    return true;
  });
}

void BM_AnalogOffsetOf128With10Copies(benchmark::State& state) {
  Board& b = TheBoard();
  const std::vector<int32_t> order = AnlOfsOrder(kChain);
  // The command's order: first pick, the walked ones, the last pick; the
  // records are in list order (picks first).
  std::vector<PcbLineRec> listed;
  listed.push_back(b.recs.front());
  listed.push_back(b.recs.back());
  for (int i = kChain - 2; i >= 1; --i) listed.push_back(b.recs[i]);
  std::vector<PcbLineRec> out(kChain);
  for (auto _ : state) {
    int32_t result[2] = {0, 0};
    DataPH* page = nullptr;
    if (OffsetMake(b.ctx, 0, 0, 0, kCopies, kChain, order.data(), listed.data(), 1000, out.data(), result, &page) !=
        kOffsetDone) {
      state.SkipWithError("offset failed");
      break;
    }
    state.PauseTiming();
    DropMade();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AnalogOffsetOf128With10Copies)->Unit(benchmark::kMillisecond);

void BM_AnalogOffsetChainOf128(benchmark::State& state) {
  Board& b = TheBoard();
  for (auto _ : state) {
    std::vector<AnlOfsEntry> list = {b.chain.front(), b.chain.back()};
    if (AnlOfsChain(list) != kChain) {
      state.SkipWithError("no chain");
      break;
    }
  }
}
BENCHMARK(BM_AnalogOffsetChainOf128)->Unit(benchmark::kMillisecond);

template <typename B>
void BM_IntersectionOverABoxOf2000Lines(benchmark::State& state) {
  static B b;
  const FmtXY lo{-10000, kCrossY - 10 * 100000}, hi{100 * 100000 + 10000, kCrossY + 30000};
  for (auto _ : state) {
    PdlCatchList* list = PdlCatchToList(b.ctx, lo.x, lo.y, hi.x, hi.y, kPdlKindBoth, 0, 0, 0);
    if (!list || list->count != 2 * kPairs || !CrossSplitList(b.ctx, nullptr, list)) {
      state.SkipWithError("no split");
      break;
    }
    state.PauseTiming();
    for (int32_t i = 0; i < list->count; ++i)
      if (QNFigRec* r = PdlCatchListRecord(list, i)) r->status &= ~(kFigDeleted | kFigInUse | kFigHeld);
    PdlWorkReset();
    PdlListFree(list);
    state.ResumeTiming();
  }
}
// The box's lines alone in the design, and among the 100,000 others.
BENCHMARK(BM_IntersectionOverABoxOf2000Lines<CrossBoard>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntersectionOverABoxOf2000Lines<Board>)->Unit(benchmark::kMillisecond);

}  // namespace
