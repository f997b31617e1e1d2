// The single figure line, figure via, chamfer, fillet and corner commands' steps
// through the command thread, on the figure commands' benchmark board: the
// pick (the record caught, held and marked, its band made) with its let-go,
// and the step that ends the edit (the move put down, the confirmed delete,
// the corner cut or given back) or takes it back, each timed from the answer
// to the command's next wait.
#include <benchmark/benchmark.h>

#include "bench/fig_command_board.h"

namespace {

using Board = bench::FigCommandBoard;
constexpr int32_t kMm = Board::kMm;
constexpr int kLineMove = 40157, kLineDelete = 40158, kViaMove = 40173, kViaDelete = 40174;
constexpr int kLineMovePick = 33, kLineDeletePick = 34, kViaPick = 31, kMoveTo = 10, kConfirm = 8;
constexpr int kChamfer = 40166, kFillet = 40167, kChamferRemove = 40347, kCornerPick = 9, kBackAsk = 24;
constexpr int kCornerAdd = 40164, kCornerMove = 40163, kCornerDelete = 40165, kLinePick = 13, kAddPoint = 23;

// A move's pick of the record at (x, y), taken in turn between y0 and y1:
// the pick and its let-go, or the put-down alone (the pick untimed); the
// command ended with 'end' (the corner move takes its last move back on a
// back, so it ends with the finish).
struct MoveSteps {
  int menu, pick;
  int32_t x, y0, y1;
  int end = DIN_ANS_BACK;
};

void PickAndLetGo(benchmark::State& state, Board& b, const MoveSteps& m) {
  if (!b.Ok() || !b.Start(m.menu, m.pick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    BENCH_STEP(state, b.At(m.x, m.y0, DIN_REQ_POINT, kMoveTo));
    BENCH_STEP(state, b.Back(DIN_REQ_POINT, m.pick));
    b.Quiet();
  }
  b.End(m.end);
}

void MoveCommit(benchmark::State& state, Board& b, const MoveSteps& m, int32_t grip) {
  if (!b.Ok() || !b.Start(m.menu, m.pick)) return state.SkipWithError("set-up");
  int32_t y = m.y0;
  for (auto _ : state) {
    state.PauseTiming();
    const int32_t to = y == m.y0 ? m.y1 : m.y0;
    const bool picked = b.At(m.x, y, DIN_REQ_POINT, kMoveTo);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, picked);
    BENCH_STEP(state, b.At(grip, to, DIN_REQ_POINT, m.pick));
    y = to;
  }
  b.End(m.end);
}

// A line on level 1 from (0, y) to (10, y) mm, picked nearer its start; a
// via at (0, y).
constexpr MoveSteps kLineMoveSteps{kLineMove, kLineMovePick, 2 * kMm, 0, 4 * kMm};
constexpr MoveSteps kViaMoveSteps{kViaMove, kViaPick, 0, -2 * kMm, -6 * kMm};

void BM_FigLineMovePickAndLetGo(benchmark::State& state) {
  Board b;
  b.Line(1, {0, 0}, {10 * kMm, 0});
  PickAndLetGo(state, b, kLineMoveSteps);
}
BENCHMARK(BM_FigLineMovePickAndLetGo)->Apply(bench::StepRun);

void BM_FigLineMoveCommit(benchmark::State& state) {
  Board b;
  b.Line(1, {0, 0}, {10 * kMm, 0});
  MoveCommit(state, b, kLineMoveSteps, 0);
}
BENCHMARK(BM_FigLineMoveCommit)->Apply(bench::StepRun);

void BM_FigViaMovePickAndLetGo(benchmark::State& state) {
  Board b;
  b.ViaAt({0, kViaMoveSteps.y0});
  PickAndLetGo(state, b, kViaMoveSteps);
}
BENCHMARK(BM_FigViaMovePickAndLetGo)->Apply(bench::StepRun);

void BM_FigViaMoveCommit(benchmark::State& state) {
  Board b;
  b.ViaAt({0, kViaMoveSteps.y0});
  MoveCommit(state, b, kViaMoveSteps, 0);
}
BENCHMARK(BM_FigViaMoveCommit)->Apply(bench::StepRun);

void BM_FigLineDeletePickAndDecline(benchmark::State& state) {
  Board b;
  b.Line(1, {0, 0}, {10 * kMm, 0});
  if (!b.Ok() || !b.Start(kLineDelete, kLineDeletePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    BENCH_STEP(state, b.At(5 * kMm, 0, DIN_REQ_CLICK, kConfirm));
    BENCH_STEP(state, b.Click(false, DIN_REQ_POINT, kLineDeletePick));
    b.Quiet();
  }
  b.End();
}
BENCHMARK(BM_FigLineDeletePickAndDecline)->Apply(bench::StepRun);

// The confirmed delete alone; each iteration stores its record (add) and
// picks it at (x, 0) first, untimed.
template <class Add>
void DeleteCommit(benchmark::State& state, int menu, int pick, int32_t x, Add add) {
  Board b;
  if (!b.Ok() || !b.Start(menu, pick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    add(b);
    const bool picked = b.At(x, 0, DIN_REQ_CLICK, kConfirm);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, picked);
    BENCH_STEP(state, b.Click(true, DIN_REQ_POINT, pick));
  }
  b.End();
}

void BM_FigLineDeleteCommit(benchmark::State& state) {
  DeleteCommit(state, kLineDelete, kLineDeletePick, 5 * kMm, [](Board& b) { b.Line(1, {0, 0}, {10 * kMm, 0}); });
}
BENCHMARK(BM_FigLineDeleteCommit)->Apply(bench::StepRun);

void BM_FigViaDeleteCommit(benchmark::State& state) {
  DeleteCommit(state, kViaDelete, kViaPick, 0, [](Board& b) { b.ViaAt({0, 0}); });
}
BENCHMARK(BM_FigViaDeleteCommit)->Apply(bench::StepRun);

// A right-angled corner at (-40, 0) mm of two 10 mm lines on level 1, and
// where the corner commands pick it and its cut.
constexpr FmtXY kCorner{-40 * kMm, 0};
constexpr FmtXY kCornerPickAt{kCorner.x - kMm / 10, 0}, kCutPickAt{kCorner.x - kMm / 2, kMm / 2};

struct CornerBoard : Board {
  CornerBoard() {
    Line(1, {kCorner.x - 10 * kMm, 0}, kCorner);
    Line(1, kCorner, {kCorner.x, 10 * kMm});
  }
  // Starts the command, picks and waits for its question.
  bool Asked(int menu, FmtXY at) { return Start(menu, kCornerPick) && At(at.x, at.y, DIN_REQ_CLICK, kConfirm); }
  bool Yes() { return Click(true, DIN_REQ_POINT, kCornerPick); }
};

// The chamfer made and given back by the chamfer removal in turn, each step
// with its command started and ended untimed; 'timeRemoval' times the
// removal's confirmed step instead of the chamfer's.
void ChamferAndRemoval(benchmark::State& state, bool timeRemoval) {
  CornerBoard b;
  if (!b.Ok()) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    bool ok = b.Asked(kChamfer, kCornerPickAt);
    b.Quiet();
    if (!timeRemoval) state.ResumeTiming();
    ok = ok && b.Yes();
    if (!timeRemoval) state.PauseTiming();
    ok = ok && b.End() && b.Asked(kChamferRemove, kCutPickAt);
    b.Quiet();
    if (timeRemoval) state.ResumeTiming();
    ok = ok && b.Yes();
    if (timeRemoval) state.PauseTiming();
    ok = ok && b.End();
    state.ResumeTiming();
    BENCH_STEP(state, ok);
  }
}
void BM_FigChamferCommit(benchmark::State& state) { ChamferAndRemoval(state, false); }
BENCHMARK(BM_FigChamferCommit)->Apply(bench::StepRun);
void BM_FigChamferRemoveCommit(benchmark::State& state) { ChamferAndRemoval(state, true); }
BENCHMARK(BM_FigChamferRemoveCommit)->Apply(bench::StepRun);

// The fillet made and taken back (back, then yes to its question) in turn
// within one run of the command; 'timeBack' times the take back's answer.
void FilletAndBack(benchmark::State& state, bool timeBack) {
  CornerBoard b;
  if (!b.Ok() || !b.Start(kFillet, kCornerPick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    bool ok = b.At(kCornerPickAt.x, kCornerPickAt.y, DIN_REQ_CLICK, kConfirm);
    b.Quiet();
    if (!timeBack) state.ResumeTiming();
    ok = ok && b.Yes();
    if (!timeBack) state.PauseTiming();
    ok = ok && b.Back(DIN_REQ_CLICK, kBackAsk);
    b.Quiet();
    if (timeBack) state.ResumeTiming();
    ok = ok && b.Yes();
    if (timeBack) state.PauseTiming();
    state.ResumeTiming();
    BENCH_STEP(state, ok);
  }
  b.End();
}
void BM_FigFilletCommit(benchmark::State& state) { FilletAndBack(state, false); }
BENCHMARK(BM_FigFilletCommit)->Apply(bench::StepRun);
void BM_FigFilletTakeBack(benchmark::State& state) { FilletAndBack(state, true); }
BENCHMARK(BM_FigFilletTakeBack)->Apply(bench::StepRun);

// The corner add: a line on level 1 from (-200, y) to (-190, y) mm picked at
// its middle and let go, or (each iteration on a new line, y 1 mm on, the
// pick untimed) split there by a corner 0.5 mm off it.
void CornerAddLine(Board& b, int32_t y) { b.Line(1, {-200 * kMm, y}, {-190 * kMm, y}); }

void BM_FigCornerAddPickAndLetGo(benchmark::State& state) {
  Board b;
  CornerAddLine(b, 0);
  if (!b.Ok() || !b.Start(kCornerAdd, kLinePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    BENCH_STEP(state, b.At(-195 * kMm, 0, DIN_REQ_POINT, kAddPoint));
    BENCH_STEP(state, b.Back(DIN_REQ_POINT, kLinePick));
    b.Quiet();
  }
  b.End();
}
BENCHMARK(BM_FigCornerAddPickAndLetGo)->Apply(bench::StepRun);

void BM_FigCornerAddCommit(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kCornerAdd, kLinePick)) return state.SkipWithError("set-up");
  int32_t y = 0;
  for (auto _ : state) {
    state.PauseTiming();
    y += kMm;
    CornerAddLine(b, y);
    const bool picked = b.At(-195 * kMm, y, DIN_REQ_POINT, kAddPoint);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, picked);
    BENCH_STEP(state, b.At(-195 * kMm, y + kMm / 2, DIN_REQ_POINT, kLinePick));
  }
  b.End();
}
BENCHMARK(BM_FigCornerAddCommit)->Apply(bench::StepRun);

// The corner move: the corner of two 10 mm lines at (-60, 0) mm picked and
// let go, or (the pick untimed) moved 2 mm up and down in turn.
struct CornerMoveBoard : Board {
  CornerMoveBoard() {
    Line(1, {-70 * kMm, 0}, {-60 * kMm, 0});
    Line(1, {-60 * kMm, 0}, {-60 * kMm, 10 * kMm});
  }
};

constexpr MoveSteps kCornerMoveSteps{kCornerMove, kCornerPick, -60 * kMm, 0, 2 * kMm, DIN_ANS_FINISH};

void BM_FigCornerMovePickAndLetGo(benchmark::State& state) {
  CornerMoveBoard b;
  PickAndLetGo(state, b, kCornerMoveSteps);
}
BENCHMARK(BM_FigCornerMovePickAndLetGo)->Apply(bench::StepRun);

void BM_FigCornerMoveCommit(benchmark::State& state) {
  CornerMoveBoard b;
  MoveCommit(state, b, kCornerMoveSteps, kCornerMoveSteps.x);
}
BENCHMARK(BM_FigCornerMoveCommit)->Apply(bench::StepRun);

// The corner delete of a single corner, confirmed: each iteration adds a
// corner of two 10 mm lines at (-300, y) mm, y 12 mm on, and picks it
// untimed.
void BM_FigCornerDeleteCommit(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kCornerDelete, kCornerPick)) return state.SkipWithError("set-up");
  int32_t y = 0;
  for (auto _ : state) {
    state.PauseTiming();
    y += 12 * kMm;
    b.Line(1, {-310 * kMm, y}, {-300 * kMm, y});
    b.Line(1, {-300 * kMm, y}, {-300 * kMm, y + 10 * kMm});
    const bool picked = b.At(-300 * kMm, y, DIN_REQ_CLICK, kConfirm);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, picked);
    BENCH_STEP(state, b.Click(true, DIN_REQ_POINT, kCornerPick));
  }
  b.End();
}
BENCHMARK(BM_FigCornerDeleteCommit)->Apply(bench::StepRun);

}  // namespace
