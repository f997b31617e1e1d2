// The corner delete through the command thread in its three modes: one
// corner, a chain between two picks and every corner in a box; what each
// reports to the other members, the take-backs, the refusals, and a run of
// the box corner delete and the chain delete that ends where it began.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/base/heap/heap_internal.h"
#include "editor/edit/sel_mark.h"
#include "editor/figure/pick_mode_panel.h"
#include "editor/shell/din_internal.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// kConfirm and kUndo both wait for a click: the first comes before a delete is carried out, the
// second before a box run is taken back.
constexpr int kMenu = 40165, kRoot = 1, kConfirm = 8, kUndo = 24;
// The pick mode decides the first request: 9 for a single corner, 154 followed by 155 for the two
// picks of a chain, 106 for a box.
constexpr int kCorner = 9, kChainFrom = 154, kChainTo = 155, kBox = 106;

// A line by its two ends in stored order, so a line and its reverse are different; the chain and
// square tests depend on that.
struct Seg {
  FmtXY a, b;
  bool operator==(const Seg& o) const { return a.x == o.a.x && a.y == o.a.y && b.x == o.b.x && b.y == o.b.y; }
  // An order over all four coordinates, needed by std::sort; lines that share their first end are
  // ordered by the second.
  bool operator<(const Seg& o) const {
    return std::tie(a.x, a.y, b.x, b.y) < std::tie(o.a.x, o.a.y, o.b.x, o.b.y);
  }
};
// Lets a failed comparison print the coordinates instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Seg& s) {
  return o << "(" << s.a.x << "," << s.a.y << ")-(" << s.b.x << "," << s.b.y << ")";
}

struct FigCornerDeleteCmd : tolva::test::FigCommandFixture {
  // Clears message boxes still scripted, so that an expectation left over by a failed test does
  // not reach the next one.
  void TearDown() override {
    tolva::test::MsgBoxScript::Clear();
    FigCommandFixture::TearDown();
  }
  // Writes the panel record and nothing else. A command that is already running takes up the new
  // mode through the DIN_ANS_PANEL answer that the tests send after it.
  void Mode(int32_t mode) { PickModeSet(PANEL_Record(main.get(), kPickModePanelNo), mode); }
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
  static Seg Ends(const QNFigRec& r) { return {{r.u.ends.x1, r.u.ends.y1}, {r.u.ends.x2, r.u.ends.y2}}; }
  // The live lines, sorted.
  std::vector<Seg> Live() {
    std::vector<Seg> out;
    for (const Found& f : Lines()) out.push_back(Ends(f.rec));
    // Sorted so that comparisons do not depend on where in the pages a join or a take-back leaves
    // its records.
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<QNFigRec> LiveRecs() {
    std::vector<QNFigRec> out;
    for (const Found& f : Lines()) out.push_back(f.rec);
    return out;
  }
  // Narrows to one operation on line pages; the closing update with data code 0 is left out by
  // this, so tests that want it read the full list.
  static std::vector<TzmcReport> Of(const std::vector<TzmcReport>& reports, int op) {
    std::vector<TzmcReport> out;
    for (const TzmcReport& r : reports)
      if (r.operation == op && r.dataCode == kPageCodeFigLinePage) out.push_back(r);
    return out;
  }
  // Sorted numbers compare which lines were reported, not in what order. A line reported twice
  // still shows, as its number appears twice.
  static std::vector<int32_t> Numbers(const std::vector<TzmcReport>& reports) {
    std::vector<int32_t> out;
    for (const TzmcReport& r : reports) out.push_back(r.elementNo);
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<int32_t> Sorted(std::vector<int32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  // The three lines of the box and chain runs.
  std::vector<int32_t> Staircase() {
    // Along x, along y, along x again: two corners, at (1000000, 0) and (1000000, 1000000), and
    // free ends at (0, 0) and (2000000, 1000000).
    return {Line(1, {0, 0}, {1000000, 0}), Line(1, {1000000, 0}, {1000000, 1000000}),
            Line(1, {1000000, 1000000}, {2000000, 1000000})};
  }
  // Returns right after the Yes, with the delete perhaps still going on in the command thread. The
  // caller has to Wait for the next request before it looks at the lines.
  void BoxRun(FmtXY a, FmtXY b) {
    ui->Box({a.x, a.y}, {b.x, b.y});
    Wait(DIN_REQ_CLICK, kConfirm);
    ui->Click(true);
  }
};

// ---- Single -------------------------------------------------------------------------

TEST_F(FigCornerDeleteCmd, ACornerOfTwoLinesBecomesOneLineWithTheFirstLinesNumber) {
  const int32_t a = Line(1, {0, 0}, {1000000, 0});
  const int32_t b = Line(1, {1000000, 0}, {1000000, 1000000});
  // Gives the two lines different table numbers, 5 and 6, so the result shows which of them the
  // joined line took its number from.
  Find(b)->tableNo = 6;
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_POINT, kCorner);
  EXPECT_EQ(main->activePanel, kPickModePanelNo);
  ui->Points({{990000, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_TRUE(Find(a)->status & kMarkHighlighted);
  // The pick's own reports are dropped here; what follows belongs to the confirmed delete.
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kCorner);
  const auto live = LiveRecs();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(Ends(live[0]), (Seg{{0, 0}, {1000000, 1000000}}));
  EXPECT_EQ(live[0].tableNo, 5);
  const auto reports = TZMC_TestTakeReports();
  EXPECT_EQ(Numbers(Of(reports, kTzmcDelete)), Sorted({a, b}));
  ASSERT_FALSE(reports.empty());
  // The last report is an update with data code 0, which names no line page and comes after the
  // deletes and the new line.
  EXPECT_EQ(reports.back().operation, kTzmcUpdate);
  EXPECT_EQ(reports.back().dataCode, 0u);
  // In the single mode a Back after a delete ends the command at once, with no question about
  // taking it back.
  ui->Back();
  Ended();
}

// Two kinds of refusal: three lines at (1000000, 0) give an error beep, while the via at (1000000,
// 3000000) makes the command pass over the corner silently.
TEST_F(FigCornerDeleteCmd, ACornerOfThreeLinesBeepsAndOneWithAViaIsLeftAlone) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {1000000, 1000000});
  Line(1, {1000000, 0}, {2000000, 0});
  Line(1, {0, 3000000}, {1000000, 3000000});
  Line(1, {1000000, 3000000}, {1000000, 4000000});
  ViaAt({1000000, 3000000});
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_POINT, kCorner);
  ui->Points({{990000, 0}});
  Wait(DIN_REQ_POINT, kCorner);
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONERROR));
  ui->Points({{990000, 3000000}});
  Wait(DIN_REQ_POINT, kCorner);
  // Still the one beep of the first corner, so the corner with the via was turned down without a
  // sound.
  EXPECT_EQ(Beeps().size(), 1u);
  ui->Space();
  Ended();
  EXPECT_EQ(Live().size(), 5u);
}

// ---- Chain --------------------------------------------------------------------------

TEST_F(FigCornerDeleteCmd, AChainGivesWayToOneLineFromTheFirstPickToTheSecondWhicheverWayItsLinesRun) {
  // The expected line runs from the free end of the line picked first to the free end of the line
  // picked second, whatever direction the stored lines have.
  struct Case {
    const char* what;
    std::vector<Seg> lines;
    FmtXY from, to;  // pick points
    Seg made;
  };
  // The first two cases use the same lines with the picks swapped, which turns the result from (0,
  // 0)-(1000000, 1000000) into (1000000, 1000000)-(0, 0). The last two reverse the middle line,
  // then the outer ones, so that the chain has to be followed from second end to first end as
  // well.
  const Case cases[] = {
      {"two adjacent lines", {{{0, 0}, {1000000, 0}}, {{1000000, 0}, {1000000, 1000000}}},
       {500000, 0}, {1000000, 500000}, {{0, 0}, {1000000, 1000000}}},
      {"picked from the end", {{{0, 0}, {1000000, 0}}, {{1000000, 0}, {1000000, 1000000}}},
       {1000000, 500000}, {500000, 0}, {{1000000, 1000000}, {0, 0}}},
      {"three lines, the middle one reversed",
       {{{0, 0}, {1000000, 0}}, {{1000000, 1000000}, {1000000, 0}}, {{1000000, 1000000}, {2000000, 1000000}}},
       {500000, 0}, {1500000, 1000000}, {{0, 0}, {2000000, 1000000}}},
      {"three lines, the picked ones reversed",
       {{{1000000, 0}, {0, 0}}, {{1000000, 0}, {1000000, 1000000}}, {{2000000, 1000000}, {1000000, 1000000}}},
       {500000, 0}, {1500000, 1000000}, {{0, 0}, {2000000, 1000000}}},
  };
  Mode(kPickModeChain);
  for (const Case& c : cases) {
    std::vector<int32_t> nos;
    for (const Seg& s : c.lines) nos.push_back(Line(1, s.a, s.b));
    ui->MenuRaw(kMenu);
    Wait(DIN_REQ_POINT, kChainFrom);
    EXPECT_EQ(ENV_GetEdgeLeadinInvalid(env), 3);
    ui->Points({{c.from.x, c.from.y}});
    Wait(DIN_REQ_POINT, kChainTo);
    ui->Points({{c.to.x, c.to.y}});
    Wait(DIN_REQ_CLICK, kConfirm);
    // The lines between the two picks are marked too, although nobody picked them; the whole chain
    // is shown before the question.
    for (int32_t no : nos) EXPECT_TRUE(Find(no)->status & kMarkHighlighted) << c.what;
    TZMC_TestTakeReports();
    ui->Click(true);
    Wait(DIN_REQ_POINT, kChainFrom);
    EXPECT_EQ(Live(), std::vector<Seg>{c.made}) << c.what;
    const auto reports = TZMC_TestTakeReports();
    EXPECT_EQ(Numbers(Of(reports, kTzmcDelete)), Sorted(nos)) << c.what;
    // However many lines the chain has, it is replaced by one new line in one step, unlike the box
    // run, which registers a line for each corner.
    EXPECT_EQ(Of(reports, kTzmcRegister).size(), 1u) << c.what;

    ui->Back();  // taken back without a question
    Wait(DIN_REQ_POINT, kChainFrom);
    std::vector<Seg> before = c.lines;
    std::sort(before.begin(), before.end());
    EXPECT_EQ(Live(), before) << c.what;
    // The take-back reports the old lines as updates carrying their full records, since the other
    // members hold them as deleted, and reports the joined line as one delete.
    const auto back = TZMC_TestTakeReports();
    EXPECT_EQ(Numbers(Of(back, kTzmcUpdate)), Sorted(nos)) << c.what;
    for (const TzmcReport& r : Of(back, kTzmcUpdate)) EXPECT_EQ(r.payload.size(), sizeof(QNFigRec));
    EXPECT_EQ(Of(back, kTzmcDelete).size(), 1u) << c.what;
    for (const QNFigRec& r : LiveRecs()) EXPECT_EQ(r.status & (kMarkHighlighted | kMarkSelected), 0u) << c.what;
    ui->Back();  // nothing to take back: the command ends
    Ended();
    // The lead-in value 3 set at the start is back at 0 once the command has ended.
    EXPECT_EQ(ENV_GetEdgeLeadinInvalid(env), 0);
    for (const Found& f : Lines()) Find(f.rec.elementNo)->status |= kFigDeleted;  // out of the next case's way
  }
}

// Both refusals leave the first pick standing and ask for the second again. They sound the
// information beep, not the error beep of a corner with three lines.
TEST_F(FigCornerDeleteCmd, TheSameLineTwiceOrLinesWithoutAChainBeep) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {3000000, 0}, {4000000, 0});
  Mode(kPickModeChain);
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_POINT, kChainFrom);
  ui->Points({{500000, 0}});
  Wait(DIN_REQ_POINT, kChainTo);
  for (FmtXY at : {FmtXY{500000, 0}, FmtXY{3500000, 0}}) {
    ui->Points({{at.x, at.y}});
    Wait(DIN_REQ_POINT, kChainTo);
  }
  ASSERT_EQ(Beeps().size(), 2u);
  for (const PortCall& b : Beeps()) EXPECT_EQ(b.a, int(plat::MB_ICONINFORMATION));
  // Back at the second pick gives up the first one and returns to it; another Back or Space would
  // then end the command.
  ui->Back();
  Wait(DIN_REQ_POINT, kChainFrom);
  ui->Space();
  Ended();
  EXPECT_EQ(Live().size(), 2u);
}

// A chain begun and left for the box mode keeps its buffer for the rest of
// the run; the run's end gives it back with everything else. (The first run
// sets up what the picks keep for the design: the second is measured.)
TEST_F(FigCornerDeleteCmd, ARunLeftInAnotherModeGivesBackWhatItHeld) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {1000000, 1000000});
  long blocks = 0;
  for (int run = 0; run < 2; ++run) {
    // Taken anew in each pass, so after the loop it holds the count from before the second run,
    // the one the final check compares with.
    blocks = MemTestLiveBlocks();
    Mode(kPickModeChain);
    ui->MenuRaw(kMenu);
    Wait(DIN_REQ_POINT, kChainFrom);
    ui->Points({{500000, 0}});
    Wait(DIN_REQ_POINT, kChainTo);
    ui->Back();
    Wait(DIN_REQ_POINT, kChainFrom);
    // The record is changed first and the answer sent second; the running command then switches
    // from the chain picks to the box.
    Mode(kPickModeBox);
    ui->Answer(DIN_ANS_PANEL, 0, nullptr);
    Wait(DIN_REQ_BOX, kBox);
    ui->Space();
    Ended();
  }
  EXPECT_EQ(MemTestLiveBlocks(), blocks);
  EXPECT_EQ(Live().size(), 2u);
}

// ---- Box ----------------------------------------------------------------------------

TEST_F(FigCornerDeleteCmd, ABoxJoinsItsCornersIntoOneLineAndBackRestoresThem) {
  const std::vector<int32_t> three = Staircase();
  const std::vector<Seg> before = Live();
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_POINT, kCorner);
  Mode(kPickModeBox);
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);  // the panel switches the mode
  Wait(DIN_REQ_BOX, kBox);
  TZMC_TestTakeReports();
  // The box reaches 100000 beyond the staircase on every side, so both corners and all three lines
  // lie inside it.
  BoxRun({-100000, -100000}, {2100000, 1100000});
  Wait(DIN_REQ_BOX, kBox);
  const auto live = LiveRecs();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(Ends(live[0]), (Seg{{0, 0}, {2000000, 1000000}}));
  // The new line carries kSelNewMark as long as the run can be taken back; the marks of the pick
  // are already off.
  EXPECT_EQ(live[0].status & (kSelNewMark | kMarkSelected | kMarkHighlighted), kSelNewMark);
  auto reports = TZMC_TestTakeReports();
  // The three picked lines and the line made at the first corner.
  const auto deleted = Of(reports, kTzmcDelete);
  EXPECT_EQ(deleted.size(), 4u);
  for (int32_t no : three)
    EXPECT_EQ(std::count_if(deleted.begin(), deleted.end(), [&](const TzmcReport& r) { return r.elementNo == no; }), 1);
  // Two corners, two registrations: first a line over one corner, then the final line over both.
  // The first one is used up by the second join, which makes it the fourth delete above.
  EXPECT_EQ(Of(reports, kTzmcRegister).size(), 2u);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(true, &running), 0) << "refused while the run may be taken back";

  ui->Back();
  Wait(DIN_REQ_CLICK, kUndo);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(Live(), before);
  reports = TZMC_TestTakeReports();
  // The take-back deletes just the line that was left. The one made in between was already
  // reported deleted during the run and is not mentioned again.
  EXPECT_EQ(Numbers(Of(reports, kTzmcDelete)), std::vector<int32_t>{live[0].elementNo});
  EXPECT_EQ(Numbers(Of(reports, kTzmcUpdate)), Sorted(three));
  for (const TzmcReport& r : Of(reports, kTzmcUpdate)) EXPECT_EQ(r.payload.size(), sizeof(QNFigRec));
  for (const QNFigRec& r : LiveRecs()) EXPECT_EQ(r.status & (kSelNewMark | kMarkSelected | kMarkHighlighted), 0u);
  ui->Back();
  Ended();
}

TEST_F(FigCornerDeleteCmd, ANewBoxOrTheFinishKeepsTheRunWithoutItsMark) {
  Staircase();
  Line(1, {0, 5000000}, {1000000, 5000000});
  Line(1, {1000000, 5000000}, {1000000, 6000000});
  Mode(kPickModeBox);
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_BOX, kBox);
  BoxRun({-100000, -100000}, {2100000, 1100000});
  Wait(DIN_REQ_BOX, kBox);
  ui->Box({50000000, 50000000}, {60000000, 60000000});  // catches nothing, but the run is settled
  Wait(DIN_REQ_BOX, kBox);
  for (const QNFigRec& r : LiveRecs()) EXPECT_EQ(r.status & kSelNewMark, 0u);
  // The empty box has already settled the earlier run, so Back asks no question and ends the
  // command.
  ui->Back();  // nothing to take back: the command ends
  Ended();
  // The staircase as one line, plus the two lines further up that no box has touched yet.
  EXPECT_EQ(Live().size(), 3u);

  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_BOX, kBox);
  BoxRun({-100000, 4900000}, {1100000, 6100000});
  Wait(DIN_REQ_BOX, kBox);
  // The finish by Space settles the second run as the empty box did the first, and takes the mark
  // off its line too.
  ui->Space();
  Ended();
  const auto live = LiveRecs();
  ASSERT_EQ(live.size(), 2u);
  for (const QNFigRec& r : live) EXPECT_EQ(r.status & kSelNewMark, 0u);
}

// Three lines meet at (1000000, 0), so the box fails as a whole: the ordinary corner at (3000000,
// 1000000) is not joined either, and no line is reported deleted or registered.
TEST_F(FigCornerDeleteCmd, ABoxWithATJunctionIsRefusedWhole) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {2000000, 0});
  Line(1, {1000000, 0}, {1000000, 1000000});
  Line(1, {3000000, 0}, {3000000, 1000000});  // a plain corner beside it
  Line(1, {3000000, 1000000}, {4000000, 1000000});
  const std::vector<Seg> before = Live();
  Mode(kPickModeBox);
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_BOX, kBox);
  // Has to be scripted before BoxRun, because the message comes up while the command works on the
  // box.
  tolva::test::MsgBoxScript::Expect("多分岐がありました。再度指定してください");
  TZMC_TestTakeReports();
  BoxRun({-100000, -100000}, {4100000, 1100000});
  Wait(DIN_REQ_BOX, kBox);
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "図形線Ｃ削除");
  EXPECT_EQ(Live(), before);
  for (const QNFigRec& r : LiveRecs()) EXPECT_EQ(r.status & (kMarkSelected | kMarkHighlighted), 0u);
  const auto reports = TZMC_TestTakeReports();
  EXPECT_TRUE(Of(reports, kTzmcDelete).empty());
  EXPECT_TRUE(Of(reports, kTzmcRegister).empty());
  ui->Back();
  Ended();
}

// Joining over (0, 0) and (1000000, 0) turns three sides into (0, 1000000)-(1000000, 1000000),
// which lies on the fourth side in the other direction. One more join would give a line starting
// and ending in the same point, so the run stops at two.
TEST_F(FigCornerDeleteCmd, ASquareFoldsToTwoLinesAndNoLineWithoutLength) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {1000000, 1000000});
  Line(1, {1000000, 1000000}, {0, 1000000});
  Line(1, {0, 1000000}, {0, 0});
  Mode(kPickModeBox);
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_BOX, kBox);
  BoxRun({-100000, -100000}, {1100000, 1100000});
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(Live(), (std::vector<Seg>{{{0, 1000000}, {1000000, 1000000}}, {{1000000, 1000000}, {0, 1000000}}}));
  ui->Back();
  Wait(DIN_REQ_CLICK, kUndo);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBox);
  // Taking the run back brings all four sides back, even though lines made on the way had replaced
  // them.
  EXPECT_EQ(Live().size(), 4u);
  ui->Back();
  Ended();
}

// ---- With the chain delete -------------------------------------------------------------

TEST_F(FigCornerDeleteCmd, ABoxRunTakenBackAndAChainDeleteTakenBackLeaveTheDesignAsItWas) {
  const std::vector<int32_t> three = Staircase();
  const std::vector<Seg> before = Live();
  Mode(kPickModeBox);
  // Emptied before the command starts, so the reports read after its end cover the run and its
  // take-back together.
  TZMC_TestTakeReports();
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_BOX, kBox);
  BoxRun({-100000, -100000}, {2100000, 1100000});
  Wait(DIN_REQ_BOX, kBox);
  ui->Back();
  Wait(DIN_REQ_CLICK, kUndo);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBox);
  ui->Space();
  Ended();
  auto reports = TZMC_TestTakeReports();
  const std::vector<TzmcReport> boxDeletes = Of(reports, kTzmcDelete), boxRestores = Of(reports, kTzmcUpdate);
  EXPECT_EQ(boxDeletes.size(), 5u) << "three picked, one made at the first corner, the last one made";
  EXPECT_EQ(Numbers(boxRestores), Sorted(three));

  // This command removes the chain without putting a line in its place. Its steps have their own
  // numbers: 65 for the first pick, 66 for the second.
  ui->MenuRaw(40063);
  Wait(DIN_REQ_POINT, 65);
  ui->Points({{500000, 0}});
  Wait(DIN_REQ_POINT, 66);
  // The picks are on the first and the third line; the middle one goes with them as part of the
  // chain.
  ui->Points({{1500000, 1000000}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, 65);
  EXPECT_TRUE(Live().empty());
  // Taken back at once: the next wait is for the first pick, with no question between.
  ui->Back();
  Wait(DIN_REQ_POINT, 65);
  ui->Space();
  Ended();
  EXPECT_EQ(Live(), before);
  for (const QNFigRec& r : LiveRecs()) EXPECT_EQ(r.status & (kSelNewMark | kMarkSelected | kMarkHighlighted), 0u);
  reports = TZMC_TestTakeReports();
  // Three deletes and three updates for the same numbers: the lines come back as the records they
  // were, not as new ones.
  EXPECT_EQ(Numbers(Of(reports, kTzmcDelete)), Sorted(three));
  EXPECT_EQ(Numbers(Of(reports, kTzmcUpdate)), Sorted(three));
}

}  // namespace
