// The void commands on the seeded synthetic boards, driven as the command
// engine drives them (the handler's start, then one answered pick each) with
// the confirmation answered by script and no progress window: every fill of
// the standard board (157.6 mm, 100 fills) and of the ten-times board
// (488 mm, 200 fills) voided one after another through the automatic void,
// each pick with the fill's level active and its net spared. Targets: under
// 0.3 s and 2 s. And one manual void of a 50 x 50 mm fill around a box of
// 1,000 vias (a 32 x 32 ball field among them): box, Yes. Target: 25 ms.
// The automatic runs print the digest of the pieces they stored.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <set>

#include "bench/auto_void_cmd_board.h"
#include "bench/bench_board.h"
#include "bench/voided_planes_digest.h"
#include "tests/editor/planes/auto_void_seeded_run.h"

namespace {

using auto_void_seeded::CmdBoard;
using auto_void_seeded::Row;

void AutoVoidEveryFill(benchmark::State& st, const seeded_board::Params& def, uint32_t storeMb) {
  // Counted, not a skip: the library refuses a skipped run's later timing calls.
  int notVoided = 0;
  bench::AutoVoidFreshBoards(
      st, def, storeMb,
      [&](CmdBoard& b) {
        auto_void_seeded::VoidFills(b, b.fills.size(), [&](size_t index) {
          // Named, so that a refused fill can be taken into a test.
          DataPH* fill = b.Fill(b.fills[index]);
          std::fprintf(stderr, "fill %zu (level %d, net %d) was not voided\n", index, int(fill->key[0].value),
                       int(fill->key[2].value));
          ++notVoided;
        });
      },
      [&](CmdBoard& b) {
        std::set<int16_t> levels;
        for (DAMPageNo no : b.fills) levels.insert(static_cast<int16_t>(b.Fill(no)->key[0].value));
        st.counters["pieces"] = bench::DigestStoredPieces(levels).pieces;
      });
  st.counters["not_voided"] = notVoided;
}

void BM_AutoVoidCmdStandardBoard(benchmark::State& st) { AutoVoidEveryFill(st, seeded_board::kStandard, 256); }
void BM_AutoVoidCmdTenTimesBoard(benchmark::State& st) { AutoVoidEveryFill(st, seeded_board::kTenTimes, 1024); }
BENCHMARK(BM_AutoVoidCmdStandardBoard)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoVoidCmdTenTimesBoard)->Unit(benchmark::kMillisecond)->Iterations(1);

// An engine that voids nothing: the command's own share.
VoidOpeBack* NoVoid(plat::Hwnd, DDMContext*, const ManualVoidItems*, const VoidSettings*, ProgressPort*, int32_t,
                    int32_t, int* code) {
  *code = kVoidDone;
  return nullptr;
}

void ManualVoidBallField(benchmark::State& st, bool engine) {
  const FuncTblRec* row = Row(40438);
  VoidCmdEngine e;
  if (!engine) e.manualVoid = NoVoid;
  VoidCmd_SetEngineForTest(&e);
  for (auto _ : st) {
    st.PauseTiming();
    bench::Folder();
    auto board = std::make_unique<CmdBoard>(256, nullptr);
    CmdBoard& b = *board;
    const DAMPageNo no = seeded_board::BuildBallField(*b.board, 1);
    DataPH* fill = b.Fill(no);
    VoidPanelParam p{};
    for (double& c : p.clearances) c = -1;
    p.clearances[1] = seeded_board::kClearanceMm;
    p.maxFigures = 1 << 30;
    std::snprintf(p.netName, sizeof p.netName, "%s", "none");
    VoidPanels_Write(true, p);
    TLV_SetActiveLevel(DDM_Open_LevelTable(b.board->ctx), static_cast<int16_t>(fill->key[0].value));
    row->handler(row, 0, nullptr);
    b.Answer(row, {{fill->area[0], (fill->area[1] + fill->area[3]) / 2}});
    st.ResumeTiming();
    b.Answer(row, {{fill->area[0] + 1000, fill->area[1] + 1000}, {fill->area[2] - 1000, fill->area[3] - 1000}});
    b.Answer(row, {}, DIN_ANS_CLICK);
    st.PauseTiming();
    if (engine && !(b.Fill(no)->status & kPageStsDeleted)) st.SkipWithError("the fill was not voided");
    b.Answer(row, {}, DIN_ANS_FINISH);
    board.reset();
    st.ResumeTiming();
  }
  VoidCmd_SetEngineForTest(nullptr);
}
void BM_ManualVoidCmdBallField(benchmark::State& st) { ManualVoidBallField(st, true); }
void BM_ManualVoidCmdBallFieldWithoutTheEngine(benchmark::State& st) { ManualVoidBallField(st, false); }
BENCHMARK(BM_ManualVoidCmdBallField)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ManualVoidCmdBallFieldWithoutTheEngine)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
