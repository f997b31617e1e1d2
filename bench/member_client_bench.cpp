// Memory of a stand-alone run of the core that inserts a million figure
// lines: every insertion takes an element number and reports the change to
// the member client. "peak_vs_pages" is the growth of the process's peak
// resident memory over the run against the bytes of the design's pages (the
// store's used part); alone, the client should keep nothing of the reports.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/bench_board.h"
#include "core/db/files/db_init.h"
#include "core/db/store/work_file_internal.h"

namespace {

double PeakBytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) * 1024;
}

void BM_InsertMillionLines(benchmark::State& state) {
  for (auto _ : state) {
    double before = PeakBytes();
    WPSHandle store = WPS_OpenInMemory(512u * 1048576);
    DDMContext* ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    bench::AddLines(1000000);
    double pages = WPS_GetUsed(store);
    double grown = PeakBytes() - before;
    state.counters["pages_MB"] = pages / 1048576;
    state.counters["peak_growth_MB"] = grown / 1048576;
    state.counters["peak_vs_pages"] = grown / pages;
    DDM_Close(ctx);
    WPS_Close(store);
  }
}
BENCHMARK(BM_InsertMillionLines)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
