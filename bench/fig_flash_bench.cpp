// The flash collection on a board of 100,000 figure lines over levels 1-8
// (bench::Board) and 3,000 free flashes on a 1 mm grid over levels 1-4, three
// at each of the last points: collecting the flashes at a point should stay
// under 1 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"
#include "bench/bench_design.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/flash_lists.h"
#include "core/db/store/page_lists.h"
#include "editor/figure/flash_search.h"

namespace {

constexpr int kLines = 100000;
constexpr int kFlashes = 3000;

struct FlashBoard : bench::InitialisedDesign {
  FmtXY last{};
  FlashBoard() {
    bench::AddLines(kLines);
    for (int i = 0; i < kFlashes; ++i) {
      QNFigRec f = bench::PadOnGrid(kFigKindFlash, i < kFlashes - 3 ? i : kFlashes - 3);  // the last three at one point
      TmpList_Append(int16_t(1 + i % 4), &f, nullptr);
      last = {f.p.pos.x, f.p.pos.y};
    }
  }
};

FlashBoard& Board() {
  static FlashBoard b;
  return b;
}

void BM_CollectFlashesAtAPoint(benchmark::State& state) {
  FlashBoard& b = Board();
  for (auto _ : state) {
    FlashPickList* list = PdfCollectAt(kKindEditListByLevel, 0, 0, 1, b.last);
    if (!list || list->count != 3) state.SkipWithError("not the three flashes");
    MemFree(nullptr, list, "bench");
  }
}
BENCHMARK(BM_CollectFlashesAtAPoint)->Unit(benchmark::kMillisecond);

}  // namespace
