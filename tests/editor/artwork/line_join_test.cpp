// The line join through the command thread: lines extended to their
// crossing, the switches of the panel, two crossings to choose from, lines
// on one infinite line, arcs of one circle, the refusals, and the join
// taken back.
#include "editor/artwork/line_join.h"

#include <gtest/gtest.h>

#include "core/db/figures/figure_line.h"
#include "editor/figure/fig_panel_records.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

constexpr int kMenu = 40075, kFirst = 81, kSecond = 82, kConfirm = 8, kWhich = 122, kBackAsk = 24, kRoot = 1;

struct LineJoinCmd : tolva::test::FigCommandFixture {
  void SetUp() override {
    FigCommandFixture::SetUp();
    tolva::test::MsgBoxScript::AllowAll();
    // Both elements may move unless a test switches one off.
    Switch(1, 1);
    Switch(2, 1);
  }
  void Switch(int figure, int32_t on) {
    PanelSet(PANEL_Record(main.get(), kLineJoinPanelNo),
             figure == 1 ? line_join_values::kFigure1On : line_join_values::kFigure2On, on);
  }
  // Picks both elements and confirms.
  void Join(FmtXY p1, FmtXY p2) {
    ui->MenuRaw(kMenu);
    Wait(DIN_REQ_POINT, kFirst);
    ui->Points({{p1.x, p1.y}});
    Wait(DIN_REQ_POINT, kSecond);
    ui->Points({{p2.x, p2.y}});
    Wait(DIN_REQ_CLICK, kConfirm);
    // The result is not awaited here: the next request is the first pick, or kWhich when there are
    // two crossings, and the caller waits for it before reading a record.
    ui->Click(true);
  }
  static bool Ends(const QNFigRec* r, FmtXY a, FmtXY b) {
    return r && r->u.ends.x1 == a.x && r->u.ends.y1 == a.y && r->u.ends.x2 == b.x && r->u.ends.y2 == b.y;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const PortCall& c : ui->Calls(PortCall::kViewMessageBox)) out.push_back(c.text + "|" + c.caption);
    return out;
  }
};

TEST_F(LineJoinCmd, TwoLinesAreExtendedToTheirCrossingAndTakenBack) {
  const int32_t a = Line(1, {0, 0}, {100000, 0});
  const int32_t b = Line(1, {150000, 50000}, {150000, 200000});
  Join({90000, 0}, {150000, 60000});
  Wait(DIN_REQ_POINT, kFirst);
  // The two lines, extended, meet at (150000, 0). On each the end near the pick moves there, and
  // the far end stays.
  EXPECT_TRUE(Ends(Find(a), {0, 0}, {150000, 0}));
  EXPECT_TRUE(Ends(Find(b), {150000, 0}, {150000, 200000}));
  EXPECT_EQ(Find(a)->length, 150000);
  EXPECT_EQ(Find(a)->status & (kFigHeld | kFigInUse), 0u);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackAsk);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kFirst);
  EXPECT_TRUE(Ends(Find(a), {0, 0}, {100000, 0}));
  EXPECT_TRUE(Ends(Find(b), {150000, 50000}, {150000, 200000}));
  // With the join taken back, Back has nothing more to undo and ends the command without asking.
  ui->Back();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(LineJoinCmd, Refusals) {
  struct Case {
    const char* what;
    int32_t on1;
    FmtXY a1, a2, b1, b2, p1, p2;
    const char* text;
  };
  // In the first case the extended lines meet at (150000, 0), beyond the end of element 1 at
  // 100000, which may not move. In the second they meet at (500, 0), and drawing the picked end
  // back there would leave a length of 500.
  const Case cases[] = {
      {"element 1 may not move and the crossing lies off it", 0, {0, 0}, {100000, 0}, {150000, 50000},
       {150000, 200000}, {90000, 0}, {150000, 60000}, "交点が存在しない為、処理できません。|線接合"},
      {"element 1 would become too short", 1, {0, 0}, {100000, 0}, {500, 50000}, {500, 200000}, {90000, 0},
       {500, 60000}, "ライン長がライン登録最小値未満になるため、処理できません。|線接合"},
  };
  for (const Case& c : cases) {
    for (const Found& f : Lines()) Find(f.rec.elementNo)->status |= kFigDeleted;
    ui->ClearCalls();
    Switch(1, c.on1);
    const int32_t a = Line(1, c.a1, c.a2), b = Line(1, c.b1, c.b2);
    Join(c.p1, c.p2);
    Wait(DIN_REQ_POINT, kFirst);
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.text}) << c.what;
    EXPECT_TRUE(Ends(Find(a), c.a1, c.a2)) << c.what;
    EXPECT_TRUE(Ends(Find(b), c.b1, c.b2)) << c.what;
    EXPECT_EQ(Find(a)->status & (kFigHeld | kFigInUse), 0u) << c.what;
    EXPECT_EQ(Find(b)->status & (kFigHeld | kFigInUse), 0u) << c.what;
    // The next case starts from the menu again, so the command has to be back at the root.
    ui->Space();
    Wait(DIN_REQ_NONE, kRoot);
  }
}

TEST_F(LineJoinCmd, TwoCrossingsAreShownInTurn) {
  const int32_t line = Line(1, {-300000, 50000}, {-200000, 50000});
  Arc(1, kFigKindArcCcw, {0, 0}, {100000, 0}, {-100000, 0}, 100000);  // the upper half circle
  Join({-210000, 50000}, {-100000, 1000});
  Wait(DIN_REQ_CLICK, kWhich);
  // The line already holds the first candidate while the question is open; a refusal swaps in the
  // other one, and after both the first returns. At y = 50000 the circle is met at x = sqrt(100000
  // * 100000 - 50000 * 50000) = 86603, rounded, on either side, and the test leaves open which
  // side comes first.
  const int32_t first = Find(line)->u.ends.x2;
  EXPECT_EQ(std::abs(first), 86603);
  ui->Click(false);
  Wait(DIN_REQ_CLICK, kWhich);
  EXPECT_EQ(Find(line)->u.ends.x2, -first);
  ui->Click(false);
  Wait(DIN_REQ_CLICK, kWhich);
  EXPECT_EQ(Find(line)->u.ends.x2, first);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kFirst);
  EXPECT_EQ(Find(line)->u.ends.x2, first);
}

TEST_F(LineJoinCmd, LinesOnOneLineCloseTheirGap) {
  const int32_t a = Line(1, {0, 0}, {100000, 0});
  const int32_t b = Line(1, {150000, 0}, {300000, 0});
  Join({90000, 0}, {160000, 0});
  Wait(DIN_REQ_POINT, kFirst);
  EXPECT_TRUE(Ends(Find(a), {0, 0}, {100000, 0}));
  // Such lines have no single crossing, so element 1 stays and the near end of element 2 moves
  // from 150000 to 100000.
  EXPECT_TRUE(Ends(Find(b), {100000, 0}, {300000, 0}));
}

TEST_F(LineJoinCmd, ArcsOfOneCircleMoveOnlyTheFirst) {
  const int32_t a = Arc(1, kFigKindArcCcw, {0, 0}, {100000, 0}, {0, 100000}, 100000);
  const int32_t b = Arc(1, kFigKindArcCcw, {0, 0}, {-100000, 0}, {0, -100000}, 100000);
  Join({17365, 98481}, {-98481, -17365});
  Wait(DIN_REQ_POINT, kFirst);
  // Element 1 grows from 0 to 90 degrees into 0 to 270, up to the far end of element 2, which it
  // then covers; element 2 keeps its 180 to 270.
  EXPECT_TRUE(Ends(Find(a), {100000, 0}, {0, -100000}));
  EXPECT_TRUE(Ends(Find(b), {-100000, 0}, {0, -100000}));
}

}  // namespace
