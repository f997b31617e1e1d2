// Planes by area: whether a plane meets a polygon, the two enumerating
// walks, box selection, the plane list of a box, and the status operations
// on one plane and on marked planes.
#include "editor/planes/plane_box_list.h"

#include <gtest/gtest.h>

#include <set>

#include "core/display/transform_context.h"
#include "editor/planes/plane_marked.h"
#include "tests/editor/planes/plane_work_fixture.h"

namespace {

using namespace plane_work_test;

// Exercises the plane searches and status calls against small squares whose overlaps can be worked
// out by hand. Box builds the search polygon, All drains a walk into a vector, and Set drops the
// order, so a test does not depend on the order in which planes are found. Where repeats matter,
// the vector's size is checked as well, because a set would hide them.
struct PlaneArea : PlaneWork {
  static std::array<FmtXY, 4> Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The corners run round the ring and the first is not repeated, so callers pass a count of 4.
    return {FmtXY{x1, y1}, FmtXY{x1, y2}, FmtXY{x2, y2}, FmtXY{x2, y1}};
  }
  // Every plane the walk gives after a restart, until null.
  template <typename Walk>
  static std::vector<DataPH*> All(Walk walk) {
    std::vector<DataPH*> out;
    // Argument 1 restarts the walk and 0 carries on from the last match. The cap of 20 ends the
    // loop if a walk never returns null, so the test fails on its size instead of hanging.
    for (DataPH* p = walk(1); p && out.size() < 20; p = walk(0)) out.push_back(p);
    return out;
  }
  static std::set<DataPH*> Set(const std::vector<DataPH*>& v) { return {v.begin(), v.end()}; }
};

TEST_F(PlaneArea, APlaneMeetsAPolygonItCrossesOrHoldsAVertexOfNotOneInsideItsFill) {
  DataPH* square = Plane({{kPzbOutlineHead, 0, 0, Square(0, 0, 10000)},
                          {kPzbIslandHead, 0, 0, {{P, 6000, 5000}, {S, 6000, 5000}, {CCW, 5000, 5000, 1000}}}});
  // The arc about (10000, 5000) with radius 5000 reaches x = 15000 at y = 5000. A box from 14500
  // to 15500 therefore crosses it, while one starting at 15500 misses.
  DataPH* bulge = Plane({{kPzbOutlineHead, 0, 0,
                          {{P, 0, 0}, {S, 0, 0}, {P, 10000, 0}, {CCW, 10000, 5000, 5000}, {P, 10000, 10000},
                           {P, 0, 10000}}}});
  // A ring of one arc record has no corner. The box from 4500 to 5500 holds its centre, but its
  // corners lie about 707 away, inside the radius of 1000, so nothing is met: a centre does not
  // count as a vertex.
  DataPH* arcsOnly = Plane({{kPzbOutlineHead, 0, 0, {{CCW, 5000, 5000, 1000}}}});
  struct Case {
    const char* name;
    DataPH* plane;
    std::array<int32_t, 4> box;
    int meets;
  };
  const Case cases[] = {
      {"across a side", square, {9000, 4000, 11000, 6000}, 1},
      {"inside the fill", square, {1000, 1000, 2000, 2000}, 0},
      {"round the whole plane", square, {-100, -100, 10100, 10100}, 1},
      {"apart", square, {20000, 0, 30000, 10000}, 0},
      {"across the circular void", square, {3800, 4800, 4200, 5200}, 1},
      {"inside the circular void", square, {4800, 4800, 5200, 5200}, 0},
      {"across the arc only", bulge, {14500, 4000, 15500, 6000}, 1},
      {"beside the arc", bulge, {15500, 4000, 16500, 6000}, 0},
      {"round an arc's lower left reach", arcsOnly, {3000, 3000, 4500, 4500}, 1},
      {"round the arc's centre only", arcsOnly, {4500, 4500, 5500, 5500}, 0},
  };
  for (const Case& c : cases) {
    const auto b = Box(c.box[0], c.box[1], c.box[2], c.box[3]);
    EXPECT_EQ(PzbCrossesPolygon(c.plane, 4, b.data()), c.meets) << c.name;
  }
}

TEST_F(PlaneArea, ARestartedWalkGivesEachMatchOnceThenNull) {
  DataPH* a = SquarePlane(0, 0, 1000);
  DataPH* b = SquarePlane(500, 500, 1000);
  SquarePlane(5000, 5000, 1000);
  DataPH* other = SquarePlane(0, 0, 1000, 3);
  DataPH* gone = SquarePlane(0, 0, 1000);
  // Lies exactly where a does, so only the deleted bit can keep it out of the results.
  gone->status |= kPlanePageDeleted;
  const auto box = Box(-10, -10, 1200, 1200);
  auto walk = [&](int16_t level) {
    // level is captured by value because the outer lambda's parameter is gone by the time the walk
    // runs.
    return [&, level](int restart) { return PzbFindNextInArea(nullptr, restart, level, kPzbWalkPolygon, box.data()); };
  };
  const std::vector<DataPH*> any = All(walk(0));
  EXPECT_EQ(any.size(), 3u);
  EXPECT_EQ(Set(any), (std::set<DataPH*>{a, b, other}));
  EXPECT_EQ(Set(All(walk(2))), (std::set<DataPH*>{a, b}));
  // Level 0 asks for any level, yet a locked level is still skipped, so the plane on level 3 drops
  // out.
  TLV_SetLevStatus(Levels(), 3, kLevStatusLock);
  EXPECT_EQ(Set(All(walk(0))), (std::set<DataPH*>{a, b}));
  Hide(2);
  EXPECT_TRUE(All(walk(0)).empty());
  EXPECT_EQ(PzbFindNextInArea(nullptr, 1, 0, 7, box.data()), nullptr) << "no such test";
}

TEST_F(PlaneArea, TheSameLayerWalkTakesTheLayersLevelsOfOneDataTypeLockedOrNot) {
  // Levels 4 and 5 share layer and data type; 6 differs in the data type and 7 in the layer.
  SetLevel(4, 1, 2), SetLevel(5, 1, 2), SetLevel(6, 1, 3), SetLevel(7, 2, 2);
  TLV_SetLevStatus(Levels(), 5, kLevStatusLock);
  DataPH* own = SquarePlane(0, 0, 1000, 4);
  DataPH* locked = SquarePlane(0, 0, 1000, 5);
  SquarePlane(0, 0, 1000, 6);  // another data type
  SquarePlane(0, 0, 1000, 7);  // another layer
  DataPH* all = SquarePlane(0, 0, 1000, 8);
  // The view's context: a tolerance of 30 for the point tests.
  DisplaySC sc;
  ASSERT_EQ(DSP_TransformSC(window, nullptr, &sc), 1);
  auto walk = [&](int16_t level, int mode, const FmtXY* g) {
    return [=, &sc](int restart) { return PzbCatchNextSameLayer(&sc, restart, level, mode, g); };
  };
  EXPECT_EQ(Set(All(walk(4, kPzbWalkAll, nullptr))), (std::set<DataPH*>{own, locked}));
  // Level 0 lifts the layer rule: all five planes come back, including the one on locked level 5.
  EXPECT_EQ(All(walk(0, kPzbWalkAll, nullptr)).size(), 5u);
  // 20 units from the side at x = 0, within the tolerance of 30.
  const FmtXY point{20, 500};  // on the left side
  EXPECT_EQ(Set(All(walk(4, kPzbWalkPoint, &point))), (std::set<DataPH*>{own, locked}));
  const FmtXY far{5000, 500};
  EXPECT_TRUE(All(walk(0, kPzbWalkPoint, &far)).empty());
  (void)all;
}

TEST_F(PlaneArea, BoxSelectionClearsFirstAndMarksExactlyThePlanesMeetingTheBox) {
  DataPH* a = SquarePlane(0, 0, 1000);
  DataPH* b = SquarePlane(800, 0, 1000);
  DataPH* away = SquarePlane(9000, 0, 1000);
  DataPH* holds = SquarePlane(-5000, -5000, 20000);  // the box lies inside its fill
  // Marked beforehand, so finding it unmarked later proves that the old marks were cleared.
  away->status |= 0x10;
  EXPECT_EQ(PzbSelectBox(ctx, 1, 0, MinMaxRect{-10, -10, 1500, 900}, 0x10), 2);
  for (auto [p, marked] : {std::pair{a, true}, {b, true}, {away, false}, {holds, false}})
    EXPECT_EQ((p->status & 0x10) != 0, marked);
  EXPECT_EQ(PzbSelectBox(ctx, 0, 3, MinMaxRect{-10, -10, 1500, 900}, 0x20), 0) << "level 3 has none";
  TLV_SetLevStatus(Levels(), 2, kLevStatusLock);
  EXPECT_EQ(PzbSelectBox(ctx, 1, 0, MinMaxRect{-10, -10, 1500, 900}, 0x10), 0);
  // The same call through the layer variant still marks both planes, although their level is
  // locked.
  EXPECT_EQ(PzbSelectBoxSameLayer(ctx, 1, 0, MinMaxRect{-10, -10, 1500, 900}, 0x10), 2);
}

TEST_F(PlaneArea, TheListOfABoxHoldsPageNumbers) {
  DataPH* a = SquarePlane(0, 0, 1000);
  SquarePlane(9000, 0, 1000);
  DataPH* b = SquarePlane(800, 0, 1000);
  // The larger corner comes first: the two corners may be given in either order.
  const std::vector<int16_t> list = PzbGetListInBox({1500, 900}, {-10, -10});
  EXPECT_EQ(std::set<int16_t>(list.begin(), list.end()), (std::set<int16_t>{PageNo(a), PageNo(b)}));
  EXPECT_TRUE(PzbGetListInBox({20000, 20000}, {30000, 30000}).empty());
}

TEST_F(PlaneArea, AMarkedPlaneIsToldHeldOnce) {
  SquarePlane(0, 0, 1000);
  DataPH* b = SquarePlane(0, 0, 1000);
  // Empties the report queue, so that only reports from the call under test are counted.
  TZMC_TestTakeReports();
  b->status |= 0x10;
  PzbSetSelectAll(0x10, 0, 1);
  const std::vector<TzmcReport> r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].operation, kTzmcLock);
  EXPECT_EQ(r[0].elementNo, PzbElementNo(b));
}

TEST_F(PlaneArea, NothingMarkedGivesNoAreaAndClearingWithTheWorkWordTouchesEveryPlane) {
  DataPH* a = SquarePlane(0, 0, 1000);
  DataPH* b = SquarePlane(0, 0, 1000);
  MinMaxRect rect{1, 2, 3, 4};
  EXPECT_EQ(PzbGetSelectArea(ctx, nullptr, 0x10, 1, 1, rect), 0);
  // With no plane marked, the caller's values are replaced by an inverted rectangle, minimum above
  // maximum. The return value of 0 is what tells this from a real area.
  EXPECT_EQ(rect.minx, INT32_MAX);
  EXPECT_EQ(rect.miny, INT32_MAX);
  EXPECT_EQ(rect.maxx, INT32_MIN);
  EXPECT_EQ(rect.maxy, INT32_MIN);
  // Only a carries the mark 0x10. Clearing it leaves the other bit, 0x11 becoming 0x1, while the
  // work word is zeroed on b too, though b was never marked.
  a->status |= 0x11;
  Recs(a)[0].head.work = 7, Recs(b)[0].head.work = 9;
  PzbClearStatusAndWork(0x10);
  EXPECT_EQ(a->status, 0x1u);
  EXPECT_EQ(Recs(a)[0].head.work, 0);
  EXPECT_EQ(Recs(b)[0].head.work, 0);
}

}  // namespace
