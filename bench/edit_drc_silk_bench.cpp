// The design rule check's silk and resist group (the silk-against-resist,
// silk-text and silk-against-silk passes) on one layer of the seeded
// standard board with a silk and a resist level added (157.6 mm): the 3,000
// pins and 3,000 through vias as resist openings, each part's outline as four
// part silk lines (2,400), 2,500 silk figure lines and 250 resist lines of
// the board's string lengths, 25 silk and 25 resist fills, and a part silk
// and a part resist fill on every tenth part; 0.2 mm clearances. Target:
// under 60 ms. The same pass walking every pair (the index switched to its
// literal mode) is timed beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/bench_board.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_pass_silk_resist.h"
#include "editor/drc/drc_pass_silk_silk.h"
#include "editor/drc/drc_pass_silk_text.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_silk_levels.h"
#include "editor/drc/drc_state.h"
#include "tests/core/editops/rt_board_fixture.h"
#include "tests/editor/drc/drc_board_pads.h"

namespace {

constexpr int16_t kSilk = 4, kResist = 5;
constexpr int32_t kClearance = 20000;  // 0.2 mm
constexpr int32_t kUnits = seeded_board::kUnits;

struct CheckDesign : rt_board::BoardDesign {
  void TestBody() override {}
};

DRCLA Stroke(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int32_t part) {
  DRCLA l{};
  l.kind = kDrclaLine;
  l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
  l.dx = x2 - x1, l.dy = y2 - y1;
  l.level = level;
  l.width = width;
  l.net = l.logicalNet = -1;
  l.pin = -1;
  l.part = part;
  return l;
}

DrcFillPiece Rect(int16_t level, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t part) {
  DrcFillPiece f;
  f.prims = {Stroke(level, x0, y0, x1, y0, 0, part), Stroke(level, x1, y0, x1, y1, 0, part),
             Stroke(level, x1, y1, x0, y1, 0, part), Stroke(level, x0, y1, x0, y0, 0, part)};
  f.prims.back().flags |= kDrclaFlagLastEdge;
  f.secondCount = 3;
  f.level = level;
  f.part = part;
  return f;
}

struct Layer {
  std::unique_ptr<CheckDesign> design;
  std::unique_ptr<DrcRunScope> run;  // the check's run the passes belong to
  DrcShapeTables tables;

  Layer() {
    bench::Folder();
    const drc_test::BoardPads pads = drc_test::DrcBoardPads_Read(seeded_board::kStandard, 512u * 1048576u);
    design = std::make_unique<CheckDesign>();
    design->SetUp();
    rt_board::Board& b = design->board;
    b.SetLevel(kSilk, 1, 5);
    b.SetLevel(kResist, 1, 3);
    b.LevelHead()->levelUseNum = kResist;
    const int32_t pairs[][2] = {{33, 113}, {33, 114}, {33, 115}, {33, 116}, {33, 117}, {51, 113},
                                {51, 114}, {51, 115}, {51, 116}, {51, 117}};
    for (const auto& p : pairs) b.SetClearance(1, p[0], p[1], kClearance);
    DrcKept_Reset();
    run = std::make_unique<DrcRunScope>(design->ctx);
    DrcConv_Run().currentLevel = kSilk;
    DrcSilk_SetLevels({kSilk}, {kResist});

    DrcShapeTables& t = tables;
    t.pinPads.rows = pads.pins;
    t.pinPads.count = static_cast<int32_t>(pads.pins.size());
    t.viaPads.rows = pads.vias;
    t.viaPads.count = static_cast<int32_t>(pads.vias.size());
    t.largestVia = drc_test::DrcBoardPads_Apertures();
    t.largestPad = 150000;
    t.maxLineWidth = 30000;
    // Each part's outline: 0.8 mm around its row of five pads.
    for (size_t i = 0; i + 4 < pads.pins.size(); i += 5) {
      const DrcFlashRec& first = pads.pins[i];
      const DrcFlashRec& last = pads.pins[i + 4];
      const int32_t x0 = first.x - 155000, x1 = last.x + 155000, y0 = first.y - 155000, y1 = first.y + 155000;
      const int32_t part = first.part;
      for (DRCLA l : {Stroke(kSilk, x0, y0, x1, y0, 15000, part), Stroke(kSilk, x1, y0, x1, y1, 15000, part),
                      Stroke(kSilk, x1, y1, x0, y1, 15000, part), Stroke(kSilk, x0, y1, x0, y0, 15000, part)})
        t.partLines.Append() = l;
      if (part % 10 == 1) {
        t.partFillSet.pieces.push_back(Rect(kSilk, x0 - 60000, y0, x0 - 20000, y0 + 40000, part));
        t.partFillSet.pieces.push_back(Rect(kResist, x1 + 20000, y1 - 40000, x1 + 60000, y1, part));
      }
    }
    t.partFillSet.level = kSilk;
    // Figure lines of the board's string lengths, and fills in a grid.
    std::mt19937 rng(1);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto board = static_cast<int32_t>(seeded_board::kStandard.boardMm * kUnits);
    for (int i = 0; i < 2750; ++i) {
      const int32_t x = pick(2 * kUnits, board - 2 * kUnits), y = pick(2 * kUnits, board - 2 * kUnits);
      const int32_t len = pick(12 * kUnits / 10, 4 * kUnits);
      const bool across = pick(0, 1) != 0;
      t.lineItems.Append() =
          Stroke(i < 2500 ? kSilk : kResist, x, y, across ? x + len : x, across ? y : y + len, 15000, 0);
    }
    t.figureLineCount = t.lineItems.count;
    const int32_t cell = board / 5;
    for (int16_t level : {kSilk, kResist}) {
      DrcFillSet set;
      set.level = level;
      for (int i = 0; i < 25; ++i) {
        const int32_t x0 = (i % 5) * cell + pick(kUnits, cell / 2), y0 = (i / 5) * cell + pick(kUnits, cell / 2);
        set.pieces.push_back(Rect(level, x0, y0, x0 + pick(kUnits, cell / 3), y0 + pick(kUnits, cell / 3), 0));
      }
      t.layerFills.push_back(std::move(set));
    }
  }
};

Layer& TheLayer() {
  static Layer s;
  return s;
}

void RunSilkPass(benchmark::State& st, int literal) {
  Layer& s = TheLayer();
  DrcIndex_SetLiteral(literal);
  size_t findings = 0;
  for (auto _ : st) {
    st.PauseTiming();
    DrcRun_State().shapes = s.tables;
    DrcErr_LevelList().recs.clear();
    st.ResumeTiming();
    DrcPass_SilkResist(s.design->ctx, nullptr, 0, 1, 1, nullptr);
    DrcPass_SilkText(s.design->ctx, nullptr, 0, 1, 1, nullptr);
    DrcPass_SilkSilk(s.design->ctx, nullptr, 0, 1, 1, nullptr);
    findings = DrcErr_LevelList().recs.size();
  }
  DrcIndex_SetLiteral(0);
  const DrcShapeTables& t = s.tables;
  st.counters["pins"] = double(t.pinPads.count);
  st.counters["vias"] = double(t.viaPads.count);
  st.counters["lines"] = double(t.lineItems.count + t.partLines.count);
  st.counters["findings"] = double(findings);
}

void BM_DrcSilkGroupIndexed(benchmark::State& st) { RunSilkPass(st, 0); }
BENCHMARK(BM_DrcSilkGroupIndexed)->Unit(benchmark::kMillisecond);

void BM_DrcSilkGroupLiteral(benchmark::State& st) { RunSilkPass(st, 1); }
BENCHMARK(BM_DrcSilkGroupLiteral)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
