// The plane commands' rubber bands, corner placements and repaint rectangle.
#include "editor/planes/plane_rubber.h"

#include <gtest/gtest.h>

#include "tests/editor/planes/plane_edit_ops_fixture.h"

namespace {

using namespace plane_work_test;

// A comparable copy of the band step fields under test. The defaulted comparison lets whole
// vectors be checked in one expectation.
struct BandStep {
  uint16_t kind;
  int32_t radius, x, y;
  bool operator==(const BandStep&) const = default;
};

// Fixture that turns a band into plain steps and frees it, and that loads a fresh square with one
// corner picked.
struct PlaneRubber : PlaneEdit {
  // The band's steps, and the band freed.
  static std::vector<BandStep> Steps(RubberList* band) {
    std::vector<BandStep> out;
    // A band that was not made gives an empty list, so the comparison fails with a message instead
    // of reading through null.
    if (!band) return out;
    for (int32_t i = 0; i < band->stepCount; ++i) {
      const RubberStep& s = RubberListSteps(band)[i];
      out.push_back({s.kind, s.radius, s.x, s.y});
    }
    EXPECT_EQ(band->colour, RUBBER_COLOUR_WHITE);
    // The steps are copied before this, as the band is gone afterwards. Callers must read what
    // they need from it, such as its step count, before calling Steps().
    RubberListFree(nullptr, band, "test");
    return out;
  }
  // The square is loaded anew for each corner, and the vertex index is looked up from its
  // coordinates rather than assumed.
  void SquareAt(int32_t x, int32_t y) {
    Load(SquarePlane(0, 0));
    W().figure = 0;
    W().vertex = At(0, x, y);
  }
};

TEST_F(PlaneRubber, TheDrawingBandRunsFromTheLastPointToTheCursor) {
  EXPECT_EQ(PzbMakeRubber(1, 5, 6), nullptr);
  RubberList* band = PzbMakeRubber(0, 5, 6);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(RubberListBytes(band->stepCount), 64u);
  // The fixed end (5, 6) is stored as a design point, while the moving end is (0, 0), no offset
  // from the cursor.
  EXPECT_EQ(Steps(band), (std::vector<BandStep>{{273, 0, 5, 6}, {402, 0, 0, 0}}));
}

TEST_F(PlaneRubber, CornerAndInsertBandsFollowTheRing) {
  struct Case {
    FmtXY corner, before, after;
  };
  // The first vertex's band comes from the last vertex, the last one's goes
  // to the closing record at the first vertex's place.
  const Case cases[] = {
      {{0, 0}, {0, 1000}, {1000, 0}},
      {{1000, 0}, {0, 0}, {1000, 1000}},
      {{0, 1000}, {1000, 1000}, {0, 0}},
  };
  for (const Case& c : cases) {
    SquareAt(c.corner.x, c.corner.y);
    // A moved corner is left out of its own band: for (0, 0) the band runs from (0, 1000) through
    // the cursor to (1000, 0).
    EXPECT_EQ(Steps(PzbMakeCornerRubber(W(), 0)),
              (std::vector<BandStep>{{273, 0, c.before.x, c.before.y}, {402, 0, 0, 0}, {274, 0, c.after.x, c.after.y}}))
        << c.corner.x << ", " << c.corner.y;
    // An inserted point splits the side after the corner, so this band starts at the corner itself
    // and ends at the same neighbour.
    EXPECT_EQ(Steps(PzbMakeInsertRubber(W(), 0)),
              (std::vector<BandStep>{{273, 0, c.corner.x, c.corner.y}, {402, 0, 0, 0}, {274, 0, c.after.x, c.after.y}}));
  }
}

TEST_F(PlaneRubber, TheRunBandStartsAtSideMiddlesRoundedAwayFromZero) {
  // The odd lengths make the rounding visible. The first side's middle (500.5, -0.5) becomes (501,
  // -1), and the closing side's (-1.5, 500) becomes (-2, 500); cutting off the fraction would give
  // 500, 0 and -1.
  Load(Plane({{kPzbOutlineHead, 0, 0, {{P, 0, 0}, {S, 0, 0}, {P, 1001, -1}, {P, 1001, 1000}, {P, -3, 1000}}}}));
  const int32_t a = At(0, 0, 0), b = At(0, -3, 1000);
  // With -1 in place of the second end there is one anchor and no closing step.
  EXPECT_EQ(Steps(PzbMakeRunRubber(0, a, -1, 0)), (std::vector<BandStep>{{273, 0, 501, -1}, {402, 0, 0, 0}}));
  // The last vertex's side closes on the first vertex.
  EXPECT_EQ(Steps(PzbMakeRunRubber(0, a, 0, b)),
            (std::vector<BandStep>{{273, 0, 501, -1}, {402, 0, 0, 0}, {274, 0, -2, 500}}));
}

TEST_F(PlaneRubber, ACircularVoidIsCarriedByItsCentre) {
  Load(Plane({{kPzbOutlineHead, 0, 0, Square(0, 0, 3000)},
              {kPzbIslandHead, 1000, 1000, {{P, 0, 0}, {S, 0, 0}, {CCW, -300, 0, 300}}}}));
  // The outline takes records 0 to 5 (head, closing record, four vertices), so the void's head is
  // record 6.
  W().figure = 6;
  FmtXY base{1000, 1000};
  // The centre is 1000 - 300 = 700 across and 1000 up. The base is moved there, which is why both
  // steps have zero offsets.
  EXPECT_EQ(Steps(PzbMakeVoidRubber(W(), &base)), (std::vector<BandStep>{{401, 0, 0, 0}, {434, 300, 0, 0}}));
  EXPECT_EQ(base.x, 700);
  EXPECT_EQ(base.y, 1000);
}

TEST_F(PlaneRubber, AVoidBandDrawsItsArcAndGoesBackToTheFirstPoint) {
  Load(Plane({{kPzbOutlineHead, 0, 0, Square(0, 0, 3000)},
              {kPzbIslandHead, 1000, 1000,
               {{P, 0, 0}, {S, 0, 0}, {P, 400, 0}, {P, 400, 300}, {CCW, 300, 300, 100}, {P, 300, 400}, {P, 0, 400}}}}));
  W().figure = 6;
  // Steps are offsets from this base: the first point (1000, 1000) gives (-100, -100), and the arc
  // centre (1300, 1300) gives (200, 200). Unlike for the round void, the base must stay as it was.
  FmtXY base{1100, 1100};  // the cursor picked the void here
  EXPECT_EQ(Steps(PzbMakeVoidRubber(W(), &base)), (std::vector<BandStep>{{401, 0, -100, -100},
                                                                    {402, 0, 300, -100},
                                                                    {402, 0, 300, 200},
                                                                    {401, 0, 300, 200},
                                                                    {434, 100, 200, 200},
                                                                    {402, 0, 200, 300},
                                                                    {402, 0, -100, 300},
                                                                    {402, 0, -100, -100}}));
  EXPECT_EQ(base.x, 1100);
}

TEST_F(PlaneRubber, CornerPlacementsKeepTheSidesOnCompassDirections) {
  SquareAt(1000, 0);
  FmtXY out{-1, -1};
  // Sides from (0, 0) and from (1000, 1000): east and south meet at the
  // corner's old place.
  ASSERT_EQ(PzbCornerMovePoint(W(), 0, 0, 1030, 20, &out), 1);
  // The cursor at (1030, 20) is off both sides' lines. The side from (0, 0) keeps y = 0 and the
  // side from (1000, 1000) keeps x = 1000, so they meet at (1000, 0).
  EXPECT_EQ(out.x, 1000);
  EXPECT_EQ(out.y, 0);

  // Inserting into the side from (0, 0) to (1001, -1): both new sides would
  // run horizontally from ends at different heights, which never meet, and
  // out stays.
  Load(Plane({{kPzbOutlineHead, 0, 0, {{P, 0, 0}, {S, 0, 0}, {P, 1001, -1}, {P, 1001, 1000}, {P, -3, 1000}}}}));
  W().figure = 0;
  W().vertex = At(0, 0, 0);
  out = {-1, -1};
  EXPECT_EQ(PzbInsertPoint(W(), 0, 0, 500, 2, &out), 0);
  EXPECT_EQ(out.x, -1);
}

TEST_F(PlaneRubber, TheDrawRectangleGrowsByHalfThePlaneLineAndOne) {
  DataPH* p = SquarePlane(0, 0, 1000);  // plane-line 1: width 1000
  DspRect r{};
  EXPECT_EQ(PzbGetDrawRect(ctx, &r, p), &r);
  // Half of the width 1000 plus one is 501, taken off 0 and added to 1000. The larger y comes
  // first, in y1.
  EXPECT_EQ(r.x1, -501);
  EXPECT_EQ(r.y1, 1501);
  EXPECT_EQ(r.x2, 1501);
  EXPECT_EQ(r.y2, -501);
}

}  // namespace
