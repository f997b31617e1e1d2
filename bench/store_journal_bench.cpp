// What the store's change journal costs a writer: a write into each of 1, 16
// and 256 cards of a 256 MB store (64 KB apart, as an edit touching that
// many pages far apart would), then the sync an index makes before its next
// use. Not watched (Arg 0); watched, the same cards every time (Arg 1: they
// stay writable after a few rounds); watched, other cards every time (Arg 2:
// each write pays its fault and the sync arms the card again).
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/db/store/page_store.h"
#include "core/db/store/store_journal.h"
#include "core/db/store/work_file_internal.h"

namespace {

void BM_WritesIntoCards(benchmark::State& state) {
  const int cards = int(state.range(0));
  const int mode = int(state.range(1));
  WPSHandle store = WPS_OpenInMemory(256u * 1048576);
  DAMHandle* h = DAM_Open(store, nullptr);
  constexpr size_t kPageBytes = 64u * 1048576, kCard = 65536;
  char* data = static_cast<char*>(DAM_CreatePage(h, kDamFigLines, 0x24010, uint32_t(kPageBytes)));
  std::memset(data, 0, kPageBytes);
  if (mode) WPS_JournalSync(store);
  int32_t v = 0;
  size_t first = 0;
  for (auto _ : state) {
    ++v;
    for (int c = 0; c < cards; ++c) std::memcpy(data + ((first + size_t(c)) * kCard) % kPageBytes, &v, sizeof v);
    if (mode == 2) first += size_t(cards);
    if (mode) benchmark::DoNotOptimize(WPS_JournalSync(store));
  }
  DAM_Close(h);
  WPS_Close(store);
}
BENCHMARK(BM_WritesIntoCards)->ArgsProduct({{1, 16, 256}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace
