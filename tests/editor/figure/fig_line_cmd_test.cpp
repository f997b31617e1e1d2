// The single figure line commands through the command thread: the picked
// element, its grip, what is reported to the other members while it waits
// and after, confirmation, and copies limited by the work area.
#include <gtest/gtest.h>

#include "tests/editor/figure/fig_command_fixture.h"
#include "editor/shell/din_internal.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// Prompt numbers passed to Wait along with a request type. A test waits for the next prompt before
// it reads records or reports, so the command has dealt with the input by then.
constexpr int kMovePick = 33, kMoveTo = 10, kDeletePick = 34, kConfirm = 8, kCopyPick = 35, kCopyPoints = 36;
constexpr int kCopyCount = 22, kRoot = 1;

struct FigLineCmd : tolva::test::FigCommandFixture {
  // Compares the ends in order, so a line with its start and end swapped does not match.
  static bool Ends(const QNFigRec& r, FmtXY a, FmtXY b) {
    return r.u.ends.x1 == a.x && r.u.ends.y1 == a.y && r.u.ends.x2 == b.x && r.u.ends.y2 == b.y;
  }
  // A command has ended once the root prompt is current with no input requested.
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
  // Keeps only figure line page reports, in the order sent, so comparing the result checks both
  // their number and their sequence.
  static std::vector<int> Operations(const std::vector<TzmcReport>& reports) {
    std::vector<int> out;
    for (const TzmcReport& r : reports)
      if (r.dataCode == kPageCodeFigLinePage) out.push_back(r.operation);
    return out;
  }
};

// The grip goes to the entered point and the whole line shifts with it. A pick at x 600000 is
// 400000 from the end, so the end moves from (1000000, 0) to (1000000, 500000), a shift of (0,
// 500000). At 400000 the start is nearer, and moving it to (0, 500000) gives the same line. The
// wrong grip would also shift the line by 1000000 in x.
TEST_F(FigLineCmd, AMoveTakesTheNearerEndAsGripAndTheEndOnATie) {
  struct Case {
    int32_t pickX;
    FmtXY to, start, end;
  };
  const Case cases[] = {
      {600000, {1000000, 500000}, {0, 500000}, {1000000, 500000}},
      {500000, {1000000, 500000}, {0, 500000}, {1000000, 500000}},  // a tie: the end
      {400000, {0, 500000}, {0, 500000}, {1000000, 500000}},
  };
  for (const Case& c : cases) {
    const int32_t no = Line(1, {0, 0}, {1000000, 0});
    ui->MenuRaw(40157);
    Wait(DIN_REQ_POINT, kMovePick);
    // Drops earlier reports, so the next take holds only what the pick caused.
    TZMC_TestTakeReports();
    ui->Points({{c.pickX, 0}});
    Wait(DIN_REQ_POINT, kMoveTo);
    // The value is still 0 while the line is merely held; it becomes 3 once the line has moved and
    // is 0 again after the command ends.
    EXPECT_EQ(ENV_GetEdgeLeadinInvalid(env), 0);
    EXPECT_TRUE(Find(no)->status & kMarkHighlighted);
    EXPECT_EQ(Operations(TZMC_TestTakeReports()), (std::vector<int>{kTzmcLock, kTzmcLock}));
    ui->Points({{c.to.x, c.to.y}});
    Wait(DIN_REQ_POINT, kMovePick);
    const QNFigRec& r = *Find(no);
    EXPECT_TRUE(Ends(r, c.start, c.end)) << c.pickX;
    EXPECT_EQ(r.status & (kMarkHighlighted | kMarkSelected), 0u);
    std::vector<TzmcReport> reports;
    // Whole reports are kept here because the level and payload are checked too, not just the
    // operation.
    for (TzmcReport& r : TZMC_TestTakeReports())
      if (r.dataCode == kPageCodeFigLinePage) reports.push_back(r);
    EXPECT_EQ(Operations(reports), (std::vector<int>{kTzmcUpdate, kTzmcUpdate, kTzmcUnlock}));
    // Stops the test before the indexing below if reports are short; the EXPECT above would let it
    // run on.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[0].levelOrMode, 2) << "before";
    EXPECT_EQ(reports[1].levelOrMode, 0) << "after";
    EXPECT_EQ(reports[1].payload.size(), 60u);
    EXPECT_EQ(ENV_GetEdgeLeadinInvalid(env), 3);
    ui->Space();  // the finish does not end the move
    Wait(DIN_REQ_POINT, kMovePick);
    ASSERT_FALSE(Beeps().empty());
    EXPECT_EQ(Beeps().back().a, int(plat::MB_ICONINFORMATION));
    ui->Back();
    Ended();
    EXPECT_EQ(ENV_GetEdgeLeadinInvalid(env), 0);
    Find(no)->status |= kFigDeleted;  // out of the next case's way
  }
}

TEST_F(FigLineCmd, RepeatedPicksWhereTwoLinesCrossTakeThemInTurnAndBackReleases) {
  const int32_t a = Line(1, {-500000, 0}, {500000, 0});
  const int32_t b = Line(1, {0, -500000}, {0, 500000});
  ui->MenuRaw(40157);
  Wait(DIN_REQ_POINT, kMovePick);
  ui->Points({{90000000, 0}});  // nothing there
  Wait(DIN_REQ_POINT, kMovePick);
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONINFORMATION));
  std::vector<int32_t> picked;
  for (int i = 0; i < 2; ++i) {
    ui->Points({{0, 0}});
    Wait(DIN_REQ_POINT, kMoveTo);
    // Exactly one line should be highlighted, so if it is not a it is taken to be b.
    picked.push_back(Find(a)->status & kMarkHighlighted ? a : b);
    TZMC_TestTakeReports();
    ui->Back();
    Wait(DIN_REQ_POINT, kMovePick);
    // Joining both status words with OR gives zero only if neither line keeps either mark.
    EXPECT_EQ((Find(a)->status | Find(b)->status) & (kMarkHighlighted | kMarkSelected), 0u);
    EXPECT_EQ(Operations(TZMC_TestTakeReports()), (std::vector<int>{kTzmcUnlock, kTzmcUnlock}));
  }
  EXPECT_NE(picked[0], picked[1]);
  // Back at the target prompt only released the line; at the pick prompt it ends the command.
  ui->Back();
  Ended();
}

TEST_F(FigLineCmd, ADeleteAsksFirstAndNoReleasesTheLine) {
  const int32_t no = Line(1, {0, 0}, {1000000, 0});
  ui->MenuRaw(40158);
  Wait(DIN_REQ_POINT, kDeletePick);
  ui->Points({{500000, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  // Masking both bits also proves that the line is not marked as selected.
  EXPECT_EQ(Find(no)->status & (kMarkHighlighted | kMarkSelected), kMarkHighlighted);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(true, &running), 0) << "refused at the confirmation";
  TZMC_TestTakeReports();
  ui->Click(false);
  Wait(DIN_REQ_POINT, kDeletePick);
  EXPECT_FALSE(FigIsDeleted(*Find(no)));
  EXPECT_EQ(Find(no)->status & kMarkHighlighted, 0u);
  EXPECT_EQ(Operations(TZMC_TestTakeReports()), (std::vector<int>{kTzmcUnlock, kTzmcUnlock}));
  ui->Points({{500000, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kDeletePick);
  EXPECT_TRUE(FigIsDeleted(*Find(no)));
  const auto reports = TZMC_TestTakeReports();
  ASSERT_FALSE(reports.empty());
  // The closing update has data code 0, which Operations would filter out, so the raw reports are
  // read.
  EXPECT_EQ(reports.back().operation, kTzmcUpdate);
  EXPECT_EQ(reports.back().dataCode, 0u);
  bool deleted = false;
  for (const TzmcReport& r : reports) deleted |= r.operation == kTzmcDelete && r.elementNo == no;
  EXPECT_TRUE(deleted);
  ui->Space();
  Ended();
}

TEST_F(FigLineCmd, ACopyStopsAtTheWorkAreaAndSaysSo) {
  Line(1, {0, 0}, {1000000, 0});
  ui->MenuRaw(40162);
  Wait(DIN_REQ_POINT, kCopyPick);
  ui->Points({{500000, 0}});
  Wait(DIN_REQ_FROM_TO, kCopyPoints);
  ui->Points({{0, 0}, {0, 1000000}});
  Wait(DIN_REQ_INTEGER, kCopyCount);
  // Scripted before the count is entered, since the box comes up while the copies are being made.
  tolva::test::MsgBoxScript::Expect("作業エリアを超えました。強制終了します。");
  ui->Integer(999);
  Wait(DIN_REQ_POINT, kCopyPick);
  const auto lines = Lines();
  // The original and 150 copies, one every 1000000 in y. Copy 150 lies at y 150000000; the next,
  // at 151000000, is refused, so the other 849 are not made.
  ASSERT_EQ(lines.size(), 151u);
  int32_t top = 0;
  for (const auto& l : lines) {
    top = std::max(top, l.rec.u.ends.y1);
    EXPECT_EQ(l.rec.status & (kMarkHighlighted | kMarkSelected), 0u);
  }
  EXPECT_EQ(top, 150000000);
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "複写");
  ui->Back();
  Ended();
}

TEST_F(FigLineCmd, AClockwiseArcIsCopiedAsFarAsItsOwnExtentAllows) {
  QNFigRec arc{};
  // A quarter circle about the origin from the top to the right, so its lowest point is level with
  // its centre.
  FmtXY s{0, 1000000}, e{1000000, 0}, m{}, c{0, 0};
  int32_t r = 1000000;
  ASSERT_EQ(PDL_MakeNewQNArc(kFigKindArcCw, &arc, 5, -1, -1, -1, kPdlArcGiven, &s, &e, &m, &c, &r), 0);
  DataPH* page = nullptr;
  ASSERT_NE(PDL_InsertNewData(1, &arc, &page), nullptr);
  ui->MenuRaw(40162);
  Wait(DIN_REQ_POINT, kCopyPick);
  // The point on the arc at 45 degrees: 1000000 / √2 is about 707107.
  ui->Points({{707107, 707107}});
  Wait(DIN_REQ_FROM_TO, kCopyPoints);
  // Back with one point entered drops that point only.
  DinRequest* top = ui->WaitFor(DIN_REQ_FROM_TO, kCopyPoints);
  ASSERT_NE(top, nullptr);
  // Puts a single point straight into the waiting request, leaving it half filled when Back
  // arrives.
  DIN_AddItem(top, 5, 5, 5, 5, 0, 0, 5, 5, 4);
  ui->Back();
  Wait(DIN_REQ_FROM_TO, kCopyPoints);
  EXPECT_EQ(DIN_GetItemCount(ui->WaitFor(DIN_REQ_FROM_TO, kCopyPoints)), 0);
  // The third copy has its centre at y -150000000, and the arc goes no lower. A full circle would
  // reach -151000000, so three copies without a message show that the arc's own extent is tested.
  ui->Points({{0, 0}, {0, -50000000}});
  Wait(DIN_REQ_INTEGER, kCopyCount);
  ui->Integer(3);
  Wait(DIN_REQ_POINT, kCopyPick);
  EXPECT_EQ(Lines().size(), 4u);
  EXPECT_TRUE(ui->Calls(PortCall::kViewMessageBox).empty());
  ui->Back();
  Ended();
}

}  // namespace
