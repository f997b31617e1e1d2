// The chain walks on the board of 100,000 figure lines over levels 1-8 (as
// bench::Board lays them along y = 0) with a chain of 20 lines on level 1
// above them. The join of the chain's two end lines should stay under 20 ms;
// the collections at a picked end under 1 ms each.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"
#include "bench/bench_design.h"
#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_chain_collect.h"
#include "editor/figure/fig_kinds.h"

namespace {

constexpr int kLines = 100000;
constexpr int kChain = 20;
constexpr int32_t kMm = 100000;
constexpr int32_t kY = 10 * kMm;

struct ChainBoard : bench::InitialisedDesign {
  by_flag::Found first, last;
  ChainBoard() {
    bench::AddLines(kLines);
    for (int i = 0; i < kChain; ++i) {
      QNFigRec r{};
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, i * kMm, kY, (i + 1) * kMm, kY);
      DataPH* page = nullptr;
      QNFigRec* stored = PDL_InsertNewData(1, &r, &page);
      (i == 0 ? first : last) = by_flag::FoundAt<FigLineKind>(page, stored);
    }
  }
};

ChainBoard& Board() {
  static ChainBoard b;
  return b;
}

void BM_JoinATwentyLineChain(benchmark::State& state) {
  ChainBoard& b = Board();
  for (auto _ : state) {
    PdlChainItem* list = PdlChainPut(nullptr, 0, b.first);
    list = PdlChainPut(list, 1, b.last);
    if (PdlPairSameLevel2(b.ctx, 2, list) != kChain) state.SkipWithError("no chain");
    PdlChainFree(list);
  }
}
BENCHMARK(BM_JoinATwentyLineChain)->Unit(benchmark::kMillisecond);

void BM_CollectAtEndAll(benchmark::State& state) {
  ChainBoard& b = Board();
  DataPH* pages[16];
  QNFigRec* records[16];
  FmtXY end{};
  int16_t level = 0;
  for (auto _ : state)
    if (PdlCollectAtEndAll(b.ctx, {kMm * 5 + kMm / 4, kY}, 0, 16, pages, records, &end, &level) != 2)
      state.SkipWithError("not two");
}
BENCHMARK(BM_CollectAtEndAll)->Unit(benchmark::kMillisecond);

void BM_CollectThroughVia(benchmark::State& state) {
  ChainBoard& b = Board();
  DataPH* pages[16];
  QNFigRec* records[16];
  FmtXY end{};
  for (auto _ : state)
    if (PdlCollectThroughVia(b.ctx, {kMm * 5 + kMm / 4, kY}, 16, pages, records, &end) != 2)
      state.SkipWithError("not two");
}
BENCHMARK(BM_CollectThroughVia)->Unit(benchmark::kMillisecond);

}  // namespace
