// The design rule check's pad pair checks on one layer of the seeded standard
// board (157.6 mm; the 3,000 pins of 600 parts and the 3,000 through vias on
// level 1, 0.2 mm clearances): pins of one part, pins of other parts, pins
// against VIAs and VIAs against VIAs, as the wiring-layer pass runs them,
// recorders and net merges included. Target: under 30 ms. The same checks
// walking every pair (the index switched to its literal mode) are timed
// beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_board.h"
#include "editor/drc/drc_check_pads.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_state.h"
#include "tests/core/editops/rt_board_fixture.h"
#include "tests/editor/drc/drc_board_pads.h"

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
  drc_test::BoardPads pads;
  int32_t largestVia = 0;

  Layer() {
    bench::Folder();
    pads = drc_test::DrcBoardPads_Read(seeded_board::kStandard, 512u * 1048576u);
    design = std::make_unique<CheckDesign>();
    design->SetUp();
    largestVia = drc_test::DrcBoardPads_Apertures();
    const int32_t pairs[][2] = {{18, 18}, {18, 17}, {17, 17}, {17, 144}, {18, 19},
                                {19, 17}, {19, 19}, {19, 80}, {19, 144}};
    for (const auto& p : pairs) design->board.SetClearance(1, p[0], p[1], kClearance);
    DrcKept_Reset();
    run = std::make_unique<DrcRunScope>(design->ctx);
    DrcConv_Run().currentLevel = kLevel;
  }
};

Layer& TheLayer() {
  static Layer s;
  return s;
}

void RunPadChecks(benchmark::State& st, int literal) {
  Layer& s = TheLayer();
  DrcShapeTables& t = s.run->State().shapes;
  DrcIndex_SetLiteral(literal);
  size_t findings = 0;
  for (auto _ : st) {
    st.PauseTiming();
    DrcNet_Reset();
    DrcErr_LevelList().recs.clear();
    t.pinPads.rows = s.pads.pins;
    t.pinPads.count = static_cast<int32_t>(s.pads.pins.size());
    t.viaPads.rows = s.pads.vias;
    t.viaPads.count = static_cast<int32_t>(s.pads.vias.size());
    t.largestVia = s.largestVia;
    st.ResumeTiming();
    DrcChk_PinPad(s.run->State(), nullptr, kLevel, 1);
    DrcChk_PinOtherPartPin(s.run->State(), nullptr, kLevel);
    DrcChk_PinPad(s.run->State(), nullptr, kLevel, 0);
    DrcChk_ViaVia(s.run->State(), nullptr, kLevel);
    findings = DrcErr_LevelList().recs.size();
  }
  DrcIndex_SetLiteral(0);
  st.counters["pins"] = double(s.pads.pins.size());
  st.counters["vias"] = double(s.pads.vias.size());
  st.counters["findings"] = double(findings);
  st.counters["nets"] = double(DrcNet_Count());
}

void BM_DrcPadChecksIndexed(benchmark::State& st) { RunPadChecks(st, 0); }
BENCHMARK(BM_DrcPadChecksIndexed)->Unit(benchmark::kMillisecond);

void BM_DrcPadChecksLiteral(benchmark::State& st) { RunPadChecks(st, 1); }
BENCHMARK(BM_DrcPadChecksLiteral)->Unit(benchmark::kMillisecond);

}  // namespace
