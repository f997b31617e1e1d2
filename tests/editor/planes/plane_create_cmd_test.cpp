// The plane creation commands through the command thread: a plane drawn,
// closed, given voids and registered; the vertex, finish and back rules; the
// plane-line questions; and the true circle.
#include "editor/planes/plane_create_cmd.h"

#include <gtest/gtest.h>

#include "core/concurrent/member_client_internal.h"
#include "core/db/planes/plane_class.h"
#include "core/db/planes/plane_payload.h"
#include "core/editops/sig_route_settings.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/option_panels.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/planes/plane_drc_fixture.h"

namespace plane_work_test {
namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;

// Plays a user drawing planes and circles: menu numbers, clicks, Space and Back go in through the
// scripted UI, and Wait holds the test until the command asks for the expected kind of input under
// the expected prompt. Space closes a contour that has enough vertices, and finishes the plane or
// the command when no contour is open. Back takes away the last vertex or circle, or ends the
// command. The design pages, the message boxes and the reports to other members are read only
// after such a Wait, because the command works on its own thread.
constexpr int kPromptOutline = 4, kPromptVoid = 5, kPromptCentre = 3, kRoot = 1;
constexpr int kPlaneCreate = 40074, kCircleCreate = 40452;

struct PlaneCreateCmd : tolva::test::CommandThread<PlaneDrcDesign> {
  // Only the addresses are used: each panel slot gets its own non-null pointer.
  char panelMarks[kPanelCount] = {};

  void SetUp() override {
    CommandThread::SetUp();
    for (int i = 0; i < kPanelCount; ++i) main->panels.panelSlots[i] = &panelMarks[i];
    // Drops the reports made while the design was set up, so that a later take starts with those
    // of the command.
    TZMC_TestTakeReports();
  }
  // Clicks the four corners counterclockwise from (x, y) and leaves the contour open; the caller
  // closes it with Space. The command must already be asking for an outline point.
  void Outline(int32_t x, int32_t y, int32_t d) {
    for (FmtXY p : {FmtXY{x, y}, FmtXY{x + d, y}, FmtXY{x + d, y + d}, FmtXY{x, y + d}}) {
      ui->Points({{p.x, p.y}});
      Wait(DIN_REQ_POINT_BASE, kPromptOutline);
    }
  }
  // The live plane pages, oldest first.
  static std::vector<DataPH*> Planes() {
    std::vector<DataPH*> out;
    // The walk starts from null and can meet pages marked deleted, which do not count as live.
    for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 0, 0); p; p = dam_PrevPage(p, kKindPlanes, 0, 0))
      if (!(p->status & kPlanePageDeleted)) out.push_back(p);
    return out;
  }
  // The absolute vertices of a page's contour starting at record i (its
  // closing record left out).
  static std::vector<std::pair<int32_t, int32_t>> Vertices(DataPH* p, int32_t i = 0) {
    const PzbRec* r = Recs(p);
    std::vector<std::pair<int32_t, int32_t>> out;
    // Record i is the head and i + 1 the closing record, so the vertices run from i + 2 to i + n.
    // They are stored relative to the head's origin, which is added back here. A square has n = 5
    // and gives four points.
    for (int32_t k = 2; k <= r[i].head.n; ++k) out.push_back({r[i].head.ox + r[i + k].pt.x, r[i].head.oy + r[i + k].pt.y});
    return out;
  }
  std::vector<PortCall> Beeps() { return ui->Calls(PortCall::kBeep); }
  // Gives plane-line row 1 all three faults at once, so that each of the three questions has a
  // cause.
  void SetDcode0SquareWidth0() {
    SetAperture(5, 0, 0, 1);
    SetDcode(5, 0);
    // Row 1 lies one row of 72 bytes behind row 0, which starts 16 bytes after the page header.
    char* row = static_cast<char*>(DDM_Open_PlaneLineTable(ctx)) + kDataPHBytes + 16 + 72;
    tables2_test::Put<int32_t>(row, 10, 0);
  }
};

TEST_F(PlaneCreateCmd, AnOutlineClosedAndFinishedIsRegisteredAndTheNextPlaneStarts) {
  // Read before the command starts, as registering the plane raises the serial by one.
  const int32_t serial = PzbGetPlaneSerial(PZB_Get_PzbClass());
  ui->MenuRaw(kPlaneCreate);
  Wait(DIN_REQ_POINT, kPromptOutline);
  Outline(0, 0, 10000);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptVoid);
  EXPECT_TRUE(Planes().empty()) << "nothing reaches the design before the finish";
  // With the outline closed and no void begun, Space registers the plane and the command asks for
  // the next outline.
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptOutline);

  const auto planes = Planes();
  ASSERT_EQ(planes.size(), 1u);
  DataPH* p = planes[0];
  EXPECT_EQ(dam_GetDataSize(kKindPlanes, PageNo(p)), 512);
  EXPECT_EQ(PzbGetPlaneSerial(PZB_Get_PzbClass()), serial + 1);
  EXPECT_GT(Recs(p)[0].head.elementNo, 100);
  EXPECT_EQ(Vertices(p), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}));
  EXPECT_EQ(Recs(p)[1].pt.kind, kPzbPoint) << "the closing record";
  const auto reports = TZMC_TestTakeReports();
  ASSERT_GE(reports.size(), 2u);
  // The plane is registered first and the flush comes last, so the page is on its way before the
  // flush is asked for.
  EXPECT_EQ((std::pair{reports[0].operation, reports[0].dataCode}), (std::pair{1, 0x44030u}));
  EXPECT_EQ(reports[0].payload.size(), 57968u);
  EXPECT_EQ((std::pair{reports.back().operation, reports.back().dataCode}), (std::pair{3, 0u})) << "then the flush";

  // The next plane is drawn at once.
  Outline(20000, 0, 10000);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptVoid);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptOutline);
  EXPECT_EQ(Planes().size(), 2u);
  // No vertex has been clicked, so this Space ends the command instead of closing anything.
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(PlaneCreateCmd, AVoidIsDrawnInsideTheClosedOutline) {
  ui->MenuRaw(kPlaneCreate);
  Wait(DIN_REQ_POINT, kPromptOutline);
  Outline(0, 0, 10000);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptVoid);
  for (FmtXY v : {FmtXY{2000, 2000}, FmtXY{3000, 2000}, FmtXY{3000, 3000}}) {
    ui->Points({{v.x, v.y}});
    Wait(DIN_REQ_POINT_BASE, kPromptVoid);
  }
  // Three vertices are enough to close the void. The command then asks for another one, and only
  // the next Space finishes the plane.
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptVoid);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptOutline);
  ASSERT_EQ(Planes().size(), 1u);
  DataPH* p = Planes()[0];
  // The contours lie one behind the other: the outline's head has n = 5, so the island's head is
  // record 6.
  const int32_t island = Recs(p)[0].head.n + 1;
  ASSERT_EQ(Recs(p)[island].head.kind, kPzbIslandHead);
  EXPECT_EQ(Vertices(p, island), (std::vector<std::pair<int32_t, int32_t>>{{2000, 2000}, {3000, 2000}, {3000, 3000}}));
}

TEST_F(PlaneCreateCmd, VertexFinishAndBackRules) {
  ui->MenuRaw(kPlaneCreate);
  Wait(DIN_REQ_POINT, kPromptOutline);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT_BASE, kPromptOutline);
  ui->Points({{5, 0}});  // closer than the minimum line length (10): dropped
  Wait(DIN_REQ_POINT_BASE, kPromptOutline);
  ui->Points({{10000, 0}});
  Wait(DIN_REQ_POINT_BASE, kPromptOutline);
  // A kept (5, 0) would have made it 4.
  EXPECT_EQ(W().copy->cnt, 3) << "head and two vertices";
  ui->Space();  // two vertices cannot close
  Wait(DIN_REQ_POINT_BASE, kPromptOutline);
  EXPECT_TRUE(Beeps().empty());

  // One vertex is left after this, so the command still asks with a base point; the second Back
  // returns it to a plain point request.
  ui->Back();
  Wait(DIN_REQ_POINT_BASE, kPromptOutline);
  ui->Back();  // the first vertex goes: the outline is gone
  Wait(DIN_REQ_POINT, kPromptOutline);

  Outline(0, 0, 10000);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptVoid);
  ui->Back();  // no void vertex: the closed outline stays
  Wait(DIN_REQ_POINT, kPromptVoid);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptOutline);
  ASSERT_EQ(Planes().size(), 1u);
  EXPECT_EQ(Vertices(Planes()[0]).size(), 4u);
  // With no vertex to take away, Back leaves the command just as Space does.
  ui->Back();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(PlaneCreateCmd, AnotherCommandIsRefusedWhileAnOutlineIsOpen) {
  ui->MenuRaw(kPlaneCreate);
  Wait(DIN_REQ_POINT, kPromptOutline);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT_BASE, kPromptOutline);
  // One vertex is enough to refuse the close. Once Back has removed it, the close is accepted and
  // only the root stays on the stack.
  EXPECT_EQ(ui->CloseCurrent(false), 0);
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptOutline);
  EXPECT_EQ(ui->CloseCurrent(true), 1);
  EXPECT_EQ(FUNC_StackDepth(), 1);
}

std::vector<PortCall> ViewBoxes(tolva::test::UiStandIn& ui) { return ui.Calls(PortCall::kViewMessageBox); }

// The questions come when the command starts, before any click: a click
// made while a question is up would be lost.
TEST_F(PlaneCreateCmd, PlaneLineQuestionsComeInOrderWhenTheCommandStarts) {
  SetDcode0SquareWidth0();
  // The answers must be queued before the menu call, because the command asks as soon as it
  // starts.
  MsgBoxScript::Expect("Ｄコードの設定がありません。処理を続けますか？", plat::IDNO);
  ui->MenuRaw(kPlaneCreate);
  Wait(DIN_REQ_NONE, kRoot);
  ASSERT_EQ(ViewBoxes(*ui).size(), 1u) << "No at the first ends the command at once";
  EXPECT_EQ(ViewBoxes(*ui)[0].caption, "塗り込み作成");
  EXPECT_EQ(FUNC_StackDepth(), 1);

  // Forgets the box of the first run, so the count of 3 below belongs to the second run alone.
  ui->ClearCalls();
  MsgBoxScript::Expect("Ｄコードの設定がありません。処理を続けますか？", plat::IDYES);
  MsgBoxScript::Expect("端点形状が○ではありません。処理を続けますか？", plat::IDYES);
  MsgBoxScript::Expect("ライン幅の設定がありません。処理を続けますか？", plat::IDYES);
  ui->MenuRaw(kPlaneCreate);
  Wait(DIN_REQ_POINT, kPromptOutline);
  EXPECT_EQ(ViewBoxes(*ui).size(), 3u);
  // One beep goes with each question.
  EXPECT_EQ(Beeps().size(), 3u);
  ui->ClearCalls();
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT_BASE, kPromptOutline);
  ui->Points({{10000, 0}});
  Wait(DIN_REQ_POINT_BASE, kPromptOutline);
  EXPECT_TRUE(ViewBoxes(*ui).empty()) << "the vertices ask nothing";
}

TEST_F(PlaneCreateCmd, ARowWithoutApertureAndWithAWidthAsksNothing) {
  // Without an aperture on the row there is no D-code or shape to complain about, and the row
  // still has its width.
  SetPlaneLineAperture(1, 0);
  for (int kind : {kPzbLineCheckDcode, kPzbLineCheckShape, kPzbLineCheckWidth}) EXPECT_EQ(PzbPlaneLineCheck(ctx, kind), 0);
  SetDcode0SquareWidth0();
  SetPlaneLineAperture(1, 5);
  // A check answers with its own kind when its question is due and with 0 when it is not.
  for (int kind : {kPzbLineCheckDcode, kPzbLineCheckShape, kPzbLineCheckWidth})
    EXPECT_EQ(PzbPlaneLineCheck(ctx, kind), kind);
}

// ---- true circle ----

TEST_F(PlaneCreateCmd, EachClickMakesACircleAndBackTakesOnlyTheLastOne) {
  // The radius is taken from the panel model, so it is stored before the command starts.
  SigStore(main->panels.planes.plane.circleRadiusMm, 2.5);
  ui->MenuRaw(kCircleCreate);
  Wait(DIN_REQ_POINT, kPromptCentre);
  // Emptied once the command is waiting, so that the reports below come from the click alone.
  TZMC_TestTakeReports();
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptCentre);
  ASSERT_EQ(Planes().size(), 1u);
  DataPH* first = Planes()[0];
  // The box is two radii wide: 2 × 2.5 mm = 5 mm, at 100000 units to the millimetre.
  EXPECT_EQ(first->area[2] - first->area[0], 500000) << "radius 2.5 mm";
  EXPECT_GT(Recs(first)[0].head.elementNo, 100);
  // Announced once, as a new plane with its page: the other members would
  // not know it otherwise.
  int announced = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.dataCode == 0x44030u) {
      EXPECT_EQ(r.operation, kTzmcRegister);
      // The payload must equal one built from the page as it now stands, so the report has to
      // carry the finished circle.
      EXPECT_EQ(r.payload, PZB_ReportPayload(first));
      ++announced;
    }
  EXPECT_EQ(announced, 1);

  ui->Points({{1000000, 0}});
  Wait(DIN_REQ_POINT, kPromptCentre);
  ASSERT_EQ(Planes().size(), 2u);
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptCentre);
  ASSERT_EQ(Planes().size(), 1u);
  EXPECT_EQ(Planes()[0], first);
  // The first circle is out of reach by now: this Back ends the command and leaves the circle in
  // the design.
  ui->Back();
  Wait(DIN_REQ_NONE, kRoot);
  EXPECT_EQ(Planes().size(), 1u);
}

TEST_F(PlaneCreateCmd, ACircleBelowTheMinimumLineLengthBeeps) {
  // The minimum line length is 10 units, so 6 is too short.
  SigStore(main->panels.planes.plane.circleRadiusMm, 0.000011);  // 1 unit: a circumference of 6
  ui->MenuRaw(kCircleCreate);
  Wait(DIN_REQ_POINT, kPromptCentre);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptCentre);
  EXPECT_TRUE(Planes().empty());
  // Unlike a vertex clicked too close, which is dropped in silence, the refused circle is
  // signalled.
  EXPECT_EQ(Beeps().size(), 1u);
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

}  // namespace
}  // namespace plane_work_test
