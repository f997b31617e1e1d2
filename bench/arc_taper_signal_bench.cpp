// The signal via box run of the arc tapers on the seeded ten-times board
// (488 mm, 100,000 string segments, 30,000 vias), every string, point and
// via numbered: the box over the whole board collects every segment and
// via, marks them, tapers and unmarks. Target: a run under 0.5 s. Its steps
// apart, and beside them the naming of the tapered ends' points: the
// literal search of every net's strings per end against the index a run
// builds once.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_board.h"
#include "core/concurrent/member_client.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_point_index.h"
#include "core/nets/string_record_walk_internal.h"
#include "core/tables/level_table.h"
#include "editor/artwork/sig_arc_taper_cmd.h"
#include "editor/figure/fig_class.h"
#include "tests/support/seeded_board.h"
#include "tests/editor/artwork/sig_arc_taper_fixture.h"

namespace {

struct Board : void_passes_test::VoidDesign {
  void TestBody() override {}
};

constexpr FmtXY kLow{-1, -1}, kHigh{500 * seeded_board::kUnits, 500 * seeded_board::kUnits};

struct TaperBoard {
  std::unique_ptr<Board> board;
  std::vector<int32_t> keys;  // the first point of every string

  TaperBoard() {
    bench::Folder();
    board = std::make_unique<Board>();
    board->storeBytes = 1024u * 1048576u;
    board->SetUp();
    DDMContext* ctx = board->ctx;
    seeded_board::Build(*board, seeded_board::kTenTimes);
    PDL_ModuleInit(ctx);
    DataPH* cls = PDL_Get_PdlClass();
    PdlSetArcTaperMode(cls, 0);
    PdlSetArcTaperLength(cls, 60000);
    int32_t next = 0;
    TZMC_ReqElementNo(TZMC_GetClient(), &next, 1);
    ForEachNetString(ctx, [&](NetGrpData&, SigStringData* s) {
      s->elementNo = ++next;
      for (int32_t i = 0; i < s->used; ++i) SigStringPoint(s, i)->elementNo = ++next;
      keys.push_back(SigStringPoint(s, 0)->elementNo);
      return false;
    });
    ForEachLiveVia(ctx, [&](SigVia& v, NetGrpData&) {
      v.elementNo = ++next;
      return false;
    });
    TZMC_ReqInitElementNo(TZMC_GetClient(), next);
  }
  ~TaperBoard() { board->TearDown(); }
};

TaperBoard& Shared() {
  static TaperBoard b;
  return b;
}

// The work of the box answer: the segments and vias of the box.
SigArcTaperWork Collect(DDMContext* ctx) {
  SigArcTaperWork work;
  for (int16_t level = 1; level <= 4; ++level) {
    const auto list = tolva::test::SigBoard{ctx}.Lines(level);
    SigArcTaperCollectLines(kLow, kHigh, {1, 1}, list.head, &work.lines);
  }
  const auto list = tolva::test::SigBoard{ctx}.Vias();
  SigArcTaperCollectVias(kLow, kHigh, list.head, &work.vias);
  return work;
}

// What the command does between the box and the confirmation's answer.
void Run(benchmark::State& st) {
  DDMContext* ctx = Shared().board->ctx;
  int32_t made = 0, errors = 0;
  size_t lines = 0, vias = 0;
  for (auto _ : st) {
    SigArcTaperWork work = Collect(ctx);
    EditBatch held;
    SigArcTaperHold(ctx, nullptr, held, work);
    SigViaArcTaperBuildAll(ctx, &work, held.Kind<SigCandidateKind>(), &made, &errors);
    held.Commit(ctx);
    lines = work.lines.size(), vias = work.vias.size();
  }
  st.counters["segments"] = double(lines);
  st.counters["vias"] = double(vias);
  st.counters["made"] = made;
  st.counters["errors"] = errors;
}

void BM_SigViaBoxRun(benchmark::State& st) { Run(st); }
BENCHMARK(BM_SigViaBoxRun)->Unit(benchmark::kMillisecond);

// The steps of a run apart.
void BM_StepCollect(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(Collect(Shared().board->ctx));
}
BENCHMARK(BM_StepCollect)->Unit(benchmark::kMillisecond);

void BM_StepMarks(benchmark::State& st) {
  DDMContext* ctx = Shared().board->ctx;
  const SigArcTaperWork work = Collect(ctx);
  for (auto _ : st) {
    EditBatch held;
    SigArcTaperHold(ctx, nullptr, held, work);
    held.Commit(ctx);
  }
}
BENCHMARK(BM_StepMarks)->Unit(benchmark::kMillisecond);

void BM_StepBuild(benchmark::State& st) {
  DDMContext* ctx = Shared().board->ctx;
  SigArcTaperWork work = Collect(ctx);
  int32_t made = 0, errors = 0;
  for (auto _ : st) {
    SigCandidateKind told;
    SigViaArcTaperBuildAll(ctx, &work, told, &made, &errors);
  }
}
BENCHMARK(BM_StepBuild)->Unit(benchmark::kMillisecond);

// Points named one by one, as a run names its tapered ends: 100 of the
// strings' first points spread over the walk searched, and all 25,000
// through the index a run builds.
void BM_PointSearchLiteral(benchmark::State& st) {
  TaperBoard& b = Shared();
  const size_t n = size_t(st.range(0)), step = b.keys.size() / n;
  for (auto _ : st)
    for (size_t i = 0; i < n; ++i) benchmark::DoNotOptimize(SigStringPointIndex(b.board->ctx, b.keys[i * step]));
  st.counters["ends"] = double(n);
}
BENCHMARK(BM_PointSearchLiteral)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PointIndex(benchmark::State& st) {
  TaperBoard& b = Shared();
  for (auto _ : st) {
    const SigPointKeyIndex index(b.board->ctx);
    for (const int32_t key : b.keys) benchmark::DoNotOptimize(index.PointIndex(key));
  }
  st.counters["ends"] = double(b.keys.size());
}
BENCHMARK(BM_PointIndex)->Unit(benchmark::kMillisecond);

}  // namespace
