// The box text move on a design of 10,000 texts ("R1" ... on level 1, a
// 100 x 100 grid of 1 mm boxes), all taken by one box: one move of the held
// set (the work-area test with the panel's fixed values, moved, measured
// again, each reported, kept for the operation back) under 20 ms, with the
// height fixed as well (every text measured at the new size).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/bench_design.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "editor/nets/text_box_cmd.h"
#include "editor/parts/text_panels.h"
#include "editor/parts/text_pick.h"
#include "editor/parts/text_pick_list.h"

namespace {

constexpr int kTexts = 10000;
constexpr int kSide = 100;
constexpr int32_t kBox = 100000;

struct Design {
  bench::InitialisedDesign design;
  EditBatch held;  // every text, held as the box move holds its box
  Design() {
    if (PDT_ModuleInit(design.ctx) != 1) std::exit(1);
    for (int i = 0; i < kTexts; ++i) {
      const int32_t x = (i % kSide) * kBox, y = (i / kSide) * kBox;
      TextRec t{};
      PDT_SetNewData(design.ctx, &t, ("R" + std::to_string(i + 1)).c_str(), x, y, 1, 0, kBox / 2);
      DataPH* page = nullptr;
      if (!PDT_InsertNewData(1, &t, &page)) std::exit(1);
    }
    ElemPickList* box = PdtBoxPickList(-kBox, -kBox, (kSide + 1) * kBox, (kSide + 1) * kBox);
    if (!box || box->count != kTexts) std::exit(2);
    TextStepsKind& texts = held.Kind<TextStepsKind>();
    for (int32_t i = 0; i < box->count; ++i)
      texts.Hold(design.ctx, nullptr, PdtEntryPage(box->entries[i]), PdtEntryRecord(box->entries[i]));
    MemFree(nullptr, box, nullptr);
  }
};

Design& TheDesign() {
  static Design d;
  return d;
}

void Run(benchmark::State& state, int32_t heightFixed) {
  Design& d = TheDesign();
  TextMoveSettings& m = TEXT_MoveSettings();
  m.heightFixed = heightFixed, m.height = 0.5, m.angleFixed = 0, m.mirrorFixed = 0, m.toActive = 0;
  int32_t step = kBox;
  for (auto _ : state) {
    if (!TextBox_MoveStep(d.design.ctx, d.held, nullptr, {0, 0}, {step, 0})) state.SkipWithError("refused");
    step = -step;  // back and forth
  }
}

void BM_TextBoxMoveOf10000(benchmark::State& state) { Run(state, 0); }
BENCHMARK(BM_TextBoxMoveOf10000)->Unit(benchmark::kMillisecond);

void BM_TextBoxMoveOf10000FixedHeight(benchmark::State& state) { Run(state, 1); }
BENCHMARK(BM_TextBoxMoveOf10000FixedHeight)->Unit(benchmark::kMillisecond);

}  // namespace
