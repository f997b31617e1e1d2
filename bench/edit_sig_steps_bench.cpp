// The signal via move and delete and the signal chain delete, step by step
// through the command thread, on the routing commands' test design with a
// second designer listed and 1,000 strings of 40 other nets beside the
// records the steps take: each step timed from the answer to the command's
// next wait.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/command_steps.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_sync_internal.h"
#include "core/tables/via_table_internal.h"
#include "editor/shell/sig_panel_records.h"
#include "tests/editor/routing/route_cmd_fixture.h"

namespace {

using route_commit_test::kNet;

constexpr int kViaMove = 40428, kViaDelete = 40336, kChainDelete = 40241;
constexpr int kViaMovePick = 140, kTarget = 10, kViaDeletePick = 98, kViaDeleteYes = 99, kLine = 13, kSure = 8;
constexpr int16_t kRatsLevel = 3;
constexpr int kBackground = 1000;

struct Board : bench::Steps<tolva::test::RouteCmdFixture> {
  // The via commands' design (their vias' slots on levels 1 and 2, the
  // layers named, a second designer listed) or the chain delete's (a rats
  // level).
  explicit Board(bool vias = true) {
    if (!Ok()) return;
    if (vias) {
      VT_Head(Vias())->slots[0].level = 1;
      VT_Head(Vias())->slots[1].level = 2;
      std::strcpy(Layers()[1].name, "L1");
      std::strcpy(Layers()[2].name, "L2");
      TZMC_TestSetMemberList(2);
    } else {
      SetLevel(kRatsLevel, kRatsLevel, 14);
    }
    // The background: strings of nets 10-49 on a 4 x 2 mm grid above.
    for (int i = 0; i < kBackground; ++i) {
      const int32_t net = 10 + i % 40, x = (i % 50) * 4000, y = 100000 + (i / 50) * 2000;
      Net(net);
      tolva::test::StringBuf s(3);
      s.head()->level = static_cast<int16_t>(1 + i % 2);
      s.head()->lineNo = 1;
      s.head()->elementNo = 10000 + i;
      s.Add(kSigPointFirst, x, y);
      s.Add(kSigPointLine, x + 1500, y);
      s.Add(kSigPointLine, x + 3000, y + 1000);
      DDM_RegistorSigLine(ctx, s.data(), net, "M", "");
    }
    Reports();
  }
  ~Board() override { TZMC_TestSetMemberList(1); }
  void Quiet() { Forget(&stripDc); }
  bool Answer(FmtXY at, int type, int prompt) { return At(at.x, at.y, type, prompt); }
  SigVia* ViaAt(FmtXY at) {
    SigVia* v = Via(kNet, 1, at.x, at.y);
    v->elementNo = ++pinNo;
    return v;
  }
};

// A via at (20, 0) mm-hundredths with a string's end on it, moved up and
// down in turn.
constexpr FmtXY kVia0{20000, 0}, kVia1{20000, 10000};

void BM_SigViaMoveCommit(benchmark::State& state) {
  Board b;
  b.ViaAt(kVia0);
  b.Str({{0, 0}, {20000, 0}}, 1);
  if (!b.Ok() || !b.Start(kViaMove, kViaMovePick)) return state.SkipWithError("set-up");
  FmtXY at = kVia0;
  for (auto _ : state) {
    state.PauseTiming();
    const FmtXY to = at.y == kVia0.y ? kVia1 : kVia0;
    const bool picked = b.Answer(at, DIN_REQ_POINT, kTarget);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, picked);
    BENCH_STEP(state, b.Answer(to, DIN_REQ_POINT, kViaMovePick));
    at = to;
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_SigViaMoveCommit)->Apply(bench::StepRun);

void BM_SigViaMoveTakeBack(benchmark::State& state) {
  Board b;
  b.ViaAt(kVia0);
  b.Str({{0, 0}, {20000, 0}}, 1);
  if (!b.Ok() || !b.Start(kViaMove, kViaMovePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    const bool moved =
        b.Answer(kVia0, DIN_REQ_POINT, kTarget) && b.Answer(kVia1, DIN_REQ_POINT, kViaMovePick);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, moved);
    BENCH_STEP(state, b.Back(DIN_REQ_POINT, kViaMovePick));
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_SigViaMoveTakeBack)->Apply(bench::StepRun);

// A via between two pins with rats through it: the delete rebuilds the
// rats, its take back restores them.
struct ViaBetweenPins : Board {
  ViaBetweenPins() {
    if (!Ok()) return;
    Pin({0, 0});
    Pin({40000, 0});
    ViaAt(kVia0);
    Rats({0, 0}, kVia0);
    Rats(kVia0, {40000, 0});
    Reports();
  }
};

void BM_SigViaDeleteCommit(benchmark::State& state) {
  ViaBetweenPins b;
  if (!b.Ok() || !b.Start(kViaDelete, kViaDeletePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    const bool picked = b.Answer(kVia0, DIN_REQ_CLICK, kViaDeleteYes);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, picked);
    BENCH_STEP(state, b.Click(true, DIN_REQ_POINT, kViaDeletePick));
    state.PauseTiming();
    b.ui->Back();
    const bool back = b.Await(DIN_REQ_POINT, kViaDeletePick);
    state.ResumeTiming();
    BENCH_STEP(state, back);
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_SigViaDeleteCommit)->Apply(bench::StepRun);

void BM_SigViaDeleteTakeBack(benchmark::State& state) {
  ViaBetweenPins b;
  if (!b.Ok() || !b.Start(kViaDelete, kViaDeletePick)) return state.SkipWithError("set-up");
  for (auto _ : state) {
    state.PauseTiming();
    bool deleted = b.Answer(kVia0, DIN_REQ_CLICK, kViaDeleteYes);
    if (deleted) {
      b.ui->Click(true);
      deleted = b.Await(DIN_REQ_POINT, kViaDeletePick);
    }
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, deleted);
    BENCH_STEP(state, b.Back(DIN_REQ_POINT, kViaDeletePick));
  }
  b.End(DIN_ANS_FINISH);
}
BENCHMARK(BM_SigViaDeleteTakeBack)->Apply(bench::StepRun);

// A string between two pins, its chain picked at both ends and deleted (the
// rats not generated: a rats line left by one iteration would be caught by
// the next one's picks); each iteration stores the string and starts the
// command first, and ends it after, untimed.
void BM_SigChainDeleteCommit(benchmark::State& state) {
  Board b(false);
  b.Pin({0, 0});
  b.Pin({40000, 0});
  if (!b.Ok()) return state.SkipWithError("set-up");
  SigStore(b.Settings().ratsGenerate, 0);
  for (auto _ : state) {
    state.PauseTiming();
    b.Str({{0, 0}, {20000, 0}, {40000, 0}});
    const bool picked = b.Start(kChainDelete, kLine) && b.Answer({10000, 0}, DIN_REQ_POINT, kLine) &&
                        b.Answer({30000, 0}, DIN_REQ_CLICK, kSure);
    b.Quiet();
    state.ResumeTiming();
    BENCH_STEP(state, picked);
    BENCH_STEP(state, b.Click(true, DIN_REQ_POINT, kLine));
    state.PauseTiming();
    b.End(DIN_ANS_FINISH);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SigChainDeleteCommit)->Apply(bench::StepRun);

}  // namespace
