/*
 * Runs tables of shapes through the pad-to-line and line-to-line checks, where a line record may
 * also be an arc, and through the separate centre-line test. In these tables 0 means out of reach,
 * 1 a gap smaller than the clearance, and 3 a crossing or overlapping strokes; 4 to 7 tell apart
 * meetings at ends, identical lines and the like. Wanted codes follow from the centre distance
 * less half of each stroke width and the pad's radius or half side. The checks may rewrite the
 * lines they are given, so the tables are copied row by row.
 */
#include "core/base/check/line_checks.h"

#include <gtest/gtest.h>

#include "core/base/check/line_geometry.h"
#include "tests/core/base/check/check_test_util.h"

namespace {

// The pad beside the body is 200 from the centre line; less radius 100 and half width 50 that
// leaves a gap of 50, under the clearance of 60, so 1. Off the start at -300 the gap is 150, so 0.
// The rectangle's sizes are half sides: its lower edge is at 140 - 100 = 40, inside the stroke's
// edge at 50.
TEST(PadLine, PadAgainstALine) {
  const DRCLA line = Line(0, 0, 1000, 0, 100);  // round ends, half width 50
  struct Case {
    const char* what;
    DrcPadShape pad;
    int want;
    int32_t gap;
  } cases[] = {
      {"on the start point", Round(100, 0, 0), 7, 0},
      {"on the end point", Pad(kPadRect, 10, 10, 1000, 0), 7, 0},
      {"over the body", Round(100, 500, 50), 3, 0},
      {"beside the body", Round(100, 500, 200), 1, 50},
      {"off the start, within reach", Round(100, -200, 0), 1, 50},
      {"off the start, out of reach", Round(100, -300, 0), 0, 0},
      {"overlapping the end pad", Round(100, 1100, 0), 7, 0},
      {"rectangle whose corner overlaps the body", Pad(kPadRect, 100, 100, 500, 140), 3, 0},
  };
  for (const Case& c : cases) {
    DRCLA b = line;
    DrcCheckResult r = Result(60);
    EXPECT_EQ(drcCheck_PadLin(c.pad, &b, &r), c.want) << c.what;
    // Only contact rows compare the distance; the gap given in the other rows is not read.
    if (c.want == kDrcContact) {
      EXPECT_EQ(r.distance, c.gap) << c.what;
    }
  }
}

// The two pads centred at (500, 400) differ only in shape. The centre is about 134 from the sloped
// line, so the round pad keeps a gap of about 34 and gives 1, while the rectangle's corner (600,
// 300) falls on the centre line itself and gives 3.
TEST(PadLine, DiagonalsAndSlopes) {
  struct Case {
    const char* what;
    DRCLA line;
    DrcPadShape pad;
    int want;
  } cases[] = {
      {"rising diagonal, over the body", Line(0, 0, 1000, 1000, 100), Round(50, 500, 520), 3},
      {"rising diagonal, before the start", Line(0, 0, 1000, 1000, 100), Round(50, -100, -100), 1},
      {"rising diagonal, beyond the end", Line(0, 0, 1000, 1000, 100), Round(50, 1200, 1200), 0},
      {"falling diagonal, over the body", Line(0, 1000, 1000, 0, 100), Round(50, 500, 480), 3},
      {"falling diagonal, before the start", Line(0, 1000, 1000, 0, 100), Round(50, -100, 1100), 1},
      {"general slope, beside", Line(0, 0, 1000, 500, 100), Round(50, 500, 400), 1},
      {"rectangle corner on a general slope", Line(0, 0, 1000, 500, 100), Pad(kPadRect, 100, 100, 500, 400), 3},
  };
  for (const Case& c : cases) {
    DRCLA b = c.line;
    DrcCheckResult r = Result(60);
    EXPECT_EQ(drcCheck_PadLin(c.pad, &b, &r), c.want) << c.what;
  }
}

// The reach from the arc's centre line is 50 + 100 + 100 = 250 for the round pads, outwards and
// inwards alike: 1200.7 is 200.7 away and counts, (920, 920) is about 301 away and does not. The
// pad at (-707, -707) is on the full circle but outside the quarter the arc covers.
TEST(PadLine, PadAgainstAnArc) {
  const DRCLA quarter = Arc(1000, 0, 0, 1000, 0, 0, 1000, 100);
  struct Case {
    const char* what;
    DrcPadShape pad;
    int want;
  } cases[] = {
      {"over the body", Round(100, 707, 707), 3},
      {"outside, within reach", Round(100, 849, 849), 1},      // 1200.7 from the centre
      {"outside, out of reach", Round(100, 920, 920), 0},
      {"inside, within reach", Round(100, 566, 566), 1},       // 800.4 from the centre
      {"beyond the arc's range", Round(100, -707, -707), 0},
      {"square pad over the body", Pad(kPadRect, 100, 100, 707, 707), 3},
  };
  for (const Case& c : cases) {
    DRCLA b = quarter;
    DrcCheckResult r = Result(100);
    EXPECT_EQ(drcCheck_PadLin(c.pad, &b, &r), c.want) << c.what;
  }
}

// The pad is far out of reach, so the ends must be put in order even when nothing is found. The
// lower x goes first, and dx and dy are worked out again to match.
TEST(PadLine, TheCallersLineComesBackOrdered) {
  DRCLA b = Line(1000, 50, 0, 0, 100);
  DrcCheckResult r = Result(60);
  drcCheck_PadLin(Round(10, 5000, 5000), &b, &r);
  EXPECT_EQ(b.x1, 0);
  EXPECT_EQ(b.y1, 0);
  EXPECT_EQ(b.x2, 1000);
  EXPECT_EQ(b.y2, 50);
  EXPECT_EQ(b.dx, 1000);
  EXPECT_EQ(b.dy, 50);
  // With equal x the lower y goes first. The result record is used again as it stands, since only
  // the lines are looked at.
  DRCLA v = Line(0, 100, 0, -100, 100), w = Line(500, 0, -500, 0, 100);
  drcCheck_LinLin(&v, &w, &r);
  EXPECT_EQ(v.y1, -100);
  EXPECT_EQ(v.dy, 200);
  EXPECT_EQ(w.x1, -500);
  EXPECT_EQ(w.dx, 1000);
}

struct LinCase {
  const char* what;
  DRCLA a, b;
  int32_t c;
  int want;
};

void ExpectLinLin(const LinCase* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    DRCLA a = cases[i].a, b = cases[i].b;
    DrcCheckResult r = Result(cases[i].c);
    EXPECT_EQ(drcCheck_LinLin(&a, &b, &r), cases[i].want) << cases[i].what;
  }
}

// The first two rows fix the limit: the gap is 1150 - 1000 - 50 - 50 = 50, which counts under
// clearance 60 but not under 50. Codes 4 and 5 depend on argument order. The last row repeats the
// right-angle crossing, but aperture 8 on the first line turns the 3 into 0.
TEST(LineLine, StraightPairs) {
  const LinCase cases[] = {
      {"end to end, 50 apart, C 60", Line(0, 0, 1000, 0, 100), Line(1150, 0, 2000, 0, 100), 60, 1},
      {"end to end, 50 apart, C 50", Line(0, 0, 1000, 0, 100), Line(1150, 0, 2000, 0, 100), 50, 0},
      {"end to end the other way round", Line(1150, 0, 2000, 0, 100), Line(0, 0, 1000, 0, 100), 60, 1},
      {"vertical end to end", Line(0, 0, 0, 1000, 100), Line(0, 1150, 0, 2000, 100), 60, 1},
      {"parallel, out of reach", Line(0, 0, 1000, 0, 200), Line(0, 400, 1000, 400, 200), 150, 0},
      {"right-angle crossing", Line(0, 0, 1000, 0, 100), Line(500, -500, 500, 500, 100), 50, 3},
      {"sloped crossing", Line(0, 0, 1000, 500, 100), Line(0, 500, 1000, 0, 100), 50, 3},
      {"end of the first on the second's body", Line(500, 0, 500, 1000, 100), Line(0, 0, 1000, 0, 100), 50, 4},
      {"end of the second on the first's body", Line(0, 0, 1000, 0, 100), Line(500, 0, 500, 1000, 100), 50, 5},
      {"identical, one line table", Line(0, 0, 1000, 0, 100, 0, 4), Line(1000, 0, 0, 0, 100, 0, 4), 50, 6},
      {"identical, two line tables", Line(0, 0, 1000, 0, 100, 0, 4), Line(0, 0, 1000, 0, 100, 0, 5), 50, 7},
      {"shared end", Line(0, 0, 1000, 0, 100), Line(1000, 0, 1000, 1000, 100), 50, 7},
      {"square ends reach further", Line(0, 0, 1000, 0, 100, 1), Line(1060, 60, 2000, 60, 100, 1), 10, 7},
      {"not valid check data", Line(0, 0, 1000, 0, 100, 8), Line(500, -500, 500, 500, 100), 50, 0},
  };
  ExpectLinLin(cases, std::size(cases));
}

// The centre lines are 300 apart, less 100 for each half width.
TEST(LineLine, ParallelLinesFindTheGapBetweenTheirEdges) {
  DRCLA a = Line(0, 0, 1000, 0, 200), b = Line(200, 300, 1200, 300, 200);
  DrcCheckResult r = Result(150);  // reach 350
  EXPECT_EQ(drcCheck_LinLin(&a, &b, &r), 1);
  EXPECT_EQ(r.distance, 100);
}

// At y = 1120 the gap to the arc's top is 120 - 100 = 20, so 1; at 1080 the strokes overlap by 20,
// so 3 although the centre lines stay apart.
TEST(LineLine, ArcsAgainstLinesAndArcs) {
  const DRCLA upper = Arc(1000, 0, -1000, 0, 0, 0, 1000, 100);
  const LinCase cases[] = {
      {"line across an arc", Line(-2000, 500, 2000, 500, 100), upper, 50, 3},
      {"arc across a line", upper, Line(-2000, 500, 2000, 500, 100), 50, 3},
      {"line beside an arc", Line(-2000, 1120, 2000, 1120, 100), upper, 50, 1},
      {"line touching an arc", Line(-2000, 1080, 2000, 1080, 100), upper, 50, 3},
      {"line far from an arc", Line(-2000, 1300, 2000, 1300, 100), upper, 50, 0},
      {"arcs crossing", upper, Arc(2000, 0, 0, 0, 1000, 0, 1000, 100), 50, 3},
      {"arc and circle within reach", upper, Arc(3120, 0, 3120, 0, 2120, 0, 1000, 100), 50, 1},
      {"arc and circle out of reach", upper, Arc(3200, 0, 3200, 0, 2200, 0, 1000, 100), 50, 0},
      {"full circles crossing", Arc(1000, 0, 1000, 0, 0, 0, 1000, 100), Arc(1700, 500, 1700, 500, 700, 500, 1000, 100), 50, 3},
  };
  ExpectLinLin(cases, std::size(cases));
}

// The pair check gives 3 both when centre lines cross and, near an arc, when
// only the strokes overlap; the centre-line test must split the two.
TEST(LineLine, CentreLinesCrossOnlyWhereTheyMeet) {
  const DRCLA upper = Arc(1000, 0, -1000, 0, 0, 0, 1000, 100);  // strokes 100 wide, reach 100 + C
  struct Case {
    const char* what;
    DRCLA a, b;
    int pairCode;  // drcCheck_LinLin with clearance 50
    bool cross;
  } cases[] = {
      {"line across an arc", Line(-2000, 500, 2000, 500, 100), upper, 3, true},
      {"arc across a line", upper, Line(-2000, 500, 2000, 500, 100), 3, true},
      {"sloped line across an arc", Line(-2000, -1000, 2000, 1000, 100), upper, 3, true},
      {"line grazing the arc's centre line", Line(-2000, 1000, 2000, 1000, 100), upper, 3, true},
      {"strokes overlap, 80 clear", Line(-2000, 1080, 2000, 1080, 100), upper, 3, false},
      {"sloped strokes overlap, 60 clear", Line(-500, 1999, 1999, -500, 100), upper, 3, false},
      {"clear by more than the widths", Line(-2000, 1120, 2000, 1120, 100), upper, 1, false},
      {"far from the arc", Line(-2000, 1300, 2000, 1300, 100), upper, 0, false},
      {"beside the arc's range", Line(-2000, -1080, 2000, -1080, 100), upper, 0, false},
      {"arcs crossing", upper, Arc(2000, 0, 0, 0, 1000, 0, 1000, 100), 3, true},
      {"circles whose strokes overlap", Arc(1000, 0, 1000, 0, 0, 0, 1000, 100),
       Arc(3060, 0, 3060, 0, 2060, 0, 1000, 100), 3, false},
      {"straight lines crossing", Line(0, 0, 1000, 0, 100), Line(500, -500, 500, 500, 100), 3, true},
      {"parallel straight lines", Line(0, 0, 1000, 0, 100), Line(0, 80, 1000, 80, 100), 7, false},
      {"sharing an end with the arc", Line(1000, 0, 3000, 0, 100), upper, 7, false},
  };
  for (const auto& c : cases) {
    // The pair check gets copies because it may reorder the ends; the centre-line test below reads
    // the table's own records.
    DRCLA a = c.a, b = c.b;
    DrcCheckResult r = Result(50);
    EXPECT_EQ(drcCheck_LinLin(&a, &b, &r), c.pairCode) << c.what;
    EXPECT_EQ(drcCentreLinesCross(c.a, c.b), c.cross) << c.what;
  }
}

}  // namespace
