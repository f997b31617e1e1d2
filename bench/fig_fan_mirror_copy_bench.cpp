// The fan and mirror copies' passes on many selected figure lines, each copy
// a new element with its own number, announced to the member client.
// Targets: a fan copy of 10,000 selected elements three times in under
// 0.2 s; one mirror copy of 1,000 elements in under 20 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"
#include "bench/bench_design.h"
#include "editor/artwork/mirror_copy.h"
#include "editor/artwork/rot_copy_engine.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_kinds.h"

namespace {

struct Design : bench::InitialisedDesign {
  explicit Design(int lines) : InitialisedDesign(512) {
    bench::AddLineGrid(lines);
    by_flag::ForEachRecord<FigLineKind>([](DataPH*, int16_t, QNFigRec& r) {
      r.status |= kCopySelMark;
      return true;
    });
  }
  // The copies of the last pass deleted, as a take-back does.
  void Undo(benchmark::State& state) {
    state.PauseTiming();
    EditBatch pass;
    CopyRecordTakeBack(pass, nullptr);
    pass.TakeBack(ctx);
    CopyMarkClearAll(2);
    state.ResumeTiming();
  }
};

void BM_FanCopyOf10000LinesThreeTimes(benchmark::State& state) {
  Design d(10000);
  for (auto _ : state) {
    if (RotCopyAll(d.ctx, nullptr, 1, 1, 1, 1, 1, 5000000, 5000000, 90000, 3) != 0) state.SkipWithError("failed");
    d.Undo(state);
  }
}
BENCHMARK(BM_FanCopyOf10000LinesThreeTimes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MirrorCopyOf1000Lines(benchmark::State& state) {
  Design d(1000);
  for (auto _ : state) {
    if (MirCopyAll(d.ctx, nullptr, 1, 1, 1, 1, {0, 0, true}) != 0) state.SkipWithError("failed");
    d.Undo(state);
  }
}
BENCHMARK(BM_MirrorCopyOf1000Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
