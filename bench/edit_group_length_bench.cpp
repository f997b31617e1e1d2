// The equal-length group list on a design of 30,000 nets with 3,000 rows
// registered over 7 groups (two nets a row, the largest group sorted by its
// row totals): one length report as the list handles it (the length taken,
// the current group's rows built, sorted and compacted, the row found), and
// the list's opening (the working copy from the design and the first rows).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/bench_design.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "editor/exchange/group_length_list_model.h"

namespace {

constexpr int32_t kNets = 30000, kRows = 3000;

// Net i + 1 is "N<i>"; the first 6,000 nets fill rows of the seven groups,
// group 1 holding the most.
bench::InitialisedDesign& Design() {
  static bench::InitialisedDesign* d = [] {
    auto* design = new bench::InitialisedDesign(512);
    for (int32_t i = 0; i < kNets; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "N%d", i);
      NetGrpData* g = DDM_NetGrpCreate(design->ctx, i + 1, name, "", 4);
      GroupCell cell{};
      if (i < 2 * kRows) {
        const int32_t row = i / 2;
        const int group = row < 1200 ? 1 : 2 + (row - 1200) % 6;
        cell = GroupCell{group, 1 + i % 2, group == 1 ? row + 1 : (row - 1200) / 6 + 1};
      }
      GroupCellSet(g, cell);
      DDM_PCBInf_AddNetPage(design->ctx, g);
    }
    GroupLengthSettings* s = GroupSettings(design->ctx);
    s->currentGroup = 1;
    s->sortFlags = int32_t(kGroupSortOn | kGroupSortTotal);
    s->limits[0][0] = 1000000;
    s->limits[0][1] = 2000000;
    return design;
  }();
  return *d;
}

void BM_GroupListReport(benchmark::State& state) {
  GroupLengthListModel m;
  if (!m.Open(Design().ctx)) state.SkipWithError("the list did not open");
  int32_t net = 1, length = 100000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.Report(Design().ctx, net, length));
    net = net % 2400 + 1;
    length = (length + 7919) % 3000000;
  }
  state.counters["shown rows"] = m.Work().shownRows;
}
BENCHMARK(BM_GroupListReport)->Unit(benchmark::kMicrosecond);

void BM_GroupListOpen(benchmark::State& state) {
  for (auto _ : state) {
    GroupLengthListModel m;
    benchmark::DoNotOptimize(m.Open(Design().ctx));
  }
}
BENCHMARK(BM_GroupListOpen)->Unit(benchmark::kMillisecond);

}  // namespace
