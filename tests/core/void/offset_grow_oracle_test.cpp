// The grow-back of drawn pieces (NurisGrowDrawn) against GEOS: a piece
// grown back by half the plane line is GEOS's round buffer of it, within
// the flattening of arcs, on the shapes the grow-back got wrong: two
// concave arcs of the half width's radius meeting at a point or joined by a
// short line (both shrink to nothing), a corner whose offset curves do not
// meet, an arc running on into its tangent line.
#include <gtest/gtest.h>

#include <geos_c.h>

#include <string>
#include <vector>

#include "core/void/offset.h"
#include "core/void/plane_offset.h"
#include "core/void/void_owner.h"
#include "tests/core/void/data/region_file.h"
#include "tests/core/void/plane_fixture.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/geos_oracle.h"

namespace {

using namespace void_test;
using tolva::test::Geos;

// Units either way: the engine's rounding of points and GEOS's chords.
constexpr double kSlack = 6;

struct OffsetGrowOracle : PlaneDesign {
  Geos geos;

  // Each piece grown back by HALF lies within GEOS's buffer of it by HALF
  // plus the slack and covers its buffer by HALF less the slack (areas
  // within half a unit per unit of outline).
  void ExpectGrownAsGeosBuffers(const Nuris* pieces, int32_t half, const std::string& what) {
    ASSERT_NE(pieces, nullptr) << what;
    ASSERT_GT(pieces->count, 0) << what;
    for (int32_t k = 0; k < pieces->count; ++k) {
      SCOPED_TRACE(what + ", piece " + std::to_string(k));
      const Nuri* piece = (*pieces)[k];
      Geos::Geom source = geos.Polygon(piece);
      // A drawn piece may retrace itself for a few units (a spike where a
      // clearance arc meets the plane's edge), which GEOS buffers wrongly
      // as it comes: its valid form (the spike a line) is buffered.
      if (!geos.IsValid(source.get())) source = geos.Wrap(GEOSMakeValid_r(geos.ctx(), source.get()));
      NurisPtr grown(NurisGrowDrawn(nullptr, NurisAppend(nullptr, NuriDup(piece)), half));
      ASSERT_NE(grown, nullptr);
      ASSERT_EQ(grown->count, 1);
      Geos::Geom got = geos.Polygon((*grown)[0]);
      EXPECT_TRUE(geos.IsValid(got.get()));
      Geos::Geom outer = geos.RoundBuffer(source.get(), half + kSlack, 256);
      Geos::Geom inner = geos.RoundBuffer(source.get(), half - kSlack, 256);
      const double length = geos.Length(outer.get());
      Geos::Geom past = geos.Difference(got.get(), outer.get());
      Geos::Geom short_of = geos.Difference(inner.get(), got.get());
      EXPECT_LT(geos.Area(past.get()), length / 2) << "grown past the buffer";
      EXPECT_LT(geos.Area(short_of.get()), length / 2) << "short of the buffer";
    }
  }

  // The drawn pieces of R with a plane line of 2 * HALF.
  NurisPtr Drawn(const Nuri* r, int32_t half) { return NurisPtr(PlaneDrawnPieces(ctx, r, half)); }
};

// The crossed-medium board's region whose grown piece ran straight across a
// pad's clearance notch: one drawn piece narrows to a point between two
// concave arcs of the half width's radius (it lost most of its area grown
// back), the other holds pairs of such arcs.
TEST_F(OffsetGrowOracle, TheDrawnPiecesOfARegionAcrossAPadNotch) {
  int32_t half = 0;
  NuriPtr r(RegionOfFile(DataFile("grown_across_pad_notch.txt"), &half));
  ASSERT_NE(r, nullptr);
  NurisPtr pieces = Drawn(r.get(), half);
  ASSERT_NE(pieces, nullptr);
  EXPECT_EQ(pieces->count, 2);
  ExpectGrownAsGeosBuffers(pieces.get(), half, "pad notch");
}

// The crossed-large board's region whose one drawn piece grew back short:
// a spike of 7 units, a concave arc of the half width's radius, where a
// via's clearance met the plane's edge; united in turn, the band of the
// edge after it was left out (a strip 4.3 mm long).
TEST_F(OffsetGrowOracle, TheDrawnPieceOfALargeCrossedPlane) {
  int32_t half = 0;
  NuriPtr r(RegionOfFile(DataFile("grown_copper_drawn_short.txt"), &half));
  ASSERT_NE(r, nullptr);
  NurisPtr pieces = Drawn(r.get(), half);
  ASSERT_NE(pieces, nullptr);
  EXPECT_EQ(pieces->count, 1);
  ExpectGrownAsGeosBuffers(pieces.get(), half, "large crossed plane");
}

TEST_F(OffsetGrowOracle, ShapesWhoseCornersTheGrowBackGotWrong) {
  constexpr int32_t kHalf = 25000;
  struct Case {
    const char* name;
    Nuri* region;  // drawn with a line of 2 * kHalf
    bool asPiece;  // the region is itself the piece to grow
  } cases[] = {
      // A slot 2 um wide cut into a block: its drawn piece has concave arcs
      // of the half width about the slot's inner corners, joined by a 2 um
      // line.
      {"a slot with a short floor",
       Region({Contour({{0, 0},
                        {200000, 0},
                        {200000, 150000},
                        {101000, 150000},
                        {101000, 60000},
                        {99000, 60000},
                        {99000, 150000},
                        {0, 150000}})}),
       false},
      // Two blocks joined by a neck narrower than the line: each drawn
      // piece narrows to a point in the neck's mouth between two such arcs.
      {"blocks joined by a narrow neck",
       Region({Contour({{0, 0},
                        {150000, 0},
                        {150000, 70000},
                        {170000, 70000},
                        {170000, 0},
                        {320000, 0},
                        {320000, 150000},
                        {170000, 150000},
                        {170000, 110000},
                        {150000, 110000},
                        {150000, 150000},
                        {0, 150000}})}),
       false},
      // A side running into a concave arc whose circle, shrunk, misses the
      // side's offset: the corner is bridged.
      {"a corner whose offset curves do not meet",
       Region({Contour({{0, 0},
                        {100000, 0},
                        {100000, 60000, kHeiroArcCw, 60000, 100000, 56569},
                        {20000, 60000},
                        {0, 60000}})}),
       true},
      // An arc running on into its tangent line.
      {"an arc running on into its tangent",
       ArcIntoItsTangent(),
       true},
  };
  for (const Case& c : cases) {
    NuriPtr r(c.region);
    NurisPtr pieces(c.asPiece ? NurisAppend(nullptr, NuriDup(r.get())) : Drawn(r.get(), kHalf).release());
    ExpectGrownAsGeosBuffers(pieces.get(), kHalf, c.name);
  }
}

}  // namespace

