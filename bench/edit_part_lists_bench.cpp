// The placed-parts list and the parts list output on 20,000 placed parts:
// the list gathered and sorted by assign name in natural order (target under
// 100 ms), and the parts list collected, sorted and written with every
// column (target under 0.5 s).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_design.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "editor/parts/part_list_out.h"
#include "editor/parts/placed_parts_list.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace {

constexpr int kParts = 20000;

// Parts named as boards name them (R1.., C1.., U1..), in no sorted order.
void PlaceParts() {
  const char* prefixes[] = {"R", "C", "U", "L", "CN"};
  for (int i = 0; i < kParts; ++i) {
    SymbolRec* s = PdpRecords<SymbolRec>(PDP_AllocNewDataArea_Sym());
    const int n = (i * 7919) % kParts + 1;
    std::snprintf(s->assignName, sizeof s->assignName, "%s%d", prefixes[i % 5], n);
    std::snprintf(s->partName, sizeof s->partName, "PART%d", i % 50);
    s->x = (i % 200) * 100000, s->y = (i / 200) * 100000;
    s->placement = uint32_t((i % 4) * 90000) << 8;
    s->side = kSideNormal;
    s->shapeKey = -1;
    s->elementNo = i + 1;
  }
}

void BM_PlacedPartsGatherAndSort(benchmark::State& state) {
  bench::InitialisedDesign d;
  PlaceParts();
  for (auto _ : state) {
    std::vector<PartListRow> rows;
    PartList_GatherAll(&rows);
    PlacedParts_SortByAssign(rows);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_PlacedPartsGatherAndSort)->Unit(benchmark::kMillisecond);

void BM_PartsListWrite(benchmark::State& state) {
  bench::InitialisedDesign d;
  PlaceParts();
  PdpClass* cls = PdpRecords<PdpClass>(PDP_Get_PdpClass());
  std::memcpy(cls->placedListColumns, "ABS\0\0\0\0", 8);
  std::memcpy(cls->partListColumns, "ABSZRMH", 8);
  plat::SetMessageBoxHook([](const plat::MessageBoxCall&) { return plat::IDOK; });
  const std::string folder = std::filesystem::temp_directory_path().string() + "/tolva_part_list_bench-" + std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(folder);
  const std::string path = plat::WindowsPath(folder + "bench.cmp");
  for (auto _ : state) {
    std::vector<PartListRow> rows = PartList_Collect(1, cls->placedListColumns, nullptr);
    PartList_Sort(rows, 1, cls->placedListColumns);
    benchmark::DoNotOptimize(PartList_WriteFile(nullptr, rows, cls->partListColumns, path));
  }
  plat::SetMessageBoxHook(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PartsListWrite)->Unit(benchmark::kMillisecond);

}  // namespace
