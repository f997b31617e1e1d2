// The design merge on a 10 MB other design (100,000 figure lines, 2,000
// parts of 20 shapes, 500 nets with their rats, strings and vias;
// tests/support/merge_source_design.h, seed 1): the information read that
// checks it against a freshly initialised open design (target: under 0.3 s),
// and the merge of the whole design, figure and signal data included
// (target: under 1 s). The design is saved once; each iteration reads the
// file again, as the merge command does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_board.h"
#include "core/base/heap/heap.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/parts/part_class.h"
#include "core/db/store/work_file_internal.h"
#include "core/exchange/merge_info.h"
#include "core/exchange/tpw_merge.h"
#include "tests/support/merge_source_design.h"

namespace {

constexpr uint32_t kStoreBytes = 256u * 1048576;

DdmPathRecord PathOf(const std::string& name) {
  DdmPathRecord p;
  TPW_MakePathRecord(plat::WindowsPath(bench::Folder()).c_str(), name.c_str(), &p);
  return p;
}

// The other design, saved once; the open design, initialised.
struct Designs {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  DdmPathRecord other{};
  uintmax_t bytes = 0;
};

Designs& Get() {
  static Designs d = [] {
    Designs out;
    out.store = WPS_OpenInMemory(kStoreBytes);
    out.ctx = DDM_Open(out.store);
    DDM_Initialize(out.ctx, nullptr);
    merge_source::Build(out.ctx, merge_source::Params{});
    out.other = PathOf("merge_source.tpw");
    if (DDM_SaveTPW(nullptr, out.ctx, &out.other, 0, "bench", nullptr) != 1) std::abort();
    out.bytes = std::filesystem::file_size(bench::Folder() + "merge_source.tpw");
    TPW_ClearDesign(out.ctx);
    DDM_Initialize(out.ctx, nullptr);
    return out;
  }();
  return d;
}

void BM_MergeReadAndCheck(benchmark::State& state) {
  Designs& d = Get();
  static TpwMergeInfo info;
  for (auto _ : state) {
    info = TpwMergeInfo{};
    const int r = DDM_TPWMargeGetTPWinfo(nullptr, d.ctx, &d.other, &info, "bench", nullptr);
    if (r != 0) state.SkipWithError("the reading refused the design");
    benchmark::DoNotOptimize(info.extentMax);
  }
  state.counters["MB"] = double(d.bytes) / 1048576.0;
}
BENCHMARK(BM_MergeReadAndCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

void FreeMergeLists(TpwMergeInfo& info) {
  auto release = [](void*& p) {
    if (p) MemFree(nullptr, p, nullptr);
    p = nullptr;
  };
  for (void*& p : info.buffers) release(p);
  for (void*& p : info.moreBuffers) release(p);
  release(info.bulletinBuffer);
  void* renames = info.renames;
  release(renames);
  info.renames = nullptr;
}

// The merge of that whole design (parts, shapes, nets, figure and signal
// data) into a freshly initialised open design at the origin. Target: under
// 1 s.
void BM_MergeWholeDesign(benchmark::State& state) {
  Designs& d = Get();
  static TpwMergeInfo info;
  TpwMergeOptions options;
  for (auto _ : state) {
    state.PauseTiming();
    TPW_ClearDesign(d.ctx);
    DDM_Initialize(d.ctx, nullptr);
    PDP_ModuleInit(d.ctx);
    info = TpwMergeInfo{};
    info.scale = 1000;
    info.unitCount = 1;
    info.pass = 1;
    info.step = 1;
    if (DDM_TPWMargeGetTPWinfo(nullptr, d.ctx, &d.other, &info, "bench", nullptr) != 0)
      state.SkipWithError("the reading refused the design");
    state.ResumeTiming();
    if (DDM_TPWMarge_DataMarge(nullptr, d.ctx, EditSink_Members(), &d.other, 0, 0, &options, &info, "bench", nullptr, kMergeAsIs) != 1)
      state.SkipWithError("the merge failed");
    state.PauseTiming();
    FreeMergeLists(info);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MergeWholeDesign)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
