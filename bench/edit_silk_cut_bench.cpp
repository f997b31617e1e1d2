// The silk cut on the seeded ten-times board (488 mm: 6,000 parts of five
// pads, 30,000 signal vias, 100,000 string segments) with every part's
// outline on a silk level, its long sides running across the part's pads:
// ALL in the ordinary mode (VIA/PIN on, 0.2 mm clearance) over the grid of
// silk records; and SINGLE (the pick of one outline side with its marks
// shown, then the confirmed cut). Targets: ALL under 0.5 s, SINGLE under
// 20 ms. For scale, ALL on the standard board (157.6 mm, 600 parts, 3,000
// vias) with the grid and with every silk record walked for every obstacle
// (that walk takes over ten minutes on the ten-times board). The board is
// built again, untimed, for every ALL.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_board.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/tables/via_display_slots.h"
#include "editor/parts/part_panels.h"
#include "editor/planes/silk_cut_cmd.h"
#include "editor/planes/silk_cut_passes.h"
#include "tests/core/void/passes/void_board.h"

namespace {

constexpr int16_t kSilkLevel = 6;
constexpr int32_t kSilkRow = 1;  // 0.2 mm

struct Board : void_passes_test::VoidDesign {
  void TestBody() override {}
};

struct SilkBoard {
  std::unique_ptr<Board> board;
  std::vector<FmtXY> picks;  // a point on each part's upper outline side

  explicit SilkBoard(const void_board::Spec& spec = void_board::kTenTimes) {
    bench::Folder();
    board = std::make_unique<Board>();
    board->storeBytes = 1024u * 1048576u;
    board->SetUp();
    void_board::Build(*board, spec);
    board->SetLevel(kSilkLevel, 0, 5);
    TblOut_SetItemKind(board->Vias(), 0, 1);  // the cut-target VIA layer: level 1
    PDL_ModuleInit(board->ctx);
    SilkSettings& s = SILK_Settings();
    s.viaPin = 1, s.cutTexts = 0, s.smdMode = 0, s.clearance = 0.2;
    // Each part's outline: 1.5 mm beyond its end pads, 0.6 mm above and
    // below their centres.
    std::vector<MinMaxRect> parts;
    for (DataPH* p = dam_PrevPage(nullptr, kKindPartPins, 0, 0); p; p = dam_PrevPage(p, kKindPartPins, 0, 0)) {
      MinMaxRect b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
      const auto* pins = static_cast<const QNFigRec*>(DAM_GetPageData(p));
      for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(p); ++i)
        b = {std::min(b.minx, pins[i].p.pos.x), std::min(b.miny, pins[i].p.pos.y), std::max(b.maxx, pins[i].p.pos.x),
             std::max(b.maxy, pins[i].p.pos.y)};
      if (b.minx <= b.maxx) parts.push_back({b.minx - 150000, b.miny - 60000, b.maxx + 150000, b.maxy + 60000});
    }
    for (const MinMaxRect& o : parts) {
      const FmtXY c[4] = {{o.minx, o.miny}, {o.maxx, o.miny}, {o.maxx, o.maxy}, {o.minx, o.maxy}};
      for (int k = 0; k < 4; ++k) {
        QNFigRec r{};
        PDL_MakeNewQNLine(kFigKindLine, &r, kSilkRow, -1, -1, -1, c[k].x, c[k].y, c[(k + 1) % 4].x, c[(k + 1) % 4].y);
        DataPH* page = nullptr;
        PDL_InsertNewData(kSilkLevel, &r, &page);
      }
      picks.push_back({o.minx + 150000 + 63500, o.maxy});
    }
  }
  ~SilkBoard() { board->TearDown(); }
};

void Report(benchmark::State& st, int32_t cut) { st.counters["silk_records_cut"] = cut; }

void CutAll(benchmark::State& st, bool literal, const void_board::Spec& spec = void_board::kTenTimes) {
  SilkCut_SetLiteralWalk(literal);
  int32_t cut = 0;
  for (auto _ : st) {
    st.PauseTiming();
    auto b = std::make_unique<SilkBoard>(spec);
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
void BM_SilkCutAllStandardBoard(benchmark::State& st) { CutAll(st, false, void_board::kStandard); }
BENCHMARK(BM_SilkCutAllStandardBoard)->Unit(benchmark::kMillisecond);
void BM_SilkCutAllStandardBoardEveryRecordForEveryObstacle(benchmark::State& st) {
  CutAll(st, true, void_board::kStandard);
}
BENCHMARK(BM_SilkCutAllStandardBoardEveryRecordForEveryObstacle)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SilkCutSingle(benchmark::State& st) {
  static SilkBoard b;
  static size_t next = 0;  // the runs of the function share the board: every pick is a fresh part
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
}
BENCHMARK(BM_SilkCutSingle)->Unit(benchmark::kMillisecond);

}  // namespace
