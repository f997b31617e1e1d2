// Figure lines, arcs and plane pages turned into board-file records.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/db/planes/plane_record.h"
#include "editor/files/pcb_records.h"
#include "tests/support/plane_page_bytes.h"

namespace {

// Every field copied to the record gets its own value, so a mix-up shows. tableNo has a bit above
// its low 16 on purpose: the record's lineNo must come out as 3, the low word of 0x10003.
QNFigRec Fig(int16_t kind, uint32_t status, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  QNFigRec f{};
  f.kind = kind;
  f.status = status;
  f.u.ends = {x1, y1, x2, y2};
  f.tableNo = 0x10003;
  f.length = 77;
  f.pinNo = 4;
  f.lgNet = 9;
  return f;
}

// Expects the answer 1, so it suits only figures whose nets fit the record. The 6 and 2 are the
// level and the physical net.
PcbLineRec Make(const QNFigRec& f, uint16_t mode = 0) {
  PcbLineRec r{};
  EXPECT_EQ(PcbLineRecMake(&r, &f, mode, 6, 2), 1);
  return r;
}

TEST(PcbLineRecMake, LinesRunLeftToRightOrUpwardsWithTheirMarks) {
  // Zero length: exchanged, the start's mark ends at point 2.
  PcbLineRec z = Make(Fig(kFigKindLine, 0x400000, 5, 5, 5, 5));
  // Status 0x400000 marks the figure's first point and 0x200000 its second; in the record 0x100
  // belongs to point 1 and 0x200 to point 2. An exchange of the points has to carry the marks
  // along, so the start's mark appears here as 0x200.
  EXPECT_EQ(z.mode & 0x300, 0x200);
  EXPECT_EQ(z.mode & 0xF, 8);
  // Drawn downwards: stored upwards, differences negated, marks exchanged.
  PcbLineRec d = Make(Fig(kFigKindLine, 0x200000, 5, 9, 5, 1), 0x8F | 0x400);
  EXPECT_EQ(d.y1, 1);
  EXPECT_EQ(d.y2, 9);
  // 1 - 9 = -8 as drawn, 8 once the points are exchanged; the difference must agree with the
  // stored points.
  EXPECT_EQ(d.dy, 8);
  EXPECT_EQ(d.mode & 0x300, 0x100);
  EXPECT_EQ(d.mode & 0x8F, 8);     // the caller's kind and arc bits cleared
  EXPECT_TRUE(d.mode & 0x400);      // its other bits kept
  EXPECT_EQ(d.level, 6);
  EXPECT_EQ(d.lineNo, 3);
  EXPECT_EQ(d.physNet, 2);
  // Comes from the figure's pinNo.
  EXPECT_EQ(d.flagWord, 4);
  EXPECT_EQ(d.link, -1);
  EXPECT_EQ(d.logNet, 9);
  EXPECT_EQ(d.length, 77);
}

TEST(PcbLineRecMake, KindCodesOfLinesAndArcs) {
  struct Case { uint32_t status; uint16_t line, arc; };
  // 0x80000 matters only for a line: with 0x100000 it gives 10, while an arc with the same status
  // gets 12. Alone, 0x100000 gives 12 to both, 0x1000000 gives 1, and no status bit gives 8.
  for (Case c : {Case{0x80000 | 0x100000, 10, 12}, Case{0x100000, 12, 12}, Case{0x1000000, 1, 1}, Case{0, 8, 8}}) {
    EXPECT_EQ(Make(Fig(kFigKindLine, c.status, 0, 0, 1, 0)).mode & 0xF, c.line) << c.status;
    QNFigRec a = Fig(kFigKindArcCcw, c.status, 10, 0, 0, 10);
    EXPECT_EQ(Make(a).mode & 0xF, c.arc) << c.status;
  }
}

TEST(PcbLineRecMake, ArcsKeepTheirCentreAndMarkLargeArcs) {
  QNFigRec same = Fig(kFigKindArcCcw, 0, 10, 0, 10, 0);  // both points in one direction
  same.p.centre.x = 0, same.p.centre.y = 0;
  PcbLineRec s = Make(same);
  EXPECT_TRUE(s.mode & 0x80);
  // Bit 0x80 says arc and 0x40 large arc. Two points in the same direction from the centre do not
  // count as large, whereas the half circle below, at exactly 180 degrees, does.
  EXPECT_FALSE(s.mode & 0x40);
  EXPECT_EQ(s.dx, 0);
  QNFigRec half = Fig(kFigKindArcCcw, 0x400000, 10, 0, -10, 0);
  half.p.centre.x = 0, half.p.centre.y = 0;
  PcbLineRec h = Make(half);
  EXPECT_TRUE(h.mode & 0x40);
  EXPECT_EQ(h.mode & 0x300, 0x100);
  QNFigRec cw = half;
  cw.kind = kFigKindArcCw;  // points taken end first
  PcbLineRec c = Make(cw);
  EXPECT_EQ(c.x1, -10);
  // The status is the same as for the counter-clockwise arc, but with the points taken end first
  // the start's mark moves from 0x100 to 0x200.
  EXPECT_EQ(c.mode & 0x300, 0x200);
}

TEST(PcbLineRecMake, AFigureViaLeavesTheRecordAsItWas) {
  PcbLineRec r;
  // A fill pattern, since zeros could not show whether the call had written a zero. The answer is
  // still 1: a via is skipped, not refused.
  std::memset(&r, 0x5A, sizeof r);
  QNFigRec via = Fig(kFigKindVia, 0, 1, 2, 3, 4);
  EXPECT_EQ(PcbLineRecMake(&r, &via, 0, 1, 1), 1);
  EXPECT_EQ(r.mode, 0x5A5A);
  EXPECT_EQ(r.x1, 0x5A5A5A5A);
}

// A net its 16-bit field cannot hold is written as none and the answer says
// so; the geometry is made all the same. The largest nets that fit are kept.
TEST(PcbLineRecMake, ANetTheFieldCannotHoldIsNoneAndTheAnswerSaysSo) {
  struct Case {
    int32_t physNet, logNet;
    int answer;
    int16_t physField, logField;
  };
  // The two nets are judged separately. 32768 is one past the largest 16-bit value, so it becomes
  // -1 while net 9 beside it is kept. 0x20009 guards against plain truncation, which would leave a
  // believable 9.
  const Case cases[] = {
      {32767, -32768, 1, 32767, -32768},
      {32768, 9, 0, -1, 9},
      {2, 0x20009, 0, 2, -1},
      {-40000, 70000, 0, -1, -1},
  };
  for (const Case& k : cases) {
    QNFigRec f = Fig(kFigKindLine, 0, 0, 0, 10, 0);
    f.lgNet = k.logNet;
    PcbLineRec r{};
    EXPECT_EQ(PcbLineRecMake(&r, &f, 0, 6, k.physNet), k.answer) << k.physNet << " " << k.logNet;
    EXPECT_EQ(r.physNet, k.physField) << k.physNet;
    EXPECT_EQ(r.logNet, k.logField) << k.logNet;
    EXPECT_EQ(r.x2, 10);
  }
}

// A plane page built contour by contour.
struct PlanePage : tolva::test::PlanePageBytes {
  // Points in order (the first repeated as the closing element); a centre
  // is given as {kind, x, y}.
  struct Pt { uint16_t kind; int32_t x, y; };
  void Contour(bool outline, const std::vector<Pt>& pts) {
    PzbRec h{};
    h.head.kind = outline ? kPzbOutlineHead : kPzbIslandHead;
    // The count includes the repeated first point: a square of 4 points has n = 5.
    h.head.n = h.head.n2 = int32_t(pts.size()) + 1;
    h.head.lineNo = 3;
    h.head.phNet = 12;
    h.head.pinNo = -1;
    h.head.hatchAngle = 900;
    // Only x has an origin, so the sides' x values come out 1000 higher and their y values
    // unchanged.
    h.head.ox = 1000;
    Add(h);
    auto point = [&](Pt p) {
      PzbRec r{};
      r.pt.kind = p.kind;
      r.pt.lineNo = 3;
      r.pt.length = 10;
      r.pt.x = p.x;
      r.pt.y = p.y;
      Add(r);
    };
    // The repeated point goes in ahead of the list as an ordinary point, and the list then begins
    // with the same position as kPzbStartPoint. A square is thus written as (0,0), (0,0), (100,0),
    // (100,100), (0,100).
    point({kPzbPoint, pts[0].x, pts[0].y});
    for (Pt p : pts) point(p);
  }
};

struct Made {
  PcbPlaneRec head;
  std::vector<PcbLineRec> sides;
};
Made MakePlane(PlanePage& page) {
  Made m;
  // PcbPlaneRecMake is given no array size, so the room must be there beforehand. The page's cnt
  // serves as the upper limit; afterwards the vector is cut to the sides made, lastPoint being the
  // index of the last one.
  m.sides.resize(size_t(page.Head()->cnt));
  EXPECT_EQ(PcbPlaneRecMake(page.Head(), 0, 0, 4, &m.head, m.sides.data()), 1);
  m.sides.resize(size_t(m.head.lastPoint) + 1);
  return m;
}

std::vector<PlanePage::Pt> Square(int32_t x, int32_t y, int32_t s, bool clockwise = false) {
  std::vector<PlanePage::Pt> p = {{kPzbStartPoint, x, y}, {kPzbPoint, x + s, y}, {kPzbPoint, x + s, y + s},
                                  {kPzbPoint, x, y + s}};
  // Swapping the second and fourth corners turns the direction round and leaves the start point in
  // front.
  if (clockwise) std::swap(p[1], p[3]);
  return p;
}

TEST(PcbPlaneRecMake, AnOutlineAndTwoIslands) {
  PlanePage page;
  page.Head()->status = 0x1000;
  page.Head()->key[2].value = 21;
  page.Contour(true, Square(0, 0, 100));
  page.Contour(false, Square(10, 10, 10));
  page.Contour(false, Square(40, 40, 10, true));
  Made m = MakePlane(page);
  EXPECT_EQ(m.head.mode & 0xF, 1);
  EXPECT_EQ(m.head.islandCount, 2);
  EXPECT_EQ(m.head.hatchVertical, 1);
  EXPECT_EQ(m.head.logNet, 21);
  EXPECT_EQ(m.head.physNet, 12);
  EXPECT_EQ(m.head.link, -1);
  ASSERT_EQ(m.sides.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    const PcbLineRec& s = m.sides[i];
    // Sides 0 to 3 are the outline and the rest the islands, told apart by bit 0x100.
    EXPECT_EQ(s.mode & 0x2108, i < 4 ? 0x2008 : 0x2108) << i;
    // Bit 0x200 closes a contour, so it must be on sides 3, 7 and 11 alone, whichever way the
    // contour was drawn.
    EXPECT_EQ(bool(s.mode & 0x200), i % 4 == 3) << i;
    EXPECT_EQ(s.level, 4);
    EXPECT_EQ(s.physNet, 12);
    EXPECT_EQ(s.flagWord, 1);
    EXPECT_EQ(s.logNet, 21);
    EXPECT_EQ(s.lineNo, 3);
  }
  EXPECT_EQ(m.sides[0].x1, 1000);  // the origin is added
}

TEST(PcbPlaneRecMake, ANetTheFieldCannotHoldIsNoneInTheHeadAndEverySide) {
  PlanePage page;
  page.Head()->key[2].value = 40000;
  page.Contour(true, Square(0, 0, 100));
  PcbPlaneRec head{};
  std::vector<PcbLineRec> sides(size_t(page.Head()->cnt));
  // MakePlane would fail here, since it expects 1. The answer is 0 because net 40000 exceeds
  // 32767, but head and sides must be complete all the same.
  EXPECT_EQ(PcbPlaneRecMake(page.Head(), 0, 0, 4, &head, sides.data()), 0);
  EXPECT_EQ(head.logNet, -1);
  EXPECT_EQ(head.physNet, 12);
  ASSERT_EQ(head.lastPoint, 3);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sides[size_t(i)].logNet, -1) << i;
  // The second side starts at the corner x = 100, plus the origin 1000.
  EXPECT_EQ(sides[1].x1, 1100);
}

TEST(PcbPlaneRecMake, AClockwiseOutlineIsReversedAfterItsFirstSide) {
  PlanePage page;
  page.Contour(true, Square(0, 0, 10, true));
  Made m = MakePlane(page);
  ASSERT_EQ(m.sides.size(), 4u);
  // As walked: (0,0)-(0,10), (0,10)-(10,10), (10,10)-(10,0) exchanged, (10,0)-(0,0) exchanged.
  EXPECT_EQ(m.sides[0].y2, 10);
  // Once reversed, the contour runs counter-clockwise, and 0x1000 marks a side whose stored points
  // run against that. Side 0 is stored upwards from (0,0) to (0,10) but is now passed downwards,
  // so it has the bit; side 1 is stored and passed left to right, so it has not.
  EXPECT_TRUE(m.sides[0].mode & 0x1000);
  EXPECT_EQ(m.sides[1].x1, 1000);  // the walk's last side now second
  EXPECT_EQ(m.sides[1].x2, 1010);
  EXPECT_EQ(m.sides[1].y2, 0);
  EXPECT_FALSE(m.sides[1].mode & 0x1000);
  EXPECT_EQ(m.sides[3].y1, 10);  // the walk's second side now last
  EXPECT_EQ(m.sides[3].y2, 10);
  EXPECT_TRUE(m.sides[3].mode & 0x1000);
  // The closing mark belongs to the place in the contour, so it is on the side that is last after
  // the reversal.
  EXPECT_TRUE(m.sides[3].mode & 0x200);
  EXPECT_FALSE(m.sides[1].mode & 0x200);
}

TEST(PcbPlaneRecMake, ACirclePlaneIsOneArcSide) {
  PlanePage page;
  page.Contour(true, {{kPzbStartPoint, 10, 0}, {kPzbArcCcw, 0, 0}});
  Made m = MakePlane(page);
  ASSERT_EQ(m.sides.size(), 1u);
  // Compared whole: arc 0x80 and kind 8, with 0x200 because the only side is also the last. The
  // large-arc bit 0x40 is absent, as both ends are the same point.
  EXPECT_EQ(m.sides[0].mode, 0x2088 | 0x200);
  EXPECT_EQ(m.sides[0].dx, 1000);  // the centre, with the origin
  EXPECT_EQ(m.sides[0].length, 10);
  EXPECT_EQ(m.head.mode & 0xF, 8);
}

}  // namespace
