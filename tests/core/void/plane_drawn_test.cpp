// The plane outline offset inward is what the plane line draws: a round line
// of the plane line's width laid along the copy (and the hatching inside
// it) must stay within the stored plane. GEOS grows the copy by half the
// line and measures what reaches outside the plane, on planes whose inward
// offset goes wrong when each contour is moved on its own: a ring narrower
// than the line, a neck narrower than the line, islands whose grown
// outlines reach the plane's outline or each other.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/void/plane_convert.h"
#include "core/void/plane_offset.h"
#include "core/void/void_owner.h"
#include "tests/core/void/data/region_file.h"
#include "tests/core/void/plane_fixture.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/geos_oracle.h"

namespace {

using namespace void_test;
using tolva::test::Geos;

// A figure through the points (counterclockwise for an outline).
Figure Through(uint16_t head, const std::vector<FmtXY>& pts) {
  Figure f{head, 0, 0, {{kP, pts[0].x, pts[0].y}}};
  for (size_t i = 0; i < pts.size(); ++i) f.records.push_back({i == 0 ? kS : kP, pts[i].x, pts[i].y});
  return f;
}

struct PlaneDrawn : PlaneDesign {
  Geos geos;
  static constexpr int32_t kLine = 4000;  // half 2000

  // The area (unit^2) of the copper the line draws along the copy that
  // lies outside the plane; -1 when there is no copy.
  double Outside(DataPH* page) {
    DataPH* copy = OFFSET(ctx, nullptr, page, 1);
    if (!copy) return -1;
    NuriPtr plane(PlanePageToNuriRegular(ctx, DAM_GetPageData(page)));
    NuriPtr drawn(PlanePageToNuriRegular(ctx, DAM_GetPageData(copy)));
    MemFree(nullptr, copy, nullptr);
    Geos::Geom p = geos.Polygon(plane.get());
    Geos::Geom d = geos.Polygon(drawn.get());
    // GEOS reads a copy whose contours cross as an invalid polygon; its
    // outline's strokes are copper all the same.
    Geos::Geom strokes = geos.Wrap(GEOSBoundary_r(geos.ctx(), d.get()));
    Geos::Geom copper = geos.RoundBuffer(strokes.get(), kLine / 2, 32);
    Geos::Geom outside = geos.Difference(copper.get(), p.get());
    return geos.Area(outside.get());
  }
};

TEST_F(PlaneDrawn, TheLineAlongTheCopyStaysInThePlane) {
  SetPlaneLineWidth(1, kLine);
  const Figure board = SquareFigure(kPzbOutlineHead, 0, 0, 100000);
  struct Case {
    const char* name;
    std::vector<Figure> figures;
    bool drawn;  // whether anything can be drawn
  } cases[] = {
      {"a ring narrower than the line", {board, SquareFigure(kPzbIslandHead, 1000, 1000, 98000)}, false},
      {"an island a quarter line from the outline", {board, SquareFigure(kPzbIslandHead, 1000, 40000, 20000)}, true},
      {"two islands a quarter line apart",
       {board, SquareFigure(kPzbIslandHead, 30000, 40000, 15000), SquareFigure(kPzbIslandHead, 46000, 40000, 15000)},
       true},
      {"lobes joined by a neck half the line wide",
       {Through(kPzbOutlineHead, {{0, 0},
                                  {40000, 0},
                                  {40000, 19000},
                                  {60000, 19000},
                                  {60000, 0},
                                  {100000, 0},
                                  {100000, 40000},
                                  {60000, 40000},
                                  {60000, 21000},
                                  {40000, 21000},
                                  {40000, 40000},
                                  {0, 40000}})},
       true},
      {"a spike narrower than the line",
       {Through(kPzbOutlineHead, {{0, 0}, {40000, 0}, {40000, 19000}, {90000, 20000}, {40000, 21000}, {40000, 40000},
                                  {0, 40000}})},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataPH* page = Page(c.figures, 1);
    const double outside = Outside(page);
    if (!c.drawn) {
      EXPECT_EQ(outside, -1);
      continue;
    }
    ASSERT_GE(outside, 0) << "nothing drawn";
    // Rounding of points to whole units along a few edges.
    EXPECT_LT(outside, 100000.0);
  }
}

// A faulty plane (an island outside its outline, which the plane check
// reports) has no inside to keep to: its copy is still moved inward, contour
// by contour, so that the check can go on.
TEST_F(PlaneDrawn, AFaultyPlaneIsStillMovedInward) {
  SetPlaneLineWidth(1, kLine);
  DataPH* page =
      Page({SquareFigure(kPzbOutlineHead, 0, 0, 100000), SquareFigure(kPzbIslandHead, 200000, 0, 10000)}, 1);
  DataPH* copy = OFFSET(ctx, nullptr, page, 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->area[0], kLine / 2) << "the outline's left side";
  MemFree(nullptr, copy, nullptr);
}

// Every vertex of the region's contours, in order: equal for the same piece.
std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>> VerticesOf(const Nuri* r) {
  std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>> out;
  for (int32_t c = 0; c < r->count; ++c) {
    const Heiro* h = (*r)[c];
    out.emplace_back(-1, h->count, 0, 0, 0, 0);
    for (int32_t k = 0; k < h->count; ++k) {
      const HeiroVertex& v = (*h)[k];
      out.emplace_back(v.x, v.y, v.kind, v.cx, v.cy, v.radius);
    }
  }
  return out;
}

// A plane cut into a mesh of tracks and vias, whose inward offset falls to
// the offset by bands: that gave hundreds of its pieces more than once, and
// the void stored each of them as often (the same copper twice over for the
// check, the outputs and the other designers).
TEST_F(PlaneDrawn, APieceTheBandsGiveMoreThanOnceIsDrawnOnce) {
  int32_t half = 0;
  NuriPtr r(RegionOfFile(DataFile("banded_region_repeats.txt"), &half));
  ASSERT_NE(r, nullptr);
  ASSERT_GT(half, 0);
  NurisPtr pieces(PlaneDrawnPieces(ctx, r.get(), half));
  ASSERT_NE(pieces, nullptr);
  EXPECT_GT(pieces->count, 1);
  std::set<std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>>> seen;
  int twice = 0;
  for (int32_t i = 0; i < pieces->count; ++i)
    if ((*pieces)[i] && !seen.insert(VerticesOf((*pieces)[i])).second) ++twice;
  EXPECT_EQ(twice, 0) << "of " << pieces->count << " pieces";
}

// A plane piece of the crossed-large board whose inward offset falls to the
// offset by bands: cut band by band, it lost its large piece (the piece
// taken as the plane's copy held 10 records against 139, and the Gerber
// output left most of the plane bare). The drawn pieces are GEOS's inner
// buffer of the region, within its flattened corners.
TEST_F(PlaneDrawn, TheBandsKeepTheLargePieceOfAPlane) {
  int32_t half = 0;
  NuriPtr r(RegionOfFile(DataFile("banded_region_large_copper.txt"), &half));
  ASSERT_NE(r, nullptr);
  ASSERT_GT(half, 0);
  NurisPtr pieces(PlaneDrawnPieces(ctx, r.get(), half));
  ASSERT_NE(pieces, nullptr);
  Geos::Geom region = geos.Polygon(r.get());
  Geos::Geom want = geos.RoundBuffer(region.get(), -half, 32);
  Geos::Geom got = geos.MultiPolygon(pieces.get());
  EXPECT_LT(std::fabs(geos.Area(got.get()) - geos.Area(want.get())), geos.Length(want.get()))
      << geos.Area(got.get()) << " drawn of " << geos.Area(want.get());
}

}  // namespace
