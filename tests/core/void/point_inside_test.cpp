// The inside tester given the box of the points it is asked about, against
// the plain inside test: contours of joined round pads (the meshes of a ball
// field, their holes among them), of arcs and lines, and far from the origin.
#include "core/void/point_inside.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/void/bool_switch.h"
#include "core/void/clearance_shape.h"
#include "core/void/heiro_bool.h"
#include "core/void/nuri_bool.h"
#include "core/void/void_owner.h"
#include "tests/core/void/data/region_file.h"
#include "tests/core/void/random_contour.h"
#include "tests/core/void/void_fixtures.h"

namespace {

using namespace void_test;

// The regions of a side x side field of round pads at 'pitch', each joined
// to the set in turn as the parts pass joins a ball field's pads.
NurisPtr PadField(int side, int32_t pitch, int32_t radius) {
  VoidBoolSetPlain(true);
  NurisPtr s(NurisAppend(nullptr, nullptr));
  for (int k = 0; k < side * side; ++k) {
    HeiroPtr pad(CircleHeiro(nullptr, 0, (k % side) * pitch, (k / side) * pitch, radius));
    s.reset(NurisOpHeiro(s.release(), '+', pad.get()));
  }
  VoidBoolSetPlain(false);
  return s;
}

MinMaxRect BoxAround(int32_t x, int32_t y, int32_t half) { return MinMaxRect{x - half, y - half, x + half, y + half}; }

// Points where the inside test decides at its tolerances: every vertex and
// edge midpoint and points a few units from them, and, for the box, points in
// it whose first ray passes a vertex at a few units or at about the reach of
// the tester's lists (entering and leaving the box and between), its corners
// and a grid over it.
std::vector<Pt> Probes(const Heiro* h, const MinMaxRect& box) {
  std::vector<Pt> out;
  const double ux = std::cos(0.1), uy = std::sin(0.1);
  for (int32_t i = 0; i < h->count; ++i) {
    const HeiroVertex& v = (*h)[i];
    const FmtXY m = HeiroEdgeMidPoint(h, i);
    for (int32_t d : {-7, -5, -4, 0, 4, 5, 7}) {
      out.push_back({v.x + d, v.y});
      out.push_back({v.x, v.y + d});
      out.push_back({m.x + d, m.y - d});
    }
    for (double k : {-90.0, -66.0, -62.0, -17.0, -15.0, -6.0, -5.0, -4.0, 0.0, 4.0, 5.0, 6.0, 15.0, 17.0, 62.0, 66.0,
                     90.0}) {
      // The line v + k n + t u, n across the first ray: where it runs in the
      // box.
      const double ox = v.x - k * uy, oy = v.y + k * ux;
      double t0 = (box.minx - ox) / ux, t1 = (box.maxx - ox) / ux;
      t0 = std::max(t0, (box.miny - oy) / uy);
      t1 = std::min(t1, (box.maxy - oy) / uy);
      if (t0 > t1) continue;
      for (double t : {t0 + 0.5, (t0 + t1) / 2, t1 - 0.5})
        out.push_back({int32_t(std::lround(ox + t * ux)), int32_t(std::lround(oy + t * uy))});
    }
  }
  for (int gx = 0; gx <= 8; ++gx)
    for (int gy = 0; gy <= 8; ++gy)
      out.push_back({int32_t(box.minx + (int64_t(box.maxx) - box.minx) * gx / 8),
                     int32_t(box.miny + (int64_t(box.maxy) - box.miny) * gy / 8)});
  return out;
}

// Every probe of every box against the tester given that box, and the plain
// test; the number of probes answered on the boundary.
int ExpectPlainAnswers(const Heiro* h, const std::vector<MinMaxRect>& boxes, const std::string& what) {
  int onEdge = 0;
  for (const MinMaxRect& box : boxes) {
    const std::vector<Pt> probes = Probes(h, box);
    VoidBoolSetPlain(true);
    std::vector<int> plain;
    for (const Pt& p : probes) plain.push_back(HeiroPointInside(p.x, p.y, h));
    VoidBoolSetPlain(false);
    HeiroInsideTester inside(h, box);
    for (size_t k = 0; k < probes.size(); ++k) {
      EXPECT_EQ(inside(probes[k].x, probes[k].y), plain[k])
          << what << " point " << probes[k] << " box (" << box.minx << "," << box.miny << ")-(" << box.maxx << ","
          << box.maxy << ")";
      onEdge += plain[k] == 0;
    }
  }
  return onEdge;
}

// Boxes at vertex i: the two corners whose first rays bound what the first
// rays of the box's points sweep, each passing the vertex at a few units,
// and each side a few units beyond the on-edge reach of the vertex.
std::vector<MinMaxRect> BoxesAtVertex(const Heiro* h, int32_t i) {
  const HeiroVertex& v = (*h)[i];
  const int32_t half = 20000;
  const double ux = std::cos(0.1), uy = std::sin(0.1);
  std::vector<MinMaxRect> out;
  for (double k : {-4.0, 0.0, 4.0}) {
    // A corner 30000 units before the vertex along the first ray, k across.
    const int32_t x = int32_t(std::lround(v.x - 30000 * ux - k * uy)), y = int32_t(std::lround(v.y - 30000 * uy + k * ux));
    out.push_back(MinMaxRect{x - 2 * half, y, x, y + 2 * half});  // its lower right corner
    out.push_back(MinMaxRect{x, y - 2 * half, x + 2 * half, y});  // its upper left corner
  }
  const int32_t gap = 12;
  out.push_back(MinMaxRect{v.x + gap, v.y - half, v.x + gap + 2 * half, v.y + half});
  out.push_back(MinMaxRect{v.x - gap - 2 * half, v.y - half, v.x - gap, v.y + half});
  out.push_back(MinMaxRect{v.x - half, v.y + gap, v.x + half, v.y + gap + 2 * half});
  out.push_back(MinMaxRect{v.x - half, v.y - gap - 2 * half, v.x + half, v.y - gap});
  return out;
}

TEST(PointInside, TheTesterGivenABoxAnswersAsThePlainTestOnAPadField) {
  LeakCheck leaks;
  const int32_t pitch = 100000, radius = 60000;
  NurisPtr field(PadField(5, pitch, radius));
  ASSERT_EQ(field->count, 1);
  const Nuri* mesh = (*field)[0];
  ASSERT_GT(mesh->count, 4);  // the outline and a hole between every four pads
  for (int32_t c = 0; c < mesh->count; ++c) {
    const Heiro* h = (*mesh)[c];
    // Boxes of the points the booleans ask about: a hole's, a pad's on the
    // outline and inside, a pocket-sized one at the far corner, the whole
    // contour's, one beyond it.
    std::vector<MinMaxRect> boxes = {(*mesh)[1]->box,
                                     BoxAround(0, 2 * pitch, radius),
                                     BoxAround(2 * pitch, 2 * pitch, radius),
                                     BoxAround(4 * pitch - pitch / 2, 4 * pitch - pitch / 2, pitch / 4),
                                     h->box,
                                     BoxAround(9 * pitch, 2 * pitch, radius)};
    for (int32_t i = 0; i < h->count; i += 3) {
      std::vector<MinMaxRect> at = BoxesAtVertex(h, i);
      boxes.insert(boxes.end(), at.begin(), at.end());
    }
    EXPECT_GT(ExpectPlainAnswers(h, boxes, "contour " + std::to_string(c)), 0);
  }
}

TEST(PointInside, TheTesterGivenABoxAnswersAsThePlainTestOnArcsAndLines) {
  LeakCheck leaks;
  std::mt19937 rng(20240611);
  for (int k = 0; k < 12; ++k) {
    HeiroPtr h(RandomContour(rng));
    const MinMaxRect b = h->box;
    const int32_t w = b.maxx - b.minx, t = b.maxy - b.miny;
    std::vector<MinMaxRect> boxes = {BoxAround(0, 0, 50000), BoxAround(b.minx + w / 4, b.miny + t / 3, 80000),
                                     BoxAround(b.maxx, b.maxy - t / 4, 120000), b};
    for (int32_t i = k % 2; i < h->count; i += 2) {
      std::vector<MinMaxRect> at = BoxesAtVertex(h.get(), i);
      boxes.insert(boxes.end(), at.begin(), at.end());
    }
    EXPECT_GT(ExpectPlainAnswers(h.get(), boxes, "contour " + std::to_string(k)), 0);
  }
}

// The outline of a large piece of the crossed-large board's void (793
// edges) and boxes of the points the booleans ask about it: its own, a
// hole's (where a union's pockets lie) and a quarter of it. So many points
// ask that the tester puts its lists in buckets; the answers must stay the
// plain test's.
TEST(PointInside, TheTesterAnswersAsThePlainTestAboutTheOutlineOfALargePiece) {
  LeakCheck leaks;
  int32_t half = 0;
  NuriPtr r(RegionOfFile(DataFile("banded_region_repeats.txt"), &half));
  ASSERT_NE(r, nullptr);
  const Heiro* h = (*r)[0];
  ASSERT_GT(h->count, 500);
  const MinMaxRect b = h->box;
  std::vector<MinMaxRect> boxes = {b, (*r)[r->count / 2]->box,
                                   MinMaxRect{b.minx, b.miny, b.minx + (b.maxx - b.minx) / 2, b.miny + (b.maxy - b.miny) / 2}};
  EXPECT_GT(ExpectPlainAnswers(h, boxes, "large outline"), 0);
}

// Boxes near and beyond 2^30 from the origin (and where the first ray's end
// is clamped): the tester lists for those within and falls back to every
// edge for the others.
TEST(PointInside, TheTesterGivenABoxFarOutAnswersAsThePlainTest) {
  LeakCheck leaks;
  NurisPtr field(PadField(5, 100000, 60000));
  const Heiro* outline = (*(*field)[0])[0];
  const int32_t edge = 1 << 30;
  for (int32_t at : {edge - 450000, edge - 100000, -edge + 50000, 1500000000, 2000000000}) {
    HeiroPtr h(Moved(outline, at, -at));
    const MinMaxRect b = h->box;
    std::vector<MinMaxRect> boxes = {BoxAround(b.minx + 50000, b.miny + 150000, 3000),
                                     BoxAround(b.minx + 150000, b.miny + 250000, 3000), b};
    for (int32_t i = 0; i < h->count; i += 5) {
      std::vector<MinMaxRect> near = BoxesAtVertex(h.get(), i);
      boxes.insert(boxes.end(), near.begin(), near.end());
    }
    EXPECT_GT(ExpectPlainAnswers(h.get(), boxes, "at " + std::to_string(at)), 0);
  }
}

// A plane's outline where a 45-degree line meets the arc of a via's notch,
// and points whose first ray passes that vertex a few units off at a grazing
// angle to the arc: the line takes the crossing within its reach beyond its
// end and the arc takes it on its circle. Counted twice, a point deep inside
// was called outside (and a hole of the plane, there, went to no piece of a
// cut). Every point is inside, on both paths and for the tester.
TEST(PointInside, ARayGrazingTheMeetingOfALineAndAnArcIsCountedOnce) {
  LeakCheck leaks;
  HeiroPtr h(Contour({{44000000, 43000000},
                      {46500000, 43000000},
                      {46500000, 44040000},
                      {46260040, 44040000, kHeiroArcCcw, 46200000, 44040000, 60040},
                      {46203957, 44099909},
                      {46177540, 44126326},
                      {46177540, 44300000},
                      {44000000, 44300000}}));
  // The first ray (0.1 radian) from (44473701, 43926299) passes the vertex
  // 5.3 units off; the points across the ray pass it at every offset to 9.
  const double across[2] = {-std::sin(0.1), std::cos(0.1)};
  for (bool plain : {true, false}) {
    VoidBoolSetPlain(plain);
    for (int off = -9; off <= 9; ++off) {
      const int32_t x = int32_t(std::lround(44473701 + off * across[0]));
      const int32_t y = int32_t(std::lround(43926299 + off * across[1]));
      EXPECT_EQ(HeiroPointInside(x, y, h.get()), 1) << "offset " << off << (plain ? " plain" : "");
      HeiroInsideTester tester(h.get(), BoxAround(44473701, 43926299, 20));
      EXPECT_EQ(tester(x, y), 1) << "offset " << off << (plain ? " plain" : "") << " tester";
    }
  }
  VoidBoolSetPlain(false);
}

}  // namespace
