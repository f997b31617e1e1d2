// The silk cut on the seeded ten-times board (488 mm: 6,000 parts of five
// pads, 30,000 signal vias, 100,000 string segments) with every part's
// outline on a silk level, its long sides running across the part's pads:
// ALL in the ordinary mode (VIA/PIN on, 0.2 mm clearance) over the grid of
// silk records; and SINGLE (the pick of one outline side with its marks
// shown, then the confirmed cut), beside it with the searches of the literal
// walk. Targets: ALL under 0.5 s, SINGLE under 20 ms. For scale, ALL on the
// standard board (157.6 mm, 600 parts, 3,000 vias) with the grid and with
// every silk record walked for every obstacle (that walk takes over ten
// minutes on the ten-times board). The board is built again, untimed, for
// every ALL.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_board.h"
#include "editor/planes/silk_cut_cmd.h"
#include "editor/planes/silk_cut_passes.h"
#include "tests/editor/planes/silk_outline_board.h"

namespace {

// The bench's folder is made before the board's store.
struct SilkBoard : silk_outline_board::SilkBoard {
  explicit SilkBoard(const seeded_board::Params& def = seeded_board::kTenTimes)
      : silk_outline_board::SilkBoard((bench::Folder(), def), 1024u * 1048576u) {}
};

void Report(benchmark::State& st, int32_t cut) { st.counters["silk_records_cut"] = cut; }

void CutAll(benchmark::State& st, bool literal, const seeded_board::Params& def = seeded_board::kTenTimes) {
  SilkCut_SetLiteralWalk(literal);
  int32_t cut = 0;
  for (auto _ : st) {
    st.PauseTiming();
    auto b = std::make_unique<SilkBoard>(def);
    st.ResumeTiming();
    cut = SilkCutRunAll(b->board->ctx, 0);
    st.PauseTiming();
    b.reset();
    st.ResumeTiming();
  }
  SilkCut_SetLiteralWalk(false);
  Report(st, cut);
}

void BM_SilkCutAll(benchmark::State& st) { CutAll(st, false); }
BENCHMARK(BM_SilkCutAll)->Unit(benchmark::kMillisecond);
void BM_SilkCutAllStandardBoard(benchmark::State& st) { CutAll(st, false, seeded_board::kStandard); }
BENCHMARK(BM_SilkCutAllStandardBoard)->Unit(benchmark::kMillisecond);
void BM_SilkCutAllStandardBoardEveryRecordForEveryObstacle(benchmark::State& st) {
  CutAll(st, true, seeded_board::kStandard);
}
BENCHMARK(BM_SilkCutAllStandardBoardEveryRecordForEveryObstacle)->Unit(benchmark::kMillisecond)->Iterations(1);

// SINGLE on the next fresh part of the one board the runs share, with the
// quick marks or with the searches the literal walk keeps (every pin tested,
// the signal vias caught and then listed over every net's vias).
void CutSingle(benchmark::State& st, bool literal) {
  static SilkBoard b;
  static size_t next = 0;
  SilkCut_SetLiteralWalk(literal);
  for (auto _ : st) {
    if (next == b.picks.size()) {
      st.SkipWithError("no outline side left to pick");
      break;
    }
    if (!SilkCut_SinglePick(b.board->ctx, b.picks[next++])) {
      st.SkipWithError(("the pick found nothing to cut at part " + std::to_string(next - 1)).c_str());
      break;
    }
    SilkCut_SingleConfirm(b.board->ctx);
  }
  SilkCut_SetLiteralWalk(false);
}

void BM_SilkCutSingle(benchmark::State& st) { CutSingle(st, false); }
BENCHMARK(BM_SilkCutSingle)->Unit(benchmark::kMillisecond);
void BM_SilkCutSingleLiteralSearches(benchmark::State& st) { CutSingle(st, true); }
BENCHMARK(BM_SilkCutSingleLiteralSearches)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
