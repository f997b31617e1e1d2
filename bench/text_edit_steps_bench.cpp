// The single-text commands' steps through the command thread, on the text
// commands' test design (glyphs of 32 units) with 5,000 texts over levels 1
// and 2 beside the one the steps take: the move's pick and let-go, its
// put-down and its take back, the confirmed delete and its take back, a
// changed string, a placed text and its take back, and a text made figure
// lines, each timed from the answer to the command's next wait.
#include <benchmark/benchmark.h>

#include "bench/command_steps.h"
#include "core/concurrent/member_client_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/text_line_table.h"
#include "tests/support/test_env.h"
#include "tests/editor/nets/text_cmd_fixture.h"

namespace {

constexpr int kPlace = 40090, kMove = 40091, kDelete = 40092, kChange = 40155;
constexpr int kMovePick = 27, kMoveTo = 18, kDeletePick = 28, kSure = 8, kChangePick = 29, kString = 17;
constexpr int kPlaceAt = 15, kBackAsk = 24, kToLines = 205, kToLinesPick = 161;

struct Board : bench::Steps<tolva::test::TextCmdFixture> {
  Board() {
    if (!Ok()) return;
    for (int i = 0; i < 5000; ++i)
      Put(static_cast<int16_t>(1 + i % 2), i % 3 ? "AB" : "I", (i % 100) * 60, 200 + (i / 100) * 60);
    Put(1, "A", 0, 0);
  }
  void Quiet() { Forget(&dc); }
};

// The text lies at (0, 0) or (0, 100); picked inside its first glyph.
constexpr int32_t kY0 = 0, kY1 = 100;

void BM_TextMovePickAndLetGo(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kMove, kMovePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    BENCH_STEP(state, b.At(5, kY0 + 5, DIN_REQ_POINT, kMoveTo));
    BENCH_STEP(state, b.Back(DIN_REQ_POINT, kMovePick));
    b.Quiet();
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_TextMovePickAndLetGo)->Apply(bench::StepRun);

// The put-down alone, the text taken between two rows.
void BM_TextMoveCommit(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kMove, kMovePick)) return state.SkipWithError("set-up");
  int32_t y = kY0;
  for (auto _ : state) {
    state.PauseTiming();
    const int32_t to = y == kY0 ? kY1 : kY0;
    b.ui->Points({{5, y + 5}});
    const bool picked = b.Await(DIN_REQ_POINT, kMoveTo);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, picked);
    BENCH_STEP(state, b.At(5, to + 5, DIN_REQ_POINT, kMovePick));
    y = to;
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_TextMoveCommit)->Apply(bench::StepRun);

// Back at the pick after a move: the move taken back.
void BM_TextMoveTakeBack(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kMove, kMovePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    b.ui->Points({{5, kY0 + 5}});
    bool moved = b.Await(DIN_REQ_POINT, kMoveTo);
    if (moved) {
      b.ui->Points({{5, kY1 + 5}});
      moved = b.Await(DIN_REQ_POINT, kMovePick);
    }
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, moved);
    BENCH_STEP(state, b.Back(DIN_REQ_POINT, kMovePick));
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_TextMoveTakeBack)->Apply(bench::StepRun);

void BM_TextDeletePickAndDecline(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kDelete, kDeletePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    BENCH_STEP(state, b.At(5, kY0 + 5, DIN_REQ_CLICK, kSure));
    BENCH_STEP(state, b.Click(false, DIN_REQ_POINT, kDeletePick));
    b.Quiet();
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_TextDeletePickAndDecline)->Apply(bench::StepRun);

// The confirmed delete alone; back gives the text back, untimed.
void BM_TextDeleteCommit(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kDelete, kDeletePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    b.ui->Points({{5, kY0 + 5}});
    const bool picked = b.Await(DIN_REQ_CLICK, kSure);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, picked);
    BENCH_STEP(state, b.Click(true, DIN_REQ_POINT, kDeletePick));
    state.PauseTiming();
    b.ui->Back();
    const bool back = b.Await(DIN_REQ_POINT, kDeletePick);
    state.ResumeTiming();
    BENCH_STEP(state, back);
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_TextDeleteCommit)->Apply(bench::StepRun);

// Back after a delete: the text given back.
void BM_TextDeleteTakeBack(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kDelete, kDeletePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    b.ui->Points({{5, kY0 + 5}});
    bool deleted = b.Await(DIN_REQ_CLICK, kSure);
    if (deleted) {
      b.ui->Click(true);
      deleted = b.Await(DIN_REQ_POINT, kDeletePick);
    }
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, deleted);
    BENCH_STEP(state, b.Back(DIN_REQ_POINT, kDeletePick));
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_TextDeleteTakeBack)->Apply(bench::StepRun);

// The typed string alone, "A" and "B" in turn.
void BM_TextChangeCommit(benchmark::State& state) {
  Board b;
  if (!b.Ok() || !b.Start(kChange, kChangePick)) return state.SkipWithError("set-up");
  bool a = true;
  for (auto _ : state) {
    state.PauseTiming();
    b.Quiet();  // not between the string's request and its answer: the answer reads the request's post
    const bool picked = b.At(5, kY0 + 5, DIN_REQ_STRING, kString);
    state.ResumeTiming();
    BENCH_STEP(state, picked);
    b.ui->String(a ? "B" : "A");
    BENCH_STEP(state, b.Await(DIN_REQ_POINT, kChangePick));
    a = !a;
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_TextChangeCommit)->Apply(bench::StepRun);

// A text "AB" placed at (0, -100) and taken back (back at the string, then
// yes to its question) in turn; 'timeBack' times the take back's answer
// instead of the placing point.
void PlaceAndBack(benchmark::State& state, bool timeBack) {
  Board b;
  if (!b.Ok() || !b.Start(kPlace, kString, DIN_REQ_STRING)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    b.ui->String("AB");
    bool ok = b.Await(DIN_REQ_POINT, kPlaceAt);
    b.Quiet();
    if (!timeBack) state.ResumeTiming();
    ok = ok && b.At(0, -100, DIN_REQ_STRING, kString);
    if (!timeBack) state.PauseTiming();
    ok = ok && b.Back(DIN_REQ_CLICK, kBackAsk);
    b.Quiet();
    if (timeBack) state.ResumeTiming();
    ok = ok && b.Click(true, DIN_REQ_STRING, kString);
    if (timeBack) state.PauseTiming();
    state.ResumeTiming();
    BENCH_STEP(state, ok);
  }
  b.End(DIN_ANS_FINISH);
}
void BM_TextPlaceCommit(benchmark::State& state) { PlaceAndBack(state, false); }
BENCHMARK(BM_TextPlaceCommit)->Apply(bench::StepRun);
void BM_TextPlaceTakeBack(benchmark::State& state) { PlaceAndBack(state, true); }
BENCHMARK(BM_TextPlaceTakeBack)->Apply(bench::StepRun);

// A text "AB" at (0, -300) made figure lines of line row 2 (the row of
// its text line's width), the question answered yes; each iteration stores
// its text first, untimed, and the lines made stay.
void BM_TextToLinesCommit(benchmark::State& state) {
  Board b;
  TTL_Get_TLtblRec(DDM_Open_TextLineTable(b.ctx), 1)->aptNo = 7;
  const int32_t rows = TLL_Get_ZLinTbl_UseNum(DDM_Open_LineLineTable(b.ctx));
  for (int32_t k = 1; k <= rows; ++k) b.LineRow(k)->aptNo = k == 2 ? 7 : 0;
  tolva::test::MsgBoxScript::AllowAll(plat::IDYES);
  if (!b.Ok() || !b.Start(kToLines, kToLinesPick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    b.Put(1, "AB", 0, -300);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, b.At(5, -295, DIN_REQ_POINT, kToLinesPick));
  }
  b.End();
  for (const Board::Live& t : b.Texts())
    if (t.y == -300) return state.SkipWithError("a text was left, not made lines");
}
BENCHMARK(BM_TextToLinesCommit)->Apply(bench::StepRun);

}  // namespace
