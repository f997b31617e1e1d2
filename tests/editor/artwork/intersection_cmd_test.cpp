// Intersection creation: the split points of one element (a table over
// lines and arcs), then the command through the command thread: SINGLE and
// BOX splits registered with their numbers, a full circle, the split taken
// back, and the work list's overflow leaving the design as it was.
#include "editor/artwork/intersection_cmd.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/db/figures/figure_line.h"
#include "editor/figure/fig_cross.h"
#include "editor/figure/fig_pick_list.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_panel_records.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// All but kMenu are prompt numbers that Wait expects along with a request type; DIN_REQ_NONE with
// kRoot means that the command has ended.
constexpr int kMenu = 40079, kSingle = 105, kBox = 64, kConfirm = 8, kRoot = 1;

QNFigRec LineRec(FmtXY a, FmtXY b) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, a.x, a.y, b.x, b.y);
  return r;
}
QNFigRec ArcRec(int16_t kind, FmtXY c, int32_t radius, FmtXY s, FmtXY e) {
  QNFigRec r{};
  PDL_MakeNewQNArc(kind, &r, 5, -1, -1, -1, kPdlArcGiven, &s, &e, nullptr, &c, &radius);
  return r;
}

TEST(CrossSplitPoints, OrderedCleanedAndLongEnough) {
  struct Case {
    const char* what;
    QNFigRec rec;
    std::vector<FmtXY> in, want;
  };
  const QNFigRec line = LineRec({0, 0}, {100000, 0});
  // The calls below pass 1000 as the shortest piece. Points by an end are dropped first, so (2, 0)
  // and (99998, 0) still leave (50000, 0) as a split; but (500, 0) is a true split point whose
  // first piece is 500 long, and that empties the whole list, (50000, 0) included. On the arcs the
  // same two points swap places: counterclockwise from 0 degrees, 45 comes before 135; clockwise
  // from 180 degrees, 135 comes first.
  const Case cases[] = {
      {"sorted along the line", line, {{70000, 0}, {30000, 0}}, {{30000, 0}, {70000, 0}}},
      {"one point twice", line, {{50000, 0}, {50000, 0}}, {{50000, 0}}},
      {"the ends are no split points", line, {{0, 0}, {100000, 0}, {50000, 0}}, {{50000, 0}}},
      {"within 3 of an end", line, {{2, 0}, {99998, 0}, {50000, 0}}, {{50000, 0}}},
      {"within 3 of each other", line, {{50000, 0}, {50002, 0}}, {{50000, 0}}},
      {"a piece under the minimum", line, {{500, 0}, {50000, 0}}, {}},
      {"the last piece under the minimum", line, {{99500, 0}}, {}},
      {"counterclockwise arc by angle", ArcRec(kFigKindArcCcw, {0, 0}, 100000, {100000, 0}, {-100000, 0}),
       {{-70711, 70711}, {70711, 70711}},
       {{70711, 70711}, {-70711, 70711}}},
      {"clockwise arc by its own turn", ArcRec(kFigKindArcCw, {0, 0}, 100000, {-100000, 0}, {100000, 0}),
       {{70711, 70711}, {-70711, 70711}},
       {{-70711, 70711}, {70711, 70711}}},
  };
  for (const Case& c : cases) {
    const std::vector<FmtXY> got = CrossSplitPoints(c.rec, c.in, 1000);
    ASSERT_EQ(got.size(), c.want.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, c.want[i].x) << c.what;
      EXPECT_EQ(got[i].y, c.want[i].y) << c.what;
    }
  }
  // A quarter circle of radius 100000 is 157000 long by the rough 6.28.
  EXPECT_EQ(CrossArcLength({0, 0}, 100000, {100000, 0}, {0, 100000}), 157000);
  // With the ends swapped the counterclockwise way is three quarters of the circle: 6.28 * 100000
  // * 3 / 4 = 471000.
  EXPECT_EQ(CrossArcLength({0, 0}, 100000, {0, 100000}, {100000, 0}), 471000);
}

struct IntersectionCmd : tolva::test::FigCommandFixture {
  void SetUp() override {
    FigCommandFixture::SetUp();
    tolva::test::MsgBoxScript::AllowAll();
  }
  // Called before the menu is chosen, because it decides the first request: with 2 the tests wait
  // for DIN_REQ_BOX, without the call for DIN_REQ_POINT.
  void SetMode(int32_t mode) { PanelSet(PANEL_Record(main.get(), kIntersectionPanelNo), kIntersectionMode, mode); }
  // The ends are compared in order and without tolerance, so a piece running from b to a does not
  // count; the pieces have to keep the direction of the line they came from.
  bool Has(FmtXY a, FmtXY b) {
    for (const Found& f : Lines()) {
      const auto& e = f.rec.u.ends;
      if (e.x1 == a.x && e.y1 == a.y && e.x2 == b.x && e.y2 == b.y) return true;
    }
    return false;
  }
  void Single(FmtXY at) {
    Wait(DIN_REQ_POINT, kSingle);
    ui->Points({{at.x, at.y}});
  }
  // Space finishes the command, and finishing registers the pending split, so checks on the
  // numbers of the pieces belong after it.
  void Finish() {
    ui->Space();
    Wait(DIN_REQ_NONE, kRoot);
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const PortCall& c : ui->Calls(PortCall::kViewMessageBox)) out.push_back(c.text + "|" + c.caption);
    return out;
  }
};

TEST_F(IntersectionCmd, ALineCrossedTwiceAtOnePointSplitsOnce) {
  const int32_t a = Line(1, {0, 0}, {100000, 0});
  Line(1, {50000, -50000}, {50000, 50000});
  Line(1, {0, -50000}, {100000, 50000});  // through the same point
  TZMC_TestTakeReports();
  ui->MenuRaw(kMenu);
  Single({20000, 0});
  Wait(DIN_REQ_CLICK, kConfirm);
  // The picked line is held while the confirmation is open; after the click it is marked deleted
  // at once, before the pieces are registered.
  EXPECT_EQ(Find(a)->status & kFigHeld, kFigHeld);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kSingle);
  EXPECT_TRUE(FigIsDeleted(*Find(a)));
  Finish();  // the split is registered
  EXPECT_TRUE(Has({0, 0}, {50000, 0}));
  EXPECT_TRUE(Has({50000, 0}, {100000, 0}));
  // The two crossing lines stay whole in SINGLE, so with the two pieces there are four; Lines()
  // leaves the deleted original out.
  EXPECT_EQ(Lines().size(), 4u);
  for (const Found& f : Lines()) EXPECT_GT(f.rec.elementNo, 0);
  bool deletedReported = false;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.operation == kTzmcDelete && r.elementNo == a) deletedReported = true;
  EXPECT_TRUE(deletedReported);
}

TEST_F(IntersectionCmd, ABoxSplitsEveryCrossedElementAndSkipsShortPieces) {
  SetMode(2);
  Line(1, {0, 0}, {100000, 0});
  Line(1, {50000, -50000}, {50000, 50000});
  const int32_t nearEnd = Line(1, {100500, -50000}, {100500, 50000});  // 500 from the first line's end
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_BOX, kBox);
  ui->Box({-1000, -60000}, {110000, 60000});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBox);
  Finish();
  // The crossing of the near line lies off the first line: it splits the
  // other two at (50000, 0) only.
  EXPECT_TRUE(Has({0, 0}, {50000, 0}));
  EXPECT_TRUE(Has({50000, -50000}, {50000, 0}));
  EXPECT_NE(Find(nearEnd), nullptr);
  EXPECT_FALSE(FigIsDeleted(*Find(nearEnd)));
  EXPECT_EQ(Lines().size(), 5u);
}

// Each long line meets both uprights, so a has crossings at (500, 0) and (99998, 0), and b the
// same at y = 10000. The one by the end is dropped and the other would leave a 500 piece, so
// neither line is split although both were confirmed.
TEST_F(IntersectionCmd, ACrossingNearAnEndOrAShortPieceLeavesTheElementWhole) {
  const int32_t a = Line(1, {0, 0}, {100000, 0});
  Line(1, {99998, -50000}, {99998, 50000});  // within 3 of the end
  const int32_t b = Line(1, {0, 10000}, {100000, 10000});
  Line(1, {500, -50000}, {500, 50000});  // a 500 piece: under the minimum
  TZMC_TestTakeReports();
  ui->MenuRaw(kMenu);
  for (FmtXY at : {FmtXY{50000, 0}, FmtXY{50000, 10000}}) {
    Single(at);
    Wait(DIN_REQ_CLICK, kConfirm);
    ui->Click(true);
  }
  Wait(DIN_REQ_POINT, kSingle);
  Finish();
  EXPECT_FALSE(FigIsDeleted(*Find(a)));
  EXPECT_FALSE(FigIsDeleted(*Find(b)));
  EXPECT_EQ(Find(a)->status & (kFigHeld | kFigInUse), 0u);
  // Each was held for its split and is let go: as many unlocks as locks.
  int locks[2] = {}, unlocks[2] = {};
  // a counts under index 0 and b under 1; each comparison adds 0 or 1, so a line locked twice
  // would show as 2.
  for (const TzmcReport& r : TZMC_TestTakeReports())
    for (int k = 0; k < 2; ++k)
      if (r.elementNo == (k == 0 ? a : b)) {
        locks[k] += r.operation == kTzmcLock;
        unlocks[k] += r.operation == kTzmcUnlock;
      }
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(locks[k], 1) << k;
    EXPECT_EQ(unlocks[k], 1) << k;
  }
}

TEST_F(IntersectionCmd, AFullCircleCrossedTwiceBecomesTwoArcs) {
  const int32_t circle = Arc(1, kFigKindArcCcw, {0, 0}, {100000, 0}, {100000, 0}, 100000);
  // Crosses the circle at (0, 100000) and (0, -100000). Two points on a closed curve give two
  // pieces, not three: the start point (100000, 0) is no boundary, and one arc runs through it.
  Line(1, {0, -200000}, {0, 200000});
  ui->MenuRaw(kMenu);
  Single({70711, 70711});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kSingle);
  Finish();
  EXPECT_TRUE(FigIsDeleted(*Find(circle)));
  std::vector<QNFigRec> arcs;
  for (const Found& f : Lines())
    if (f.rec.kind == kFigKindArcCcw) arcs.push_back(f.rec);
  ASSERT_EQ(arcs.size(), 2u);
  // Which arc comes first is left open: either way both ends lie on x = 0 and mirror each other in
  // y.
  for (const QNFigRec& r : arcs) {
    EXPECT_EQ(r.u.ends.x1, 0);
    EXPECT_EQ(r.u.ends.x2, 0);
    EXPECT_EQ(r.u.ends.y1, -r.u.ends.y2);
    EXPECT_EQ(std::abs(r.u.ends.y1), 100000);
  }
}

TEST_F(IntersectionCmd, BackTakesTheSplitBack) {
  const int32_t a = Line(1, {0, 0}, {100000, 0});
  Line(1, {50000, -50000}, {50000, 50000});
  ui->MenuRaw(kMenu);
  Single({20000, 0});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kSingle);
  // The split is still pending here, not registered, so Back can drop the pieces and bring the
  // original line back with its held and in-use bits cleared.
  ui->Back();
  Wait(DIN_REQ_POINT, kSingle);
  EXPECT_FALSE(FigIsDeleted(*Find(a)));
  EXPECT_EQ(Find(a)->status & (kFigHeld | kFigInUse), 0u);
  ui->Back();  // nothing held: the command ends
  Wait(DIN_REQ_NONE, kRoot);
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(IntersectionCmd, AnOverflowLeavesTheDesignAsItWas) {
  SetMode(2);
  // A grid of 100 by 100 lines: over 20,000 pieces, more than the work list holds.
  for (int i = 0; i < 100; ++i) {
    // The lines lie at 0, 2000 and so on to 198000 and stick out by 1000 at both sides, so each is
    // crossed 100 times and would fall into 101 pieces: 200 * 101 = 20200.
    Line(1, {-1000, i * 2000}, {199000, i * 2000});
    Line(1, {i * 2000, -1000}, {i * 2000, 199000});
  }
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_BOX, kBox);
  ui->Box({-2000, -2000}, {200000, 200000});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  // The box request comes back after the message, so an overflow ends the attempt and not the
  // command.
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"一度に実行可能なデータ量をオーバーした為、交点作成できません。\n"
                                              "複数回に分けて実行してください。|交点作成"});
  Finish();
  const auto lines = Lines();
  EXPECT_EQ(lines.size(), 200u);
  for (const Found& f : lines) EXPECT_EQ(f.rec.status & (kFigHeld | kFigInUse), 0u);
}

// The crossing lists from one walk equal those of the line search, element
// by element, on a random design of lines and arcs over a shown, a hidden
// and a second level, some records selected, highlighted or deleted.
TEST_F(IntersectionCmd, OneWalkFindsWhatTheSearchFinds) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> at(-300000, 300000), len(-80000, 80000), rad(2000, 60000), pick(0, 9);
  for (int i = 0; i < 400; ++i) {
    const int16_t level = static_cast<int16_t>(1 + i % 3);  // level 3 is hidden
    QNFigRec r{};
    FmtXY a{at(rng), at(rng)};
    if (i % 5 == 0) {
      int32_t radius = rad(rng);
      FmtXY s{a.x + radius, a.y}, e{a.x, a.y + radius};
      PDL_MakeNewQNArc(kFigKindArcCcw, &r, 5, -1, -1, -1, kPdlArcGiven, &s, &e, nullptr, &a, &radius);
    } else {
      PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, a.x, a.y, a.x + len(rng), a.y + len(rng));
    }
    const int p = pick(rng);
    // About one record in ten gets each of the three bits and the other seven stay plain; the bits
    // go in before the insert.
    r.status |= p == 0 ? kFigInUse : p == 1 ? kFigHeld : p == 2 ? kFigDeleted : 0u;
    DataPH* page = nullptr;
    ASSERT_NE(PDL_InsertNewData(level, &r, &page), nullptr);
  }
  // The box is narrower than the spread of 300000, so a listed element can cross one that is not
  // listed. The search is given no list, and the finder has to agree with it there too.
  PdlCatchList* list = PdlCatchToList(ctx, -200000, -200000, 200000, 200000, kPdlKindBoth, 0, 0, 0);
  ASSERT_NE(list, nullptr);
  const CrossFinder finder(ctx, list);
  // Takes the list over and frees it. A null list gives an empty set, and the set makes the order
  // of the entries irrelevant.
  auto keys = [](PdlCatchList* l) {
    std::set<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; l && i < l->count; ++i) out.insert({l->entries[i].serial, l->entries[i].index});
    PdlListFree(l);
    return out;
  };
  int crossings = 0;
  for (int32_t i = 0; i < list->count; ++i) {
    const QNFigRec* r = PdlCatchListRecord(list, i);
    const auto want = keys(PdlCrossPointsAll(ctx, r)), want2 = keys(PdlCrossPointsAll2(ctx, r));
    EXPECT_EQ(keys(finder.Crossing(r, PdlCrossPoints)), want) << "element " << i;
    EXPECT_EQ(keys(finder.Crossing(r, PdlCrossPoints2)), want2) << "element " << i;
    crossings += static_cast<int>(want.size());
  }
  EXPECT_GT(crossings, 100);  // the design is dense enough to mean something
  PdlListFree(list);
}

}  // namespace
