// Cost of the page store's hot operations on a million pages: creation,
// re-sizing and looking a page up again by its number. Each run works on a
// fresh store in memory; "per_page" is the time of one operation.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/db/store/page_store.h"
#include "core/db/store/work_file_internal.h"

namespace {

constexpr int kPages = 1000000;
constexpr uint32_t kStoreBytes = 768u * 1048576;

struct Store {
  WPSHandle store = WPS_OpenInMemory(kStoreBytes);
  DAMHandle* h = DAM_Open(store, nullptr);
  std::vector<DAMPageNo> numbers;
  ~Store() {
    DAM_Close(h);
    WPS_Close(store);
  }
  void Fill() {
    numbers.reserve(kPages);
    for (int i = 0; i < kPages; ++i) numbers.push_back(DAM_GetPageNo(h, DAM_CreatePage(h, 2, 0x24010, 16)));
  }
};

benchmark::Counter PerPage() {
  return benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CreatePages(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* s = new Store;
    state.ResumeTiming();
    s->Fill();
    benchmark::DoNotOptimize(s->numbers.back());
    state.PauseTiming();
    delete s;
    state.ResumeTiming();
  }
  state.counters["per_page"] = PerPage();
}

void BM_ResizePages(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* s = new Store;
    s->Fill();
    state.ResumeTiming();
    for (DAMPageNo no : s->numbers) benchmark::DoNotOptimize(DAM_ReSizePage(s->h, DAM_GetPage(s->h, no), 32, nullptr));
    state.PauseTiming();
    delete s;
    state.ResumeTiming();
  }
  state.counters["per_page"] = PerPage();
}

void BM_LookUpPages(benchmark::State& state) {
  Store s;
  s.Fill();
  // A stride through the numbers so consecutive look-ups touch different blocks.
  std::vector<DAMPageNo> order;
  order.reserve(kPages);
  for (int i = 0, j = 0; i < kPages; ++i, j = (j + 7919) % kPages) order.push_back(s.numbers[j]);
  for (auto _ : state)
    for (DAMPageNo no : order) benchmark::DoNotOptimize(DAM_GetPage(s.h, no));
  state.counters["per_page"] = PerPage();
}

BENCHMARK(BM_CreatePages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ResizePages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LookUpPages)->Unit(benchmark::kMillisecond);

}  // namespace
