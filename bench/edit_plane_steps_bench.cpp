// The plane move, delete, edit and plane-to-figure commands' steps through
// the command thread, on the plane commands' test design (the plane check on)
// with 400 square planes beside a plane of 1,000 outline records: the pick
// and let-go, the move put down, the confirmed delete, each one's take back,
// the plane edit's corner move and its take back, and a square plane's
// outline made figure lines, timed from the answer to
// the command's next wait.
#include <benchmark/benchmark.h>

#include "bench/command_steps.h"
#include "core/tables/line_table.h"
#include "tests/support/test_env.h"
#include "core/concurrent/member_client_internal.h"
#include "tests/editor/planes/plane_cmd_fixture.h"

namespace {

constexpr int kMove = 40139, kDelete = 40141, kToFigure = 40187, kEdit = 40371;
constexpr int kPlanePick = 6, kMovePoints = 7, kConfirm = 8, kCorner = 9, kCornerTo = 10, kEditPick = 125;

struct Board : bench::Steps<plane_work_test::PlaneCmdThread> {
  Board() {
    if (!Ok()) return;
    for (int i = 0; i < 400; ++i) SquarePlane(20000 + (i % 20) * 3000, (i / 20) * 3000, 2000);
    StripPlane(1000);  // its lower side along y = 0 from x = 0 to 9960
    TZMC_TestTakeReports();
  }
  void Quiet() { Forget(&port.OwnDc()); }
  bool Pick(int32_t y, int type, int prompt) {
    ui->Points({{5005, y}});
    return Await(type, prompt);
  }
};

constexpr int32_t kY0 = 0, kY1 = 5000;

void BM_PlaneMovePickAndLetGo(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kMove, kPlanePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    BENCH_STEP(state, b.Pick(kY0, DIN_REQ_FROM_TO, kMovePoints));
    b.ui->Space();
    BENCH_STEP(state, b.Await(DIN_REQ_POINT, kPlanePick));
    b.Quiet();
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_PlaneMovePickAndLetGo)->Apply(bench::StepRun)->Iterations(300);

// The move put down alone, the plane taken between two rows.
void BM_PlaneMoveCommit(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kMove, kPlanePick)) return state.SkipWithError("set-up");
  int32_t y = kY0;
  for (auto _ : state) {
    state.PauseTiming();
    const int32_t to = y == kY0 ? kY1 : kY0;
    const bool picked = b.Pick(y, DIN_REQ_FROM_TO, kMovePoints);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, picked);
    b.ui->Points({{0, y}, {0, to}});
    BENCH_STEP(state, b.Await(DIN_REQ_POINT, kPlanePick));
    y = to;
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_PlaneMoveCommit)->Apply(bench::StepRun)->Iterations(300);

// Back at the pick after a move: the move taken back.
void BM_PlaneMoveTakeBack(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kMove, kPlanePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    bool moved = b.Pick(kY0, DIN_REQ_FROM_TO, kMovePoints);
    if (moved) {
      b.ui->Points({{0, kY0}, {0, kY1}});
      moved = b.Await(DIN_REQ_POINT, kPlanePick);
    }
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, moved);
    BENCH_STEP(state, b.Back(DIN_REQ_POINT, kPlanePick));
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_PlaneMoveTakeBack)->Apply(bench::StepRun)->Iterations(300);

// The confirmed delete alone; back gives the plane back, untimed.
void BM_PlaneDeleteCommit(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kDelete, kPlanePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    const bool picked = b.Pick(kY0, DIN_REQ_CLICK, kConfirm);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, picked);
    BENCH_STEP(state, b.Click(true, DIN_REQ_POINT, kPlanePick));
    state.PauseTiming();
    b.ui->Back();
    const bool back = b.Await(DIN_REQ_POINT, kPlanePick);
    state.ResumeTiming();
    BENCH_STEP(state, back);
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_PlaneDeleteCommit)->Apply(bench::StepRun);

// Back after a delete: the plane given back.
void BM_PlaneDeleteTakeBack(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kDelete, kPlanePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    bool deleted = b.Pick(kY0, DIN_REQ_CLICK, kConfirm);
    if (deleted) {
      b.ui->Click(true);
      deleted = b.Await(DIN_REQ_POINT, kPlanePick);
    }
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, deleted);
    BENCH_STEP(state, b.Back(DIN_REQ_POINT, kPlanePick));
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_PlaneDeleteTakeBack)->Apply(bench::StepRun);

// The plane edit on the long plane, in its corner move: a corner picked, put
// down and the move taken back; the change is registered at each step.
void BM_PlaneEditCornerMoveAndBack(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kEdit, kEditPick) || !b.Pick(kY0, DIN_REQ_POINT, kCorner))
    return state.SkipWithError("set-up");
  for (auto _ : state) {
    BENCH_STEP(state, b.At(0, 1000, DIN_REQ_POINT, kCornerTo));
    BENCH_STEP(state, b.At(0, 1500, DIN_REQ_POINT, kCorner));
    BENCH_STEP(state, b.Back(DIN_REQ_POINT, kCorner));
    b.Quiet();
  }
  b.ui->Space();
  if (b.Await(DIN_REQ_POINT, kEditPick)) b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_PlaneEditCornerMoveAndBack)->Apply(bench::StepRun)->Iterations(300);

// A square plane of 10 x 10 mm-hundredths at (-20000, 0) made closed figure
// lines of line row 3, the question answered yes; each pick adds its four
// lines.
void BM_PlaneToFigureCommit(benchmark::State& state) {
  Board b;
  char* lines = static_cast<char*>(DDM_Open_LineLineTable(b.ctx));
  auto* row = reinterpret_cast<ZLinTbl*>(lines + kDataPHBytes + 16 + 3 * 72);
  row->aptNo = 0;
  row->width = 20000;
  tLL_SetActiveLTblNo(lines, 3);
  b.SquarePlane(-20000, 0, 10000);
  tolva::test::MsgBoxScript::AllowAll(plat::IDOK);
  if (!b.Ok() || !b.Start(kToFigure, kPlanePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    BENCH_STEP(state, b.At(-15000, 0, DIN_REQ_POINT, kPlanePick));
    state.PauseTiming();
    b.Quiet();
    state.ResumeTiming();
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_PlaneToFigureCommit)->Apply(bench::StepRun);

}  // namespace
