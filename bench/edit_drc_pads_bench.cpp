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
#include "core/nets/pin_via_walk_internal.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_check_pads.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_state.h"
#include "tests/core/editops/rt_board_fixture.h"
#include "tests/core/void/passes/void_board.h"

namespace {

struct Board : void_passes_test::VoidDesign {
  void TestBody() override {}
};

// The checks' design: the routed fixture board's tables (levels, rule 1)
// with the standard board's pad apertures.
struct CheckDesign : rt_board::BoardDesign {
  void TestBody() override {}
};

constexpr int16_t kLevel = 1;
constexpr int32_t kClearance = 20000;  // 0.2 mm

int32_t PadAperture(int32_t viaRow) {
  switch (viaRow) {
    case void_board::kOblongPad: return void_board::kOblongApt;
    case void_board::kRectPad: return void_board::kRectApt;
    case void_board::kBallPad: return void_board::kBallApt;
    default: return void_board::kRoundApt;
  }
}

void SetAperture(int32_t k, int32_t outX, int32_t outY, uint16_t shape) {
  TszTblRec* r = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), k);
  r->outX = outX, r->outY = outY, r->shape = shape;
  r->flags = kTszUseFlash;
}

// The pads are taken from the standard board, then checked on the check
// design, which stays open for the whole run.
struct Layer {
  std::unique_ptr<CheckDesign> design;
  std::vector<DrcFlashRec> pins, vias;

  Layer() {
    bench::Folder();
    auto board = std::make_unique<Board>();
    board->storeBytes = 512u * 1048576u;
    board->SetUp();
    DDMContext* ctx = board->ctx;
    void_board::Build(*board, void_board::kStandard);
    int32_t i = 0;
    ForEachPresentPin(ctx, [&](QNFigRec& pin, void*, int32_t) {
      DrcFlashRec p{};
      p.kindWord = kDrcFlashPinFirst;
      p.x = pin.p.pos.x, p.y = pin.p.pos.y;
      p.aperture = PadAperture(pin.tableNo);
      if (pin.tableNo == void_board::kThroughPad) p.holeX = p.holeY = 80000;
      p.part = 1 + i++ / 5;
      p.net = -1;
      p.logicalNet = pin.lgNet;
      p.pin = -1;
      pins.push_back(p);
      return false;
    });
    ForEachLiveVia(ctx, [&](SigVia& v, NetGrpData&) {
      DrcFlashRec p{};
      p.kindWord = kDrcFlashVia;
      p.x = v.x, p.y = v.y;
      p.aperture = void_board::kViaApt;
      p.holeX = p.holeY = 30000;
      p.net = -1;
      p.logicalNet = -1;
      p.pin = -1;
      vias.push_back(p);
      return false;
    });
    board->TearDown();
    design = std::make_unique<CheckDesign>();
    design->SetUp();
    SetAperture(void_board::kViaApt, 55000, 55000, 0);
    SetAperture(void_board::kRoundApt, 100000, 100000, 0);
    SetAperture(void_board::kOblongApt, 150000, 80000, 2);
    SetAperture(void_board::kRectApt, 120000, 80000, 3);
    SetAperture(void_board::kBallApt, 50000, 50000, 0);
    const int32_t pairs[][2] = {{18, 18}, {18, 17}, {17, 17}, {17, 144}, {18, 19},
                                {19, 17}, {19, 19}, {19, 80}, {19, 144}};
    for (const auto& p : pairs) design->board.SetClearance(1, p[0], p[1], kClearance);
    DrcState_Reset();
    DrcConv_Run().currentLevel = kLevel;
  }
};

Layer& TheLayer() {
  static Layer s;
  return s;
}

void RunPadChecks(benchmark::State& st, int literal) {
  Layer& s = TheLayer();
  DDMContext* ctx = s.design->ctx;
  DrcShapeTables& t = DrcState_Get().shapes;
  DrcIndex_SetLiteral(literal);
  size_t findings = 0;
  for (auto _ : st) {
    st.PauseTiming();
    DrcNet_Reset();
    DrcErr_LevelList().recs.clear();
    t.pinPads.rows = s.pins;
    t.pinPads.count = static_cast<int32_t>(s.pins.size());
    t.viaPads.rows = s.vias;
    t.viaPads.count = static_cast<int32_t>(s.vias.size());
    t.largestVia = 55000;
    st.ResumeTiming();
    DrcChk_PinPad(ctx, nullptr, kLevel, 1);
    DrcChk_PinOtherPartPin(ctx, nullptr, kLevel);
    DrcChk_PinPad(ctx, nullptr, kLevel, 0);
    DrcChk_ViaVia(ctx, nullptr, kLevel);
    findings = DrcErr_LevelList().recs.size();
  }
  DrcIndex_SetLiteral(0);
  st.counters["pins"] = double(s.pins.size());
  st.counters["vias"] = double(s.vias.size());
  st.counters["findings"] = double(findings);
  st.counters["nets"] = double(DrcNet_Count());
}

void BM_DrcPadChecksIndexed(benchmark::State& st) { RunPadChecks(st, 0); }
BENCHMARK(BM_DrcPadChecksIndexed)->Unit(benchmark::kMillisecond);

void BM_DrcPadChecksLiteral(benchmark::State& st) { RunPadChecks(st, 1); }
BENCHMARK(BM_DrcPadChecksLiteral)->Unit(benchmark::kMillisecond);

}  // namespace
