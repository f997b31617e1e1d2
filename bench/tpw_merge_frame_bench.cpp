// The merge of a large second design: its parts, shapes and nets taken over
// into an open design that shares some of their names, with its 100,000
// figure lines walked in every pass (their transfer comes with the figure
// merge). Target: under 0.5 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "bench/bench_design.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/parts/part_class.h"
#include "core/exchange/merge_frame_internal.h"
#include "platform/paths.h"
#include "tests/core/exchange/merge_designs.h"

namespace {

// Writes a second design to a file once per process, then times how long DDM_TPWMarge_DataMarge
// takes to bring that file into an open design. Each iteration first resets the open design and
// gives it a few names that the file also holds. Building that state and freeing the lists the
// merge leaves in the info record both happen with the timer paused. The info record outlives the
// iterations, so it has to be freed and zeroed between merges.
constexpr int kShapes = 20;
constexpr int kParts = 2000;
constexpr int kNets = 2000;
constexpr int kLines = 100000;

// Both the writer and the merge build their path here, so they cannot drift apart; snprintf cuts a
// folder that is too long for its field.
EnvPathFile OtherPath() {
  EnvPathFile p{};
  std::snprintf(p.folder, sizeof p.folder, "%s", plat::WindowsPath(plat::ProgramFolder()).c_str());
  std::snprintf(p.file, sizeof p.file, "merge_bench.tpw");
  return p;
}

// The second design, seeded: the same file on every run.
void WriteOther() {
  bench::InitialisedDesign d(1024);
  PDP_ModuleInit(d.ctx);
  DAMHandle* dam = DDM_GetDamHandle(d.ctx);
  std::mt19937 rng(125);
  std::uniform_int_distribution<int32_t> at(0, 300 * 100000);
  DAMPageNo shapes[kShapes];
  for (int s = 0; s < kShapes; ++s) {
    std::vector<merge_frame_test::Pad> pads;
    for (int16_t k = 1; k <= 8; ++k) pads.push_back({k, "P", 10000 * k, 0});
    shapes[s] = merge_frame_test::MergeShape(dam, ("SHP" + std::to_string(s)).c_str(), pads)->pageNo;
  }
  for (int i = 0; i < kParts; ++i) {
    // Shapes and quarter turns cycle with the part number: U45 gets shape 45 % 20 = 5 and an angle
    // of 90000 * (45 % 4) = 90000.
    merge_frame_test::MergePlace(d.ctx, dAM_GetPage(dam, shapes[i % kShapes]), ("U" + std::to_string(i)).c_str(),
                                 at(rng), at(rng), MakePlaceFlags(0, 90000 * (i % 4)));
  }
  for (int n = 1; n <= kNets; ++n) merge_frame_test::MergeNet(d.ctx, n, ("N" + std::to_string(n)).c_str());
  for (int i = 0; i < kLines; ++i) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, at(rng), at(rng), at(rng), at(rng));
    DataPH* page = nullptr;
    PDL_InsertNewData(1, &r, &page);
  }
  EnvPathFile p = OtherPath();
  DDM_SaveTPW(nullptr, d.ctx, &p, 0, "bench", nullptr);
}

// Frees the buffers a merge left in the record and nulls each slot, so a second call finds nothing
// to free.
void FreeLists(TpwMergeInfo& info) {
  auto release = [](void*& p) {
    if (p) MemFree(nullptr, p, nullptr);
    p = nullptr;
  };
  for (void*& p : info.buffers) release(p);
  for (void*& p : info.moreBuffers) release(p);
  release(info.bulletinBuffer);
  // The release lambda nulls only this local copy, so the field itself is cleared separately
  // below.
  void* renames = info.renames;
  release(renames);
  info.renames = nullptr;
}

void BM_MergePartsAndNets(benchmark::State& state) {
  // A function-local static runs its initialiser once, so repeated runs of the benchmark reuse the
  // file.
  static const bool written = (WriteOther(), true);
  (void)written;
  bench::InitialisedDesign d(1024);
  const EnvPathFile other = OtherPath();
  TpwMergeOptions options;
  static TpwMergeInfo info;
  int64_t merged = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The context is kept across iterations; without this reset the second merge would meet the
    // names brought in by the first.
    TPW_ClearDesign(d.ctx);
    DDM_Initialize(d.ctx, nullptr);
    PDP_ModuleInit(d.ctx);
    // The open design shares a shape, a part name and a net name.
    merge_frame_test::MergePlace(d.ctx, merge_frame_test::MergeTwoPadShape(DDM_GetDamHandle(d.ctx), "SHP0"), "U0");
    merge_frame_test::MergeNet(d.ctx, 1, "N1");
    // Must follow the FreeLists call of the previous iteration, because zeroing drops the only
    // pointers to its buffers.
    std::memset(static_cast<void*>(&info), 0, sizeof info);
    info.scale = 1000;
    info.unitCount = 1;
    info.pass = 1;
    info.step = 1;
    info.version = kTpwDesignVersion;
    state.ResumeTiming();
    merged += DDM_TPWMarge_DataMarge(nullptr, d.ctx, &other, 0, 0, &options, &info, "bench", nullptr, kMergeAsIs);
    state.PauseTiming();
    FreeLists(info);
    state.ResumeTiming();
  }
  // The sum of the merge's return values, averaged per iteration.
  state.counters["merged"] = static_cast<double>(merged) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MergePartsAndNets)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
