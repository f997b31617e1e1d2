// The plane edit command through the command thread: the pick and its plane
// check, the vertex modes with their registration and refusals, back, mode
// switches on the same plane, and what the member client hears.
#include "editor/planes/plane_edit_cmd.h"

#include <gtest/gtest.h>

#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/planes/plane_class.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/option_panels.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/planes/plane_drc_fixture.h"
#include "tests/editor/planes/plane_edit_cmd_fixture.h"

namespace plane_work_test {
namespace {

using tolva::test::MsgBoxScript;

using Corners = std::vector<std::pair<int32_t, int32_t>>;

// The outline's first side and its third side, (10000, 0) to (0, 10000), cross at (5000, 5000).
// The pick at (10000, 5000) lies on the upright side between them, so the plane is found and only
// then refused.
TEST_F(PlaneEditCmd, APlaneWhoseOutlineCrossesItselfIsRefusedAtThePickAndUnlocked) {
  DataPH* bowtie = Plane({Outline({{0, 0}, {10000, 10000}, {10000, 0}, {0, 10000}})});
  const int16_t page = PageNo(bowtie);
  StartEdit();
  // The command runs on its own thread and may open the box as soon as the point is answered, so
  // the answer is scripted first.
  MsgBoxScript::Expect("塗り込みにクロスエラーがあります", plat::IDOK);
  ui->Points({{10000, 5000, 0}});
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  DataPH* p = dam_GetDataInPage(kKindPlanes, page);
  EXPECT_EQ(p->status & kPzbEditHeldBits, 0u) << "released";
  // Reading the reports also takes them, so the list is fetched once and both ends are checked on
  // the copy.
  const auto ops = PlaneOps();
  ASSERT_GE(ops.size(), 2u);
  EXPECT_EQ(ops.front(), 4) << "locked by the pick";
  EXPECT_EQ(ops.back(), 5) << "then unlocked";
  EXPECT_EQ(PzbEditGet().page, -1);
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

// The diagonal through (10000, 10000) and the target (16000, 4000) meets y = 0 at x = 20000, so
// the corner lands at (20000, 0), not at the clicked point.
TEST_F(PlaneEditCmd, CornerMoveWithTheLockOnGoesToTheCorrectedPointAndIsReportedAtTheFinish) {
  DataPH* p = Plane({Box(kPzbOutlineHead, 0, 0, 10000, 10000)});
  const int16_t page = PageNo(p);
  ENV_SetLock(ENV_Of(DDM_SessionContext()), 1);
  PickPlane(5000, 0);
  Wait(DIN_REQ_POINT, kPromptCorner);
  ui->Points({{10000, 0, 0}});
  Wait(DIN_REQ_POINT, kPromptTarget);
  // Empties the reports made by the pick, so the check after the move sees only what the move
  // itself sends.
  TZMC_TestTakeReports();
  // Grid-rounded: the side from (10000, 10000) turns to the diagonal, the one
  // from (0, 0) stays on y = 0.
  ui->Points({{16000, 4000, 4}});
  Wait(DIN_REQ_POINT, kPromptCorner);
  EXPECT_EQ(Vertices(dam_GetDataInPage(kKindPlanes, page)), (Corners{{0, 0}, {20000, 0}, {10000, 10000}, {0, 10000}}));
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "each change is written unannounced";

  ui->Space();
  Wait(DIN_REQ_POINT, kPromptPick);
  // Leaving the mode with a space is what sends the reports, in a fixed order: the plane's data,
  // the unlock, then a report with data code 0.
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ((std::pair{reports[0].operation, reports[0].dataCode}), (std::pair{3, 0x44030u}));
  EXPECT_EQ(reports[0].payload.size(), 57968u);
  EXPECT_EQ(reports[1].operation, 5);
  EXPECT_EQ((std::pair{reports[2].operation, reports[2].dataCode}), (std::pair{3, 0u}));
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

// The step back holds one change only. After moves to 11000, 12000 and 13000 the first back
// returns the corner to 12000, and a second one finds nothing to take back and stays silent.
TEST_F(PlaneEditCmd, BackAfterThreeCornerMovesTakesOnlyTheLastOneBack) {
  DataPH* p = Plane({Box(kPzbOutlineHead, 0, 0, 10000, 10000)});
  const int16_t page = PageNo(p);
  PickPlane(5000, 0);
  for (int32_t x : {11000, 12000, 13000}) {
    Wait(DIN_REQ_POINT, kPromptCorner);
    // Each round has to pick the corner where the last one left it: 10000, then 11000, then 12000.
    ui->Points({{x - 1000, 0, 0}});
    Wait(DIN_REQ_POINT, kPromptTarget);
    ui->Points({{x, 0, 0}});
  }
  Wait(DIN_REQ_POINT, kPromptCorner);
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptCorner);
  const Corners afterBack{{0, 0}, {12000, 0}, {10000, 10000}, {0, 10000}};
  EXPECT_EQ(Vertices(dam_GetDataInPage(kKindPlanes, page)), afterBack);
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptCorner);
  EXPECT_EQ(Vertices(dam_GetDataInPage(kKindPlanes, page)), afterBack) << "the second back does nothing";
  EXPECT_TRUE(Beeps().empty());
}

// Deleting a corner of a triangle would leave two, and is refused with a beep after the Yes. The
// void lies 500 to 1500 from both sides that meet at (10000, 0), so a chamfer of size 3000 runs
// into it and is refused with a message box.
TEST_F(PlaneEditCmd, RefusedChangesLeaveThePlaneAsItWas) {
  struct Case {
    const char* what;
    int mode;
    std::vector<Contour> figures;
    FmtXY corner;
    bool confirm;  // a Yes follows the pick
    bool drcBox;   // the plane check refuses
  };
  const Case cases[] = {
      {"corner delete of a triangle", kPeCornerDelete, {Outline({{0, 0}, {10000, 0}, {0, 10000}})}, {10000, 0}, true,
       false},
      {"a chamfer across a void", kPeChamfer,
       {Box(kPzbOutlineHead, 0, 0, 10000, 10000), Box(kPzbIslandHead, 8500, 500, 9500, 1500)}, {10000, 0}, false,
       true},
  };
  PzbSetChamferSize(PZB_Get_PzbClass(), 3000);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DataPH* p = Plane(k.figures);
    const int16_t page = PageNo(p);
    // The bytes start at the page's status, so the comparison after the finish covers the status
    // bits as well as the records.
    const std::vector<unsigned char> before = PageBytes(p);
    SetMode(k.mode);
    PickPlane(5000, 0);
    Wait(DIN_REQ_POINT, kPromptCorner);
    // Drops the calls made up to here, so that the count of beeps below belongs to the refusal
    // alone.
    ui->ClearCalls();
    if (k.drcBox) MsgBoxScript::Expect("", plat::IDOK);
    ui->Points({{k.corner.x, k.corner.y, 0}});
    if (k.confirm) {
      Wait(DIN_REQ_CLICK, kPromptSure);
      ui->Click(true);
    }
    Wait(DIN_REQ_POINT, kPromptCorner);
    if (k.drcBox) {
      ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
      EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "塗り込みＤＲＣ");
    } else {
      EXPECT_EQ(Beeps().size(), 1u);
    }
    ui->Space();
    Wait(DIN_REQ_POINT, kPromptPick);
    p = dam_GetDataInPage(kKindPlanes, page);
    EXPECT_EQ(PageBytes(p), before);
    ui->Space();
    Wait(DIN_REQ_NONE, kRoot);
    // The next case puts its plane on the same place and picks at the same (5000, 0), so this one
    // must be out of the way. The shown boxes are cleared too, since each case counts them from
    // zero.
    p->status |= kPlanePageDeleted;
    MsgBoxScript::Clear();
  }
}

// The first pick is on the side from (0, 0), the second on the side from (10000, 5000) to (10000,
// 10000). The corners (10000, 0) and (10000, 5000) lie between them and go, which joins (0, 0)
// directly to (10000, 10000).
TEST_F(PlaneEditCmd, ChainDeleteWaitsForASecondSideOnTheSameFigureAndDeletesTheRun) {
  DataPH* p = Plane({Outline({{0, 0}, {10000, 0}, {10000, 5000}, {10000, 10000}, {0, 10000}}),
                     Box(kPzbIslandHead, 1000, 6000, 2000, 7000)});
  const int16_t page = PageNo(p);
  SetMode(kPeChainDelete);
  PickPlane(5000, 0);
  Wait(DIN_REQ_POINT, kPromptFirst);
  ui->Points({{5000, 0, 0}});
  Wait(DIN_REQ_POINT, kPromptSecond);
  ui->ClearCalls();
  ui->Points({{1500, 6000, 0}});  // a side of the void
  Wait(DIN_REQ_POINT, kPromptSecond);
  EXPECT_TRUE(Beeps().empty()) << "ignored without a beep";
  ui->Points({{10000, 7500, 0}});
  Wait(DIN_REQ_CLICK, kPromptSure);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptFirst);
  EXPECT_EQ(Vertices(dam_GetDataInPage(kKindPlanes, page)), (Corners{{0, 0}, {10000, 10000}, {0, 10000}}))
      << "the corners between the two sides are gone";
}

// The switch comes while a corner move still waits for its target. That move is dropped: (10000,
// 0) is still in its place in the final outline, and the new corner stands between it and (0, 0).
TEST_F(PlaneEditCmd, AnotherModeButtonWhilePickingSwitchesOnTheSamePlane) {
  DataPH* p = Plane({Box(kPzbOutlineHead, 0, 0, 10000, 10000)});
  const int16_t page = PageNo(p);
  PickPlane(5000, 0);
  Wait(DIN_REQ_POINT, kPromptCorner);
  ui->Points({{10000, 0, 0}});
  Wait(DIN_REQ_POINT, kPromptTarget);
  PressMode(kPeCornerAdd);
  Wait(DIN_REQ_POINT, kPromptLine);
  EXPECT_EQ(PzbEditGet().page, page) << "the plane is held again without a pick";
  ui->Points({{5000, 0, 0}});
  Wait(DIN_REQ_POINT, kPromptAddCorner);
  ui->Points({{5000, -2000, 0}});
  Wait(DIN_REQ_POINT, kPromptLine);
  EXPECT_EQ(Vertices(dam_GetDataInPage(kKindPlanes, page)),
            (Corners{{0, 0}, {5000, -2000}, {10000, 0}, {10000, 10000}, {0, 10000}}));
  // A panel answer that is no mode button changes nothing.
  ui->Answer(DIN_ANS_PANEL, kPeSizeField, nullptr);
  Wait(DIN_REQ_POINT, kPromptLine);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptPick);
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

// A radius of 2000 at (10000, 0) gives the tangent points (8000, 0) and (10000, 2000) around the
// centre (8000, 2000). Straightening removes only the centre record, so both tangent points stay
// as plain corners joined by a side.
TEST_F(PlaneEditCmd, AFilletIsMadeAtOnceAndTheArcModeStraightensItAgainUntilBack) {
  DataPH* p = Plane({Box(kPzbOutlineHead, 0, 0, 10000, 10000)});
  const int16_t page = PageNo(p);
  PzbSetFilletR(PZB_Get_PzbClass(), 2000);
  // The page is looked up anew on every call, because the command changes the plane between the
  // calls.
  auto kinds = [&] {
    const DataPH* q = dam_GetDataInPage(kKindPlanes, page);
    std::vector<uint16_t> out;
    for (int32_t k = 2; k <= Recs(q)[0].head.n; ++k) out.push_back(Recs(q)[k].pt.kind);
    return out;
  };
  SetMode(kPeFillet);
  PickPlane(5000, 0);
  Wait(DIN_REQ_POINT, kPromptCorner);
  ui->Points({{10000, 0, 0}});
  Wait(DIN_REQ_POINT, kPromptCorner);
  EXPECT_EQ(kinds(), (std::vector<uint16_t>{S, P, CCW, P, P, P})) << "tangent point, centre, tangent point";

  PressMode(kPeArcLine);
  Wait(DIN_REQ_POINT, kPromptArc);
  // At 45 degrees the arc's point is 1414 from the centre in x and in y: 8000 + 1414 = 9414 and
  // 2000 - 1414 = 586.
  ui->Points({{9414, 586, 0}});  // on the arc
  Wait(DIN_REQ_CLICK, kPromptSure);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptArc);
  EXPECT_EQ(Vertices(dam_GetDataInPage(kKindPlanes, page)),
            (Corners{{0, 0}, {8000, 0}, {10000, 2000}, {10000, 10000}, {0, 10000}}));
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptArc);
  EXPECT_EQ(kinds(), (std::vector<uint16_t>{S, P, CCW, P, P, P})) << "back puts the arc back";
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptPick);
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

}  // namespace
}  // namespace plane_work_test
