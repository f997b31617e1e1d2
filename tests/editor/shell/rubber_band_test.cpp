/*
 * Tests how the rubber band of an input request becomes strokes. Band builds a request with an
 * optional list of steps and passes it to RubberBandStrokes, whose strokes the tests compare by
 * kind, count and coordinates; the request's own shape comes before the strokes of its list.
 * DrawRubberBand is tested separately for the shown flag that pairs drawing with removing.
 */
#include "editor/shell/rubber_band.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/base/rubber/rubber_list.h"

namespace {

// Owns the list that req.rubber points to and frees it at the end, so strokes have to be computed
// while the Band lives.
struct Band {
  DinRequest req{};
  RubberList* list = nullptr;
  ~Band() { MemFree(nullptr, list, "test"); }
  // Lays the list out as one block: the header, then the steps packed directly behind it, step i
  // at sizeof(RubberList) + i * sizeof(RubberStep). Call it once per Band, as the destructor frees
  // just the last list.
  void Steps(std::initializer_list<RubberStep> steps, int32_t half_width = 0) {
    list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(int32_t(steps.size())), "test"));
    list->colour = 0x00FF00;
    list->halfWidth = half_width;
    list->stepCount = int32_t(steps.size());
    char* at = reinterpret_cast<char*>(list) + sizeof(RubberList);
    for (const RubberStep& s : steps) {
      std::memcpy(at, &s, sizeof s);
      at += sizeof s;
    }
    req.rubber = list;
  }
  // The band starts at 0,0, the cursor is at cx,cy and the remaining point is fixed at 50,50.
  // items tells how much of the request has been entered: 0 is before the first corner of a box.
  std::vector<RubberStroke> Strokes(int items, int32_t cx = 0, int32_t cy = 0) {
    return RubberBandStrokes(&req, items, 0, 0, cx, cy, 50, 50);
  }
};

int Count(const std::vector<RubberStroke>& s, RubberStroke::Kind k) {
  int n = 0;
  for (const auto& x : s) n += x.kind == k;
  return n;
}

TEST(RubberBand, ShowingTwiceDrawsOnceAndRemovingNothingDoesNothing) {
  Band b;
  b.req.type = DIN_REQ_POINT_LOCK;
  int32_t shown = 0;
  int draws = 0;
  auto draw = [&](const std::vector<RubberStroke>&) { ++draws; };
  EXPECT_EQ(DrawRubberBand(&shown, &b.req, 0, 1, draw), 1);
  EXPECT_EQ(DrawRubberBand(&shown, &b.req, 0, 1, draw), 1);
  EXPECT_EQ(draws, 1);
  // Removing calls draw as well, which is why the count reaches 2; only the repeated show and the
  // repeated removal skip it.
  EXPECT_EQ(DrawRubberBand(&shown, &b.req, 0, 0, draw), 1);
  EXPECT_EQ(DrawRubberBand(&shown, &b.req, 0, 0, draw), 0);
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(DrawRubberBand(&shown, nullptr, 0, 1, draw), 0);
}

TEST(RubberBand, ABoxShowsItsRectangleOnlyAfterTheFirstCornerButItsListAlways) {
  Band b;
  b.req.type = DIN_REQ_BOX;
  b.Steps({{RUBBER_MOVE, 0, 0, 1, 1, 0}, {RUBBER_LINE, 0, 0, 9, 9, 0}});
  const auto before = b.Strokes(0, 100, 100);
  ASSERT_EQ(before.size(), 1u) << "the list's line only";
  EXPECT_EQ(before[0].colour, 0x00FF00u);
  const auto after = b.Strokes(1, 100, 100);
  ASSERT_EQ(after.size(), 2u);
  // Ten numbers are five x,y pairs: the four corners and the first one again to close the path.
  EXPECT_EQ(after[0].points.size(), 10u) << "the rectangle as one closed path";
  EXPECT_TRUE(after[0].dotted);
}

TEST(RubberBand, BentLineWithAndWithoutItsWidthOutline) {
  Band b;
  b.req.type = DIN_REQ_POINT_LOCK;
  b.Steps({}, 0);
  EXPECT_EQ(b.Strokes(0, 100, 0).size(), 1u) << "half width 0: the bent line only";
  b.list->halfWidth = 5;
  const auto full = b.Strokes(0, 100, 0);
  EXPECT_EQ(Count(full, RubberStroke::kCircle), 3);
  // The bent line itself, a circle at each of its three points and two side lines for each of its
  // two segments. When two points coincide, one segment with two circles and two sides is left.
  EXPECT_EQ(full.size(), 1u + 3u + 4u);
  const auto straight = b.Strokes(0, 50, 50);  // point 2 equals point 3
  EXPECT_EQ(Count(straight, RubberStroke::kCircle), 2);
  EXPECT_EQ(straight.size(), 1u + 2u + 2u);
}

TEST(RubberBand, WideStartWithoutEndCircleAndRelativeStepsFollowTheCursor) {
  Band b;
  b.req.type = DIN_REQ_POINT;
  // A step holds its kind, flags, half width or radius, then x and y. The relative ones count from
  // the cursor: with the cursor at 100,7 the line runs from there to 105,7.
  b.Steps({{RUBBER_WIDE_START, RUBBER_FLAG_NO_END_CIRCLE, 10, 0, 0, 0}, {RUBBER_REL_MOVE, 0, 0, 0, 0, 0},
           {RUBBER_REL_LINE, 0, 0, 5, 0, 0}});
  const auto at0 = b.Strokes(0, 0, 0);
  EXPECT_EQ(Count(at0, RubberStroke::kCircle), 0);
  const auto at100 = b.Strokes(0, 100, 7);
  ASSERT_EQ(at100.size(), 1u);
  EXPECT_EQ(at100[0].points, (std::vector<int32_t>{100, 7, 105, 7}));
  EXPECT_FALSE(at100[0].dotted) << "back to the solid pen after the wide step";
}

TEST(RubberBand, AListBeginningWithALineDrawsItFromTheCursor) {
  Band b;
  b.req.type = DIN_REQ_POINT_LOCK;
  b.Steps({{RUBBER_REL_LINE, 0, 0, 0, 0, 0}, {RUBBER_LINE, 0, 0, 900, 700, 0}});
  const auto strokes = b.Strokes(1, 300, 200);
  ASSERT_FALSE(strokes.empty());
  const RubberStroke& band = strokes.back();
  // The first step is a relative line of length 0, so the cursor's point appears twice before the
  // absolute end 900,700.
  EXPECT_EQ(band.points, (std::vector<int32_t>{300, 200, 300, 200, 900, 700}));
}

TEST(RubberBand, AnArcWithNoEndToReachIsTheWholeCircleRoundTheCursor) {
  // A round void's band: a move and an arc step, both at the cursor.
  Band b;
  b.req.type = DIN_REQ_POINT;
  b.Steps({{RUBBER_REL_MOVE, 0, 0, 0, 0, 0}, {RUBBER_REL_ARC_CW, 0, 250, 0, 0, 0}});
  const auto strokes = b.Strokes(0, 100, 7);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].kind, RubberStroke::kCircle);
  EXPECT_EQ((std::vector<int32_t>{strokes[0].cx, strokes[0].cy, strokes[0].radius}),
            (std::vector<int32_t>{100, 7, 250}));
}

// The wide segment carries a half width of 10 itself, yet its own sides do not use it: after a
// plain move they lie at 0.
TEST(RubberBand, AWideSegmentTakesTheHalfWidthOfTheStepBeforeIt) {
  // The side lines of a wide segment lie at the current half width: that of
  // the wide step before it, 0 after a move or a line, unchanged by kinds the
  // painter skips.
  const uint32_t no = RUBBER_FLAG_NO_END_CIRCLE;
  struct Case {
    const char* what;
    RubberStep between;
    int32_t side;  // distance of the side lines from the segment
  } cases[] = {
      {"after a move", {RUBBER_MOVE, 0, 0, 0, 0, 0}, 0},
      {"after a line", {RUBBER_LINE, 0, 0, 0, 0, 0}, 0},
      {"after a skipped circle step", {RUBBER_CIRCLE, 0, 5, 0, 0, 0}, 10},
      {"after an empty step", {0, 0, 0, 0, 0, 0}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Band b;
    b.req.type = DIN_REQ_POINT;
    b.Steps({{RUBBER_WIDE_START, no, 10, 0, 0, 0}, c.between, {RUBBER_WIDE_LINE, no, 10, 100, 0, 0}});
    std::vector<int32_t> ys;
    // Picks out the two side lines: dotted, two points, ending at x 100 like the segment. The
    // segment runs along y 0, so their y is the distance itself.
    for (const RubberStroke& s : b.Strokes(0))
      if (s.dotted && s.points.size() == 4 && s.points[2] == 100) ys.push_back(s.points[1]);
    ASSERT_EQ(ys.size(), 2u);
    EXPECT_EQ(std::max(ys[0], ys[1]), c.side);
    EXPECT_EQ(std::min(ys[0], ys[1]), -c.side);
  }
}

}  // namespace
