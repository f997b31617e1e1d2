// The dimension line and the via leader, step by step through the command
// thread on the figure commands' benchmark board: the last point, which
// makes the records and shows them, and the back that takes them back, each
// timed from the answer to the command's next wait.
#include <benchmark/benchmark.h>

#include "bench/fig_command_board.h"

namespace {

constexpr int32_t kMm = bench::FigCommandBoard::kMm;
constexpr int kDimension = 40110, kFirst = 107, kSecond = 108, kText = 70, kTurn = 71;
constexpr int kViaLeader = 40203, kLeaderVia = 50, kLeaderStart = 72, kLeaderBend = 73, kLeaderText = 112;

// Texts 1 mm high with two decimals; vias of a 0.6 mm pad.
struct Board : bench::FigCommandBoard {
  Board() {
    ENV_SetFraction(env, 2);
    ENV_SetTextHeight(env, kMm);
    SetAperture(7, 60000, 60000);
  }
};

// A dimension from (-100, -20) to (-90, -15) mm with its text at (-95, -12),
// made and taken back (back, then no to the turn) in turn; 'timeBack' times
// the take back instead of the last point.
void DimensionAndBack(benchmark::State& state, bool timeBack) {
  Board b;
  if (!b.Ok() || !b.Start(kDimension, kFirst)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    bool ok = b.At(-100 * kMm, -20 * kMm, DIN_REQ_POINT, kSecond) && b.At(-90 * kMm, -15 * kMm, DIN_REQ_POINT, kText);
    b.Quiet();
    if (!timeBack) state.ResumeTiming();
    ok = ok && b.At(-95 * kMm, -12 * kMm, DIN_REQ_POINT, kFirst);
    if (!timeBack) state.PauseTiming();
    ok = ok && b.Back(DIN_REQ_CLICK, kTurn);
    b.Quiet();
    if (timeBack) state.ResumeTiming();
    ok = ok && b.Click(false, DIN_REQ_POINT, kFirst);
    if (timeBack) state.PauseTiming();
    state.ResumeTiming();
    BENCH_STEP(state, ok);
  }
  b.End();
}
void BM_ArtDimensionCommit(benchmark::State& state) { DimensionAndBack(state, false); }
BENCHMARK(BM_ArtDimensionCommit)->Apply(bench::StepRun);
void BM_ArtDimensionTakeBack(benchmark::State& state) { DimensionAndBack(state, true); }
BENCHMARK(BM_ArtDimensionTakeBack)->Apply(bench::StepRun);

// A leader from the via at (-60, -20) mm, bent at (-58, -18), its text at
// (-50, -18), made and taken back in turn; 'timeBack' times the take back.
void LeaderAndBack(benchmark::State& state, bool timeBack) {
  Board b;
  b.ViaAt({-60 * kMm, -20 * kMm});
  if (!b.Ok() || !b.Start(kViaLeader, kLeaderVia)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    bool ok = b.At(-60 * kMm, -20 * kMm, DIN_REQ_POINT_BASE, kLeaderStart) &&
              b.At(-60 * kMm, -20 * kMm, DIN_REQ_POINT_BASE, kLeaderBend) &&
              b.At(-58 * kMm, -18 * kMm, DIN_REQ_POINT_BASE, kLeaderText);
    b.Quiet();
    if (!timeBack) state.ResumeTiming();
    ok = ok && b.At(-50 * kMm, -18 * kMm, DIN_REQ_POINT, kLeaderVia);
    if (!timeBack) state.PauseTiming();
    b.Quiet();
    if (timeBack) state.ResumeTiming();
    ok = ok && b.Back(DIN_REQ_POINT, kLeaderVia);
    if (timeBack) state.PauseTiming();
    state.ResumeTiming();
    BENCH_STEP(state, ok);
  }
  b.End();
}
void BM_ArtViaLeaderCommit(benchmark::State& state) { LeaderAndBack(state, false); }
BENCHMARK(BM_ArtViaLeaderCommit)->Apply(bench::StepRun);
void BM_ArtViaLeaderTakeBack(benchmark::State& state) { LeaderAndBack(state, true); }
BENCHMARK(BM_ArtViaLeaderTakeBack)->Apply(bench::StepRun);

}  // namespace
