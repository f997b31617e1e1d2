// The program's snap sources on a design: what a click near each kind of
// element snaps onto, through the view's mapping.
#include <gtest/gtest.h>

#include "core/base/records/sig_point.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "core/tables/display_mode.h"
#include "editor/figure/fig_work_list.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/view_snap.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/select/select_fixture.h"
#include "tests/editor/shell/test_view.h"

namespace {

constexpr int32_t kMm = 100000;

// Along y = 0, 10 mm apart: a part's pin at 0, a figure line from 10 to
// 20 mm, a figure via at 30, a signal line from 40 to 50, a signal via at 60
// and a plane whose outline is the square 70..80 mm by -5..5 mm, held with
// its origin at (70 mm, 0). Every pad is the round 1 mm aperture 2 of via
// row 1 on level 1, the only via display level. The view has 1000 units a
// pixel: the walks reach 3 pixels, 3000 units.
struct SnapSourcesTest : select_test::SelectDesign {
  tolva::test::TestView view;
  void SetUp() override {
    SelectDesign::SetUp();
    ENGENV_SetWorkStore(store);
    SetAperture(2, kMm, 0, 0);
    ViaPad(1, 1, 2);
    DisplaySlots({1});
    WIN_SetLineDispMode(ctx, 1);
    WIN_SetViaDispMode(ctx, 3);
    ENV_SetLeadin(env, 1);
    ENV_SetEdge(env, 1);
    ENV_SetEdgeLeadinInvalid(env, 0);
    AddPart({{1, 0, 0, 0, 0}});
    FigureLine(1, 10 * kMm, 0, 20 * kMm, 0);
    QNFigRec via{};
    via.kind = kFigKindVia;
    via.tableNo = 1;
    via.p.pos = {30 * kMm, 0};
    DataPH* page = nullptr;
    ASSERT_NE(PDV_InsertNewData(&via, &page), nullptr);
    AddString(5, 1, 1, {{kSigPointFirst, 40 * kMm, 0}, {kSigPointLine, 50 * kMm, 0}});
    ASSERT_NE(AddVia(5, 1, 60 * kMm, 0), nullptr);
    using plane_test::Pt;
    constexpr uint16_t P = kPzbPoint, S = kPzbStartPoint;
    const int32_t h = 5 * kMm, w = 10 * kMm;
    DataPH* plane = plane_test::BuildPlanePage(
        {{kPzbOutlineHead, 70 * kMm, 0, {{P, 0, -h}, {S, 0, -h}, {P, w, -h}, {P, w, h}, {P, 0, h}}}}, 1, 1);
    ASSERT_NE(plane, nullptr);
    const int32_t area[4] = {70 * kMm, -h, 80 * kMm, h};
    dam_Set_area_of_DataPH(plane, area[0], area[1], area[2], area[3], 0);
  }
  void TearDown() override {
    ENGENV_SetWorkStore(nullptr);
    SelectDesign::TearDown();
  }
  static void FigureLine(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x2, y2);
    DataPH* page = nullptr;
    ASSERT_NE(PDL_InsertNewData(level, &r, &page), nullptr);
  }
  static std::pair<int, FmtXY> Snap(int32_t x, int32_t y, int workCatch = 1) {
    int code = -1;
    const int64_t r = SnapInputPoint(&code, x, y, x, y, 0, workCatch);
    return {code, FmtXY{static_cast<int32_t>(r), static_cast<int32_t>(r >> 32)}};
  }
};

TEST_F(SnapSourcesTest, AClickNearAnElementSnapsOntoIt) {
  struct Case {
    FmtXY click;
    int code;
    FmtXY at;
    const char* what;
  } cases[] = {
      {{20000, 10000}, SNAP_PIN, {0, 0}, "inside the pin's pad"},
      {{10 * kMm + 150000, 2000}, SNAP_EDGE, {10 * kMm, 0}, "a figure line's start"},
      {{20 * kMm - 199000, 0}, SNAP_EDGE, {20 * kMm, 0}, "a figure line's end"},
      {{30 * kMm + 30000, -20000}, SNAP_EDGE, {30 * kMm, 0}, "a figure via's pad"},
      {{40 * kMm + 100000, 1000}, SNAP_EDGE, {40 * kMm, 0}, "a signal line's start"},
      {{60 * kMm - 40000, 0}, SNAP_EDGE, {60 * kMm, 0}, "a signal via's pad"},
      {{70 * kMm + 120000, -5 * kMm + 2000}, SNAP_EDGE, {70 * kMm, -5 * kMm}, "a plane outline's corner"},
      {{80 * kMm - 2000, 5 * kMm - 150000}, SNAP_EDGE, {80 * kMm, 5 * kMm}, "the plane's far corner"},
  };
  for (const Case& c : cases) {
    const auto [code, at] = Snap(c.click.x, c.click.y);
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(at.x, c.at.x) << c.what;
    EXPECT_EQ(at.y, c.at.y) << c.what;
  }
  // Too far from every end, or beside the body: the grid.
  EXPECT_EQ(Snap(15 * kMm, 0).first, SNAP_GRID) << "mid-line, both ends 5 mm away";
  EXPECT_EQ(Snap(75 * kMm, 0).first, SNAP_GRID) << "inside the plane, off its outline";
  EXPECT_EQ(Snap(10 * kMm + 100000, 5000).first, SNAP_GRID) << "5 pixels beside the line";
}

TEST_F(SnapSourcesTest, TheLineWalkGoesOnPastACandidateWithFarEnds) {
  // A long line first, whose ends lie 40 mm away, then a short one over it.
  FigureLine(3, 0, -20 * kMm, 100 * kMm, -20 * kMm);
  FigureLine(3, 48 * kMm, -20 * kMm, 52 * kMm, -20 * kMm);
  EnvSearchCursor* lines = ENV_GetPdlSearchPointer(env);
  *lines = EnvSearchCursor{77, 5};
  const auto [code, at] = Snap(51 * kMm + 50000, -20 * kMm);
  EXPECT_EQ(code, SNAP_EDGE);
  EXPECT_EQ(at.x, 52 * kMm);
  EXPECT_EQ(at.y, -20 * kMm);
  EXPECT_EQ(lines->page, 77u) << "the command's own walk is left where it was";
  EXPECT_EQ(lines->index, 5);
}

TEST_F(SnapSourcesTest, WhatTheRunningCommandHoldsIsCaughtUnlessTheCatchModeSkipsIt) {
  SymPlace* part = SymPartAt(ctx, 0);
  auto* pin = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure), 0));
  ASSERT_NE(pin, nullptr);
  pin->status |= kFigHeld;
  QNFigRec* line = static_cast<QNFigRec*>(DAM_GetPageData(dam_NextPage(nullptr, kKindFigLines, 0, 0)));
  line->status |= kFigHeld;
  EXPECT_EQ(Snap(20000, 10000).first, SNAP_PIN);
  EXPECT_EQ(Snap(10 * kMm + 150000, 0).first, SNAP_EDGE);
  ENV_SetEdgeCatchMode(env, 1);
  EXPECT_EQ(Snap(20000, 10000).first, SNAP_GRID) << "the held pin is not caught";
  EXPECT_EQ(Snap(10 * kMm + 150000, 0).first, SNAP_GRID) << "nor the held line";
}

TEST_F(SnapSourcesTest, TheRunningCommandsWorkListIsCaughtWhenTheRequestAsks) {
  ENV_SetLineLenMin(env, 0);
  ASSERT_EQ(PdlWorkAlloc(nullptr), 1);
  PdlWorkReset();
  ASSERT_EQ(PdlWorkAddLine(0, 1, 1, -1, -1, {10 * kMm, 20 * kMm}, {20 * kMm, 20 * kMm}, 0), 1);
  const auto [code, at] = Snap(16 * kMm, 20 * kMm + 2000);
  EXPECT_EQ(code, SNAP_EDGE);
  EXPECT_EQ(at.x, 20 * kMm) << "the nearer end";
  EXPECT_EQ(at.y, 20 * kMm);
  EXPECT_EQ(Snap(16 * kMm, 20 * kMm + 2000, 0).first, SNAP_GRID) << "a request without the work catch";
  EXPECT_EQ(Snap(16 * kMm, 20 * kMm + 10000).first, SNAP_GRID) << "ten pixels beside it";
  PdlWorkFree(nullptr);
}

}  // namespace
