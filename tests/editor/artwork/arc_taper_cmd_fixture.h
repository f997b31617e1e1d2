// The arc-taper commands through the command thread: the figure command
// design with a 1 mm round pad (aperture 7) on via row 5 of levels 1 and 2,
// line row 5 0.2 mm wide, taper length 2 mm, no minimum line length, and
// signal strings and vias stored in nets.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "editor/figure/fig_class.h"
#include "tests/editor/artwork/sig_arc_taper_fixture.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace tolva::test {

struct ArcTaperCmdFixture : FigCommandFixture {
  static constexpr int kRoot = 1;
  static constexpr int32_t kR = 50000, kW = 20000;
  DataPH* cls = nullptr;
  SigBoard board{nullptr};

  void SetUp() override {
    FigCommandFixture::SetUp();
    board.ctx = ctx;
    cls = PDL_Get_PdlClass();
    ASSERT_NE(cls, nullptr);
    SetAperture(7, 2 * kR, 0);
    LineRow(5)->width = kW;
    ENV_SetLineLenMin(env, 0);
    PdlSetArcTaperMode(cls, 0);
    PdlSetArcTaperLength(cls, 200000);
  }
  void TearDown() override {
    MsgBoxScript::Clear();
    FigCommandFixture::TearDown();
  }
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
  // Live taper pieces on the level.
  std::vector<QNFigRec> Pieces(int16_t level) {
    std::vector<QNFigRec> out;
    for (const Found& f : Lines())
      if (f.level == level && (f.rec.status & kFigAcTaper)) out.push_back(f.rec);
    return out;
  }
  std::vector<unsigned> BeepKinds() {
    std::vector<unsigned> out;
    for (const PortCall& c : Beeps()) out.push_back(unsigned(c.a));
    return out;
  }
};

}  // namespace tolva::test
