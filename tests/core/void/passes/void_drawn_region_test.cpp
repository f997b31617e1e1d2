// What the void stores of a region that falls apart into several drawn
// pieces: each piece grown back on its own, provided it stays within the
// region as cut (which keeps the clearance), and no two of them nearer each
// other than the check's same-net fill gap without touching. Measured by
// GEOS.
#include <gtest/gtest.h>

#include <geos_c.h>

#include <string>
#include <vector>

#include "core/db/pages/environ_table.h"
#include "core/void/passes/auto_void.h"
#include "core/void/passes/void_drawn_region.h"
#include "core/void/plane_convert.h"
#include "core/void/plane_offset.h"
#include "core/void/void_owner.h"
#include "tests/core/void/data/region_file.h"
#include "tests/core/void/passes/void_design.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/geos_oracle.h"

namespace {

using namespace void_test;
using namespace void_passes_test;
using tolva::test::Geos;

struct VoidDrawnRegionTest : VoidDesign {
  Geos geos;

  // The pieces VoidDrawnRegion stores of R with a plane line of HALF.
  NurisPtr Stored(const Nuri* r, int32_t half) {
    SetPlaneLineWidth(1, 2 * half);
    const VoidFill f{0, kFillLevel, 7, 1, 0, 0};
    return NurisPtr(VoidDrawnRegion(ctx, r, half, true, f, kFillLevel));
  }
};

// A region of the crossed-medium board's void: one of its drawn pieces,
// grown back, ran straight across the clearance notch about a pad, and the
// containment test let it pass (the edge leaves the region where it is
// tangent to an arc of it). Every stored piece must lie within the region.
TEST_F(VoidDrawnRegionTest, AGrownPieceStaysWithinTheRegionAsCut) {
  int32_t half = 0;
  NuriPtr r(RegionOfFile(DataFile("grown_across_pad_notch.txt"), &half));
  ASSERT_NE(r, nullptr);
  NurisPtr stored = Stored(r.get(), half);
  ASSERT_NE(stored, nullptr);
  ASSERT_GT(stored->count, 0);
  Geos::Geom region = geos.Polygon(r.get());
  // The pad's copper, 0.5 mm square; the clearance is 200 um.
  Geos::Geom pad = geos.Polygon(NuriPtr(Region({Rect(13455000, 11695000, 13505000, 11745000)})).get());
  for (int32_t k = 0; k < stored->count; ++k) {
    SCOPED_TRACE(k);
    Geos::Geom piece = geos.Polygon((*stored)[k]);
    Geos::Geom outside = geos.Difference(piece.get(), region.get());
    // Arcs flattened by GEOS and points rounded to whole units.
    EXPECT_LT(geos.Area(outside.get()), 2 * geos.Length(region.get()));
    double d = 0;
    GEOSDistance_r(geos.ctx(), piece.get(), pad.get(), &d);
    EXPECT_GE(d, 20000 - 5);
  }
}

// A region of the crossed-large board's void: its one drawn piece, grown
// back, was stored, and the copy OFFSET makes of the stored piece drew
// 0.34 mm^2 less than it (the model board audit's undrawn area). Every
// stored piece must be the copper the line draws along its copy (GEOS's
// round buffer of the copy by the half width, within a unit of rounding
// along its outline).
TEST_F(VoidDrawnRegionTest, EveryStoredPieceIsTheCopperItsCopyDraws) {
  int32_t half = 0;
  NuriPtr r(RegionOfFile(DataFile("grown_copper_drawn_short.txt"), &half));
  ASSERT_NE(r, nullptr);
  NurisPtr stored = Stored(r.get(), half);
  ASSERT_NE(stored, nullptr);
  ASSERT_GT(stored->count, 0);
  for (int32_t k = 0; k < stored->count; ++k) {
    SCOPED_TRACE(k);
    const VoidFill f{0, kFillLevel, 7, 1, 0, 0};
    bool drawn = false;
    NurisPtr copies(PlaneStoredDrawnPieces(ctx, (*stored)[k], kFillLevel, f.key3, f.lineNo, f.word24, half, &drawn));
    ASSERT_TRUE(drawn && copies && copies->count > 0);
    int32_t largest = 0;
    for (int32_t i = 1; i < copies->count; ++i)
      if (NuriOutlineArea((*copies)[i]) > NuriOutlineArea((*copies)[largest])) largest = i;
    Geos::Geom piece = geos.Polygon((*stored)[k]);
    Geos::Geom written = geos.RoundBuffer(geos.Polygon((*copies)[largest]).get(), half, 128);
    Geos::Geom left = geos.Difference(piece.get(), written.get());
    EXPECT_LE(geos.Area(left.get()), 2 * geos.Length(piece.get()));
  }
}

// Two blocks joined by a neck narrower than the line and shorter than the
// same-net gap: the shrunk fill falls apart there, and the two regions grown
// back end the neck's length apart, a sliver the check's same-net fill rule
// reports. The smaller is left out; a design without check settings (no
// gap to keep) stores both.
TEST_F(VoidDrawnRegionTest, PiecesNearerThanTheSameNetGapAreNotBothStored) {
  // Blocks of 1 and 0.8 mm joined by a neck 12 um wide, 40 um long (the
  // line is 20 um wide, the gap 100 um).
  const auto blocks = [](int32_t y) {
    return std::vector<FmtXY>{{0, y},           {100000, y},          {100000, y + 49400}, {104000, y + 49400},
                              {104000, y},      {184000, y},          {184000, y + 100000}, {104000, y + 100000},
                              {104000, y + 50600}, {100000, y + 50600}, {100000, y + 100000}, {0, y + 100000}};
  };
  const auto voided = [&](DataPH* fill) {
    int code = -1;
    VoidSettings vs = NoClearances();
    VoidOpeBack* ob = DDM_AutoVoid(nullptr, ctx, fill, &vs, nullptr, &code);
    EXPECT_EQ(code, kVoidDone);
    std::vector<Geos::Geom> pieces;
    for (int32_t i = 0; ob && ob->newFills && i < ob->newFills->count; ++i) {
      DataPH* page = DAM_GetPageHeader(DAM_GetPage(dam(), ob->newFills->Entries()[i].pageNo));
      pieces.push_back(geos.Polygon(NuriPtr(PlanePageToNuriRegular(ctx, DAM_GetPageData(page))).get()));
    }
    DDM_AutoVoidOpeBackFlush(nullptr, ctx, ob);
    return pieces;
  };
  const std::vector<Geos::Geom> both = voided(PolygonFill(kFillLevel, blocks(0), 9));
  ASSERT_EQ(both.size(), 2u) << "the fill falls apart at the neck";
  double d = 0;
  GEOSDistance_r(geos.ctx(), both[0].get(), both[1].get(), &d);
  EXPECT_GT(d, 0);
  EXPECT_LT(d, 10000);

  ASSERT_EQ(ENV_Initialize(ctx), 1);
  ASSERT_EQ(DDM_Open_EnvironTable(ctx)->drcCheckLimit, 10000);
  const std::vector<Geos::Geom> kept = voided(PolygonFill(kFillLevel, blocks(200000), 9));
  ASSERT_EQ(kept.size(), 1u);
  double x1 = 0;
  GEOSGeom_getXMax_r(geos.ctx(), kept[0].get(), &x1);
  // Its drawn piece narrows to a point in the neck's mouth, and the line
  // drawn round that point reaches into the neck.
  EXPECT_LT(x1, 104000) << "the larger block is kept";
}

}  // namespace
