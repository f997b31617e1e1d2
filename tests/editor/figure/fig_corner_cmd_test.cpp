// The corner add and corner move through the command thread: the split
// line, the corner moved with what meets there (a VIA with its flashes
// too), the angle lock, the move taken back or kept, the line-select mode
// and what is announced to the other members on every way out.
#include <gtest/gtest.h>

#include "core/db/figures/flash_lists.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/page_lists.h"
#include "editor/figure/fig_corner_cmd.h"
#include "editor/figure/fig_panels.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// Several steps wait for the same DIN_REQ_POINT, so the number beside it in Wait is what tells
// them apart: 13 is the pick of the line, 23 the point where it is split.
constexpr int kAddPick = 13, kAddPoint = 23, kCorner = 9, kMoveTo = 10, kBackAsk = 24, kLineEnd = 120;
constexpr int kMoreEnds = 121, kRoot = 1;
constexpr int kCornerAdd = 40164, kCornerMove = 40163;

// What ForEachRecord needs to walk the flash pages: the record type, the page list kind and the
// level, read from key 1 of the page and narrowed to 16 bits.
struct FlashKind {
  using Rec = QNFigRec;
  static constexpr int kKind = kKindEditListByLevel;
  static int16_t Level(const DataPH* p) { return static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1)); }
};

struct FigCornerCmd : tolva::test::FigCommandFixture {
  void SetUp() override {
    FigCommandFixture::SetUp();
    SetAperture(9, 1000, 1000);
  }
  // Direction counts: a line stored from a to b does not match b to a, so these checks also pin
  // which end moved.
  static bool Ends(const QNFigRec& r, FmtXY a, FmtXY b) {
    return r.u.ends.x1 == a.x && r.u.ends.y1 == a.y && r.u.ends.x2 == b.x && r.u.ends.y2 == b.y;
  }
  // Searches by ends because the pieces of a split get numbers the test does not know beforehand.
  bool LiveLine(FmtXY a, FmtXY b) {
    for (const Found& f : Lines())
      if (Ends(f.rec, a, b)) return true;
    return false;
  }
  // Goes straight into the level's list without any command, with table number 9 naming the
  // aperture defined in SetUp.
  void Flash(int16_t level, FmtXY at) {
    QNFigRec r{};
    r.kind = kFigKindFlash;
    r.tableNo = 9;
    r.p.pos.x = at.x, r.p.pos.y = at.y;
    EXPECT_NE(TmpList_Append(level, &r, nullptr), nullptr);
  }
  std::vector<FmtXY> Flashes() {
    std::vector<FmtXY> out;
    by_flag::ForEachRecord<FlashKind>([&](DataPH*, int16_t, QNFigRec& r) {
      // A deleted record stays in its page with a flag set, so the walk meets it and has to leave
      // it out here.
      if (r.kind == kFigKindFlash && !FigIsDeleted(r)) out.push_back({r.p.pos.x, r.p.pos.y});
      return true;
    });
    return out;
  }
  // Keeps the order of the reports and drops those with another data code, so a via's or taper's
  // reports cannot disturb the expected sequence.
  static std::vector<int> LineOps(const std::vector<TzmcReport>& reports) {
    std::vector<int> out;
    for (const TzmcReport& r : reports)
      if (r.dataCode == kPageCodeFigLinePage) out.push_back(r.operation);
    return out;
  }
  // A command counts as ended when nothing is requested any more and the step is back at the root,
  // number 1.
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
  // The value must be in the panel before the answer is sent, since the answer carries no state,
  // only the number of the field.
  void LineSelect(int32_t state) {
    PanelSet(FigValues(), fig_values::kLineSelectState, state);
    ui->Answer(DIN_ANS_PANEL, kFigLineSelect, nullptr);
  }
};

TEST_F(FigCornerCmd, ACornerAddSplitsThePickedLineAtTheNewPoint) {
  const int32_t no = Line(1, {0, 0}, {1000000, 0});
  ui->MenuRaw(kCornerAdd);
  Wait(DIN_REQ_POINT, kAddPick);
  EXPECT_EQ(ENV_GetEdgeCatchMode(env), 1);
  EXPECT_EQ(ENV_GetEdgeLeadinInvalid(env), 3);
  ui->Points({{0, 900000}});  // nothing there
  Wait(DIN_REQ_POINT, kAddPick);
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONERROR));
  // Empties the record, so that the next take holds what the successful pick announced and nothing
  // of the start or the missed pick.
  TZMC_TestTakeReports();
  ui->Points({{500000, 0}});
  Wait(DIN_REQ_POINT, kAddPoint);
  EXPECT_EQ(ENV_GetEdgeLeadinInvalid(env), 0);
  EXPECT_EQ(Find(no)->status & (kMarkHighlighted | kMarkSelected), kMarkHighlighted | kMarkSelected);
  // One picked line gives two lock reports; letting it go in the next test gives two unlocks to
  // match.
  EXPECT_EQ(LineOps(TZMC_TestTakeReports()), (std::vector<int>{kTzmcLock, kTzmcLock}));
  ui->Points({{500000, 200000, 0}});
  Wait(DIN_REQ_POINT, kAddPick);
  // The split line can still be found by its old number; the deleted flag is what marks it as
  // gone.
  EXPECT_TRUE(FigIsDeleted(*Find(no)));
  EXPECT_TRUE(LiveLine({0, 0}, {500000, 200000}));
  EXPECT_TRUE(LiveLine({500000, 200000}, {1000000, 0}));
  EXPECT_EQ(LineOps(TZMC_TestTakeReports()), (std::vector<int>{kTzmcDelete, kTzmcRegister, kTzmcRegister}));
  ui->Back();
  Ended();
  // Both values live in the environ, which outlasts the command, so ending must put back the catch
  // mode 1 and the lead-in value 3 or 0 it set.
  EXPECT_EQ(ENV_GetEdgeCatchMode(env), 0);
  EXPECT_EQ(ENV_GetEdgeLeadinInvalid(env), 0);
}

TEST_F(FigCornerCmd, BackAtTheNewPointOfACornerAddReleasesTheLine) {
  const int32_t no = Line(1, {0, 0}, {1000000, 0});
  ui->MenuRaw(kCornerAdd);
  Wait(DIN_REQ_POINT, kAddPick);
  ui->Points({{500000, 0}});
  Wait(DIN_REQ_POINT, kAddPoint);
  TZMC_TestTakeReports();
  // From (999800, 500) to the end (1000000, 0) it is 200 by 500, about 539 long. The refusal stays
  // at this step and keeps the line held.
  ui->Points({{999800, 500, 0}});  // the second piece would be too short
  Wait(DIN_REQ_POINT, kAddPoint);
  EXPECT_FALSE(FigIsDeleted(*Find(no)));
  ui->Back();
  Wait(DIN_REQ_POINT, kAddPick);
  EXPECT_EQ(Find(no)->status & (kMarkHighlighted | kMarkSelected), 0u);
  // The reports were emptied before the refused point, so these two unlocks being alone also shows
  // that the refusal announced nothing about the line.
  EXPECT_EQ(LineOps(TZMC_TestTakeReports()), (std::vector<int>{kTzmcUnlock, kTzmcUnlock}));
  EXPECT_EQ(ENV_GetEdgeLeadinInvalid(env), 3);
  ui->Back();
  Ended();
}

TEST_F(FigCornerCmd, ThreeLinesAndAViaWithItsFlashesMoveWithTheCornerAndBackAsksFirst) {
  const int32_t a = Line(1, {0, 0}, {500000, 0});
  const int32_t b = Line(1, {500000, 0}, {500000, 500000});
  const int32_t c = Line(1, {500000, 0}, {1000000, -500000});
  const int32_t via = ViaAt({500000, 0});
  Flash(1, {500000, 0});
  Flash(2, {500000, 0});
  ENV_SetLock(env, 1);  // not applied with three lines at the corner
  ui->MenuRaw(kCornerMove);
  Wait(DIN_REQ_POINT, kCorner);
  // The pick is on the first line, 100000 from (500000, 0) and 400000 from (0, 0); the nearer end
  // becomes the corner.
  ui->Points({{400000, 0}});
  Wait(DIN_REQ_POINT, kMoveTo);
  for (int32_t no : {a, b, c, via}) EXPECT_TRUE(Find(no)->status & kMarkHighlighted) << no;
  // With the lock in force this point could not stand: the first line would run 600000 by 100000,
  // which is no multiple of 45 degrees.
  ui->Points({{600000, 100000}});
  Wait(DIN_REQ_POINT, kCorner);
  EXPECT_TRUE(Ends(*Find(a), {0, 0}, {600000, 100000}));
  EXPECT_TRUE(Ends(*Find(b), {600000, 100000}, {500000, 500000}));
  EXPECT_TRUE(Ends(*Find(c), {600000, 100000}, {1000000, -500000}));
  EXPECT_EQ(Find(via)->p.pos.x, 600000);
  EXPECT_EQ(Find(via)->p.pos.y, 100000);
  for (const FmtXY& f : Flashes()) EXPECT_TRUE(f.x == 600000 && f.y == 100000);
  for (int32_t no : {a, b, c, via}) EXPECT_EQ(Find(no)->status & (kMarkHighlighted | kMarkSelected), 0u) << no;

  ui->Back();
  Wait(DIN_REQ_CLICK, kBackAsk);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(true, &running), 0) << "refused while the question waits";
  ui->Click(true);
  Wait(DIN_REQ_POINT, kCorner);
  // Yes to the question restores the line, the via and the flashes together, and the command goes
  // on with the next corner instead of ending.
  EXPECT_TRUE(Ends(*Find(a), {0, 0}, {500000, 0}));
  EXPECT_EQ(Find(via)->p.pos.x, 500000);
  for (const FmtXY& f : Flashes()) EXPECT_TRUE(f.x == 500000 && f.y == 0);
  ui->Back();  // nothing left to take back
  Ended();
}

TEST_F(FigCornerCmd, NoToTheMoveBackKeepsTheMove) {
  const int32_t a = Line(1, {0, 0}, {500000, 0});
  Line(1, {500000, 0}, {500000, 500000});
  ui->MenuRaw(kCornerMove);
  Wait(DIN_REQ_POINT, kCorner);
  ui->Points({{490000, 0}});
  Wait(DIN_REQ_POINT, kMoveTo);
  ui->Points({{600000, 0, 0}});
  Wait(DIN_REQ_POINT, kCorner);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackAsk);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kCorner);
  EXPECT_TRUE(Ends(*Find(a), {0, 0}, {600000, 0}));
  // The answer No has settled the move, so this Back finds nothing to ask about and ends the
  // command.
  ui->Back();
  Ended();
}

TEST_F(FigCornerCmd, TheAngleLockPutsTheCornerWhereBothLinesRunAtFortyFiveDegrees) {
  const int32_t a = Line(1, {0, 0}, {500000, 500000});
  const int32_t b = Line(1, {500000, 500000}, {1000000, 1000000});
  ENV_SetLock(env, 1);
  ui->MenuRaw(kCornerMove);
  Wait(DIN_REQ_POINT, kCorner);
  ui->Points({{490000, 490000}});
  Wait(DIN_REQ_POINT, kMoveTo);
  // The given point is not kept. The corner lands on (1000000, 0), where the first line runs along
  // x from (0, 0) and the second along y to (1000000, 1000000).
  ui->Points({{1000000, 100000, 4}});  // grid-rounded
  Wait(DIN_REQ_POINT, kCorner);
  EXPECT_TRUE(Ends(*Find(a), {0, 0}, {1000000, 0}));
  EXPECT_TRUE(Ends(*Find(b), {1000000, 0}, {1000000, 1000000}));
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackAsk);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kCorner);
  ui->Back();
  Ended();
}

TEST_F(FigCornerCmd, LineSelectRestartsThePickAndTakesOnlyLinesEndingOnTheCorner) {
  const int32_t a = Line(1, {0, 0}, {500000, 0});
  const int32_t b = Line(1, {500000, 0}, {500000, 500000});
  const int32_t other = Line(1, {0, 300000}, {1000000, 300000});
  ui->MenuRaw(kCornerMove);
  Wait(DIN_REQ_POINT, kCorner);
  ui->Points({{400000, 0}});
  Wait(DIN_REQ_POINT, kMoveTo);
  // Drops the locks of the pick, leaving the release caused by the mode change to be read alone.
  TZMC_TestTakeReports();
  LineSelect(2);  // turned on while a corner waits: released, started over
  Wait(DIN_REQ_POINT, kLineEnd);
  EXPECT_EQ(Find(a)->status & kMarkHighlighted, 0u);
  EXPECT_EQ(LineOps(TZMC_TestTakeReports()), (std::vector<int>{kTzmcUnlock, kTzmcUnlock}));
  // Nearer to (500000, 0) than to (0, 0), so this first pick fixes the corner that the further
  // lines must share.
  ui->Points({{450000, 0}});
  Wait(DIN_REQ_POINT, kMoreEnds);
  // The picked line ends at (1000000, 300000) on this side. It is refused with a beep, stays
  // unmarked, and the lines chosen so far are kept.
  ui->Points({{900000, 300000}});  // its nearer end is not the corner
  Wait(DIN_REQ_POINT, kMoreEnds);
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONERROR));
  EXPECT_EQ(Find(other)->status & kMarkHighlighted, 0u);
  // On the second line, 50000 from its end at (500000, 0), which is the corner, so it joins the
  // choice.
  ui->Points({{500000, 50000}});
  Wait(DIN_REQ_POINT, kMoreEnds);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(true, &running), 0) << "refused while lines are chosen";
  // Space closes the choosing and asks for the target point; until then the step keeps taking
  // further lines.
  ui->Space();
  Wait(DIN_REQ_POINT, kMoveTo);
  ui->Points({{600000, 0, 0}});
  // The mode stays on after a move, so the command returns to the line-select pick and not to the
  // plain corner pick.
  Wait(DIN_REQ_POINT, kLineEnd);
  EXPECT_TRUE(Ends(*Find(a), {0, 0}, {600000, 0}));
  EXPECT_TRUE(Ends(*Find(b), {600000, 0}, {500000, 500000}));
  for (int32_t no : {a, b}) EXPECT_EQ(Find(no)->status & (kMarkHighlighted | kMarkSelected), 0u);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackAsk);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kLineEnd);
  EXPECT_TRUE(Ends(*Find(a), {0, 0}, {500000, 0}));
  ui->Back();
  Ended();
}

TEST_F(FigCornerCmd, LineSelectTakesAtMostTwoHundredFiftySixLines) {
  // Set before the command starts, so its first request is already the line-select pick.
  PanelSet(FigValues(), fig_values::kLineSelectState, 2);
  // A fan of lines from the shared end (0, 0), their other ends 2000 apart, so that any number of
  // them can meet in one corner.
  for (int i = 0; i < 257; ++i) Line(1, {0, 0}, {1000000, 2000 * i});
  ui->MenuRaw(kCornerMove);
  Wait(DIN_REQ_POINT, kLineEnd);
  for (int i = 0; i < 257; ++i) {
    // Line i passes exactly through (1000, 2 * i), because it rises 2000 * i over 1000000. The
    // point is also close to the shared end, which makes (0, 0) the corner for every pick.
    ui->Points({{1000, 2 * i}});
    Wait(DIN_REQ_POINT, i == 0 ? kMoreEnds : kMoreEnds);
  }
  ASSERT_EQ(Beeps().size(), 1u) << "the 257th";
  EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONERROR));
  int held = 0;
  for (const Found& f : Lines()) held += (f.rec.status & kMarkHighlighted) != 0;
  EXPECT_EQ(held, 256);
  ui->Space();
  Wait(DIN_REQ_POINT, kMoveTo);
  // Back at the target point drops the whole choice of 256 lines, not just the last one taken.
  ui->Back();
  Wait(DIN_REQ_POINT, kLineEnd);
  for (const Found& f : Lines()) EXPECT_EQ(f.rec.status & kMarkHighlighted, 0u);
  ui->Back();
  Ended();
}

}  // namespace
