// The crossing kernels against their angle-based reference, bit for bit: the
// answer, both output slots (those left alone too) and the doubles of the
// circle kernels, on seeded shapes of every scale and on small integer shapes
// whose crossings fall on lattice points.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/intersect.h"
#include "tests/core/base/geometry/angle_kernels_reference.h"
#include "tests/core/base/geometry/arc_cases.h"
#include "tests/core/base/geometry/geometry_test_util.h"

namespace {

using arc_cases::Arc;
using arc_cases::Gen;
using arc_cases::SameBits;

// What a crossing kernel gives: its answer and both slots of its output,
// which start as a pattern no kernel writes.
struct Crossings {
  int n;
  FmtXY out[2];
  bool operator==(const Crossings& o) const { return n == o.n && out[0] == o.out[0] && out[1] == o.out[1]; }
};
std::ostream& operator<<(std::ostream& os, const Crossings& c) {
  return os << c.n << " " << c.out[0] << " " << c.out[1];
}

template <typename Kernel>
Crossings Run(Kernel kernel) {
  Crossings c{0, {{0x5A5A5A5A, -0x5A5A5A5A}, {0x5A5A5A5A, -0x5A5A5A5A}}};
  c.n = kernel(c.out);
  return c;
}

// Compares the segment and the infinite-line kernels with the reference;
// false after a mismatch, which it reports.
bool LineArcMatches(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Arc& a) {
  for (bool segment : {true, false}) {
    const Crossings got = Run([&](FmtXY* out) {
      return segment ? LineArcCross(x1, y1, x2, y2, a.sx, a.sy, a.ex, a.ey, a.cx, a.cy, a.r, out)
                     : InfLineArcCross(x1, y1, x2, y2, a.sx, a.sy, a.ex, a.ey, a.cx, a.cy, a.r, out);
    });
    const Crossings want = Run([&](FmtXY* out) {
      return angle_ref::LineArcFilter(segment, x1, y1, x2, y2, a.sx, a.sy, a.ex, a.ey, a.cx, a.cy, a.r, out);
    });
    if (!(got == want)) {
      ADD_FAILURE() << (segment ? "segment" : "line") << " (" << x1 << ", " << y1 << ") -> (" << x2 << ", " << y2
                    << ") " << a << ": got " << got << ", want " << want;
      return false;
    }
  }
  return true;
}

bool ArcArcMatches(const Arc& a, const Arc& b) {
  const Crossings got = Run([&](FmtXY* out) {
    return ArcArcCrossPointCalcEx(a.sx, a.sy, a.ex, a.ey, a.cx, a.cy, a.r, b.sx, b.sy, b.ex, b.ey, b.cx, b.cy, b.r,
                                  out);
  });
  const Crossings want = Run([&](FmtXY* out) {
    return angle_ref::ArcArcCrossPointCalcEx(a.sx, a.sy, a.ex, a.ey, a.cx, a.cy, a.r, b.sx, b.sy, b.ex, b.ey, b.cx,
                                             b.cy, b.r, out);
  });
  if (got == want) return true;
  ADD_FAILURE() << a << " and " << b << ": got " << got << ", want " << want;
  return false;
}

TEST(CrossingKernels, LineArcCrossesAsTheAngleRuleOnGeneratedShapes) {
  Gen gen(20261214);
  for (int i = 0; i < 300000; ++i) {
    const Arc a = gen.RandomArc();
    int32_t x1, y1, x2, y2;
    gen.LineFor(a, &x1, &y1, &x2, &y2);
    ASSERT_TRUE(LineArcMatches(x1, y1, x2, y2, a)) << "case " << i;
  }
}

TEST(CrossingKernels, ArcArcCrossesAsTheAngleRuleOnGeneratedShapes) {
  Gen gen(7031);
  for (int i = 0; i < 200000; ++i) {
    const Arc a = gen.RandomArc(), b = gen.PartnerOf(a);
    ASSERT_TRUE(ArcArcMatches(a, b)) << "case " << i;
    ASSERT_TRUE(ArcArcMatches(b, a)) << "case " << i;
  }
}

// The lattice points of the circle of radius r about the origin.
std::vector<FmtXY> LatticeCircle(int32_t r) {
  std::vector<FmtXY> pts;
  for (int32_t x = -r; x <= r; ++x)
    for (int32_t y = -r; y <= r; ++y)
      if (x * x + y * y == r * r) pts.push_back(FmtXY{x, y});
  return pts;
}

// Circles with many lattice points (radii 5, 25, 65), arcs between them, and
// segments from the points of a grid to them, so that crossings fall on
// lattice points, on arc ends and on the axes; circles through the start and
// another lattice point, which they cross exactly there.
TEST(CrossingKernels, CrossingsOnLatticePointsAndArcEnds) {
  for (int32_t r : {5, 25, 65}) {
    const std::vector<FmtXY> on = LatticeCircle(r);
    std::vector<FmtXY> from = on;
    for (int32_t x = -r - 10; x <= r + 10; x += (r + 10) / 4)
      for (int32_t y = -r - 10; y <= r + 10; y += (r + 10) / 4) from.push_back(FmtXY{x, y});
    const size_t step = std::max<size_t>(1, on.size() / 8);
    for (const int32_t c : {0, -1}) {  // about the origin and off it
      for (size_t k = 0; k < on.size(); k += step) {
        const FmtXY s = on[k];
        for (const FmtXY e : {on[0], on[on.size() / 3], s, FmtXY{-s.x, -s.y}}) {
          const Arc a{s.x + c, s.y + c, e.x + c, e.y + c, c, c, r};
          for (const FmtXY p : from)
            for (const FmtXY q : on) ASSERT_TRUE(LineArcMatches(p.x + c, p.y + c, q.x + c, q.y + c, a));
          for (const FmtXY q : on) {
            const int32_t bx = s.x + q.x + c, by = s.y + q.y + c;
            const Arc b{bx + r, by, bx + r, by, bx, by, r};
            ASSERT_TRUE(ArcArcMatches(a, b));
            ASSERT_TRUE(ArcArcMatches(b, a));
          }
        }
      }
    }
  }
}

// Shapes at the store's limits and beyond, where the coordinates dwarf the
// radii or the radii the coordinates.
TEST(CrossingKernels, ShapesAtTheStoresLimits) {
  constexpr int32_t L = arc_cases::kLimit;
  const Arc arcs[] = {
      {L, L - 7, L - 7, L, L - 7, L - 7, 7},                   // a quarter of a tiny circle in a corner
      {-L, 0, -L, 0, 0, 0, L},                                 // the full circle reaching the limits
      {L, 0, -L, 0, 0, 0, L},                                  // its upper half
      {-L + 10, -L, -L + 10, -L, -L, -L, 10},                  // a tiny full circle in a corner
      {2 * L, 0, 0, 2 * L, 0, 0, 2 * L},                       // beyond the store
      {L, -L, -L, L, 0, 0, 212132034},                         // a half circle on the diagonal
  };
  Gen gen(99);
  for (const Arc& a : arcs) {
    for (int i = 0; i < 20000; ++i) {
      int32_t x1, y1, x2, y2;
      gen.LineFor(a, &x1, &y1, &x2, &y2);
      ASSERT_TRUE(LineArcMatches(x1, y1, x2, y2, a)) << i;
      const Arc b = gen.PartnerOf(a);
      ASSERT_TRUE(ArcArcMatches(a, b)) << i;
    }
  }
}

// The circle kernels themselves are only reordered: the same doubles for
// lines from integer points and for lines and circles of any doubles.
TEST(CrossingKernels, CircleKernelsGiveTheSameDoubles) {
  Gen gen(4242);
  auto same = [](int n, int m, const double x[2], const double y[2], const double rx[2], const double ry[2]) {
    if (n != m) return false;
    for (int i = 0; i < 2; ++i)
      if (!SameBits(x[i], rx[i]) || !SameBits(y[i], ry[i])) return false;
    return true;
  };
  for (int i = 0; i < 100000; ++i) {
    const Arc a = gen.RandomArc(), b = gen.PartnerOf(a);
    int32_t x1, y1, x2, y2;
    gen.LineFor(a, &x1, &y1, &x2, &y2);
    double la, lb, lc;
    Chokusen(x1, y1, x2, y2, &la, &lb, &lc);
    if (gen.OneIn(4)) {  // a line the offsets make, of any doubles
      la = gen.Real(-1, 1);
      lb = gen.Real(-1, 1);
      lc = gen.Real(-1e6, 1e6);
    }
    double x[2] = {1, 2}, y[2] = {3, 4}, rx[2] = {1, 2}, ry[2] = {3, 4};
    int n = Kouten_LineCircle(la, lb, lc, a.cx, a.cy, a.r, x, y);
    int m = angle_ref::Kouten_LineCircle(la, lb, lc, a.cx, a.cy, a.r, rx, ry);
    ASSERT_TRUE(same(n, m, x, y, rx, ry)) << i << " line (" << la << ", " << lb << ", " << lc << ") " << a;
    const double shift = gen.OneIn(2) ? 0 : gen.Real(-0.5, 0.5);
    n = Kouten_CircleCircle(a.cx + shift, a.cy, a.r, b.cx, b.cy - shift, b.r + shift, x, y);
    m = angle_ref::Kouten_CircleCircle(a.cx + shift, a.cy, a.r, b.cx, b.cy - shift, b.r + shift, rx, ry);
    ASSERT_TRUE(same(n, m, x, y, rx, ry)) << i << " " << a << " and " << b;
  }
}

}  // namespace
