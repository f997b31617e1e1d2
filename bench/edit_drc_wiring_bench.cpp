// The design rule check's wiring-layer pass on one layer of the seeded
// standard board (157.6 mm; on level 1 about 2,500 signal-line items, the
// 3,000 pins of 600 parts, the 3,000 through vias and 25 fills, 0.2 mm
// clearances): every pair check of the layer as the pass runs them, recorders
// and net merges included. Target: under 60 ms. The same pass walking every
// pair (the candidate index switched to its literal mode) is timed beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_board.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_pass_wiring.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_state.h"
#include "tests/core/editops/rt_board_fixture.h"
#include "tests/editor/drc/drc_board_lines.h"

namespace {

constexpr int16_t kLevel = 1;
constexpr int32_t kClearance = 20000;  // 0.2 mm

// The checks' design: the routed fixture board's tables (levels, rule 1)
// with the standard board's pad apertures; it stays open for the whole run.
struct CheckDesign : rt_board::BoardDesign {
  void TestBody() override {}
};

struct Layer {
  std::unique_ptr<CheckDesign> design;
  std::unique_ptr<DrcRunScope> run;  // the check's run the passes belong to
  drc_test::BoardLayer shapes;
  int32_t largestVia = 0;
  int16_t viaLayer = 0;

  Layer() {
    bench::Folder();
    shapes = drc_test::DrcBoardLayer_Read(seeded_board::kStandard, 512u * 1048576u, kLevel);
    design = std::make_unique<CheckDesign>();
    design->SetUp();
    largestVia = drc_test::DrcBoardPads_Apertures();
    const int32_t pairs[][2] = {{18, 18}, {18, 17}, {17, 17}, {17, 144}, {18, 19}, {19, 17}, {19, 19}, {19, 80},
                                {19, 144}, {32, 32}, {32, 18}, {32, 17}, {32, 19}, {48, 32}, {48, 18}, {48, 17},
                                {48, 19}, {48, 48}};
    for (const auto& p : pairs) design->board.SetClearance(1, p[0], p[1], kClearance);
    viaLayer = static_cast<int16_t>(TLV_GetViaLayerIdx(TLV_Get_TlvClass(), kLevel));
    DrcKept_Reset();
    run = std::make_unique<DrcRunScope>(design->ctx);
    DrcConv_Run().currentLevel = kLevel;
  }
};

Layer& TheLayer() {
  static Layer s;
  return s;
}

void RunWiringPass(benchmark::State& st, int literal) {
  Layer& s = TheLayer();
  DrcShapeTables& t = DrcRun_State().shapes;
  DrcIndex_SetLiteral(literal);
  size_t findings = 0;
  int32_t widest = 0;
  for (const DRCLA& d : s.shapes.lines) widest = std::max(widest, d.width);
  for (auto _ : st) {
    st.PauseTiming();
    DrcNet_Reset();
    DrcErr_LevelList().recs.clear();
    t.pinPads.rows = s.shapes.pins;
    t.pinPads.count = static_cast<int32_t>(s.shapes.pins.size());
    t.viaPads.rows = s.shapes.vias;
    t.viaPads.count = static_cast<int32_t>(s.shapes.vias.size());
    t.lineItems.rows = s.shapes.lines;
    t.lineItems.count = static_cast<int32_t>(s.shapes.lines.size());
    t.layerFills.assign(1, s.shapes.fills);
    t.largestVia = s.largestVia;
    t.largestPad = 150000;  // the oblong pad's length
    t.maxLineWidth = widest;
    st.ResumeTiming();
    DrcPass_Wiring(s.run->State(), nullptr, 0, 1, s.viaLayer, nullptr);
    findings = DrcErr_LevelList().recs.size();
  }
  DrcIndex_SetLiteral(0);
  st.counters["lines"] = double(s.shapes.lines.size());
  st.counters["pins"] = double(s.shapes.pins.size());
  st.counters["vias"] = double(s.shapes.vias.size());
  st.counters["fills"] = double(s.shapes.fills.pieces.size());
  st.counters["findings"] = double(findings);
  st.counters["nets"] = double(DrcNet_Count());
}

void BM_DrcWiringPassIndexed(benchmark::State& st) { RunWiringPass(st, 0); }
BENCHMARK(BM_DrcWiringPassIndexed)->Unit(benchmark::kMillisecond);

void BM_DrcWiringPassLiteral(benchmark::State& st) { RunWiringPass(st, 1); }
BENCHMARK(BM_DrcWiringPassLiteral)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
