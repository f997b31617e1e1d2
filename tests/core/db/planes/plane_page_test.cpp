/*
 * Builds plane pages in a test design and checks how they are allocated, counted, turned and
 * measured. A page holds contours one after another, each a head record followed by a closing
 * point, a start point and then the further corners and arc centres. Most tests make a page with
 * the fixture's Make, address its records by index through Recs, call the PZB functions and
 * compare with worked numbers. Where a call must leave records alone, the test copies them first
 * and compares bytes afterwards.
 */
#include "core/db/planes/plane_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/db/store/record_bytes.h"
#include "tests/core/db/planes/plane_fixture.h"

namespace {

using planes_test::Contour;
using planes_test::PlanePage;
using planes_test::Pt;
using planes_test::P;
using planes_test::S;
using planes_test::CW;
using planes_test::CCW;
using planes_test::Square;
using planes_test::ArchClockwise;

void ExpectRect(const MinMaxRect& r, int32_t minx, int32_t miny, int32_t maxx, int32_t maxy) {
  EXPECT_EQ(r.minx, minx);
  EXPECT_EQ(r.miny, miny);
  EXPECT_EQ(r.maxx, maxx);
  EXPECT_EQ(r.maxy, maxy);
}

TEST_F(PlanePage, AllocationSizesThePageForEveryContour) {
  const int32_t islands[] = {4};
  // Each contour needs one head besides its points, so 5 and 4 points give 11 records. With a
  // 112-byte header and 40-byte records that is 552 bytes, too much for 512, so the page takes
  // 1024 and has room for (1024 - 112) / 40 = 22.
  DataPH* h = PZB_AllocNewDataArea(3, 12, 5, 1, islands);  // 6 + 5 records
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->dataCode, kPageCodePlanePage);
  EXPECT_EQ(h->pageSize, 1024u);
  EXPECT_EQ(h->max, 22);
  EXPECT_EQ(h->cnt, 0);
  EXPECT_EQ(h->status, 0u);
  EXPECT_EQ(h->key[0].value, 3);
  EXPECT_EQ(h->key[1].value, 0);
  EXPECT_EQ(h->key[2].value, 12);
  EXPECT_EQ(h->key[3].value, 0);
  // A negative point count is refused with null; no page is made for it.
  EXPECT_EQ(PZB_AllocNewDataArea(3, 12, -1, 0, nullptr), nullptr);
}

TEST_F(PlanePage, SquareHasFivePointsAndFourSides) {
  DataPH* h = Make({{kPzbOutlineHead, 0, 0, Square(0, 0, false)}});
  // The count includes the head: 1 head and 5 points. The closing point repeats the start, so the
  // 5 points bound 4 sides.
  EXPECT_EQ(h->cnt, 6);
  EXPECT_EQ(PZB_GetPntSuu(h), 5);
  EXPECT_EQ(PZB_GetSideNum(h), 4);
}

TEST_F(PlanePage, CountsOverOutlineAndIslands) {
  DataPH* h = Make({{kPzbOutlineHead, 0, 0, ArchClockwise()}, {kPzbIslandHead, 0, 0, Square(100, 100, false)}});
  // The arch has 6 points and the square 5. The arch's closing point and arc centre add no side of
  // their own, which leaves 4 sides for each contour.
  EXPECT_EQ(PZB_GetPntSuu(h), 11);
  EXPECT_EQ(PZB_GetSideNum(h), 8);
}

TEST_F(PlanePage, AFullCircleStoredClockwiseIsTurnedAndCountsOneSide) {
  DataPH* h = Make({{kPzbOutlineHead, 0, 0, {{P, 5000, 0}, {S, 5000, 0}, {CW, 0, 0, 5000}}}});
  // A full circle has a single rim point and so no corners to reorder; turning it comes down to
  // the kind of its centre, record 3.
  std::vector<PzbRec> before(Recs(h), Recs(h) + h->cnt);
  EXPECT_EQ(PZB_TurnRegular(h), 1);
  EXPECT_EQ(Recs(h)[3].pt.kind, CCW);
  // Making the one expected change in the copy lets the byte comparison show that nothing else was
  // written.
  before[3].pt.kind = CCW;
  EXPECT_EQ(std::memcmp(before.data(), Recs(h), before.size() * sizeof(PzbRec)), 0);
  EXPECT_EQ(PZB_GetSideNum(h), 1);
}

TEST_F(PlanePage, OnlyClockwiseContoursAreReversed) {
  DataPH* h = Make({{kPzbOutlineHead, 0, 0, Square(0, 0, true)}, {kPzbIslandHead, 0, 0, Square(200, 200, false)}});
  PzbRec* r = Recs(h);
  EXPECT_EQ(PZB_IsClockwise(&r[0]), 1);
  // The square before it takes records 0 to 5, so the island's head is record 6 and its last point
  // record 11.
  EXPECT_EQ(PZB_IsClockwise(&r[6]), 0);
  std::vector<PzbRec> island(r + 6, r + 12);
  PZB_TurnRegular(h);
  EXPECT_EQ(PZB_IsClockwise(&r[0]), 0);
  EXPECT_EQ(r[3].pt.x, 1000);  // (0,0) -> (1000,0) -> (1000,1000) -> (0,1000)
  EXPECT_EQ(r[3].pt.y, 0);
  EXPECT_EQ(r[5].pt.x, 0);
  EXPECT_EQ(r[5].pt.y, 1000);
  EXPECT_EQ(std::memcmp(island.data(), r + 6, island.size() * sizeof(PzbRec)), 0);
}

// The read-only twin answers what the turn would do and writes nothing.
TEST_F(PlanePage, TheReadOnlyTurnTestLeavesThePage) {
  // The heads lie at 0, 6, 12 and 16: each square takes 6 records and the circle 4 (head, closing
  // point, start, centre).
  DataPH* h = Make({{kPzbOutlineHead, 0, 0, Square(0, 0, true)},
                    {kPzbIslandHead, 0, 0, Square(200, 200, false)},
                    {kPzbIslandHead, 0, 0, {{P, 5000, 0}, {S, 5000, 0}, {CW, 0, 0, 5000}}},
                    {kPzbIslandHead, 0, 0, ArchClockwise()}});
  std::vector<PzbRec> before(Recs(h), Recs(h) + h->cnt);
  PzbRec* r = Recs(h);
  EXPECT_EQ(PZB_IsClockwiseOf(&r[0]), 1);
  EXPECT_EQ(PZB_IsClockwiseOf(&r[6]), 0);
  EXPECT_EQ(PZB_IsClockwiseOf(&r[12]), 1);  // the circle PZB_IsClockwise rewrites
  EXPECT_EQ(PZB_IsClockwiseOf(&r[16]), 1);
  EXPECT_EQ(std::memcmp(before.data(), r, before.size() * sizeof(PzbRec)), 0);
}

TEST_F(PlanePage, AContourOfZeroAreaIsNotReversed) {
  // All points lie on one line, so the enclosed area is 0 and there is no direction to correct.
  // Such a contour must count as not clockwise, or each turn would reorder it again.
  DataPH* h = Make({{kPzbOutlineHead, 0, 0, {{P, 0, 0}, {S, 0, 0}, {P, 1000, 0}, {P, 2000, 0}}}});
  std::vector<PzbRec> before(Recs(h), Recs(h) + h->cnt);
  EXPECT_EQ(PZB_IsClockwise(Recs(h)), 0);
  PZB_TurnRegular(h);
  EXPECT_EQ(std::memcmp(before.data(), Recs(h), before.size() * sizeof(PzbRec)), 0);
}

TEST_F(PlanePage, ReversingAnArchKeepsItsEndsAndRecomputesTheSideLengths) {
  DataPH* h = Make({{kPzbOutlineHead, 0, 0, ArchClockwise()}});
  PzbRec* r = Recs(h);
  EXPECT_EQ(PZB_IsClockwise(r), 1);
  // Copied before the reversal because the records are rewritten in place.
  PzbRec closing = r[1], start = r[2];
  EXPECT_EQ(PZB_ReverseContour(r), 1);
  closing.pt.length = 0;  // recomputed: the closing point repeats the start point
  EXPECT_EQ(std::memcmp(&r[1], &closing, sizeof closing), 0);
  EXPECT_EQ(r[2].pt.x, start.pt.x);
  EXPECT_EQ(r[2].pt.kind, S);
  // The start (0,0) stays first and the other corners come in opposite order. A centre stands
  // between the two ends of its arc, so it now follows (1000,1000), and its kind flips to CCW.
  const Pt want[] = {{P, 1000, 0}, {P, 1000, 1000}, {CCW, 500, 1000, 500}, {P, 0, 1000}};
  for (int k = 3; k <= 6; ++k) {
    EXPECT_EQ(r[k].pt.kind, want[k - 3].kind) << k;
    EXPECT_EQ(r[k].pt.x, want[k - 3].x) << k;
    EXPECT_EQ(r[k].pt.y, want[k - 3].y) << k;
  }
  EXPECT_EQ(r[5].pt.length, 500);  // a centre keeps its radius
  for (int k = 1; k <= 6; ++k) {
    if (r[k].pt.kind == CCW) continue;
    // The last point, r[6], runs on to the closing point r[1], and r[1] to the start at distance
    // 0. For r[4] the next record is the centre: from (1000,1000) to (500,1000) is 500, the
    // radius.
    const PzbPoint& next = r[k == 6 ? 1 : k + 1].pt;
    EXPECT_EQ(r[k].pt.length, Distance_Pnt_to_Pnt(r[k].pt.x, r[k].pt.y, next.x, next.y)) << k;
  }
  EXPECT_EQ(r[4].pt.length, 500);  // the point that starts the arc holds the radius
  EXPECT_EQ(PZB_IsClockwise(r), 0);
}

TEST_F(PlanePage, ExtentCoversArcsAndTheOrigin) {
  DataPH* h = Make({{kPzbOutlineHead, 10000, 20000, ArchClockwise()}});
  MinMaxRect rect;
  EXPECT_EQ(PZB_ReCalcArea(&rect, h), &rect);
  // The corners reach only y = 1000; the arc adds its radius of 500, and the origin shifts the
  // whole to 20000 + 1500. Turning the contour must not change this.
  ExpectRect(rect, 10000, 20000, 11000, 21500);
  PZB_TurnRegular(h);
  PZB_ReCalcArea(&rect, h);
  ExpectRect(rect, 10000, 20000, 11000, 21500);
}

TEST_F(PlanePage, ExtentOfAPageWithoutRecords) {
  DataPH* h = PZB_AllocNewDataArea(1, -1, 0, 0, nullptr);
  MinMaxRect rect;
  PZB_ReCalcArea(&rect, h);
  // With no point to take in, the rectangle stays inverted, the smallest values at the top of the
  // range and the largest at the bottom. A caller can tell an empty extent by minx being above
  // maxx.
  ExpectRect(rect, 0x7fffffff, 0x7fffffff, static_cast<int32_t>(0x80000000), static_cast<int32_t>(0x80000000));
}

TEST_F(PlanePage, ThePlacedExtentIgnoresIslandsButTheAreaDoesNot) {
  DataPH* h = Make({{kPzbOutlineHead, 0, 0, Square(0, 0, false)}, {kPzbIslandHead, 0, 0, Square(500, 500, false)}});
  MinMaxRect placed, area;
  // The island reaches from 500 to 1500, past the outline, so the two extents differ just because
  // one of them leaves islands out.
  PZB_GetMinMaxPoint_Placed(&placed, ctx, nullptr, Recs(h));
  ExpectRect(placed, 0, 0, 1000, 1000);
  PZB_ReCalcArea(&area, h);
  ExpectRect(area, 0, 0, 1500, 1500);
}

TEST_F(PlanePage, ThePlacedExtentFollowsThePartsPlacement) {
  DataPH* h = Make({{kPzbOutlineHead, 100, 0, ArchClockwise()}});
  MinMaxRect rect;
  PZB_GetMinMaxPoint_Placed(&rect, ctx, nullptr, Recs(h));
  // Without a placement only the contour's origin is added: x runs from 100 to 1100.
  ExpectRect(rect, 100, 0, 1100, 1500);
  unsigned char place[180] = {};
  RecPut<uint32_t>(place, 168, MakePlaceFlags(0, 90000));  // a quarter turn
  RecPut<int32_t>(place, 172, 5000);
  RecPut<int32_t>(place, 176, -200);
  PZB_GetMinMaxPoint_Placed(&rect, ctx, place, Recs(h));
  // The turn comes before the shift and takes (x, y) to (-y, x). So y from 0 to 1500 becomes x
  // from -1500 to 0, x from 100 to 1100 becomes y, and then 5000 and -200 are added.
  ExpectRect(rect, 5000 - 1500, -200 + 100, 5000, -200 + 1100);
}

TEST_F(PlanePage, AContourRunningPastThePageEndsTheWalks) {
  DataPH* h = Make({{kPzbOutlineHead, 0, 0, Square(0, 0, false)}});
  // The page has 6 records, so a contour of 500 points would be read far beyond them. The walks
  // must stop at this head before using its points: no sides are counted and the extent stays
  // empty, while the turn still returns 1.
  Recs(h)[0].head.n = 500;
  EXPECT_EQ(PZB_GetSideNum(h), 0);
  MinMaxRect rect;
  PZB_ReCalcArea(&rect, h);
  EXPECT_EQ(rect.minx, 0x7fffffff);
  EXPECT_EQ(PZB_TurnRegular(h), 1);
}

}  // namespace
