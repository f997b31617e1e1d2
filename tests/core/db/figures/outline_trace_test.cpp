/*
 * Checks the tracing of closed outlines from loose lines and arcs, from the parts up to the whole.
 * Arcs are first divided into points, then appended to a point list; a search finds the next
 * unmarked segment touching a point, and FigLineTraceOutline chains these steps until the walk
 * meets the first segment's end. The coarse or fine division mode and the marks of used segments
 * are state shared between calls, so tests set the mode they need and clear marks between traces.
 * A slow, literal version of the trace serves as the reference for random figures.
 */
#include "core/db/figures/outline_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/db/store/page_lists.h"
#include "core/db/figures/outline_trace_internal.h"
#include "tests/core/db/figures/outline_fixture.h"

namespace {

using tolva::test::FigArc;
using tolva::test::FigLine;
using Pts = std::vector<OutlinePoint>;

// Owns one division result and frees it at the end of the scope, also when an ASSERT leaves the
// test early. The count is an output of the divide call and does not cover the closing points
// stored behind it.
struct DivisionBuffer {
  OutlinePoint* p;
  int32_t n;
  ~DivisionBuffer() { MemFree(nullptr, p, "test"); }
};

// The step changes at radius 50000 and 500000: circles of about 120, 180 and
// 360 pieces; arcs in proportion.
TEST(OutlineDivision, StepsFollowTheRadius) {
  // The count is the number of whole steps plus one, and the angle is then shared out evenly over
  // that count. At radius 50000 a quarter has 30 steps of 3 degrees, so 31 points about 2.903
  // degrees apart; the first step from the top gives x = 50000 × sin 2.903° = 2532.
  const struct {
    int32_t r;
    int32_t circleN;
    OutlinePoint circle1;
    int32_t quarterN;
    OutlinePoint quarter1;
  } cases[] = {
      {50000, 121, {49933, 2595}, 31, {2532, 49936}},
      {50001, 181, {49971, 1735}, 46, {1707, 49972}},
      {500000, 181, {499699, 17353}, 46, {17071, 499709}},
      {500001, 361, {499925, 8702}, 91, {8630, 499927}},
  };
  OutlineModeSet(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r);
    DivisionBuffer circle{nullptr, 0};
    circle.p = CircleDivide(kFigKindArcCcw, 0, 0, c.r, 0, c.r, 0, c.r, &circle.n);
    ASSERT_NE(circle.p, nullptr);
    EXPECT_EQ(circle.n, c.circleN);
    EXPECT_EQ(circle.p[0], (OutlinePoint{c.r, 0}));
    EXPECT_EQ(circle.p[1], c.circle1);
    // The buffer reaches at least two points past the count, so these reads at n and n + 1 stay
    // inside it.
    EXPECT_EQ(circle.p[c.circleN], (OutlinePoint{c.r, 0}));  // a full turn, beyond the count
    EXPECT_EQ(circle.p[c.circleN + 1], (OutlinePoint{c.r, 0}));
    // Clockwise from the top to the right.
    DivisionBuffer quarter{nullptr, 0};
    quarter.p = ArcDivide(kFigKindArcCw, 0, 0, 0, c.r, c.r, 0, c.r, &quarter.n);
    ASSERT_NE(quarter.p, nullptr);
    EXPECT_EQ(quarter.n, c.quarterN);
    EXPECT_EQ(quarter.p[0], (OutlinePoint{0, c.r}));
    EXPECT_EQ(quarter.p[1], c.quarter1);
    EXPECT_EQ(quarter.p[c.quarterN + 1], (OutlinePoint{c.r, 0}));
  }
}

// Coarse steps are 30 degrees: a quarter gives 3 + 1 = 4 points, 22.5 degrees apart, and a full
// circle 12 + 1 = 13. At radius 100 the second point is therefore (92, 38).
TEST(OutlineDivision, CoarseModeCutsAQuarterIntoFourWhateverTheRadius) {
  OutlineModeSet(1);
  const struct {
    int16_t kind;
    int32_t cx, cy, r, sx, sy, ex, ey;
    Pts want;  // the counted points
  } cases[] = {
      {kFigKindArcCcw, 0, 0, 100, 100, 0, 0, 100, {{100, 0}, {92, 38}, {71, 71}, {38, 92}}},
      {kFigKindArcCcw, 10, 10, 1000, 1010, 10, 10, 1010, {{1010, 10}, {934, 393}, {717, 717}, {393, 934}}},
      {kFigKindArcCw, 0, 0, 100, 0, 100, 100, 0, {{0, 100}, {38, 92}, {71, 71}, {92, 38}}},
  };
  for (const auto& c : cases) {
    DivisionBuffer d{nullptr, 0};
    d.p = ArcDivide(c.kind, c.cx, c.cy, c.sx, c.sy, c.ex, c.ey, c.r, &d.n);
    ASSERT_NE(d.p, nullptr);
    EXPECT_EQ(Pts(d.p, d.p + d.n), c.want);
  }
  DivisionBuffer circle{nullptr, 0};
  circle.p = CircleDivide(kFigKindArcCw, 0, 0, 7777777, 0, 7777777, 0, 7777777, &circle.n);
  EXPECT_EQ(circle.n, 13);
  // The mode outlives the test, so it is put back to fine for whatever runs next.
  OutlineModeSet(0);
}

TEST(OutlineDivision, AnArcShorterThanAStepIsItsStartAlone) {
  OutlineModeSet(0);
  DivisionBuffer d{nullptr, 0};
  // The arc spans about 0.08 degrees, less than one step, so there are no whole steps and the
  // count is 0 + 1.
  d.p = ArcDivide(kFigKindArcCcw, 0, 0, 1000000, 0, 999999, 1414, 1000000, &d.n);
  ASSERT_NE(d.p, nullptr);
  EXPECT_EQ(d.n, 1);
  EXPECT_EQ(d.p[0], (OutlinePoint{1000000, 0}));
  EXPECT_EQ(d.p[1], (OutlinePoint{999999, 1414}));
  // A radius of 0 has no step: no division, no endless loop.
  OutlineModeSet(1);
  DivisionBuffer z{nullptr, 0};
  z.p = ArcDivide(kFigKindArcCcw, 5, 5, 5, 5, 5, 5, 0, &z.n);
  EXPECT_EQ(z.n, 1);
  OutlineModeSet(0);
}

TEST(OutlineAppend, AFirstArcRunsFromItsEndAndLinesAddNothing) {
  OutlineModeSet(1);
  const QNFigRec arc = FigArc(kFigKindArcCcw, 0, 0, 100, 100, 0, 0, 100);
  int32_t count = 0;
  // A null list marks the arc as the first of an outline, so its points run from the stored end
  // (0, 100) back toward the start (100, 0), which itself is not counted.
  OutlinePointList* list = OutlinePointsAppend(&arc, nullptr, &count);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Pts(OutlinePoints(list), OutlinePoints(list) + count), (Pts{{0, 100}, {38, 92}, {71, 71}, {92, 38}}));
  list = OutlinePointsAppend(&arc, list, &count);  // then as stored
  EXPECT_EQ(count, 8);
  EXPECT_EQ(OutlinePoints(list)[4], (OutlinePoint{100, 0}));
  // A line leaves both list and count alone; in a trace its corner is added by the walk and not by
  // this call.
  const QNFigRec line = FigLine(0, 0, 5, 5);
  EXPECT_EQ(OutlinePointsAppend(&line, list, &count), list);
  EXPECT_EQ(OutlinePointsAppend(nullptr, list, &count), list);
  EXPECT_EQ(count, 8);
  MemFree(nullptr, list, "test");
  OutlineModeSet(0);
}

// The search over a caller's array: array order, start before end, deleted
// records, full circles and marked records passed over; marks by address.
TEST(OutlineArray, FindsTheFirstFreeRecordAtThePoint) {
  QNFigRec recs[5] = {
      FigLine(0, 0, 100, 0),
      FigArc(kFigKindArcCcw, 0, 0, 100, 100, 0, 100, 0),  // a full circle through (100, 0)
      FigLine(100, 0, 100, 100),
      FigLine(200, 0, 100, 0),
      FigLine(100, 0, 100, 0),
  };
  FigLineUsedClear();
  int end = -1;
  EXPECT_EQ(OutlineSegFindNext(100, 0, &end, recs, 5), &recs[0]);
  EXPECT_EQ(end, 1);
  OutlineArrayMarkUsed(&recs[0], 1);
  EXPECT_EQ(OutlineSegFindNext(100, 0, &end, recs, 5), &recs[2]);
  EXPECT_EQ(end, 0);
  recs[2].status |= kFigDeleted;
  EXPECT_EQ(OutlineSegFindNext(100, 0, &end, recs, 5), &recs[3]);
  EXPECT_EQ(end, 1);
  // Within the first three records, 0 is marked, 1 is a full circle and 2 is deleted, so nothing
  // is left, although record 3 would match.
  EXPECT_EQ(OutlineSegFindNext(100, 0, &end, recs, 3), nullptr) << "only the first count records";
  OutlineArrayMarkUsed(&recs[3], 1);
  EXPECT_EQ(OutlineSegFindNext(100, 0, &end, recs, 5), &recs[4]);
  EXPECT_EQ(end, 0) << "a zero-length line matches at its start first";
  // Clearing the first four records frees 0 and 3 together, and the search returns to the earliest
  // one in the array.
  OutlineArrayMarksClear(recs, 4);
  EXPECT_EQ(OutlineSegFindNext(100, 0, &end, recs, 5), &recs[0]);
  OutlineArrayMarkUsed(&recs[0], 1);
  FigLineUsedClear();
  EXPECT_EQ(OutlineSegFindNext(100, 0, &end, recs, 5), &recs[0]) << "the clear empties every mark";
  // The marks are kept outside the records, which is why elementNo is still 0 after all the
  // marking above.
  for (const QNFigRec& r : recs) EXPECT_EQ(r.elementNo, 0) << "records are never written";
}

using OutlineTrace = tolva::test::OutlineDesign;

TEST_F(OutlineTrace, ARectangleClosesInAnyOrderAndDirection) {
  // Edges of the square (0,0)-(100,100); each case lists them by index,
  // negative for drawn backwards.
  const OutlinePoint c[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  // Entry -2 means the second edge drawn from (100, 100) to (100, 0). Each order is stored on a
  // level of its own, so earlier squares cannot take part.
  const std::vector<std::vector<int>> orders = {
      {1, 2, 3, 4}, {4, 3, 2, 1}, {-1, -2, -3, -4}, {3, -1, 4, -2}, {-2, 4, 1, -3},
  };
  int16_t level = 1;
  for (const auto& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    for (int e : order) {
      const int i = std::abs(e) - 1;
      const OutlinePoint a = c[i], b = c[(i + 1) % 4];
      Add(level, e > 0 ? FigLine(a.x, a.y, b.x, b.y) : FigLine(b.x, b.y, a.x, a.y));
    }
    FigLineUsedClear();
    const Pts got = Points(FigLineTraceOutline(level));
    ASSERT_EQ(got.size(), 4u);
    // The first line met (newest page first, then record order) gives the
    // first and the last point; every corner is there once.
    Pts sorted = got;
    // Which corner leads depends on the first segment met, so the set of corners is compared
    // sorted and the two ends are checked separately below.
    std::sort(sorted.begin(), sorted.end(), [](auto& p, auto& q) { return p.x != q.x ? p.x < q.x : p.y < q.y; });
    EXPECT_EQ(sorted, (Pts{{0, 0}, {0, 100}, {100, 0}, {100, 100}}));
    const QNFigRec* first = nullptr;
    for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 1, level); p && !first;)
      first = static_cast<QNFigRec*>(DAM_GetPageData(p));
    ASSERT_NE(first, nullptr);
    // The walk leaves from the first line's start and closes on reaching its end, so these two
    // points frame the list.
    EXPECT_EQ(got.front(), (OutlinePoint{first->u.ends.x1, first->u.ends.y1}));
    EXPECT_EQ(got.back(), (OutlinePoint{first->u.ends.x2, first->u.ends.y2}));
    ++level;
  }
}

// Every point lies on the circle about (cx, cy) of radius r, to rounding.
void ExpectOnCircle(const Pts& pts, int32_t cx, int32_t cy, double r) {
  for (const auto& p : pts) EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), r, 1.0) << p;
}

TEST_F(OutlineTrace, HalfCirclesCloseAndALoneFullCircleDoesNot) {
  OutlineModeSet(1);  // 7 points a half circle
  Add(1, FigArc(kFigKindArcCcw, 0, 0, 100, 100, 0, -100, 0));
  Add(1, FigArc(kFigKindArcCcw, 0, 0, 100, -100, 0, 100, 0));
  const Pts got = Points(FigLineTraceOutline(1));
  // Each half circle gives 180 / 30 + 1 = 7 points, and the closing point makes 7 + 7 + 1 = 15.
  ASSERT_EQ(got.size(), 15u);
  // The first arc from its end back toward its start, the second from its
  // entry point, the first arc's end again to close.
  EXPECT_EQ(got.front(), (OutlinePoint{-100, 0}));
  EXPECT_EQ(got[7], (OutlinePoint{100, 0}));
  EXPECT_EQ(got.back(), (OutlinePoint{-100, 0}));
  EXPECT_GT(got[3].y, 0) << "the first arc runs back over the top";
  EXPECT_LT(got[11].y, 0);
  ExpectOnCircle(got, 0, 0, 100);

  // Start and end coincide here, so the circle is not accepted as a first segment and no outline
  // results.
  Add(2, FigArc(kFigKindArcCcw, 0, 0, 100, 100, 0, 100, 0));
  FigLineUsedClear();
  EXPECT_EQ(FigLineTraceOutline(2), nullptr);
}

TEST_F(OutlineTrace, ADShapeClosesWhicheverSegmentComesFirst) {
  OutlineModeSet(1);
  const QNFigRec line = FigLine(0, -100, 0, 100);
  const QNFigRec arc = FigArc(kFigKindArcCw, 0, 0, 100, 0, 100, 0, -100);  // the right half
  // Line first: its start, the arc entered there, the line's end to close.
  Add(1, line);
  Add(1, arc);
  Pts got = Points(FigLineTraceOutline(1));
  // The line contributes no points as first segment; the arc gives 7, beginning where it is
  // entered, and the closing point makes 8.
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got.front(), (OutlinePoint{0, -100}));
  EXPECT_EQ(got.back(), (OutlinePoint{0, 100}));
  EXPECT_GT(got[3].x, 0);
  ExpectOnCircle(got, 0, 0, 100);
  // Arc first: the list begins and ends with the arc's end.
  Add(2, arc);
  Add(2, line);
  FigLineUsedClear();
  got = Points(FigLineTraceOutline(2));
  // The arc gives 7 points, the line adds the corner (0, 100) where it is entered, and the closing
  // point makes 9.
  ASSERT_EQ(got.size(), 9u);
  EXPECT_EQ(got.front(), (OutlinePoint{0, -100}));
  EXPECT_EQ(got[7], (OutlinePoint{0, 100}));
  EXPECT_EQ(got.back(), (OutlinePoint{0, -100}));
  EXPECT_GT(got[3].x, 0);
}

TEST_F(OutlineTrace, ADeadEndDropsTheAttemptAndTheNextFirstSegmentIsTried) {
  // A spur from A, met before the square's edge into A, leads the first
  // attempt astray; the spur itself cannot close; DA closes.
  Add(1, FigLine(0, 0, 100, 0));      // AB
  Add(1, FigLine(0, 0, -50, -50));    // spur at A
  Add(1, FigLine(0, 100, 0, 0));      // DA
  Add(1, FigLine(100, 0, 100, 100));  // BC
  Add(1, FigLine(100, 100, 0, 100));  // CD
  // From AB the walk takes the spur at A and ends at (-50, -50). Starting with the spur it goes
  // round the square and back to A, where nothing is free. DA then leads from (0, 100) over C and
  // B to its own end at A.
  EXPECT_EQ(Points(FigLineTraceOutline(1)), (Pts{{0, 100}, {100, 100}, {100, 0}, {0, 0}}));
}

TEST_F(OutlineTrace, AGapDeletedSegmentsAndFullCirclesNeverClose) {
  const struct {
    const char* name;
    std::vector<QNFigRec> recs;
    int deleted;  // index of a record deleted after insertion, -1 none
  } cases[] = {
      {"one-unit gap",
       {FigLine(0, 0, 100, 0), FigLine(100, 0, 100, 100), FigLine(100, 100, 0, 100), FigLine(0, 100, 0, 1)},
       -1},
      {"deleted edge",
       {FigLine(0, 0, 100, 0), FigLine(100, 0, 100, 100), FigLine(100, 100, 0, 100), FigLine(0, 100, 0, 0)},
       3},
      {"full circle beside an open chain",
       {FigArc(kFigKindArcCw, 0, 0, 100, 100, 0, 100, 0), FigLine(100, 0, 0, 0)},
       -1},
  };
  int16_t level = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<QNFigRec*> stored;
    for (const auto& r : c.recs) stored.push_back(Add(level, r));
    // The record stays in its page and only its status changes, so the search itself has to pass
    // over it.
    if (c.deleted >= 0) stored[size_t(c.deleted)]->status |= kFigDeleted;
    FigLineUsedClear();
    EXPECT_EQ(FigLineTraceOutline(level), nullptr);
    // In each case (100, 0) is an end of a live line, so a null result here could only come from a
    // mark left behind.
    int end = -1;
    EXPECT_NE(FigLineFindAtPoint(100, 0, &end, level), nullptr) << "the marks of failed attempts are cleared";
    ++level;
  }
}

TEST_F(OutlineTrace, FigureRecordsAreNeverWritten) {
  Add(1, FigLine(0, 0, 100, 0));
  Add(1, FigLine(100, 0, 100, 100));
  Add(1, FigLine(100, 100, 0, 0));
  Add(1, FigLine(5, 5, 6, 6));
  DataPH* page = dam_NextPage(nullptr, kKindFigLines, 1, 1);
  ASSERT_NE(page, nullptr);
  // A byte copy of all four records catches a change in whichever field a trace or a clear might
  // touch.
  const std::string before(static_cast<char*>(DAM_GetPageData(page)), 4 * sizeof(QNFigRec));
  EXPECT_EQ(Points(FigLineTraceOutline(1)).size(), 3u);
  EXPECT_EQ(std::string(static_cast<char*>(DAM_GetPageData(page)), 4 * sizeof(QNFigRec)), before);
  EXPECT_EQ(FigLineUsedClear(), 4);
  EXPECT_EQ(std::string(static_cast<char*>(DAM_GetPageData(page)), 4 * sizeof(QNFigRec)), before);
}

TEST_F(OutlineTrace, MarksOfASuccessfulTraceStayUntilCleared) {
  Add(1, FigLine(0, 0, 100, 0));
  Add(1, FigLine(100, 0, 0, 100));
  Add(1, FigLine(0, 100, 0, 0));
  ASSERT_EQ(Points(FigLineTraceOutline(1)).size(), 3u);
  int end = -1;
  // Both lines that meet at (0, 0) belong to the finished outline and are still marked, so nothing
  // is free there. Call FigLineUsedClear before tracing the same lines again.
  EXPECT_EQ(FigLineFindAtPoint(0, 0, &end, 1), nullptr);
  FigLineUsedClear();
  EXPECT_NE(FigLineFindAtPoint(0, 0, &end, 1), nullptr);
  EXPECT_EQ(end, 0);
}

// The trace step by step as the rule is written: FigLineFindAtPoint at each
// step, every mark cleared after a failed attempt.
Pts StepByStep(int16_t level) {
  // Reference for the indexed trace: the candidates are gathered newest page first and then in
  // record order, because the first segment that closes decides the result. Marks of a successful
  // walk remain, so the caller has to clear them.
  std::vector<QNFigRec*> recs;
  for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 1, level); p; p = dam_NextPage(p, kKindFigLines, 1, level)) {
    auto* r = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i) recs.push_back(r + i);
  }
  for (QNFigRec* first : recs) {
    const auto& e = first->u.ends;
    // A full circle starts and ends at the same point and is skipped as a first segment; a line of
    // zero length is not.
    if (FigIsDeleted(*first) || (first->kind != kFigKindLine && e.x1 == e.x2 && e.y1 == e.y2)) continue;
    FigLineMarkUsed(level, first);
    const OutlinePoint closing{e.x2, e.y2};
    Pts pts;
    auto appendArc = [&](const QNFigRec* r) {
      // The count goes in as the number of points already held, so the new points sit behind that
      // index and only they are copied over. For a line the count does not change and the copied
      // range is empty.
      int32_t count = int32_t(pts.size());
      OutlinePointList* l = OutlinePointsAppend(r, nullptr, &count);
      pts.insert(pts.end(), OutlinePoints(l) + pts.size(), OutlinePoints(l) + count);
      MemFree(nullptr, l, "test");
    };
    appendArc(first);
    OutlinePoint cur{e.x1, e.y1};
    bool closed = false;
    for (;;) {
      int end = 0;
      QNFigRec* next = FigLineFindAtPoint(cur.x, cur.y, &end, level);
      if (!next) break;
      FigLineMarkUsed(level, next);
      if (next->kind == kFigKindLine) {
        pts.push_back(cur);
      } else {
        const size_t from = pts.size();
        appendArc(next);
        // The arc may come out from the end opposite to the entry. With points (0,100), (38,92),
        // (71,71), (92,38) and entry at (100,0), the tail is reversed and the first slot
        // overwritten, giving (100,0), (92,38), (71,71), (38,92). The exit point is left for the
        // next segment or the closing step to add.
        if (!(pts[from] == cur)) {
          std::reverse(pts.begin() + long(from) + 1, pts.end());
          pts[from] = cur;
        }
      }
      const auto& n = next->u.ends;
      // The walk leaves by the end opposite to the one it met: end 0 means the start was met.
      cur = end == 0 ? OutlinePoint{n.x2, n.y2} : OutlinePoint{n.x1, n.y1};
      if (cur == closing) {
        pts.push_back(cur);
        closed = true;
        break;
      }
    }
    if (closed) return pts;
    // A failed attempt must free its segments, or the next candidate could not use them.
    FigLineUsedClear();
  }
  return {};
}

TEST_F(OutlineTrace, TheIndexedTraceFindsWhatTheStepByStepRuleFinds) {
  // The fixed seed gives the same figures on each run, so a failing level can be repeated.
  std::mt19937 rng(92);
  OutlineModeSet(1);
  int closedLevels = 0;
  for (int16_t level = 1; level <= 60; ++level) {
    // Segments between the points of a 3 x 3 grid; arcs as half circles
    // between horizontal neighbours.
    const int segs = 3 + int(rng() % 10);
    std::vector<QNFigRec*> stored;
    for (int k = 0; k < segs; ++k) {
      const int32_t x1 = int32_t(rng() % 3) * 200, y1 = int32_t(rng() % 3) * 200;
      QNFigRec r;
      // The limit on x1 keeps the far end of a half circle, x1 + 200, on the grid.
      if (rng() % 4 == 0 && x1 < 400) {
        const bool up = rng() % 2;
        r = up ? FigArc(kFigKindArcCw, x1 + 100, y1, 100, x1, y1, x1 + 200, y1)
               : FigArc(kFigKindArcCcw, x1 + 100, y1, 100, x1, y1, x1 + 200, y1);
        // Swapping the ends and the turning direction together keeps the same half circle but
        // stores it the other way round. The y values are equal, so only x is swapped.
        if (rng() % 2) std::swap(r.u.ends.x1, r.u.ends.x2), r.kind = up ? kFigKindArcCcw : kFigKindArcCw;
      } else {
        r = FigLine(x1, y1, int32_t(rng() % 3) * 200, int32_t(rng() % 3) * 200);
      }
      stored.push_back(Add(level, r));
    }
    if (rng() % 3 == 0) stored[rng() % stored.size()]->status |= kFigDeleted;
    FigLineUsedClear();
    const Pts want = StepByStep(level);
    // The reference leaves marks behind when it closes, and the trace under test has to start from
    // the same unmarked state.
    FigLineUsedClear();
    const Pts got = Points(FigLineTraceOutline(level));
    EXPECT_EQ(got, want) << "level " << level;
    closedLevels += !want.empty();
  }
  // Two empty lists also compare equal, so without enough closed levels the comparison above would
  // prove little.
  EXPECT_GT(closedLevels, 10) << "the cases should close often enough to compare lists";
  OutlineModeSet(0);
}

}  // namespace
