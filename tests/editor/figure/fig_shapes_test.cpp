// Whole shapes on the placement work list: the rectangle, the bent line, the
// side offset and the oval with their minimum-length refusals, and the offset
// copy of one outline element.
#include "editor/figure/fig_shapes.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace {

// SetUp makes this the smallest permitted line length. A length of exactly 1000 passes and 999 is
// refused.
constexpr int32_t kMinLen = 1000;

// One work-list element as the tests compare it.
struct E {
  int16_t kind;
  int32_t x1, y1, x2, y2;
  // The defaults let a line be written with five values. Elements leaves these three at zero for
  // lines and fills them for other kinds.
  int32_t cx = 0, cy = 0, r = 0;
  bool operator==(const E&) const = default;
};

// Lets a failed comparison print the elements readably. It has to stand in the same namespace as E
// for the test library to find it.
std::ostream& operator<<(std::ostream& os, const E& e) {
  os << "{" << e.kind << " (" << e.x1 << ", " << e.y1 << ")-(" << e.x2 << ", " << e.y2 << ")";
  if (e.kind != kFigKindLine) os << " c(" << e.cx << ", " << e.cy << ") r" << e.r;
  return os << "}";
}

// The shapes go onto the work list behind PdlWorkGet, which is not a member of the fixture, so the
// helpers can be static. Tests that build several shapes call PdlWorkReset where they need an
// empty list, and otherwise count on from what is already there.
struct FigShapes : tolva::test::FigPaintFixture {
  void SetUp() override {
    FigPaintFixture::SetUp();
    VPT_Register(&window, nullptr);  // nothing to see: the list is what counts
    ENV_SetLineLenMin(env, kMinLen);
    // Level 2 and line number 5 are what the rectangle and the oval must take over, since neither
    // is passed them.
    TLV_SetActiveLevel(TLV_Get_TlvClass(), 2);
    tLL_SetActiveLTblNo(TLL_Get_TllClass(), 5);
  }
  void Width(int32_t row, int32_t w) {
    LineRow(row)->width = w;
    LineRow(row)->aptNo = 0;
  }
  static int32_t Count() { return PdlWorkCount(PdlWorkGet()); }
  // Turns the list into values that can be compared. The radius of an arc is read from the
  // record's length and its centre from p, neither of which is copied for a line.
  static std::vector<E> Elements() {
    std::vector<E> out;
    PdlWorkForEach(PdlWorkGet(), [&](int32_t, const QNFigRec& r, const PdlWorkLink&) {
      const auto& e = r.u.ends;
      if (r.kind == kFigKindLine)
        out.push_back({r.kind, e.x1, e.y1, e.x2, e.y2});
      else
        out.push_back({r.kind, e.x1, e.y1, e.x2, e.y2, r.p.centre.x, r.p.centre.y, r.length});
      return true;
    });
    return out;
  }
  // Link and Rec take the same index, because the links and the records of the list run in
  // parallel.
  static const PdlWorkLink& Link(int32_t i) { return PdlWorkGet().links[i]; }
  static const QNFigRec& Rec(int32_t i) { return PdlWorkRecords(PdlWorkGet())[i]; }
  // The rollback is given a place for a point, which the tests ignore. They look at the result and
  // the count that remains.
  static int16_t Rollback() {
    FmtXY at{};
    return PdlWorkRollback(&at);
  }
  // Fills the list up to n elements with short horizontal lines.
  static void FillTo(int32_t n) {
    // Starting from the current count means a list that already holds n elements gets nothing
    // more. The lines are exactly the minimum length, so they are not refused for being short.
    for (int32_t i = Count(); i < n; ++i) ASSERT_EQ(PdlWorkAddLine(0, 1, 5, -1, -1, {0, i}, {kMinLen, i}, 0), 1);
  }
};

TEST_F(FigShapes, ARectangleIsFourSidesOnTheActiveLevelEachItsOwnStep) {
  // The sides run from corner to corner and end where the first began, with the side along x from
  // the first corner leading.
  ASSERT_EQ(PdlWorkAddRectangle(ctx, {0, 0}, {1000000, 500000}), 1);
  EXPECT_EQ(Elements(), (std::vector<E>{{kFigKindLine, 0, 0, 1000000, 0},
                                        {kFigKindLine, 1000000, 0, 1000000, 500000},
                                        {kFigKindLine, 1000000, 500000, 0, 500000},
                                        {kFigKindLine, 0, 500000, 0, 0}}));
  // Group 0 on every side makes each one a step of its own, which is why the rollback below leaves
  // three.
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Link(i).level, 2);
    EXPECT_EQ(Link(i).group, 0);
    EXPECT_EQ(Rec(i).tableNo, 5);
    EXPECT_EQ(Rec(i).phNet, -1);
    EXPECT_EQ(Rec(i).lgNet, -1);
  }
  EXPECT_EQ(PdlWorkGet().activeMode, 0);
  EXPECT_EQ(Rollback(), 0);
  EXPECT_EQ(Count(), 3) << "one side per rollback";
}

TEST_F(FigShapes, ARectangleSideShorterThanTheMinimumRefusesTheWholeRectangle) {
  // Both directions are tested one unit under the limit, 999 against 1000. In the fourth row the
  // differences are -1000, so it is the size that counts and not the sign.
  struct Case {
    FmtXY c1, c2;
    int result;
  } cases[] = {
      {{0, 0}, {kMinLen, kMinLen}, 1},          // both sides exactly the minimum
      {{0, 0}, {kMinLen - 1, 500000}, 0},       // one unit narrower
      {{0, 0}, {500000, kMinLen - 1}, 0},       // one unit lower
      {{500000, 0}, {500000 - kMinLen, -kMinLen}, 1},  // corners in the other order
      {{7, 7}, {7, 7}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c2.x << ", " << c.c2.y);
    // Empties the list for each case, so that the count is either the four sides of this rectangle
    // or zero.
    PdlWorkReset();
    EXPECT_EQ(PdlWorkAddRectangle(ctx, c.c1, c.c2), c.result);
    EXPECT_EQ(Count(), c.result ? 4 : 0);
  }
}

// A rectangle the list has no room for leaves none of its sides behind: the
// command takes a rectangle back as four elements.
TEST_F(FigShapes, ARectangleThatDoesNotFitTheListAddsNothing) {
  // Two free slots are too few for the four elements of a rectangle or an oval, but enough for a
  // first side to go in before the shortage shows.
  FillTo(kPdlWorkSlots - 2);
  EXPECT_EQ(PdlWorkAddRectangle(ctx, {0, 0}, {100000, 100000}), 0);
  EXPECT_EQ(Count(), kPdlWorkSlots - 2);
  // The next index is checked along with the count, because a side added and taken back must not
  // leave it moved on.
  EXPECT_EQ(PdlWorkGet().nextIndex, kPdlWorkSlots - 2);
  EXPECT_EQ(PdlWorkAddOval(ctx, 100000, {0, 0}, {0, 1000000}), 0);
  EXPECT_EQ(Count(), kPdlWorkSlots - 2);
}

TEST_F(FigShapes, ABentLineIsOneStepAndKeepsItsFirstSegmentWhenTheSecondIsRefused) {
  const FmtXY s{0, 0}, bend{100000, 0}, e{200000, 100000};
  // The second segment is stored from the end point back to the bend, so both lines finish at
  // (100000, 0).
  ASSERT_EQ(PdlWorkAddBentLine(3, 4, 5, 11, 12, s, &bend, e), 1);
  EXPECT_EQ(Elements(), (std::vector<E>{{kFigKindLine, 0, 0, 100000, 0}, {kFigKindLine, 200000, 100000, 100000, 0}}));
  EXPECT_EQ(Link(0).group, 0);
  // The second segment has group 1 where the sides of a rectangle have 0, and one rollback then
  // removes it together with the first.
  EXPECT_EQ(Link(1).group, 1);
  EXPECT_EQ(Link(1).level, 4);
  EXPECT_EQ(Rec(1).phNet, 11);
  EXPECT_EQ(Rec(1).lgNet, 12);
  EXPECT_EQ(PdlWorkGet().activeMode, 3);
  EXPECT_EQ(Rollback(), 0);
  EXPECT_EQ(Count(), 0) << "one rollback takes both";

  // The bend lies 999 below the end point, so the second segment is one unit short. The result is
  // 0 although the first segment stays on the list, so a caller can't read 0 as an unchanged list.
  const FmtXY nearEnd{200000, 100000 - (kMinLen - 1)};
  EXPECT_EQ(PdlWorkAddBentLine(0, 4, 5, -1, -1, s, &nearEnd, e), 0);
  EXPECT_EQ(Elements(), (std::vector<E>{{kFigKindLine, 0, 0, 200000, 100000 - (kMinLen - 1)}}));
  // Here the first segment is 999 long. The list was not reset, and the one element counted below
  // is left from the call before.
  const FmtXY nearStart{kMinLen - 1, 0};
  EXPECT_EQ(PdlWorkAddBentLine(0, 4, 5, -1, -1, s, &nearStart, e), 0);
  EXPECT_EQ(Count(), 1) << "a refused first segment adds nothing";

  PdlWorkReset();
  // With no bend the call adds one straight line from start to end.
  ASSERT_EQ(PdlWorkAddBentLine(0, 4, 5, -1, -1, s, nullptr, e), 1);
  EXPECT_EQ(Elements(), (std::vector<E>{{kFigKindLine, 0, 0, 200000, 100000}}));
}

TEST_F(FigShapes, TheSideOffsetIsOnTheLeftOrTheRightOfTheDirectionOfTravel) {
  // The shift is at right angles to the travel and 100 long. For travel of (3000, 4000) the length
  // is 5000, so the left shift is (-4000 * 100 / 5000, 3000 * 100 / 5000) = (-80, 60) and the
  // right one is its negative. Without a length there is no direction, and the points stay put.
  struct Case {
    const char* what;
    FmtXY s, e;
    FmtXY left, right;  // the shift of both points
  } cases[] = {
      {"to the right", {0, 0}, {1000, 0}, {0, 100}, {0, -100}},
      {"straight up", {0, 0}, {0, 1000}, {-100, 0}, {100, 0}},
      {"up and right", {0, 0}, {3000, 4000}, {-80, 60}, {80, -60}},
      {"down and right", {0, 0}, {3000, -4000}, {80, 60}, {-80, -60}},
      {"no length", {5, 5}, {5, 5}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Side 1 is the left of the travel and side 0 the right.
    for (int side : {0, 1}) {
      const FmtXY shift = side ? c.left : c.right;
      FmtXY a{}, b{};
      PdlOffsetSide(side, 100, c.s, c.e, &a, &b);
      EXPECT_EQ(a.x, c.s.x + shift.x);
      EXPECT_EQ(a.y, c.s.y + shift.y);
      EXPECT_EQ(b.x, c.e.x + shift.x);
      EXPECT_EQ(b.y, c.e.y + shift.y);
    }
  }
}

TEST_F(FigShapes, AnOvalIsItsTwoSidesAndTwoCounterclockwiseEndArcs) {
  // Centres on one vertical line: ordered by y, whichever comes first.
  ASSERT_EQ(PdlWorkAddOval(ctx, 100000, {0, 1000000}, {0, 0}), 1);
  // The width passed is the distance from the axis to a side, and so also the radius of the end
  // arcs. Counterclockwise from (-100000, 0) to (100000, 0) goes through the bottom, and the upper
  // arc runs the other way through the top, so both bulge outward.
  const std::vector<E> upright{
      {kFigKindLine, 100000, 0, 100000, 1000000},
      {kFigKindLine, -100000, 0, -100000, 1000000},
      {kFigKindArcCcw, -100000, 0, 100000, 0, 0, 0, 100000},
      {kFigKindArcCcw, 100000, 1000000, -100000, 1000000, 0, 1000000, 100000},
  };
  EXPECT_EQ(Elements(), upright);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Link(i).level, 2);
    EXPECT_EQ(Link(i).group, 0);
    EXPECT_EQ(Rec(i).tableNo, 5);
  }
  PdlWorkReset();
  ASSERT_EQ(PdlWorkAddOval(ctx, 100000, {0, 0}, {0, 1000000}), 1);
  EXPECT_EQ(Elements(), upright);

  PdlWorkReset();
  // For centres on a horizontal line the order is by x. The right centre is given first, and the
  // sides still start at x = 0.
  ASSERT_EQ(PdlWorkAddOval(ctx, 50000, {500000, 0}, {0, 0}), 1);
  EXPECT_EQ(Elements(), (std::vector<E>{{kFigKindLine, 0, -50000, 500000, -50000},
                                        {kFigKindLine, 0, 50000, 500000, 50000},
                                        {kFigKindArcCcw, 0, 50000, 0, -50000, 0, 0, 50000},
                                        {kFigKindArcCcw, 500000, -50000, 500000, 50000, 500000, 0, 50000}}));
}

TEST_F(FigShapes, AnOvalTooShortOrWithoutDirectionAddsNothing) {
  // Each end is a half circle of length pi * w. A w of 318 gives about 999.03 and is refused, and
  // 319 gives about 1002.2 and passes.
  struct Case {
    const char* what;
    int32_t w;
    FmtXY c1, c2;
  } cases[] = {
      {"coinciding centres", 100000, {300, 300}, {300, 300}},
      {"sides below the minimum", 100000, {0, 0}, {kMinLen - 1, 0}},
      {"end arcs below the minimum", 318, {0, 0}, {100000, 0}},  // pi * 318 < 1000
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PdlWorkReset();
    EXPECT_EQ(PdlWorkAddOval(ctx, c.w, c.c1, c.c2), 0);
    EXPECT_EQ(Count(), 0);
  }
  EXPECT_EQ(PdlWorkAddOval(ctx, 319, {0, 0}, {100000, 0}), 1) << "pi * 319 passes";
  EXPECT_EQ(PdlWorkAddOval(ctx, 100000, {0, 0}, {kMinLen, 0}), 1) << "sides exactly the minimum";
}

TEST_F(FigShapes, AnOffsetElementMovesToItsRightByHalfTheLineWidth) {
  // The line travels upward, so its right is toward larger x, and half of 21 rounded up moves it
  // from x = 0 to x = 11.
  Width(6, 21);  // half of it rounds to 11
  // Makes the active line number differ from the 6 passed in the call, so the checks can tell
  // which of the two an element took.
  tLL_SetActiveLTblNo(TLL_Get_TllClass(), 8);
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 1, 33, 44, 2, 0, 0, 0, 1000);
  ASSERT_EQ(PdlWorkAddOffset(ctx, line, 6, 3, 6), 1);
  EXPECT_EQ(Elements().back(), (E{kFigKindLine, 11, 0, 11, 1000}));
  EXPECT_EQ(Rec(0).tableNo, 6);
  EXPECT_EQ(Rec(0).phNet, 33);
  EXPECT_EQ(Rec(0).lgNet, 44);
  // The copy keeps both nets of its source, but its pin number 2 is replaced by -1.
  EXPECT_EQ(Rec(0).pinNo, -1);
  EXPECT_EQ(Link(0).elementClass, kFigKindLine);
  EXPECT_EQ(Link(0).level, 3);
  EXPECT_EQ(Link(0).group, 0);
  EXPECT_EQ(PdlWorkGet().activeMode, 6);

  // Arcs keep centre and direction; the radius grows outward for a
  // counterclockwise arc and shrinks for a clockwise one.
  struct Case {
    int16_t kind;
    int32_t r;
    E want;
  } arcs[] = {
      {kFigKindArcCcw, 100, {kFigKindArcCcw, 111, 0, 0, 111, 0, 0, 111}},
      {kFigKindArcCw, 100, {kFigKindArcCw, 89, 0, 0, 89, 0, 0, 89}},
  };
  for (const Case& c : arcs) {
    QNFigRec arc{};
    // The arc runs between (r, 0) and (0, r) about the origin. With an offset of 11, the radius
    // 100 becomes 111 or 89, and the end points move out or in with it.
    FmtXY s{c.r, 0}, e{0, c.r}, mid{}, centre{0, 0};
    int32_t r = c.r;
    PDL_MakeNewQNArc(c.kind, &arc, 1, 33, 44, 2, kPdlArcGiven, &s, &e, &mid, &centre, &r);
    ASSERT_EQ(PdlWorkAddOffset(ctx, arc, 0, 3, 6), 1);
    EXPECT_EQ(Elements().back(), c.want);
    const int32_t at = Count() - 1;
    EXPECT_EQ(Rec(at).tableNo, 8) << "an arc takes the active line number";
    // The source arc has net 33 just as the line had, yet an offset arc does not take it over.
    EXPECT_EQ(Rec(at).phNet, -1);
    EXPECT_EQ(Link(at).elementClass, c.kind);
  }
  EXPECT_EQ(PdlWorkGet().nextIndex, 3);
  // After three additions this path leaves the last position equal to the next index, so it is not
  // the index of the last element, which is 2.
  EXPECT_EQ(PdlWorkGet().lastPosition, 3);
}

TEST_F(FigShapes, AnOffsetWithoutAShapeLeftIsRefused) {
  // Half of 20 is an offset of 10. For the clockwise arcs below, radius 10 leaves nothing and
  // radius 11 leaves 1.
  Width(6, 20);
  QNFigRec arc{};
  FmtXY s{10, 0}, e{0, 10}, mid{}, centre{0, 0};
  int32_t r = 10;
  PDL_MakeNewQNArc(kFigKindArcCw, &arc, 1, -1, -1, -1, kPdlArcGiven, &s, &e, &mid, &centre, &r);
  EXPECT_EQ(PdlWorkAddOffset(ctx, arc, 0, 3, 6), 0) << "radius 10 - 10";
  s = {11, 0}, e = {0, 11}, r = 11;
  PDL_MakeNewQNArc(kFigKindArcCw, &arc, 1, -1, -1, -1, kPdlArcGiven, &s, &e, &mid, &centre, &r);
  EXPECT_EQ(PdlWorkAddOffset(ctx, arc, 0, 3, 6), 1) << "radius 1 is left";
  QNFigRec point{};
  // Both ends are the same point, so there is no direction from which to find a right side.
  PDL_MakeNewQNLine(kFigKindLine, &point, 1, -1, -1, -1, 5, 5, 5, 5);
  EXPECT_EQ(PdlWorkAddOffset(ctx, point, 0, 3, 6), 0);
  QNFigRec via = ViaRec(0, 0, 0);
  EXPECT_EQ(PdlWorkAddOffset(ctx, via, 0, 3, 6), 0);
  // The arc of radius 1 is the one element added, and the three refusals have left nothing behind.
  EXPECT_EQ(Count(), 1);
  FillTo(kPdlWorkSlots);
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, -1, -1, 0, 0, 1000, 0);
  EXPECT_EQ(PdlWorkAddOffset(ctx, line, 0, 3, 6), 0) << "the list is full";
}

}  // namespace
