// Outline traces on a level of 10,000 figure lines. Targets: the board
// outline found behind 10,000 loose lines, and a level of 10,000 lines
// joined into one open chain given up, each under 50 ms; also a ring at the
// end of a chain of 10,000 lines, found after two walks along the chain. An iteration clears
// the used marks and traces, as the export does.
#include <benchmark/benchmark.h>

#include "bench/bench_design.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/outline_trace.h"
#include "core/db/figures/raw_line_record.h"
#include "core/db/figures/record_pages.h"

namespace {

constexpr int kLines = 10000;

void AddLine(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  QNFigRec r;
  drcLineDataSetRaw(&r, -1, 1, x1, y1, x2, y2);
  DataPH* page = nullptr;
  PDL_InsertNewData(level, &r, &page);
}

void Trace(benchmark::State& state, int16_t level, bool closes) {
  for (auto _ : state) {
    FigLineUsedClear();
    OutlinePointList* list = FigLineTraceOutline(level);
    if ((list != nullptr) != closes) state.SkipWithError("unexpected result");
    MemFree(nullptr, list, "bench");
  }
}

void BM_OutlineBehindLooseLines(benchmark::State& state) {
  bench::InitialisedDesign design;
  // Loose lines first in record order, so every one is tried first.
  for (int i = 0; i < kLines; ++i) AddLine(1, i * 1000, 20000000, i * 1000 + 500, 20000500);
  AddLine(1, 0, 0, 10000000, 0);
  AddLine(1, 10000000, 0, 10000000, 5000000);
  AddLine(1, 10000000, 5000000, 0, 5000000);
  AddLine(1, 0, 5000000, 0, 0);
  Trace(state, 1, true);
}
BENCHMARK(BM_OutlineBehindLooseLines)->Unit(benchmark::kMillisecond);

void BM_OpenChainGivenUp(benchmark::State& state) {
  bench::InitialisedDesign design;
  // One zig-zag chain: every first segment's attempt would walk to an end.
  for (int i = 0; i < kLines; ++i) AddLine(1, i * 1000, (i % 2) * 1000, (i + 1) * 1000, ((i + 1) % 2) * 1000);
  Trace(state, 1, false);
}
BENCHMARK(BM_OpenChainGivenUp)->Unit(benchmark::kMillisecond);

void BM_RingAtTheEndOfAChain(benchmark::State& state) {
  bench::InitialisedDesign design;
  // A straight chain ending in a ring of three lines: the first two attempts
  // from the ring turn into the chain and walk all of it before failing.
  for (int i = 0; i < kLines - 3; ++i) AddLine(1, i * 1000, 0, (i + 1) * 1000, 0);
  const int32_t end = (kLines - 3) * 1000;
  AddLine(1, end, 0, end + 1000, 1000);
  AddLine(1, end + 1000, 1000, end + 2000, 0);
  AddLine(1, end + 2000, 0, end, 0);
  Trace(state, 1, true);
}
BENCHMARK(BM_RingAtTheEndOfAChain)->Unit(benchmark::kMillisecond);

}  // namespace
