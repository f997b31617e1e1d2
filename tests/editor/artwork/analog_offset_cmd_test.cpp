// The analog offset through the command thread: chains picked by their
// ends (one element, a walk, a branch, a closed figure), the arcs and lines
// put in stored order, the copies made with the panel's values, the
// work-area message, and a run taken back.
#include "editor/artwork/analog_offset_cmd.h"

#include <gtest/gtest.h>

#include "core/db/figures/figure_line.h"
#include "core/db/files/design_file.h"
#include "editor/artwork/offset_engine.h"
#include "editor/edit/measure_panels.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

constexpr int kMenu = 40083, kFrom = 84, kTo = 85, kSide = 86, kBackAsk = 24, kRoot = 1;

struct AnalogOffsetCmd : tolva::test::FigCommandFixture {
  void SetUp() override {
    FigCommandFixture::SetUp();
    tolva::test::MsgBoxScript::AllowAll();
    SetPanel(0.0, 1);
  }
  void SetPanel(double clearance, int32_t lines, int32_t lineChange = 0, int32_t levelChange = 0) {
    MeasureRecordPut(PANEL_Record(main.get(), kAnalogOffsetPanelNo),
                     AnalogOffsetPanelRec{clearance, lines, lineChange, levelChange});
  }
  std::vector<QNFigRec> Made() {
    std::vector<QNFigRec> out;
    for (const Found& f : Lines())
      if (f.rec.work == kOffsetMadeMark) out.push_back(f.rec);
    return out;
  }
  // Picks the two ends of the chain and the direction point; waits for the
  // next first pick.
  void Run(FmtXY from, FmtXY to, FmtXY side) {
    Wait(DIN_REQ_POINT, kFrom);
    ui->Points({{from.x, from.y}});
    Wait(DIN_REQ_POINT, kTo);
    ui->Points({{to.x, to.y}});
    Wait(DIN_REQ_POINT, kSide);
    ui->Points({{side.x, side.y}});
    Wait(DIN_REQ_POINT, kFrom);
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const PortCall& c : ui->Calls(PortCall::kViewMessageBox)) out.push_back(c.text + "|" + c.caption);
    return out;
  }
};

TEST_F(AnalogOffsetCmd, OneElementPickedTwiceIsOffsetAloneOneWidthAway) {
  const int32_t a = Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {1000000, 1000000});  // a neighbour that is not taken
  ui->MenuRaw(kMenu);
  Run({500000, 0}, {600000, 0}, {500000, 50000});
  const auto made = Made();
  ASSERT_EQ(made.size(), 1u);
  // Width 10, clearance 0: edge to edge, one width away, above.
  EXPECT_EQ(made[0].u.ends.y1, 10);
  EXPECT_EQ(made[0].u.ends.y2, 10);
  EXPECT_EQ(made[0].u.ends.x1, 0);
  EXPECT_EQ(made[0].u.ends.x2, 1000000);
  EXPECT_GT(made[0].elementNo, 0);
  EXPECT_NE(made[0].elementNo, a);
  EXPECT_EQ(made[0].status & (kFigHeld | kFigInUse), 0u);
  EXPECT_EQ(Find(a)->status & kFigHeld, 0u);
  EXPECT_TRUE(Beeps().empty());

  // The design written and read back holds the copy with its number.
  const std::string folder = plat::WindowsPath(tolva::test::TempDir());
  ASSERT_EQ(DDM_SaveTPW_TZM(nullptr, ctx, folder.c_str(), "offset_copy.tpw"), 1);
  ASSERT_EQ(DDM_LoadTPW_TZM(nullptr, ctx, folder.c_str(), "offset_copy.tpw"), 1);
  int copies = 0;
  for (const Found& f : Lines())
    copies += f.rec.u.ends.y1 == 10 && f.rec.u.ends.y2 == 10 && f.rec.elementNo == made[0].elementNo;
  EXPECT_EQ(copies, 1);
}

TEST_F(AnalogOffsetCmd, AWalkedChainIsOffsetWholeOnOneSide) {
  // A U of three lines picked at its two arms; copies inside with two lines.
  Line(1, {0, 1000000}, {0, 0});
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {1000000, 1000000});
  SetPanel(0.5, 2);  // 50000 apart edge to edge
  ui->MenuRaw(kMenu);
  Run({0, 800000}, {1000000, 800000}, {100000, 500000});
  const auto made = Made();
  ASSERT_EQ(made.size(), 6u);
  // The first copies at 50010, the second at 2 * (10 + 50000).
  auto has = [&](FmtXY p, FmtXY q) {
    for (const QNFigRec& r : made) {
      const auto& e = r.u.ends;
      if ((e.x1 == p.x && e.y1 == p.y && e.x2 == q.x && e.y2 == q.y) ||
          (e.x1 == q.x && e.y1 == q.y && e.x2 == p.x && e.y2 == p.y))
        return true;
    }
    return false;
  };
  EXPECT_TRUE(has({50010, 50010}, {949990, 50010}));
  EXPECT_TRUE(has({50010, 50010}, {50010, 1000000}));
  EXPECT_TRUE(has({100020, 100020}, {899980, 100020}));
  EXPECT_TRUE(has({899980, 100020}, {899980, 1000000}));
}

TEST_F(AnalogOffsetCmd, ABranchRefusesTheChain) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {1000000, 0}, {2000000, 0});
  Line(1, {1000000, 0}, {1000000, 1000000});  // the branch
  Line(1, {2000000, 0}, {3000000, 0});
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_POINT, kFrom);
  ui->Points({{500000, 0}});
  Wait(DIN_REQ_POINT, kTo);
  ui->Points({{2500000, 0}});
  Wait(DIN_REQ_POINT, kFrom);
  EXPECT_EQ(Beeps().size(), 1u);
  EXPECT_TRUE(Made().empty());
  for (const Found& f : Lines()) EXPECT_EQ(f.rec.status & kFigHeld, 0u);
}

TEST_F(AnalogOffsetCmd, PicksOnDifferentLevelsAreRefused) {
  Line(1, {0, 0}, {1000000, 0});
  Line(2, {1000000, 0}, {2000000, 0});
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_POINT, kFrom);
  ui->Points({{500000, 0}});
  Wait(DIN_REQ_POINT, kTo);
  ui->Points({{1500000, 0}});  // the second pick looks on the first's level only
  Wait(DIN_REQ_POINT, kTo);
  EXPECT_EQ(Beeps().size(), 1u);
}

// Two picks that meet: the chain is the two of them, unless the turn test
// asks for the long way round the closed square.
TEST_F(AnalogOffsetCmd, ClosedFigureTakesTheWayTheTurnAsks) {
  struct Case {
    FmtXY from, to;
    size_t chain;
  };
  const Case cases[] = {
      {{500000, 0}, {1000000, 500000}, 2},  // bottom then right
      {{500000, 0}, {0, 500000}, 4},        // bottom then left: the long way
  };
  for (const Case& c : cases) {
    for (const Found& f : Lines())
      if (QNFigRec* r = Find(f.rec.elementNo)) r->status |= kFigDeleted;
    Line(1, {0, 0}, {1000000, 0});
    Line(1, {1000000, 0}, {1000000, 1000000});
    Line(1, {1000000, 1000000}, {0, 1000000});
    Line(1, {0, 1000000}, {0, 0});
    ui->MenuRaw(kMenu);
    Run(c.from, c.to, {500000, 500000});
    EXPECT_EQ(Made().size(), c.chain) << c.from.x;
    ui->Space();
    Wait(DIN_REQ_NONE, kRoot);
  }
}

// The taper marks follow the ends they name.
TEST_F(AnalogOffsetCmd, ClockwiseArcsAndReversedLinesAreStoredInOrder) {
  const int32_t arc = Arc(1, kFigKindArcCw, {0, 0}, {0, 1000000}, {1000000, 0}, 1000000);
  const int32_t line = Line(1, {2000000, 0}, {1000000, 0});
  Find(arc)->status |= kFigTaperStart;
  Find(line)->status |= kFigTaperEnd;
  ui->MenuRaw(kMenu);
  Run({707107, 707107}, {1500000, 0}, {500000, 100000});
  const QNFigRec* a = Find(arc);
  EXPECT_EQ(a->kind, kFigKindArcCcw);
  EXPECT_EQ(a->u.ends.x1, 1000000);
  EXPECT_EQ(a->u.ends.y1, 0);
  EXPECT_EQ(a->u.ends.x2, 0);
  EXPECT_EQ(a->u.ends.y2, 1000000);
  EXPECT_EQ(a->status & (kFigTaperStart | kFigTaperEnd), kFigTaperEnd);
  const QNFigRec* l = Find(line);
  EXPECT_EQ(l->status & (kFigTaperStart | kFigTaperEnd), kFigTaperStart);
  EXPECT_EQ(l->u.ends.x1, 1000000);
  EXPECT_EQ(l->p.d.dx, 1000000);
  EXPECT_EQ(l->length, 1000000);
  EXPECT_EQ(Made().size(), 2u);
}

TEST_F(AnalogOffsetCmd, LeavingTheWorkAreaIsShown) {
  Line(1, {0, 149999995}, {1000000, 149999995});
  ui->MenuRaw(kMenu);
  Run({500000, 149999995}, {500000, 149999995}, {500000, 149999000 + 999});
  EXPECT_TRUE(Made().empty());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"作業エリアを超えました。強制終了します。|オフセット"});
}

TEST_F(AnalogOffsetCmd, BackTakesTheLastRunBackAndThenEnds) {
  Line(1, {0, 0}, {1000000, 0});
  Line(1, {0, 500000}, {1000000, 500000});
  ui->MenuRaw(kMenu);
  Run({500000, 0}, {500000, 0}, {500000, 100000});
  const std::vector<QNFigRec> first = Made();
  ASSERT_EQ(first.size(), 1u);
  Run({500000, 500000}, {500000, 500000}, {500000, 600000});  // a new pick: the first run stays
  ASSERT_EQ(Made().size(), 1u);
  EXPECT_EQ(Lines().size(), 4u);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackAsk);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kFrom);
  EXPECT_EQ(Lines().size(), 3u);  // only the second run's copy went
  EXPECT_TRUE(Made().empty());
  for (const Found& f : Lines()) EXPECT_NE(f.rec.elementNo, 0);
  ui->Back();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(AnalogOffsetCmd, NoAnswerToTheBackQuestionKeepsTheRun) {
  Line(1, {0, 0}, {1000000, 0});
  ui->MenuRaw(kMenu);
  Run({500000, 0}, {500000, 0}, {500000, 100000});
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackAsk);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kFrom);
  EXPECT_EQ(Made().size(), 1u);
  ui->Back();
  Wait(DIN_REQ_NONE, kRoot);
}

}  // namespace

namespace {

// The chain step reads the level's ends once and looks each joint up: a
// chain spread over many pages between other lines is found whole; what is
// on another level, deleted or held at a joint is no branch; a line added at
// a joint after one walk is a branch to the next.
TEST_F(AnalogOffsetCmd, TheChainStepFindsAChainSpreadOverPagesAndSeesLinesAddedSince) {
  std::vector<int32_t> chain;
  FmtXY at{0, 0};
  for (int i = 0; i < 16; ++i) {
    for (int k = 0; k < 40; ++k) Line(static_cast<int16_t>(1 + k % 2), {0, 5000000 + (i * 40 + k) * 1000}, {500, 5000000});
    const FmtXY next{at.x + 100000, at.y + (i % 2 ? 50000 : -50000)};
    chain.push_back(i == 9 ? Line(1, next, at) : Line(1, at, next));
    at = next;
  }
  // At joints: another level's line, a deleted one, a held one.
  Line(2, {300000, -50000}, {300000, 900000});
  Find(Line(1, {500000, -50000}, {500000, 900000}))->status |= kFigDeleted;
  Find(Line(1, {700000, -50000}, {700000, 900000}))->status |= kFigHeld;
  auto walk = [&] {
    std::vector<AnlOfsEntry> list(2);
    by_flag::ForEachRecord<FigLineKind>([&](DataPH* p, int16_t, QNFigRec& r) {
      if (r.elementNo == chain.front()) list[0].at = by_flag::FoundAt<FigLineKind>(p, &r);
      if (r.elementNo == chain.back()) list[1].at = by_flag::FoundAt<FigLineKind>(p, &r);
      return true;
    });
    return AnlOfsChain(list);
  };
  EXPECT_EQ(walk(), 16);
  Line(1, {800000, 0}, {800000, 900000});  // a branch at the joint of lines 7 and 8
  EXPECT_EQ(walk(), 0);
}

}  // namespace
