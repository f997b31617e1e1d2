// Loading a part-library shape whose line records each lie on a level of
// their own, at 1k, 8k and 32k records: every record makes a page with key
// values no earlier page has, so "per_record" stays flat when a new page
// finds its key chains without walking the pages made before it.
#include <benchmark/benchmark.h>

#include <string>

#include "core/db/parts/chi_reader.h"
#include "core/db/parts/part_class.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "platform/msgbox.h"
#include "tests/core/db/parts/chi_builder.h"

namespace {

constexpr uint32_t kStoreBytes = 512u * 1048576;

std::string LinesOnOwnLevels(int records) {
  chi_test::ChiImage img;
  img.pads.push_back({});
  for (int i = 0; i < records; ++i) {
    chi_test::Line l;
    l.level = static_cast<int16_t>(1 + i);
    l.x2 = 1000 + i;
    img.lines.push_back(l);
  }
  return img.Build();
}

void BM_LoadShapeOfLevelLines(benchmark::State& state) {
  plat::SetMessageBoxHook([](const plat::MessageBoxCall&) { return plat::IDOK; });
  const int records = static_cast<int>(state.range(0));
  const std::string bytes = LinesOnOwnLevels(records);
  for (auto _ : state) {
    state.PauseTiming();
    WPSHandle store = WPS_OpenInMemory(kStoreBytes);
    DDMContext* ctx = DDM_Open(store);
    PDP_ModuleInit(ctx);
    ChiFile f = ChiFileOnMemory(bytes.data(), bytes.size());
    state.ResumeTiming();
    benchmark::DoNotOptimize(PartLoadChiShape(ctx, &f, nullptr, "BENCH", 1, nullptr, "bench"));
    state.PauseTiming();
    DDM_Close(ctx);
    WPS_Close(store);
    state.ResumeTiming();
  }
  state.counters["per_record"] =
      benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_LoadShapeOfLevelLines)->Arg(1024)->Arg(8192)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
