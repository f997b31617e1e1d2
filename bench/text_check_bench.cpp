// The assign text check on a board of 5,000 parts with 5,000 assign texts
// (one in twenty missing, one in twenty written twice): the assign lists
// and the counts by mirror and angle, as the check panel runs them when a
// level is chosen.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/bench_design.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/nets/text_check_model.h"

namespace {

constexpr int kParts = 5000;
constexpr int16_t kLevel = 2;

void Board(DDMContext* ctx) {
  for (int i = 0; i < kParts; ++i) {
    DataPH* page = PDP_AllocNewDataArea_Sym();
    dam_Set_cnt_of_DataPH(page, 1);
    SymbolRec* s = PdpRecords<SymbolRec>(page);
    std::snprintf(s->assignName, sizeof s->assignName, "U%d", i + 1);
    s->x = (i % 100) * 500000, s->y = (i / 100) * 500000;
    s->placement = uint32_t((i % 4) * 90000) << 8;
    s->elementNo = i + 1;
    if (i % 20 == 0) continue;  // missing
    for (int k = 0; k < (i % 20 == 1 ? 2 : 1); ++k) {
      TextRec t{};
      PDT_SetNewData(ctx, &t, s->assignName, s->x, s->y + 200000, 1, s->placement, 100000);
      DataPH* into = nullptr;
      PDT_InsertNewData(kLevel, &t, &into);
    }
  }
}

void BM_TextCheckAssignLists(benchmark::State& state) {
  bench::InitialisedDesign d;
  Board(d.ctx);
  for (auto _ : state) {
    TextCheckLists lists = TextCheckAssignLists(kLevel, 0);
    benchmark::DoNotOptimize(lists.missing.data());
  }
}
BENCHMARK(BM_TextCheckAssignLists)->Unit(benchmark::kMillisecond);

void BM_TextCheckCount(benchmark::State& state) {
  bench::InitialisedDesign d;
  Board(d.ctx);
  for (auto _ : state) {
    TextCheckCounts counts = TextCheckCount(kLevel, 0);
    benchmark::DoNotOptimize(counts.angles.data());
  }
}
BENCHMARK(BM_TextCheckCount)->Unit(benchmark::kMillisecond);

}  // namespace

