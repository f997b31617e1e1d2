/*
 * Turns the strings and tapers of a small design into a flat array of DRCLA entries, checks their
 * geometry, and writes nets from such entries back to strings and vias. The fixture holds one
 * array and its count. Each conversion appends behind count and returns the array to use from then
 * on. A test that wants a fresh result sets count to 0 and keeps the array.
 */
#include "core/nets/sig_check_shapes.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "core/base/heap/heap.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

struct SigCheckShapes : select_test::SelectDesign {
  DRCLA* array = nullptr;
  int32_t count = 0;
  void TearDown() override {
    // The conversions hand the array over to the caller, so the fixture frees it, and does so
    // before the base class takes the design down.
    if (array) MemFree(nullptr, array, nullptr);
    SelectDesign::TearDown();
  }
  // Plain reassigns array and count, so a span taken earlier must not be used after another
  // conversion.
  std::span<const DRCLA> Entries() const { return {array, size_t(count)}; }
  void Plain(int16_t level) { array = DDM_SigToDRCLA(ctx, level, array, &count); }
};

// A left turn at (1000, 0) with radius 200: tangents (800, 0) and (1000, 200).
const std::initializer_list<Pt> kFilletString = {
    {kSigPointFirst, 0, 0}, {kSigPointFillet, 1000, 0, 200}, {kSigPointLine, 1000, 1000}};

TEST_F(SigCheckShapes, LevelZeroTakesEveryStringAndNoTaperPage) {
  AddString(5, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100, 0}});
  AddString(6, 3, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 5000, 0}});
  SigStringData* onThree = StringOf(6);
  ASSERT_NE(onThree, nullptr);
  ASSERT_EQ(onThree->level, 3);
  const SigTaper* taper = AddTaper(6, onThree, 1, kTaperStsAtSecond);
  ASSERT_NE(taper, nullptr);
  auto fromTaper = [&] {
    int n = 0;
    for (const DRCLA& d : Entries()) n += d.source == taper;
    return n;
  };

  Plain(0);
  // One entry for each straight segment, from level 1 and level 3 alike; the taper on level 3 adds
  // none.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(fromTaper(), 0);

  // Without the reset the entries of the level 0 run would stay in front, and the one from level 1
  // would break the level check below.
  count = 0;
  Plain(3);
  EXPECT_GT(fromTaper(), 0);
  for (const DRCLA& d : Entries()) {
    EXPECT_EQ(d.level, 3);
    if (d.source == taper) {
      EXPECT_EQ(d.flags & kTaperStsAtSecond, kTaperStsAtSecond);
      EXPECT_EQ(d.logicalNet, 6);
      EXPECT_EQ(d.rule, 0);
    }
  }

  // For the hatched-plane check the outlines carry the linking string's net.
  onThree->physNet = 55;
  count = 0;
  array = DDM_SigToDRCLA_forHat(ctx, 3, array, &count);
  ASSERT_GT(fromTaper(), 0);
  for (const DRCLA& d : Entries()) EXPECT_EQ(d.net, 55);
}

TEST_F(SigCheckShapes, AFilletGivesLineArcLineAndAFailingOneNothing) {
  AddString(5, 1, 2, kFilletString);
  Net(5)->ruleNo = 4;
  StringOf(5)->physNet = 77;
  Plain(0);
  ASSERT_EQ(count, 3);
  const std::span<const DRCLA> e = Entries();
  EXPECT_EQ(e[0].kind, kDrclaLine);
  // The corner at x 1000 loses the radius 200 on each leg, so the first line stops at 800 and the
  // last one starts at y 200.
  EXPECT_EQ(e[0].x2, 800);
  EXPECT_EQ(e[0].length, 800);
  // Lines carry the ruleNo of their net, while the arc further down carries 0.
  EXPECT_EQ(e[0].rule, 4);
  EXPECT_EQ(e[0].net, 77);
  EXPECT_EQ(e[0].lineTable, 2);
  EXPECT_EQ(e[0].pin, -1);
  EXPECT_EQ(e[1].kind, kDrclaArcCcw);
  EXPECT_EQ(e[1].flags, kDrclaFlagArc | kDrclaFlagFilletArc);  // a quarter turn: no half-turn bit
  EXPECT_EQ(e[1].x1, 800);
  EXPECT_EQ(e[1].y2, 200);
  // For an arc, dx and dy hold the centre, here (800, 200), and length holds the radius; for a
  // line they hold its extents and its length.
  EXPECT_EQ(e[1].dx, 800);
  EXPECT_EQ(e[1].dy, 200);
  EXPECT_EQ(e[1].length, 200);
  EXPECT_EQ(e[1].rule, 0);
  EXPECT_EQ(e[1].pointIndex, 1u);
  EXPECT_EQ(e[2].kind, kDrclaLine);
  EXPECT_EQ(e[2].y1, 200);
  EXPECT_EQ(e[2].pointIndex, 2u);
  EXPECT_EQ(e[2].source, StringOf(5));

  // A right angle needs 5000 of each leg, but the legs are 1000 long. The line into the corner and
  // the arc both drop out, and only the line ending at point 2 is left.
  SigStringPoint(StringOf(5), 1)->value = 5000;  // legs too short for the radius
  count = 0;
  Plain(0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(array[0].pointIndex, 2u);
}

TEST_F(SigCheckShapes, ArcPointsTakeTheirDirection) {
  // Both strings share ends, centre and radius, so the kind of the centre point alone decides
  // between a quarter turn and three quarters.
  AddString(5, 1, 2, {{kSigPointFirst, 1000, 0}, {kSigPointArcCentre2, 0, 0, 1000}, {kSigPointLine, 0, 1000}});
  AddString(6, 1, 2, {{kSigPointFirst, 1000, 0}, {kSigPointArcCentre1, 0, 0, 1000}, {kSigPointLine, 0, 1000}});
  Plain(0);
  std::vector<DRCLA> arcs;
  for (const DRCLA& d : Entries())
    if (d.flags & kDrclaFlagArc) arcs.push_back(d);
  ASSERT_EQ(arcs.size(), 2u);
  // 0x132: counterclockwise, previous point first.
  EXPECT_EQ(arcs[0].kind, kDrclaArcCcw);
  EXPECT_EQ(arcs[0].x1, 1000);
  EXPECT_EQ(arcs[0].y2, 1000);
  EXPECT_EQ(arcs[0].flags & kDrclaFlagHalfTurnOrMore, 0u);
  // 0x131: clockwise, next point first; three quarters of a turn.
  EXPECT_EQ(arcs[1].kind, kDrclaArc);
  EXPECT_EQ(arcs[1].x1, 0);
  EXPECT_EQ(arcs[1].y1, 1000);
  EXPECT_EQ(arcs[1].x2, 1000);
  EXPECT_EQ(arcs[1].flags & kDrclaFlagHalfTurnOrMore, kDrclaFlagHalfTurnOrMore);
}

// The end with the smaller x comes first: -100 leads, giving dx 500 + 100 = 600 and dy 7 - 3 = 4.
// With equal x the smaller y leads, so -900 comes first and dy is 1800.
TEST_F(SigCheckShapes, LineEndsAreOrdered) {
  AddString(5, 1, 2, {{kSigPointFirst, 500, 7}, {kSigPointLine, -100, 3}});
  AddString(6, 1, 2, {{kSigPointFirst, 40, 900}, {kSigPointLine, 40, -900}});
  Plain(0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(array[0].x1, -100);
  EXPECT_EQ(array[0].dx, 600);
  EXPECT_EQ(array[0].dy, 4);
  EXPECT_EQ(array[1].y1, -900);
  EXPECT_EQ(array[1].dy, 1800);
}

TEST_F(SigCheckShapes, TheChainFormSumsToThePathLength) {
  AddString(5, 1, 2, kFilletString);
  AddString(6, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100, 0}});
  array = DDM_SigToDRCLA_NET(ctx, 0, 5, array, &count);
  // The straight run and the arc after it form one entry from (0, 0) to (1000, 200), and the last
  // line is the second. The string of net 6 adds nothing.
  ASSERT_EQ(count, 2);
  EXPECT_EQ(array[0].kind, kDrclaFilletChain);
  EXPECT_EQ(array[0].x1, 0);
  EXPECT_EQ(array[0].x2, 1000);
  EXPECT_EQ(array[0].y2, 200);
  EXPECT_EQ(array[0].length, 800 + 314);  // the straight part and a quarter of 2 pi 200
  EXPECT_EQ(array[1].length, 800);
}

TEST_F(SigCheckShapes, TheBoxFormDropsStraightRunsOutsideOnly) {
  AddString(5, 1, 2, {{kSigPointFirst, 5000, 5000}, {kSigPointLine, 6000, 5000}});
  AddString(5, 1, 2, {{kSigPointFirst, 6000, 0}, {kSigPointArcCentre2, 5000, 0, 1000}, {kSigPointLine, 5000, 1000}});
  AddString(5, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100, 100}});
  AddString(5, 2, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100, 100}});  // another level
  AddString(9, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100, 100}});  // the net left out
  // The box spans -10 to 10 both ways. The run from 5000 to 6000 lies beyond it and is dropped,
  // while the arc, just as far away, is kept.
  array = DDM_SigToDRCLA_OtherNet(ctx, 1, 9, array, &count, -10, 10, 10, -10);
  int lines = 0, arcs = 0;
  for (const DRCLA& d : Entries()) (d.flags & kDrclaFlagArc ? arcs : lines)++;
  EXPECT_EQ(arcs, 1);
  EXPECT_GE(lines, 1);
  for (const DRCLA& d : Entries()) {
    if (!(d.flags & kDrclaFlagArc)) {
      EXPECT_LE(std::min(d.x1, d.x2), 10);
    }
  }
  // These two rectangles share only the corner (10, 10); moving the first to x 11 is enough to
  // part them.
  EXPECT_TRUE(DDM_RectOverlap(10, 10, 20, 20, 0, 10, 10, 0));   // edges count
  EXPECT_FALSE(DDM_RectOverlap(11, 0, 20, 5, 0, 10, 10, 0));
}

TEST_F(SigCheckShapes, NoArrayResetsTheCountAndEarlierEntriesStay) {
  AddString(5, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100, 0}});
  // With no array yet, the 99 must not be taken as a number of existing entries.
  count = 99;
  Plain(0);
  EXPECT_EQ(count, 1);
  array[0].rule = 1234;
  Plain(0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(array[0].rule, 1234);
  EXPECT_EQ(array[1].rule, 0);
}

TEST_F(SigCheckShapes, WriteBackReachesStringsOnlyInRange) {
  AddString(5, 1, 2, kFilletString);
  SigStringData* s = StringOf(5);
  s->physNet = -1;
  Plain(0);
  ASSERT_EQ(count, 3);
  // Nets 40, 41 and 42 tell which entry was the last to write to the string.
  for (int i = 0; i < 3; ++i) array[i].net = 40 + i;
  array[2].flags |= kTaperStsAtFirst;  // as a taper outline line
  // A range from 1 to 0 is empty: nothing is written, yet the call returns 1.
  EXPECT_EQ(DDM_DrcRefrectToSigLine(ctx, array, 1, 0), 1);
  EXPECT_EQ(s->physNet, -1);
  DDM_DrcRefrectToSigLine(ctx, array, 0, 2);
  EXPECT_EQ(s->physNet, 41);  // the arc's, the outline line passed over

  SigVia* via = AddVia(5, 1, 0, 0);
  DDMLBlock<2> vias;
  vias.head.count = 2;
  vias.recs[0].fig.kind = kFigKindVia;
  vias.recs[0].fig.phNet = 12;
  vias.recs[0].source = via;
  // A record without a source has no via to write to; it is passed over and the call still gives
  // 1.
  vias.recs[1].fig.kind = kFigKindVia;  // no source
  EXPECT_EQ(DDM_DrcRefrectToSigVia(ctx, &vias.head), 1);
  EXPECT_EQ(via->physNet, 12);
}

TEST_F(SigCheckShapes, PinsWithoutDefinedViasKeepTheirRows) {
  AddPart({{1, 0, 0, 5, 0}});
  EXPECT_EQ(DDM_DrcMakePinDefVia(ctx), 0);
}

}  // namespace
