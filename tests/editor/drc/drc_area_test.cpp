// The check area: its set operations (arc boxes over the quadrant points they
// sweep, fills grown twice), the line, arc and fill tests against it with
// their borders, and the option words a run loads.
#include <gtest/gtest.h>

#include <vector>

#include "core/db/figures/text_record.h"
#include "core/db/pages/drc_param.h"
#include "editor/drc/drc_area.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "tests/editor/drc/drc_prims.h"

namespace {

using drc_test::Arc;
using drc_test::Line;

// A closed outline of four edges. secondCount is the index of the last edge, not a count: 3 for
// four edges, and 0 for the single circle further down.
DrcFillPiece Square(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  DrcFillPiece p;
  p.prims = {Line(x0, y0, x1, y0), Line(x1, y0, x1, y1), Line(x1, y1, x0, y1), Line(x0, y1, x0, y0)};
  p.secondCount = 3;
  return p;
}

void ExpectArea(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  const DrcCheckArea& a = DrcRun_State().area;
  EXPECT_EQ(a.minX, minX);
  EXPECT_EQ(a.minY, minY);
  EXPECT_EQ(a.maxX, maxX);
  EXPECT_EQ(a.maxY, maxY);
}

// The run scope is a member, so it is made before SetUp and ends after TearDown. Both resets
// therefore happen inside the run, and no area or option passes from one test to the next.
struct DrcArea : ::testing::Test {
  DrcRunScope drcRun;  // the check's run the test stands in
  void SetUp() override { DrcKept_Reset(); }
  void TearDown() override { DrcKept_Reset(); }
};

TEST_F(DrcArea, ArcBoxesTakeOnlyTheQuadrantPointsTheySweep) {
  // Arcs are given as centre, radius, first end and second end, and run counterclockwise. From 45
  // to 135 degrees the arc passes the top, so maxY is 1000, while the other three sides come from
  // its ends.
  const struct {
    const char* name;
    DRCLA arc;
    DrcCheckArea box;
  } cases[] = {
      {"quarter 0-90", Arc(0, 0, 1000, 1000, 0, 0, 1000), {0, 0, 1000, 1000}},
      {"half 0-180", Arc(0, 0, 1000, 1000, 0, -1000, 0), {-1000, 0, 1000, 1000}},
      {"90-0 the long way", Arc(0, 0, 1000, 0, 1000, 1000, 0), {-1000, -1000, 1000, 1000}},
      {"45-135", Arc(0, 0, 1000, 707, 707, -707, 707), {-707, 707, 707, 1000}},
      {"full circle", Arc(0, 0, 1000, 1000, 0, 1000, 0), {-1000, -1000, 1000, 1000}},
      {"180-0 through the bottom", Arc(0, 0, 1000, -1000, 0, 1000, 0), {-1000, -1000, 1000, 0}},
  };
  for (const auto& c : cases) {
    DrcArea_SetLine(5, &c.arc);
    SCOPED_TRACE(c.name);
    // The width is added in full on each side: the 45-135 box becomes -712, 702, 712, 1005.
    ExpectArea(c.box.minX - 5, c.box.minY - 5, c.box.maxX + 5, c.box.maxY + 5);
  }
  // The ends are in falling order in both x and y, so the box has to sort them.
  const DRCLA line = Line(10, 50, -20, 40);
  DrcArea_SetLine(0, &line);
  ExpectArea(-20, 40, 10, 50);
}

TEST_F(DrcArea, SetOperations) {
  DrcFlashRec pad{};
  pad.x = 100, pad.y = -50;
  EXPECT_EQ(DrcArea_SetPoint(20, &pad), 0);
  ExpectArea(80, -70, 120, -30);

  // The outer contour grown by c per primitive, then by c again; the void
  // after the second count is not looked at.
  DrcFillPiece fill = Square(0, 0, 100, 100);
  // This is index 4, past secondCount 3. If it were counted, the box would reach from -510 to 510
  // instead of -10 to 110.
  fill.prims.push_back(Line(-500, -500, 500, 500));
  EXPECT_EQ(DrcArea_SetFill(5, &fill), 0);
  ExpectArea(-10, -10, 110, 110);

  TextRec text{};
  text.corner[0] = {10, 90};   // upper left
  text.corner[1] = {10, 20};   // lower left
  // With turned text the "right" corners lie left of the "left" ones, so the box must take its
  // limits over all the corners and not trust their names.
  text.corner[2] = {-40, 90};  // upper right (turned text)
  text.corner[3] = {-40, 20};  // lower right
  EXPECT_EQ(DrcArea_SetText(text), 1);
  ExpectArea(-40, 20, 10, 90);

  EXPECT_EQ(DrcArea_SetBox(1, 2, 3, 4), 0);
  ExpectArea(1, 2, 3, 4);
}

TEST_F(DrcArea, HitLineBordersWidthsAndExtents) {
  DrcArea_SetBox(0, 0, 100, 100);
  // The result is 1 when the first end is inside, 2 when the second is, and 4 when neither is but
  // the boxes overlap, even if the line itself misses the area. The border counts as inside. Half
  // the width is added, rounded down: width 1 adds nothing to an end at 101, width 2 brings it to
  // 100.
  const struct {
    const char* name;
    DRCLA line;
    int32_t w;
    int hit;
  } cases[] = {
      {"first end on the border", Line(100, 50, 200, 50), 0, 1},
      {"second end on the corner", Line(200, 200, 100, 100), 0, 2},
      {"through without an end inside", Line(-50, 50, 150, 50), 0, 4},
      {"box overlaps diagonally, line misses", Line(-100, 90, 10, 200), 0, 4},
      {"width 1 halves to 0", Line(101, 50, 200, 50), 1, 0},
      {"width 2 reaches the border", Line(101, 50, 200, 50), 2, 1},
      {"second end widened", Line(-200, 50, -1, 50), 2, 2},
      {"above", Line(0, 101, 100, 101), 0, 0},
      {"apart", Line(200, 200, 300, 300), 50, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DrcArea_HitLine(c.line, c.w), c.hit) << c.name;
}

TEST_F(DrcArea, HitFlashAndFillApartTreatTouchingAsApart) {
  DrcArea_SetBox(0, 0, 100, 100);
  // The circle's box widened by 3 touches the area at x = 100: apart.
  EXPECT_EQ(DrcArea_HitFlash(Arc(300, 50, 197, 497, 50, 497, 50)), 0);
  // 300 - 198 - 3 = 99 lies inside the area, where radius 197 gave exactly 100.
  EXPECT_EQ(DrcArea_HitFlash(Arc(300, 50, 198, 498, 50, 498, 50)), 1);

  DrcFillPiece fill = Square(200, 0, 300, 100);
  // The fill's left edge is 200, less the margin of 3: an area ending at 197 only touches it, one
  // ending at 198 overlaps.
  DrcArea_SetBox(0, 0, 197, 100);
  EXPECT_EQ(DrcArea_FillApart(&fill), 1);
  DrcArea_SetBox(0, 0, 198, 100);
  EXPECT_EQ(DrcArea_FillApart(&fill), 0);
  // Growth comes on top of that margin: 200 - 10 - 3 = 187 still touches, while a growth of 11
  // reaches 186 and overlaps.
  DrcArea_SetBox(0, 0, 187, 100);
  EXPECT_EQ(DrcArea_FillApartGrown(&fill, 10), 1);
  EXPECT_EQ(DrcArea_FillApartGrown(&fill, 11), 0);

  // A single full circle from its rightmost point (400, 50), radius 50.
  DrcFillPiece circle;
  // Both ends are at x = 400, so the left side, 350 - 50 = 300, can come only from the radius. A
  // box of the ends alone would still be apart at 298.
  circle.prims = {Arc(350, 50, 50, 400, 50, 400, 50)};
  circle.secondCount = 0;
  DrcArea_SetBox(0, 0, 297, 100);
  EXPECT_EQ(DrcArea_FillApart(&circle), 1);
  DrcArea_SetBox(0, 0, 298, 100);
  EXPECT_EQ(DrcArea_FillApart(&circle), 0);
}

TEST_F(DrcArea, MarkItemsSetsTheBitOnHitsOnly) {
  DrcArea_SetBox(0, 0, 100, 100);
  constexpr uint32_t kMark = 0x4;
  std::vector<DRCLA> prims = {Line(-50, 50, 150, 50), Line(200, 200, 300, 300), Arc(150, 50, 60, 210, 50, 210, 50),
                              Line(50, 50, 60, 60)};
  // The bit is set on all of them beforehand, so the test also sees it cleared on a miss, as at
  // index 1. The range runs from 1 up to but not including 4, and the result counts the hits, 2
  // and 3.
  for (DRCLA& p : prims) p.flags |= kMark;
  EXPECT_EQ(DrcArea_MarkItems(0, kMark, 1, 4, prims.data()), 2);
  EXPECT_NE(prims[0].flags & kMark, 0u);  // before the first index: untouched
  EXPECT_EQ(prims[1].flags & kMark, 0u);
  EXPECT_NE(prims[2].flags & kMark, 0u);
  EXPECT_NE(prims[2].flags & kDrclaFlagArc, 0u);
  EXPECT_NE(prims[3].flags & kMark, 0u);
}

TEST_F(DrcArea, LinesBoxAndExactHit) {
  int32_t b[4];
  DrcArea_LinesBox(nullptr, 0, &b[0], &b[1], &b[2], &b[3]);
  // With no lines the limits stay reversed, minimum above maximum, so an empty box can be told
  // from a real one.
  EXPECT_EQ(b[0], 150000000);
  EXPECT_EQ(b[2], -150000000);
  const DRCLA lines[] = {Line(5, -7, -3, 9), Line(20, 1, 2, 4)};
  DrcArea_LinesBox(lines, 2, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_EQ(b[0], -3);
  EXPECT_EQ(b[1], -7);
  EXPECT_EQ(b[2], 20);
  EXPECT_EQ(b[3], 9);

  DrcArea_SetBox(0, 0, 100, 100);
  EXPECT_EQ(DrcArea_HitLineExact(Line(50, 50, 500, 500)), 1);
  // The second end lies on the corner of the area, and the border counts here as well.
  EXPECT_EQ(DrcArea_HitLineExact(Line(500, 500, 100, 0)), 2);
  EXPECT_EQ(DrcArea_HitLineExact(Line(-50, 50, 150, 50)), 0);  // crosses the left edge within it and the segment
}

TEST_F(DrcArea, OptionWordsComeFromTheParameterFlags) {
  DRCParam param{};
  param.netListDigits = 6;
  // Gives each tolerance its own value, so a mixed-up index shows: index 0 holds 100 and index 9
  // holds 1000.
  for (int i = 0; i < kDrcTolerances; ++i) param.tolerance[i] = 100 * (i + 1);
  const struct {
    uint32_t flag;
    uint16_t opt;
  } bits[] = {{0x10, kDrcOptCross},          {0x20, kDrcOptTBranch}, {0x40, kDrcOptOverlap},
              {0x100, kDrcOptNetCompare},    {0x200, kDrcOptNoUnroutedPins}, {0x400, kDrcOptDrill}};
  for (const auto& b : bits) {
    param.flags = b.flag;
    EXPECT_EQ(DrcOpt_Load(&param), 1);
    // Each flag is loaded alone after the one before, so an equal word also shows that loading
    // replaces the options instead of adding to them.
    EXPECT_EQ(DrcRun_State().opt.flags, b.opt) << std::hex << b.flag;
  }
  param.flags = 0xFFFFFFFFu;
  DrcOpt_Load(&param);
  // A reference into the run's state, not a copy, so the checks after the last load see the new
  // values through it.
  const DrcCheckOptions& o = DrcRun_State().opt;
  EXPECT_EQ(o.flags, 0x3F);
  EXPECT_EQ(o.signalTable, 1);
  EXPECT_EQ(o.ratsDelete, 1);
  EXPECT_EQ(o.netDigits, 6);
  EXPECT_EQ(o.pairTolerance[kDrcTolViaVia], 100);
  EXPECT_EQ(o.pairTolerance[kDrcTolPinPin], 1000);
  param.flags = 0;
  DrcOpt_Load(&param);
  EXPECT_EQ(o.flags, 0);
  EXPECT_EQ(o.signalTable, 0);
  EXPECT_EQ(o.ratsDelete, 0);
}

}  // namespace
