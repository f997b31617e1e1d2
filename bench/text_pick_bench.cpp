// Texts on a new design of 50,000 texts ("R1" ... on level 1, a 224 x 224
// grid of 1 mm boxes): a text pick at a point under 1 ms, and the text list of
// all of them collected, sorted and written under 1 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_design.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/tables/level_table.h"
#include "editor/parts/text_list.h"
#include "editor/parts/text_pick.h"
#include "platform/paths.h"

namespace {

constexpr int kTexts = 50000;
// 224 x 224 gives 50,176 places, so the 50,000 texts fit and the last row holds only 48.
constexpr int kSide = 224;
constexpr int32_t kBox = 100000;

struct Design {
  bench::InitialisedDesign design;
  Design() {
    if (PDT_ModuleInit(design.ctx) != 1) std::exit(1);
    for (int i = 0; i < kTexts; ++i) {
      const int32_t x = (i % kSide) * kBox, y = (i / kSide) * kBox;
      TextRec t{};
      // The numbers run down from R50000 to R1, so the texts go in against ascending order and the
      // sort has work to do.
      PDT_SetNewData(design.ctx, &t, ("R" + std::to_string(kTexts - i)).c_str(), x, y, 1, 0, kBox / 2);
      // The corners span half the grid pitch, 50,000 of 100,000 units, which leaves a gap between
      // neighbouring texts.
      t.corner[0] = {x, y + kBox / 2}, t.corner[1] = {x, y}, t.corner[2] = {x + kBox / 2, y + kBox / 2},
      t.corner[3] = {x + kBox / 2, y};
      DataPH* page = nullptr;
      if (!PDT_InsertNewData(1, &t, &page)) std::exit(1);
    }
  }
};

// Built on the first call and shared by both benchmarks, which call it before their loops to keep
// the building untimed.
Design& TheDesign() {
  static Design d;
  return d;
}

void BM_TextPickAtPoint(benchmark::State& state) {
  TheDesign();
  for (auto _ : state) {
    // The point (10,025,000, 10,025,000) is the middle of the box at column 100, row 100: i =
    // 22,500, text R27500.
    ElemPickList* list = PdtPick(100 * kBox + kBox / 4, 100 * kBox + kBox / 4);
    if (!list) state.SkipWithError("nothing picked");
    // The caller owns the list; freeing it is part of the measured time.
    MemFree(nullptr, list, "bench");
  }
}
BENCHMARK(BM_TextPickAtPoint)->Unit(benchmark::kMicrosecond);

void BM_TextListAllSortedAndWritten(benchmark::State& state) {
  TheDesign();
  int32_t excluded[kTextLevelFlags + 1] = {};
  const std::string file = plat::WindowsPath(plat::ProgramFolder() + "bench.tes");
  for (auto _ : state) {
    std::vector<TextOnLevel> list = TextReport_Collect(excluded);
    TextList_Sort(list, kTextListAscending);
    // The file is written only when all the texts were collected.
    if (list.size() != size_t(kTexts) || !pDT_TextListWriteFile(nullptr, file, list)) state.SkipWithError("not written");
  }
  std::remove(plat::NativePath(file).c_str());
}
BENCHMARK(BM_TextListAllSortedAndWritten)->Unit(benchmark::kMillisecond);

}  // namespace
