#include "core/void/edge_cross.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/void/bool_switch.h"
#include "core/void/void_owner.h"

#include "tests/core/void/void_fixtures.h"

namespace {

using namespace void_test;

std::vector<Pt> List(const FmtXY* pts, int n) {
  std::vector<Pt> out;
  for (int i = 0; i < n; ++i) out.push_back({pts[i].x, pts[i].y});
  return out;
}

TEST(EdgeCross, InsideTestOfASquare) {
  Heiro* sq = Rect(0, 0, 1000, 1000);
  struct Case {
    int32_t x, y;
    int want;
  } cases[] = {{500, 500, 1}, {1000, 500, 0}, {1003, 500, 0}, {1006, 500, -1}, {1500, 500, -1},
               {0, 0, 0},     {-3, 500, 0},   {500, 998, 0},  {500, 990, 1},   {-500, -500, -1}};
  for (const Case& c : cases) EXPECT_EQ(HeiroPointInside(c.x, c.y, sq), c.want) << c.x << "," << c.y;
  HeiroFree(sq);
}

TEST(EdgeCross, AVertexOnTheFirstRayGivesTheSameAnswer) {
  // Vertex (500 + 1000 cos 0.1, 500 + 1000 sin 0.1) lies on the first ray from
  // (500, 500).
  int32_t vx = 500 + int32_t(1000 * std::cos(0.1)), vy = 500 + int32_t(1000 * std::sin(0.1));
  Heiro* h = Contour({{0, 0}, {2000, 0}, {vx, vy}, {2000, 1000}, {0, 1000}});
  EXPECT_EQ(HeiroPointInside(500, 500, h), 1);
  EXPECT_EQ(HeiroPointInside(vx + 100, vy, h), -1);
  HeiroFree(h);
}

TEST(EdgeCross, AVertexOnEveryRayFallsBackToTheWindingNumber) {
  // A star about (0, 0) with a vertex on each of the 63 rays from it.
  Heiro* h = nullptr;
  for (int k = 0; k < 63; ++k) {
    double t = std::fmod((k + 1) * 0.1, 6.283185307179588);
    int32_t r = k % 2 ? 100000 : 60000;
    h = HeiroAppend(h, MakeHeiroVertex(int32_t(r * std::cos(t)), int32_t(r * std::sin(t)), kHeiroLine, 0, 0, 0));
  }
  // The wrapped last ray puts its vertex first in angle: sort by angle.
  std::sort(h->Vertices(), h->Vertices() + h->count, [](const HeiroVertex& a, const HeiroVertex& b) {
    return std::atan2(a.y, a.x) < std::atan2(b.y, b.x);
  });
  HeiroUpdateBox(h);
  EXPECT_EQ(HeiroPointInside(0, 0, h), 1);
  HeiroReverse(h);
  EXPECT_EQ(HeiroPointInside(0, 0, h), 1);
  HeiroFree(h);
}

TEST(EdgeCross, InsideTestWithArcs) {
  Heiro* disc = Circle(0, 0, 1000);
  Heiro* cw = Circle(0, 0, 1000, kHeiroArcCw);
  for (Heiro* h : {disc, cw}) {
    EXPECT_EQ(HeiroPointInside(0, 0, h), 1);
    EXPECT_EQ(HeiroPointInside(990, 0, h), 1);
    EXPECT_EQ(HeiroPointInside(800, 800, h), -1);
    EXPECT_EQ(HeiroPointInside(0, 1002, h), 0);
  }
  HeiroFree(disc);
  HeiroFree(cw);
  // A D shape: the bottom line, then a half circle back over the top.
  Heiro* d = Contour({{1000, 0, kHeiroArcCcw, 0, 0, 1000}, {-1000, 0}});
  EXPECT_EQ(HeiroPointInside(0, 500, d), 1);
  EXPECT_EQ(HeiroPointInside(0, -500, d), -1);
  HeiroFree(d);
}

TEST(EdgeCross, PointsOnSegmentsAndArcs) {
  EXPECT_EQ(PointOnSegmentCheck({50, 4}, {0, 0}, {100, 0}), 1);
  EXPECT_EQ(PointOnSegmentCheck({50, 5}, {0, 0}, {100, 0}), 0);
  EXPECT_EQ(PointOnSegmentCheck({103, 0}, {0, 0}, {100, 0}), 1);   // near an end
  EXPECT_EQ(PointOnSegmentCheck({106, 0}, {0, 0}, {100, 0}), 0);   // beyond it
  EXPECT_EQ(PointOnSegmentCheck({2, 2}, {0, 0}, {0, 0}), 1);       // zero length
  ArcEdgeRec quarter{1000, 0, 0, 1000, 0, 0, 1000};
  EXPECT_EQ(PointOnArcCheck({707, 707}, quarter), 1);
  EXPECT_EQ(PointOnArcCheck({-707, -707}, quarter), 0);
  EXPECT_EQ(PointOnArcCheck({714, 714}, quarter), 0);  // off the ring
  ArcEdgeRec wrap{0, -1000, 0, 1000, 0, 0, 1000};       // passes direction 0
  EXPECT_EQ(PointOnArcCheck({1000, 0}, wrap), 1);
  EXPECT_EQ(PointOnArcCheck({-1000, 0}, wrap), 0);
  ArcEdgeRec full{1000, 0, 1000, 0, 0, 0, 1000};
  EXPECT_EQ(PointOnArcCheck({-707, -707}, full), 1);
  // The ring test holds in 64 bits far from the origin.
  ArcEdgeRec far{149000000, 0, 149000000, 0, 0, 0, 149000000};
  EXPECT_EQ(PointOnArcCheck({0, -149000000}, far), 1);
  EXPECT_EQ(PointOnArcCheck({0, -149000020}, far), 0);
}

TEST(EdgeCross, SegmentCommonPoints) {
  FmtXY pts[kCrossPointsMax];
  int n = LineLineCrossPoints(pts, {0, 0, 100, 0}, {50, 0, 200, 0});
  EXPECT_EQ(List(pts, n), (std::vector<Pt>{{100, 0}, {50, 0}}));
  n = LineLineCrossPoints(pts, {0, 0, 100, 0}, {100, 0, 200, 0});
  EXPECT_EQ(List(pts, n), (std::vector<Pt>{{100, 0}}));
  EXPECT_EQ(LineLineCrossPoints(pts, {0, 0, 100, 0}, {0, 10, 100, 10}), 0);
  EXPECT_EQ(LineLineCrossPoints(pts, {0, 0, 0, 100}, {10, 0, 10, 100}), 0);
  n = LineLineCrossPoints(pts, {0, 0, 100, 100}, {0, 100, 100, 0});
  EXPECT_EQ(List(pts, n), (std::vector<Pt>{{50, 50}}));
  EXPECT_EQ(CrossPointAdd(pts, {52, 52}, 1), 1);
  EXPECT_EQ(CrossPointAdd(pts, {56, 50}, 1), 2);
}

TEST(EdgeCross, SegmentArcContacts) {
  FmtXY pts[kCrossPointsMax];
  ArcEdgeRec top{1000, 0, -1000, 0, 0, 0, 1000};
  EXPECT_EQ(LineArcCrossPoints(pts, {-2000, 1000, 2000, 1000}, top, 0), -1);
  EXPECT_EQ(LineArcCrossPoints(pts, {-2000, 1000, 2000, 1000}, top, 1), 0);
  int n = LineArcCrossPoints(pts, {0, 0, 0, 2000}, top, 1);
  EXPECT_EQ(List(pts, n), (std::vector<Pt>{{0, 1000}}));
  EXPECT_EQ(LineArcCrossPoints(pts, {0, 0, 0, -2000}, top, 1), 0);
}

TEST(EdgeCross, ArcsOfOneCircle) {
  FmtXY pts[kCrossPointsMax];
  const int32_t r = 100000;
  auto at = [&](double deg) {
    double t = deg * 3.141592653589794 / 180;
    return FmtXY{int32_t(std::lround(r * std::cos(t))), int32_t(std::lround(r * std::sin(t)))};
  };
  FmtXY a0 = at(0), a90 = at(90), a180 = at(180);
  int n = ArcArcCrossPoints(pts, {a0.x, a0.y, a90.x, a90.y, 0, 0, r}, {a90.x, a90.y, a180.x, a180.y, 0, 0, r}, 0);
  EXPECT_EQ(List(pts, n), (std::vector<Pt>{{a90.x, a90.y}}));
  // Arc 1 ends 300 or 600 units (along the chord) before arc 2 starts.
  for (auto [gap, want] : {std::pair{300, 1}, std::pair{600, 0}}) {
    double t = 3.141592653589794 / 2 - 2 * std::asin(gap / 2.0 / r);
    FmtXY end{int32_t(std::lround(r * std::cos(t))), int32_t(std::lround(r * std::sin(t)))};
    n = ArcArcCrossPoints(pts, {a0.x, a0.y, end.x, end.y, 0, 0, r}, {a90.x, a90.y, a180.x, a180.y, 0, 0, r}, 0);
    ASSERT_EQ(n, want) << gap;
    if (n) {
      EXPECT_EQ(List(pts, n), (std::vector<Pt>{{end.x, end.y}}));
    }
  }
  EXPECT_EQ(ArcArcCrossPoints(pts, {a0.x, a0.y, a90.x, a90.y, 0, 0, r}, {1000, 0, 0, 1000, 0, 0, 1000}, 0), 0);
}

TEST(EdgeCross, ArcsOfTwoCircles) {
  FmtXY pts[kCrossPointsMax];
  ArcEdgeRec a{1000, 0, 1000, 0, 0, 0, 1000};
  ArcEdgeRec b{3000, 0, 3000, 0, 2000, 0, 1000};  // touches a at (1000, 0)
  EXPECT_EQ(ArcArcCrossPoints(pts, a, b, 0), 1);
  EXPECT_EQ(ArcArcCrossPoints(pts, a, b, 1), 0);
  ArcEdgeRec c{2500, 0, 2500, 0, 1500, 0, 1000};
  EXPECT_EQ(ArcArcCrossPoints(pts, a, c, 1), 2);
  EXPECT_EQ(CircleCircleCrossPoints(a, c, pts), 2);
  EXPECT_EQ((Pt{pts[0].x, std::abs(pts[0].y)}), (Pt{750, 661}));
}

TEST(EdgeCross, EdgeRecordsAndSorting) {
  Heiro* h = Contour({{1000, 0, kHeiroArcCw, 0, 0, 1000}, {0, 1000, kHeiroArcCcw, 0, 0, 1000}, {-1000, 0}});
  ArcEdgeRec e = HeiroArcEdge(h, 0, 1, 1);
  EXPECT_EQ((Pt{e.sx, e.sy}), (Pt{0, 1000}));
  EXPECT_EQ((Pt{e.ex, e.ey}), (Pt{1000, 0}));
  e = HeiroArcEdge(h, 0, 1, 0);  // the arc of vertex 1, counterclockwise: from 1 to 0
  EXPECT_EQ((Pt{e.sx, e.sy}), (Pt{0, 1000}));
  EXPECT_EQ((Pt{e.ex, e.ey}), (Pt{1000, 0}));
  // Clockwise from (1000, 0) to (0, 1000): the long way round.
  EXPECT_EQ(HeiroPointOnEdge(707, 707, h, 0), 0);
  EXPECT_EQ(HeiroPointOnEdge(-707, 707, h, 0), 1);
  FmtXY pts[3] = {{0, 1000}, {1000, 0}, {-1000, 0}};
  HeiroVertex ccw = MakeHeiroVertex(1000, 0, kHeiroArcCcw, 0, 0, 1000);
  HeiroSortEdgePoints(pts, 3, ccw);
  EXPECT_EQ(List(pts, 3), (std::vector<Pt>{{0, 1000}, {-1000, 0}, {1000, 0}}));
  HeiroSortEdgePoints(pts, 3, MakeHeiroVertex(1000, 0, kHeiroArcCw, 0, 0, 1000));
  EXPECT_EQ(List(pts, 3), (std::vector<Pt>{{-1000, 0}, {0, 1000}, {1000, 0}}));
  HeiroSortEdgePoints(pts, 3, MakeHeiroVertex(-1000, 0, kHeiroLine, 0, 0, 0));
  EXPECT_EQ(List(pts, 3), (std::vector<Pt>{{-1000, 0}, {0, 1000}, {1000, 0}}));
  HeiroFree(h);
}

constexpr int32_t kArcRadius = 100000;

FmtXY OnCircle(double degrees, int32_t radius) {
  const double a = degrees * kGeoPi / 180;
  return FmtXY{int32_t(std::lround(radius * std::cos(a))), int32_t(std::lround(radius * std::sin(a)))};
}

// Arcs about the origin of every kind of turn: under and over half a turn,
// across direction 0, just under, just over and at half a turn, almost none
// (or almost a whole turn), none (ends in one direction at two distances), a
// whole circle, and ends off the circle.
std::vector<ArcEdgeRec> ArcsOfEveryTurn() {
  auto arc = [](double from, double to, int32_t endsOff = 0) {
    FmtXY s = OnCircle(from, kArcRadius + endsOff), e = OnCircle(to, kArcRadius + endsOff);
    return ArcEdgeRec{s.x, s.y, e.x, e.y, 0, 0, kArcRadius};
  };
  return {arc(0, 90),       arc(30, 300),      arc(-20, 20),     arc(0, 179.99),
          arc(0, 180.01),   arc(0, 180),       arc(10, 10.0005), arc(10, 9.9995),
          ArcEdgeRec{60000, 80000, 60003, 80004, 0, 0, kArcRadius},
          ArcEdgeRec{60003, 80004, 60000, 80000, 0, 0, kArcRadius},
          arc(0, 0),        arc(45, 135, 3)};
}

// Points on and about the ring of each arc, all round and at a unit or a few
// from the lines through the centre and each end: the on-arc rule answers
// alike with and without its angles.
TEST(EdgeCross, TheOnArcRuleAnswersAlikeWithAndWithoutAngles) {
  int onArc = 0;
  for (const ArcEdgeRec& a : ArcsOfEveryTurn()) {
    HeiroPtr h(a.sx == a.ex && a.sy == a.ey ? Circle(0, 0, kArcRadius)
                                            : Contour({{a.sx, a.sy, kHeiroArcCcw, 0, 0, kArcRadius}, {a.ex, a.ey}}));
    std::vector<FmtXY> points;
    for (double deg = 0; deg < 360; deg += 0.25)
      for (int32_t off : {-6, -3, 0, 3, 6}) points.push_back(OnCircle(deg, kArcRadius + off));
    for (FmtXY end : {FmtXY{a.sx, a.sy}, FmtXY{a.ex, a.ey}}) {
      const double len = std::hypot(double(end.x), double(end.y)), nx = -end.y / len, ny = end.x / len;
      for (double along : {-1.0, 1.0})
        for (double across : {-3.0, -1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5, 3.0, 40.0})
          for (int32_t off : {-4, 0, 4}) {
            const double r = (kArcRadius + off) * along;
            points.push_back(FmtXY{int32_t(std::lround(end.x / len * r + nx * across)),
                                   int32_t(std::lround(end.y / len * r + ny * across))});
          }
    }
    for (FmtXY p : points) {
      const int want = PointOnArcCheck(p, a);
      EXPECT_EQ(HeiroPointOnEdgeQuick(p, h.get(), 0, true), want)
          << "point (" << p.x << "," << p.y << ") arc (" << a.sx << "," << a.sy << ")-(" << a.ex << "," << a.ey << ")";
      onArc += want;
    }
  }
  EXPECT_GT(onArc, 1000);
}

// Lines across the arcs of every turn, near the touch tolerance, through
// the arc ends and ending near the crossings.
void ForLinesAcrossArcs(const std::vector<ArcEdgeRec>& arcs,
                        const std::function<void(const LineEdgeRec&, const ArcEdgeRec&)>& fn) {
  constexpr int32_t r = kArcRadius;
  const double offsets[] = {0,     3,     4.5,   5.5,   7,     50000, r - 20, r - 12, r - 7,  r - 6,
                            r - 5.5, r - 5, r - 4.5, r - 4, r - 3, r,     r + 3,  r + 5,  r + 20};
  auto line = [&](const ArcEdgeRec& a, double px, double py, double dx, double dy, double t0, double t1) {
    fn(LineEdgeRec{int32_t(std::lround(px + t0 * dx)), int32_t(std::lround(py + t0 * dy)),
                   int32_t(std::lround(px + t1 * dx)), int32_t(std::lround(py + t1 * dy))},
       a);
  };
  for (const ArcEdgeRec& a : arcs)
    for (double deg = 3; deg < 360; deg += 23) {
      const double dx = std::cos(deg * kGeoPi / 180), dy = std::sin(deg * kGeoPi / 180);
      // Lines at each offset from the centre, long and ending near the
      // crossings.
      for (double d : offsets)
        for (double side : {-1.0, 1.0}) {
          const double px = -side * d * dy, py = side * d * dx;
          line(a, px, py, dx, dy, -3.0 * r, 3.0 * r);
          if (d >= r - 5) continue;
          const double half = std::sqrt(double(r) * r - d * d);
          for (double k : {-12.0, -6.0, -3.0, 0.0, 3.0, 6.0, 12.0}) {
            line(a, px, py, dx, dy, -half + k, 3.0 * r);
            line(a, px, py, dx, dy, -3.0 * r, half + k);
          }
        }
      // Lines passing each arc end at a few units.
      for (FmtXY end : {FmtXY{a.sx, a.sy}, FmtXY{a.ex, a.ey}})
        for (double k : {-20.0, -17.0, -15.0, -13.0, -9.0, -5.0, -2.0, 0.0, 2.0, 5.0, 9.0, 13.0, 15.0, 17.0, 20.0})
          line(a, end.x - k * dy, end.y + k * dx, dx, dy, -3.0 * r, 3.0 * r);
    }
}

std::string Describe(const LineEdgeRec& s, const ArcEdgeRec& a) {
  return "segment (" + std::to_string(s.sx) + "," + std::to_string(s.sy) + ")-(" + std::to_string(s.ex) + "," +
         std::to_string(s.ey) + ") arc (" + std::to_string(a.sx) + "," + std::to_string(a.sy) + ")-(" +
         std::to_string(a.ex) + "," + std::to_string(a.ey) + ")";
}

// Wherever the count answers, it is what the crossing points give.
TEST(EdgeCross, TheCrossingCountOfASegmentAndAnArcIsThePointsOrAsks) {
  int answered = 0, asked = 0;
  ForLinesAcrossArcs(ArcsOfEveryTurn(), [&](const LineEdgeRec& s, const ArcEdgeRec& a) {
    FmtXY pts[kCrossPointsMax];
    const int want = LineArcCrossPoints(pts, s, a, 1);
    const int got = SegmentArcCrossCount(s, a);
    (got < 0 ? asked : answered)++;
    if (got >= 0) {
      EXPECT_EQ(got, want) << Describe(s, a);
    }
  });
  // Most lines are taken at the borders; the count still answers many, and
  // asks at some.
  EXPECT_GT(answered, 20000);
  EXPECT_GT(asked, 0);
}

// Wherever the parity answers, it is the parity of the crossing points, on
// the same lines and on arcs whose ends lie off the circle, in or out, at
// and beyond how far the ends' sides are trusted (lines between an end and
// the circle point in its direction among them).
TEST(EdgeCross, TheCrossingParityOfASegmentAndAnArcIsThePointsParityOrAsks) {
  std::vector<ArcEdgeRec> arcs = ArcsOfEveryTurn();
  for (int32_t off : {-30, -5, -2, 2, 5, 30})
    for (auto [from, to] : {std::pair{10.0, 100.0}, std::pair{200.0, 170.0}}) {
      const FmtXY s = OnCircle(from, kArcRadius + off), e = OnCircle(to, kArcRadius - off);
      arcs.push_back(ArcEdgeRec{s.x, s.y, e.x, e.y, 0, 0, kArcRadius});
    }
  int bySides = 0, asked = 0;
  ForLinesAcrossArcs(arcs, [&](const LineEdgeRec& s, const ArcEdgeRec& a) {
    FmtXY pts[kCrossPointsMax];
    const int want = LineArcCrossPoints(pts, s, a, 1);
    const int count = SegmentArcCrossCount(s, a);
    const int got = SegmentArcCrossParity(SegmentLine(s), a);
    if (got < 0) {
      ++asked;
      return;
    }
    EXPECT_EQ(got, want % 2) << Describe(s, a);
    // Where the count asks or has both points on the arc, the sides told.
    bySides += count < 0 || count == 2;
  });
  EXPECT_GT(bySides, 1000);
  EXPECT_GT(asked, 0);
}

// A contour of eight teeth: an arc of radius 100000 (every other one across
// an axis), then two lines in to radius 60000 and out again.
Heiro* Teeth() {
  auto at = [](double degrees, double r) {
    double a = degrees * kGeoPi / 180;
    return std::pair<int32_t, int32_t>{int32_t(std::lround(r * std::cos(a))), int32_t(std::lround(r * std::sin(a)))};
  };
  Heiro* h = MakeFmtHeiro(0, kHeiroOutline);
  for (int k = 0; k < 8; ++k) {
    auto [x0, y0] = at(k * 45.0 + 20, 100000);
    auto [x1, y1] = at(k * 45.0 + 50, 100000);
    auto [x2, y2] = at(k * 45.0 + 57.5, 60000);
    h = HeiroAppend(h, MakeHeiroVertex(x0, y0, kHeiroArcCcw, 0, 0, 100000));
    h = HeiroAppend(h, MakeHeiroVertex(x1, y1, kHeiroLine, 0, 0, 0));
    h = HeiroAppend(h, MakeHeiroVertex(x2, y2, kHeiroLine, 0, 0, 0));
  }
  HeiroUpdateBox(h);
  return h;
}

TEST(EdgeCross, TheInsideTesterAnswersAsThePlainTestNearEveryEdge) {
  Heiro* h = Teeth();
  std::vector<Pt> points;
  for (double deg = 0; deg < 360; deg += 0.7)
    for (double r : {0.0, 30000.0, 59990.0, 59996.0, 60000.0, 60004.0, 60010.0, 80000.0, 99988.0, 99994.0, 99997.0,
                     100000.0, 100003.0, 100006.0, 100012.0, 120000.0}) {
      double a = deg * kGeoPi / 180;
      points.push_back({int32_t(std::lround(r * std::cos(a))), int32_t(std::lround(r * std::sin(a)))});
    }
  // Around every vertex, within and just beyond the 5-unit reach.
  for (int32_t i = 0; i < h->count; ++i)
    for (int32_t dx : {-7, -5, -4, 0, 4, 5, 7})
      for (int32_t dy : {-6, 0, 6}) points.push_back({(*h)[i].x + dx, (*h)[i].y + dy});
  std::vector<int> plain;
  VoidBoolSetPlain(true);
  for (const Pt& p : points) plain.push_back(HeiroPointInside(p.x, p.y, h));
  VoidBoolSetPlain(false);
  HeiroInsideTester inside(h);
  int onEdge = 0;
  for (size_t k = 0; k < points.size(); ++k) {
    EXPECT_EQ(inside(points[k].x, points[k].y), plain[k]) << points[k];
    EXPECT_EQ(HeiroPointInside(points[k].x, points[k].y, h), plain[k]) << points[k];
    onEdge += plain[k] == 0;
  }
  EXPECT_GT(onEdge, 100);  // the sample does probe the boundary
  HeiroFree(h);
}

}  // namespace
