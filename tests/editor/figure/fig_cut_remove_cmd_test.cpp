// The chamfer and fillet removal through the command thread: the corner
// given back, what stays (branching, no crossing, parallel neighbours,
// outside the work area), the crossing taken of two, the box leaving
// elements with tapers out, and what the other members are told.
#include <gtest/gtest.h>

#include "core/db/figures/fig_taper.h"
#include "editor/figure/fig_cut_remove_cmd.h"
#include "editor/figure/fig_pick_list.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// Builds chamfers and fillets by hand, as shortened neighbours plus an element carrying the corner
// mark, then runs the two removal commands on them through scripted input. The checks cover
// whether the cut is deleted and its neighbours run on to their crossing, or whether the cut stays
// and in what state. A removal goes from pick or box to confirmation and back to the pick, so a
// cut that turns out not to be removable has still been highlighted and confirmed first. The
// reports to the other members are checked where their order matters.
constexpr int kPick = 9, kBox = 106, kConfirm = 8, kRoot = 1;
constexpr int kChamferRemove = 40347, kFilletRemove = 40345;

struct FigCutRemove : tolva::test::FigCommandFixture {
  void SetUp() override {
    FigCommandFixture::SetUp();
    tolva::test::MsgBoxScript::AllowAll();
  }
  // The commands know a chamfer or fillet by this mark alone, so an ordinary line or arc becomes
  // one here. The number is returned so the call can wrap Line or Arc.
  int32_t Cut(int32_t no) {
    Find(no)->status |= kFigCornerCut;
    return no;
  }
  static bool Ends(const QNFigRec& r, FmtXY a, FmtXY b) {
    return r.u.ends.x1 == a.x && r.u.ends.y1 == a.y && r.u.ends.x2 == b.x && r.u.ends.y2 == b.y;
  }
  void SetMode(int menu, int32_t mode) {
    PanelSet(FigValues(), menu == kChamferRemove ? fig_values::kChamferMode : fig_values::kFilletMode, mode);
  }
  // A single removal picked at 'at' and confirmed; back at the pick.
  void RemoveAt(int menu, FmtXY at) {
    // Also used for cuts that cannot be removed: they too reach the confirmation, and the command
    // returns to the pick either way.
    ui->MenuRaw(menu);
    Wait(DIN_REQ_POINT, kPick);
    ui->Points({{at.x, at.y}});
    Wait(DIN_REQ_CLICK, kConfirm);
    ui->Click(true);
    Wait(DIN_REQ_POINT, kPick);
  }
  void Finish() {
    ui->Back();
    Wait(DIN_REQ_NONE, kRoot);
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const PortCall& c : ui->Calls(PortCall::kViewMessageBox)) out.push_back(c.text + "|" + c.caption);
    return out;
  }
};

// Two lines at right angles cut at (1000000, 0) by a chamfer of 100000.
struct Chamfered {
  int32_t a, b, cut;
};
// Braced initialisers are evaluated left to right, so the two neighbours are stored before the
// cut.
Chamfered MakeChamfer(FigCutRemove& t) {
  return {t.Line(1, {0, 0}, {900000, 0}), t.Line(1, {1000000, 100000}, {1000000, 1000000}),
          t.Cut(t.Line(1, {900000, 0}, {1000000, 100000}))};
}

TEST_F(FigCutRemove, RemovingAChamferGivesTheCornerBackAndReportsEachChange) {
  const Chamfered c = MakeChamfer(*this);
  ui->MenuRaw(kChamferRemove);
  Wait(DIN_REQ_POINT, kPick);
  // Drawn while the command is already waiting, well above the chamfer, so the pick at its middle
  // can hit nothing else.
  const int32_t plain = Line(1, {0, 500000}, {900000, 500000});
  ui->Points({{450000, 500000}});  // a line without the mark is not taken
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Find(plain)->status & kMarkHighlighted, 0u);
  ui->Points({{950000, 50000}});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_TRUE(Find(c.cut)->status & kMarkHighlighted);
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_TRUE(FigIsDeleted(*Find(c.cut)));
  EXPECT_TRUE(Ends(*Find(c.a), {0, 0}, {1000000, 0}));
  EXPECT_TRUE(Ends(*Find(c.b), {1000000, 0}, {1000000, 1000000}));
  // The values derived from the ends must follow them: the length grows from 900000 to 1000000 on
  // one line, and so does the stored rise on the other.
  EXPECT_EQ(Find(c.a)->length, 1000000);
  EXPECT_EQ(Find(c.b)->p.d.dy, 1000000);
  std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  // The order is part of the check: the cut goes first, then its two neighbours are updated, and
  // one update with data code 0 closes the list.
  EXPECT_EQ(Ops(reports), (std::vector<std::pair<int, uint32_t>>{{kTzmcDelete, kPageCodeFigLinePage},
                                                                 {kTzmcUpdate, kPageCodeFigLinePage},
                                                                 {kTzmcUpdate, kPageCodeFigLinePage},
                                                                 {kTzmcUpdate, 0}}));
  EXPECT_EQ(reports[0].elementNo, c.cut);
  EXPECT_EQ(reports[1].payload.size(), 60u);
  Finish();
}

TEST_F(FigCutRemove, ChamfersThatCannotBeRemovedStayWithoutTheirHighlight) {
  struct Case {
    const char* what;
    bool third, parallel, far;
    // Says whether the corner mark survives. A branching chamfer keeps it and can be tried again;
    // one whose neighbours have no usable crossing loses it and becomes an ordinary line.
    bool keepsMark;
    const char* box;
  };
  const Case cases[] = {
      {"a third line at the chamfer is branching", true, false, false, true,
       "多分岐であるため処理をしませんでした。|面取り"},
      {"parallel neighbours: an ordinary line", false, true, false, false, nullptr},
      {"a crossing outside the work area: an ordinary line", false, false, true, false, nullptr},
  };
  for (const Case& k : cases) {
    ui->ClearCalls();
    int32_t cut = 0;
    if (k.parallel) {
      Line(1, {0, 0}, {900000, 0});
      Line(1, {1000000, 100000}, {2000000, 100000});
      cut = Cut(Line(1, {900000, 0}, {1000000, 100000}));
    } else if (k.far) {  // nearly parallel: they meet far beyond the work area
      Line(1, {-1000000, 0}, {900000, 0});
      // This line rises 1000 over 2000000, one unit in 2000. Falling 100000 to the level of the
      // other line takes 200000000 to the left, so they meet at x = -199000000.
      Line(1, {1000000, 100000}, {3000000, 101000});
      cut = Cut(Line(1, {900000, 0}, {1000000, 100000}));
    } else {
      cut = MakeChamfer(*this).cut;
    }
    // Ends where the chamfer meets the first line, so three elements share that point.
    if (k.third) Line(1, {900000, 0}, {900000, -500000});
    // A copy, because Find gives access to the live record and a change made by the command would
    // show in both sides of the comparison.
    const QNFigRec before = *Find(cut);
    RemoveAt(kChamferRemove, {950000, 50000});
    const QNFigRec& after = *Find(cut);
    EXPECT_FALSE(FigIsDeleted(after)) << k.what;
    EXPECT_TRUE(Ends(after, {before.u.ends.x1, before.u.ends.y1}, {before.u.ends.x2, before.u.ends.y2})) << k.what;
    EXPECT_EQ((after.status & kFigCornerCut) != 0, k.keepsMark) << k.what;
    EXPECT_EQ(after.status & (kMarkHighlighted | kMarkSelected), 0u) << k.what;
    EXPECT_EQ(Boxes(), k.box ? std::vector<std::string>{k.box} : std::vector<std::string>{}) << k.what;
    Finish();
    for (Found& f : Lines()) Find(f.rec.elementNo)->status |= kFigDeleted;  // out of the next case's way
  }
}

TEST_F(FigCutRemove, RemovingAFilletBetweenTwoLinesGivesTheCornerBack) {
  const int32_t a = Line(1, {0, 0}, {900000, 0});
  const int32_t b = Line(1, {1000000, 100000}, {1000000, 1000000});
  const int32_t arc = Cut(Arc(1, kFigKindArcCcw, {900000, 100000}, {900000, 0}, {1000000, 100000}, 100000));
  TZMC_TestTakeReports();
  // The middle of the arc: 100000 times 0.70711 is 70711, so 900000 + 70711 and 100000 - 70711.
  RemoveAt(kFilletRemove, {970711, 29289});
  EXPECT_TRUE(FigIsDeleted(*Find(arc)));
  EXPECT_TRUE(Ends(*Find(a), {0, 0}, {1000000, 0}));
  EXPECT_TRUE(Ends(*Find(b), {1000000, 0}, {1000000, 1000000}));
  Finish();
}

TEST_F(FigCutRemove, AFilletBetweenALineAndAnArcTakesTheCrossingNearerTheMeetingEnd) {
  // The arc's circle (centre (500000, 300000), radius 500000) meets the
  // line's extension at (100000, 0) and (900000, 0).
  const int32_t line = Line(1, {-1000000, 0}, {-300000, 0});
  const int32_t arc = Arc(1, kFigKindArcCw, {500000, 300000}, {0, 300000}, {200000, 700000}, 500000);
  const int32_t fillet = Cut(Arc(1, kFigKindArcCw, {0, 0}, {-300000, 0}, {0, 300000}, 300000));
  // The middle of the fillet, 300000 from the origin at 135 degrees.
  RemoveAt(kFilletRemove, {-212132, 212132});
  EXPECT_TRUE(FigIsDeleted(*Find(fillet)));
  // From the line's old end at x = -300000 the crossings are 400000 and 1200000 away, so the
  // nearer one at 100000 is taken. Both neighbours grow to it, the arc backwards from (0, 300000).
  EXPECT_TRUE(Ends(*Find(line), {-1000000, 0}, {100000, 0}));
  EXPECT_TRUE(Ends(*Find(arc), {100000, 0}, {200000, 700000}));
  Finish();
}

TEST_F(FigCutRemove, AFilletWhoseNeighboursDoNotCrossInTheWorkAreaStaysUnhighlighted) {
  struct Case {
    const char* what;
    FmtXY a1, a2, b1, b2;
  };
  const Case cases[] = {
      {"parallel neighbours", {0, 0}, {900000, 0}, {1000000, 100000}, {0, 100000}},
      // Nearly parallel: they would meet at x = -199000000, beyond the work area.
      {"a crossing outside the work area", {-1000000, 0}, {900000, 0}, {1000000, 100000}, {3000000, 101000}},
  };
  for (const Case& k : cases) {
    const int32_t a = Line(1, k.a1, k.a2), b = Line(1, k.b1, k.b2);
    const int32_t arc = Cut(Arc(1, kFigKindArcCcw, {900000, 100000}, {900000, 0}, {1000000, 100000}, 100000));
    RemoveAt(kFilletRemove, {970711, 29289});
    EXPECT_FALSE(FigIsDeleted(*Find(arc))) << k.what;
    EXPECT_EQ(Find(arc)->status & (kMarkHighlighted | kMarkSelected), 0u) << k.what;
    // Unlike a chamfer in the same position, the fillet keeps its corner mark and can still be
    // picked for removal.
    EXPECT_TRUE(Find(arc)->status & kFigCornerCut) << k.what;
    EXPECT_TRUE(Ends(*Find(a), k.a1, k.a2) && Ends(*Find(b), k.b1, k.b2)) << k.what;
    Finish();
    for (int32_t no : {a, b, arc}) Find(no)->status |= kFigDeleted;  // out of the next case's way
  }
}

TEST_F(FigCutRemove, ABoxRemovesTheChamfersInItButNotThoseCarryingTapers) {
  const Chamfered free = MakeChamfer(*this);
  // A second corner, its chamfer carrying a taper.
  Line(1, {0, -2000000}, {900000, -2000000});
  Line(1, {1000000, -1900000}, {1000000, -1000000});
  // The same corner shape 2000000 lower, so the taper is the only difference that matters between
  // the two chamfers.
  const int32_t tapered = Cut(Line(1, {900000, -2000000}, {1000000, -1900000}));
  FigTaperRec t{};
  DDM_MakeFmtFigTaper(ctx, 1, 5, 0, 0, kFigTaperStraight, 900000, -2000000, 900000, -2000000, 0, 0, 0, 5000, 900000,
                      -2000000, 20000, kFigTaperAtFirst, &t);
  // Registering under the cut's own taper page is what makes this chamfer carry the taper.
  ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &Find(tapered)->taperPage), nullptr);
  SetMode(kChamferRemove, 2);
  ui->MenuRaw(kChamferRemove);
  Wait(DIN_REQ_BOX, kBox);
  // Holds both chamfers whole but only the near ends of the long lines. The free chamfer's
  // neighbour is still extended, though it starts outside the box.
  ui->Box({800000, 200000}, {1100000, -2100000});
  Wait(DIN_REQ_CLICK, kConfirm);
  // The tapered chamfer is left out when the box is collected, before the confirmation, so a yes
  // cannot reach it.
  EXPECT_EQ(Find(tapered)->status & kMarkHighlighted, 0u) << "not taken";
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_TRUE(FigIsDeleted(*Find(free.cut)));
  EXPECT_TRUE(Ends(*Find(free.a), {0, 0}, {1000000, 0}));
  EXPECT_FALSE(FigIsDeleted(*Find(tapered)));
  Finish();
}

TEST_F(FigCutRemove, NoAtTheConfirmationKeepsTheChamferAndReleasesIt) {
  const Chamfered c = MakeChamfer(*this);
  ui->MenuRaw(kChamferRemove);
  Wait(DIN_REQ_POINT, kPick);
  ui->Points({{950000, 50000}});
  Wait(DIN_REQ_CLICK, kConfirm);
  int running = 0;
  // The command cannot be closed while its question is open; it must be answered first.
  EXPECT_EQ(ui->CloseCurrent(true, &running), 0) << "refused at the confirmation";
  TZMC_TestTakeReports();
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_FALSE(FigIsDeleted(*Find(c.cut)));
  EXPECT_EQ(Find(c.cut)->status & kMarkHighlighted, 0u);
  // Refusing changes nothing, so the one report is the release of the chamfer that the pick had
  // taken.
  EXPECT_EQ(Ops(TZMC_TestTakeReports()),
            (std::vector<std::pair<int, uint32_t>>{{kTzmcUnlock, kPageCodeFigLinePage}}));
  Finish();
}

}  // namespace
