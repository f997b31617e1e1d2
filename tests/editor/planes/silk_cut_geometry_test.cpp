// Cutting one silk line or arc against a rectangle or a circle: which pieces
// are made, that each lies outside the area, that the pieces and the removed
// parts together cover the cut line or arc, and how the old record is
// deleted and reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/distance.h"
#include "tests/editor/planes/silk_cut_fixture.h"

namespace tolva::test {
namespace {

constexpr int16_t kSilk = 4;
constexpr uint32_t kOldStatus = 0x2;  // a command mark the pieces keep
constexpr double kTol = 3;            // rounding of crossing points

// The area a case cuts against, and the yardstick for its result. A rectangle leaves centre and
// radius unused; a circle also fills box, which SilkCut_CircleCut takes and the coverage check
// reads.
struct Area {
  bool circle;
  MinMaxRect box;  // the rectangle, or the circle's box
  FmtXY centre;
  int32_t radius;
  // Strictly inside by more than the rounding tolerance.
  bool DeepInside(double x, double y) const {
    // The boundary is pulled in by kTol here and pushed out by kTol in NearOrInside. A point
    // within 3 units of the edge therefore counts neither as entering the area nor as lost, so
    // rounded crossing points fail neither check.
    if (circle) return std::hypot(x - centre.x, y - centre.y) < radius - kTol;
    return x > box.minx + kTol && x < box.maxx - kTol && y > box.miny + kTol && y < box.maxy - kTol;
  }
  bool NearOrInside(double x, double y) const {
    if (circle) return std::hypot(x - centre.x, y - centre.y) <= radius + kTol;
    return x >= box.minx - kTol && x <= box.maxx + kTol && y >= box.miny - kTol && y <= box.maxy + kTol;
  }
  // Zero inside or on the edge. For kRect the point (-500, 5000) gives dx 500 and dy 0, so 500.
  double DistanceTo(double x, double y) const {
    if (circle) return std::max(0.0, std::hypot(x - centre.x, y - centre.y) - radius);
    const double dx = std::max({box.minx - x, 0.0, x - box.maxx}), dy = std::max({box.miny - y, 0.0, y - box.maxy});
    return std::hypot(dx, dy);
  }
};

const Area kRect{false, {0, 0, 10000, 10000}, {}, 0};
// The arc of radius 7000 about (5000, 0) peaks at y 7000, between this box's 6000 and 8000, so it
// crosses just the sides x 4000 and x 6000, both at y 6928.
const Area kSmallRect{false, {4000, 6000, 6000, 8000}, {}, 0};
const Area kCircle{true, {2000, 2000, 8000, 8000}, {5000, 5000}, 3000};

struct Pt {
  double x, y;
};

// Points along a line or along an arc in its running direction.
std::vector<Pt> Samples(const QNFigRec& r, int n = 400) {
  std::vector<Pt> out;
  const auto& e = r.u.ends;
  if (r.kind == kFigKindLine) {
    for (int i = 0; i <= n; ++i)
      out.push_back({e.x1 + (double(e.x2) - e.x1) * i / n, e.y1 + (double(e.y2) - e.y1) * i / n});
    return out;
  }
  // An arc keeps its radius in length. The points are computed from centre and radius, and the
  // stored ends serve only to give the two angles.
  const double cx = r.p.centre.x, cy = r.p.centre.y;
  double a0 = std::atan2(e.y1 - cy, e.x1 - cx), a1 = std::atan2(e.y2 - cy, e.x2 - cx);
  // The sweep is measured in the running direction and brought above zero, so an arc over the
  // -pi/pi seam still works and equal ends mean a full circle. Clockwise from 120 to 60 degrees
  // gives 60, where counter-clockwise would give 300.
  double sweep = r.kind == kFigKindArcCcw ? a1 - a0 : a0 - a1;
  while (sweep <= 0) sweep += 2 * M_PI;
  for (int i = 0; i <= n; ++i) {
    const double a = r.kind == kFigKindArcCcw ? a0 + sweep * i / n : a0 - sweep * i / n;
    out.push_back({cx + r.length * std::cos(a), cy + r.length * std::sin(a)});
  }
  return out;
}

// True when the point lies within kTol of the line, or near enough to the arc.
bool OnRecord(const QNFigRec& r, Pt p) {
  const auto& e = r.u.ends;
  if (r.kind == kFigKindLine) {
    const double dx = double(e.x2) - e.x1, dy = double(e.y2) - e.y1, len2 = dx * dx + dy * dy;
    // The projection is clamped to the segment, so a point beyond an end is measured to that end;
    // a line of no length is treated as its first point.
    const double t = len2 == 0 ? 0 : std::clamp(((p.x - e.x1) * dx + (p.y - e.y1) * dy) / len2, 0.0, 1.0);
    return std::hypot(p.x - (e.x1 + t * dx), p.y - (e.y1 + t * dy)) <= kTol;
  }
  // The distance from the circle is checked first, with the tight tolerance, because the sample
  // search below is too coarse to judge it.
  if (std::abs(std::hypot(p.x - r.p.centre.x, p.y - r.p.centre.y) - r.length) > kTol) return false;
  // This decides whether the point is within the arc's angles. 2000 steps lie at most a 2000th of
  // the circumference apart, so that gap is added to the tolerance: at radius 5000 it is 15.7 + 6,
  // about 22 units.
  for (const Pt& q : Samples(r, 2000))
    if (std::hypot(q.x - p.x, q.y - p.y) <= 2 * kTol + r.length * 2 * M_PI / 2000) return true;
  return false;
}

// An expected piece. Its ends are compared in stored order, so direction matters: the clockwise
// case expects counter-clockwise pieces with their ends swapped.
struct Piece {
  int16_t kind;
  int32_t x1, y1, x2, y2;
};

// One cut: the record, the area, the return value and what remains. With oldDeleted false the
// record must stay as it was, and pieces must be empty.
struct Case {
  const char* name;
  QNFigRec rec;
  const Area* area;
  int result;
  bool oldDeleted;
  std::vector<Piece> pieces;  // in any order, ends within a unit
  bool shortDropped = false;  // parts shorter than the minimum may be missing
};

const std::vector<Case>& Cases() {
  using F = SilkCutFixture;
  // Built on the first call, so the record makers run inside the test and not during static
  // initialisation. Lines and arcs differ when just short parts stay outside: the line with 500
  // beyond x 10000 is deleted without a piece, while the arc with about 900 beyond it returns 0
  // and is kept.
  static const std::vector<Case> cases = {
      {"both ends on the boundary", F::LineRec({0, 5000}, {10000, 5000}, kOldStatus), &kRect, 1, true, {}},
      {"horizontal across", F::LineRec({15000, 5000}, {-5000, 5000}, kOldStatus), &kRect, 1, true,
       {{kFigKindLine, 10000, 5000, 15000, 5000}, {kFigKindLine, -5000, 5000, 0, 5000}}},
      {"horizontal across, one side short", F::LineRec({-500, 5000}, {15000, 5000}, kOldStatus), &kRect, 1, true,
       {{kFigKindLine, 10000, 5000, 15000, 5000}}, true},
      {"vertical across", F::LineRec({5000, -2000}, {5000, 12000}, kOldStatus), &kRect, 1, true,
       {{kFigKindLine, 5000, 10000, 5000, 12000}, {kFigKindLine, 5000, -2000, 5000, 0}}},
      {"slanted from inside out", F::LineRec({5000, 5000}, {15000, 10000}, kOldStatus), &kRect, 1, true,
       {{kFigKindLine, 10000, 7500, 15000, 10000}}},
      {"slanted through two sides", F::LineRec({-2000, 3000}, {12000, 7000}, kOldStatus), &kRect, 1, true,
       {{kFigKindLine, 10000, 6429, 12000, 7000}, {kFigKindLine, -2000, 3000, 0, 3571}}},
      {"touching one corner only", F::LineRec({-2000, 8000}, {2000, 12000}, kOldStatus), &kRect, 1, true,
       {{kFigKindLine, 0, 10000, 2000, 12000}, {kFigKindLine, -2000, 8000, 0, 10000}}},
      {"line passing outside", F::LineRec({0, 20000}, {10000, 20000}, kOldStatus), &kRect, 0, false, {}},
      {"line with only short outside parts", F::LineRec({9500, 5000}, {10500, 5000}, kOldStatus), &kRect, 1, true,
       {}, true},
      {"arc with only short outside parts stays",
       F::ArcRec(kFigKindArcCcw, {5000, 5000}, 5020, {9717, 3283}, {9717, 6717}, kOldStatus), &kRect, 0, false, {}},
      {"arc inside the rectangle",
       F::ArcRec(kFigKindArcCcw, {5000, 5000}, 2000, {7000, 5000}, {5000, 7000}, kOldStatus), &kRect, 1, true, {}},
      {"clockwise arc through the rectangle",
       F::ArcRec(kFigKindArcCw, {5000, 0}, 7000, {1500, 6062}, {8500, 6062}, kOldStatus), &kSmallRect, 1, true,
       {{kFigKindArcCcw, 4000, 6928, 1500, 6062}, {kFigKindArcCcw, 8500, 6062, 6000, 6928}}},
      {"line across the circle", F::LineRec({0, 5000}, {10000, 5000}, kOldStatus), &kCircle, 1, true,
       {{kFigKindLine, 0, 5000, 2000, 5000}, {kFigKindLine, 8000, 5000, 10000, 5000}}},
      {"line from the centre out", F::LineRec({10000, 5000}, {5000, 5000}, kOldStatus), &kCircle, 1, true,
       {{kFigKindLine, 8000, 5000, 10000, 5000}}},
      {"line inside the circle", F::LineRec({4000, 5000}, {6000, 5000}, kOldStatus), &kCircle, 1, true, {}},
      // Outside the circle but in its box: removed with the pad's corner.
      {"short line between circle and box corner", F::LineRec({7700, 7700}, {7900, 7900}, kOldStatus), &kCircle, 1,
       true, {}, true},
      {"arc across the circle",
       F::ArcRec(kFigKindArcCcw, {5000, 0}, 5000, {10000, 0}, {0, 0}, kOldStatus), &kCircle, 1, true,
       {{kFigKindArcCcw, 10000, 0, 7862, 4100}, {kFigKindArcCcw, 2138, 4100, 0, 0}}},
  };
  return cases;
}

struct SilkCutGeometry : SilkCutFixture {};

TEST_F(SilkCutGeometry, CutsLinesAndArcsAgainstRectanglesAndCircles) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const int16_t on = kSilk;
    SilkCutTarget t = Put(on, c.rec);
    const int32_t oldNo = SilkCut_Stored(t)->elementNo;
    // Takes away the reports made by storing the record, so the counts at the end cover the cut
    // alone.
    TZMC_TestTakeReports();
    const int r = c.area->circle ? SilkCut_CircleCut(t, c.area->centre, c.area->radius, c.area->box, 10)
                                 : SilkCut_RectCut(t, c.area->box);
    EXPECT_EQ(r, c.result);
    const QNFigRec* old = SilkCut_Stored(t);
    ASSERT_NE(old, nullptr);
    if (c.oldDeleted) {
      // An exact match: the old record loses its command mark, while the pieces must carry it on.
      EXPECT_EQ(old->status, kFigDeleted);
    } else {
      // The comparison stops before elementNo, since the stored record has a number of its own.
      EXPECT_EQ(0, std::memcmp(old, &c.rec, offsetof(QNFigRec, elementNo)));
    }

    // Live leaves out a deleted old record. A kept one comes first, being the oldest on a level
    // that the previous case emptied.
    std::vector<QNFigRec> pieces = Live(on);
    if (!c.oldDeleted && !pieces.empty()) pieces.erase(pieces.begin());  // the old record itself
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (const Piece& want : c.pieces) {
      bool found = false;
      for (const QNFigRec& p : pieces) {
        const auto& e = p.u.ends;
        // One unit absorbs the rounding of a crossing: the slanted line meets x 10000 at y
        // 6428.57, expected as 6429.
        found |= p.kind == want.kind && std::abs(e.x1 - want.x1) <= 1 && std::abs(e.y1 - want.y1) <= 1 &&
                 std::abs(e.x2 - want.x2) <= 1 && std::abs(e.y2 - want.y2) <= 1;
      }
      EXPECT_TRUE(found) << want.x1 << "," << want.y1 << " - " << want.x2 << "," << want.y2;
    }
    for (const QNFigRec& p : pieces) {
      EXPECT_EQ(p.status, kOldStatus);
      EXPECT_EQ(p.tableNo, c.rec.tableNo);
      if (p.kind != kFigKindLine) {
        EXPECT_EQ(p.length, c.rec.length);
      }
      // Checks one direction, that the pieces add nothing: each sample stays out of the area and
      // on the original. The loop after it checks the other, that nothing else went missing.
      for (const Pt& s : Samples(p)) {
        EXPECT_FALSE(c.area->DeepInside(s.x, s.y)) << "piece enters the area at " << s.x << "," << s.y;
        EXPECT_TRUE(OnRecord(c.rec, s)) << "piece leaves the cut record at " << s.x << "," << s.y;
      }
    }
    // What is not in a piece lies in the area (or in a short part dropped).
    for (const Pt& s : Samples(c.rec)) {
      if (c.area->NearOrInside(s.x, s.y)) continue;
      bool covered = !c.oldDeleted;
      for (const QNFigRec& p : pieces) covered |= OnRecord(p, s);
      // A dropped part starts at the area's edge and is shorter than the minimum of 1000, so its
      // points are all nearer than that.
      if (!covered && c.shortDropped) covered = c.area->DistanceTo(s.x, s.y) < 1000;
      // Needed for the short line at the box corner: its end (7900, 7900) is about 1101 from the
      // circle, beyond the allowance above, but inside the box that ends at 8000.
      if (!covered && c.area->circle && c.rec.kind == kFigKindLine)  // removed with the pad's box
        covered = s.x >= c.area->box.minx - 5 && s.x <= c.area->box.maxx + 5 && s.y >= c.area->box.miny - 5 &&
                  s.y <= c.area->box.maxy + 5;
      EXPECT_TRUE(covered) << "lost at " << s.x << "," << s.y;
    }
    // Every piece registered, the old record's deletion reported once.
    int deletions = 0, registrations = 0;
    for (const TzmcReport& rep : TZMC_TestTakeReports()) {
      if (rep.operation == kTzmcDelete && rep.dataCode == kPageCodeFigLinePage && rep.elementNo == oldNo) ++deletions;
      if (rep.operation == kTzmcRegister) ++registrations;
    }
    EXPECT_EQ(deletions, c.oldDeleted ? 1 : 0);
    EXPECT_EQ(registrations, static_cast<int>(c.pieces.size()));
    // Leave the level empty for the next case.
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& rec) {
      // Set directly, without a report. The fixture is set up once for the whole table, so live
      // records left here would be counted as pieces of the next case.
      rec.status = kFigDeleted;
      return true;
    });
  }
}

TEST_F(SilkCutGeometry, ErasesTheOldRecordAndDrawsThePieces) {
  SilkCutTarget t = Put(1, LineRec({-5000, 0}, {5000, 0}));
  // Drops earlier drawing, so Painted answers for the cut alone. Both remaining pieces are 4000
  // long, well over the minimum of 1000.
  dc.Clear();
  EXPECT_EQ(SilkCut_RectCut(t, {-1000, -1000, 1000, 1000}), 1);
  EXPECT_TRUE(Painted());
}

TEST(SilkCutPredicates, SortAndBoxTests) {
  struct {
    // Ends are ordered by x, then by y when x is equal, and each y moves with its x: (7, 1), (3,
    // 9) becomes (3, 9), (7, 1).
    int32_t in[4], out[4];
  } sorts[] = {{{0, 0, 0, 5}, {0, 0, 0, 5}}, {{0, 5, 0, 0}, {0, 0, 0, 5}}, {{7, 1, 3, 9}, {3, 9, 7, 1}},
               {{3, 9, 7, 1}, {3, 9, 7, 1}}};
  for (auto& s : sorts) {
    SilkCut_SortLineEnds(s.in);
    EXPECT_EQ(std::vector<int32_t>(s.in, s.in + 4), std::vector<int32_t>(s.out, s.out + 4));
  }
  // The larger end comes first; the box spans x 0 to 10 and y 0 to 20. Each point in outside
  // misses a different side by one unit.
  const int32_t seg[4] = {10, 20, 0, 0};
  const FmtXY outside[4] = {{-1, 0}, {11, 5}, {5, 21}, {5, -1}};
  EXPECT_EQ(SilkCut_AnyPointInBox(seg, outside), 0);
  // The third point is the corner (10, 20) itself, so the bounds count as inside.
  const FmtXY oneOnBound[4] = {{-1, 0}, {11, 5}, {10, 20}, {5, -1}};
  EXPECT_EQ(SilkCut_AnyPointInBox(seg, oneOnBound), 1);
  // The box of these three points, x 10 to 15 and y 20 to 30, shares just the corner (10, 20) with
  // the segment's, and that counts as overlap.
  const FmtXY touching[3] = {{10, 20}, {15, 25}, {12, 30}};
  EXPECT_EQ(SilkCut_BoxOverlap3(touching, seg), 1);
  // The y ranges overlap, but x starts at 11, one unit past the segment's box, and a gap on one
  // axis is enough for 0.
  const FmtXY apart[3] = {{11, 0}, {15, 25}, {12, 30}};
  EXPECT_EQ(SilkCut_BoxOverlap3(apart, seg), 0);
}

}  // namespace
}  // namespace tolva::test
