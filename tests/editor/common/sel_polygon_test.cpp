// Selection polygons as rubber lists, the point-in-polygon rule and the
// work-area guard.
#include "editor/common/sel_polygon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "tests/support/test_env.h"

namespace {

// Builds selection polygons point by point as rubber lists and checks their steps, then uses such
// lists for hit tests. Adding a point returns the list to use from then on, and the caller frees
// it at the end; a refused or failed call returns null and leaves the old list usable. The
// remaining tests cover the work-area limit, the corner order of a rectangle and how many repeated
// copies stay inside the area.
struct Pt {
  int32_t x, y;
};

// Copies the steps out, so the result stays usable after the list is grown or freed.
std::vector<RubberStep> Steps(const RubberList* list) {
  std::vector<RubberStep> out(static_cast<size_t>(list->stepCount));
  std::memcpy(out.data(), RubberListSteps(list), out.size() * sizeof(RubberStep));
  return out;
}

std::vector<int> Kinds(const RubberList* list) {
  std::vector<int> out;
  for (const RubberStep& s : Steps(list)) out.push_back(s.kind);
  return out;
}

// A polygon list of the points, closed back to the first as marking does.
RubberList* Polygon(std::initializer_list<Pt> pts, bool close = true) {
  // Starting from null makes the first call create the list; each later call hands back the list
  // to go on with.
  RubberList* list = nullptr;
  for (const Pt& p : pts) list = SelPolyPointAdd(list, p.x, p.y);
  if (close) list = SelPolyPointAdd(list, pts.begin()->x, pts.begin()->y);
  return list;
}

TEST(SelPolygonTest, PointAddBuildsTheRubberOfThePolygon) {
  RubberList* list = SelPolyPointAdd(nullptr, 0, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->colour, 0xFFFFFFu);
  EXPECT_EQ(list->halfWidth, 0);
  EXPECT_EQ(list->baseDx, 0);
  EXPECT_EQ(list->baseDy, 0);
  // Kind 273 stands for the first point, 274 for each further one, and 402 is the cursor step kept
  // last, so n points make n + 1 steps.
  EXPECT_EQ(Kinds(list), (std::vector<int>{273, 402}));
  list = SelPolyPointAdd(list, 100, 0);
  list = SelPolyPointAdd(list, 100, 200);
  EXPECT_EQ(Kinds(list), (std::vector<int>{273, 274, 274, 402}));
  const std::vector<RubberStep> s = Steps(list);
  EXPECT_EQ(s[2].x, 100);
  EXPECT_EQ(s[2].y, 200);
  EXPECT_EQ(s[3].x, 0);  // the cursor step keeps its zero offset
  EXPECT_EQ(s[3].y, 0);
  MemFree(nullptr, list, "test");
}

TEST(SelPolygonTest, CloseDropsTheLastPointAndRefusesTheFirst) {
  RubberList* list = Polygon({{0, 0}, {100, 0}, {100, 100}}, false);
  list = SelPolyClose(list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Kinds(list), (std::vector<int>{273, 274, 402}));
  EXPECT_EQ(Steps(list)[1].x, 100);
  EXPECT_EQ(Steps(list)[1].y, 0);
  EXPECT_EQ(Steps(list)[2].x, 0);
  list = SelPolyClose(list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Kinds(list), (std::vector<int>{273, 402}));
  // The result is not assigned to list: the refusal returns null while the list with its single
  // point still exists and has to be freed below.
  EXPECT_EQ(SelPolyClose(list), nullptr);
  EXPECT_EQ(Kinds(list), (std::vector<int>{273, 402}));
  EXPECT_EQ(SelPolyClose(nullptr), nullptr);
  MemFree(nullptr, list, "test");
}

TEST(SelPolygonTest, AFailedGrowthKeepsTheOldList) {
  RubberList* list = Polygon({{0, 0}, {10, 0}}, false);
  // Compared after the failures, to show that a failed add neither leaks a block nor frees the old
  // list.
  const long live = MemTestLiveBlocks();
  tolva::test::MsgBoxScript::Expect("");  // the heap's own message, once per failure
  tolva::test::MsgBoxScript::Expect("");
  // From here allocations fail until the setting of -1 below, so both adds fail, one growing a
  // list and one creating it.
  MemTestFailAfter(0);
  EXPECT_EQ(SelPolyPointAdd(list, 5, 5), nullptr);
  EXPECT_EQ(SelPolyPointAdd(nullptr, 5, 5), nullptr);
  MemTestFailAfter(-1);
  EXPECT_EQ(MemTestLiveBlocks(), live);
  EXPECT_EQ(Kinds(list), (std::vector<int>{273, 274, 402}));
  MemFree(nullptr, list, "test");
}

TEST(SelPolygonTest, HitTable) {
  // A square, a concave notch and a diamond whose vertices sit on test rows.
  RubberList* square = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  // The tip at (150, 100) points down into the shape. At y = 150 the gap runs from x = 125 to 175,
  // so (150, 150) is outside. At y = 100 a ray only touches the tip, where the outline turns back,
  // and this must not flip the result.
  RubberList* notch = Polygon({{0, 0}, {300, 0}, {300, 200}, {200, 200}, {150, 100}, {100, 200}, {0, 200}});
  // At y = 100 the ray meets the corners at x = 0 and x = 200, where the outline passes on to the
  // other side. Each has to count as a single crossing, though two edges meet there.
  RubberList* diamond = Polygon({{100, 0}, {200, 100}, {100, 200}, {0, 100}});
  // Two points closed back to the first enclose no area, so a hit is possible on the segment
  // itself and nowhere else.
  RubberList* segment = Polygon({{0, 0}, {100, 100}});
  struct Case {
    const char* what;
    const RubberList* list;
    Pt p;
    int hit;
  } cases[] = {
      {"inside", square, {50, 50}, 1},
      {"outside right", square, {150, 50}, 0},
      {"outside left", square, {-50, 50}, 0},
      {"on an edge", square, {100, 30}, 1},
      {"on a vertex", square, {100, 100}, 1},
      {"on a horizontal edge", square, {40, 100}, 1},
      {"right of a horizontal edge at its height", square, {140, 100}, 0},
      {"ray through a passing vertex", diamond, {250, 100}, 0},
      {"inside, ray through a passing vertex", diamond, {150, 100}, 1},
      {"ray touching a turning-back vertex", notch, {350, 100}, 0},
      {"in the notch's mouth beside the turning vertex", notch, {250, 100}, 1},
      {"inside the notch below its tip", notch, {150, 50}, 1},
      {"in the notch's gap", notch, {150, 150}, 0},
      {"ray along the notch's horizontal edges", notch, {350, 200}, 0},
      {"two points: on the segment", segment, {50, 50}, 1},
      {"two points: beside it", segment, {60, 40}, 0},
      {"two points: beyond its end", segment, {200, 200}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SelPolygonHit(c.p.x, c.p.y, c.list), c.hit) << c.what;
  EXPECT_EQ(SelPolygonHit(0, 0, nullptr), 0);
  for (RubberList* l : {square, notch, diamond, segment}) MemFree(nullptr, l, "test");
}

TEST(SelPolygonTest, WorkAreaEdges) {
  // The limit of 150000000 belongs to the area on both axes and in both directions; one unit more
  // is outside.
  EXPECT_EQ(WorkAreaCheckXY(150000000, -150000000), 1);
  EXPECT_EQ(WorkAreaCheckXY(150000001, 0), 0);
  EXPECT_EQ(WorkAreaCheckXY(0, -150000001), 0);
}

TEST(SelPolygonTest, RectCornersInOrder) {
  FmtXY c[4];
  RectCornersMake({1, 2, 3, 4}, c);
  // x changes slowest, so the corners do not go round the outline: entries 1 and 2 are diagonal
  // opposites. Joining them in this order would not draw the rectangle.
  const int want[4][2] = {{1, 2}, {1, 4}, {3, 2}, {3, 4}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c[i].x, want[i][0]);
    EXPECT_EQ(c[i].y, want[i][1]);
  }
}

TEST(SelPolygonTest, RepeatCheckCountsTheCopiesThatFit) {
  const MinMaxRect r{0, 0, 1000, 1000};
  const FmtXY from{0, 0}, step{50000000, 0};
  // The right side of copy k lies at 1000 + k * 50000000. Copy 2 ends at 100001000 and fits, copy
  // 3 at 150001000 does not, so the last fitting number is returned.
  EXPECT_EQ(RectRepeatCheck(r, from, step, 1, 5), 2);
  EXPECT_EQ(RectRepeatCheck(r, from, step, 1, 2), 2);
  EXPECT_EQ(RectRepeatCheck(r, from, step, 4, 3), 3);   // first > last: nothing tested
  // When the first tested copy fails, the result is the number before it, here 0.
  EXPECT_EQ(RectRepeatCheck(r, from, {200000000, 0}, 1, 5), 0);  // copy 1 already outside
  // Far repeats must not wrap round into the area.
  EXPECT_EQ(RectRepeatCheck(r, from, {2000000000, 0}, 3, 4), 2);
  EXPECT_EQ(RectRepeatCheck(r, {1000, 0}, {0, 0}, 1, 3), 3);  // leftward copies fit too
}

}  // namespace
