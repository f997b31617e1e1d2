/*
 * Builds plane pages with the fixture and converts them to a list of entries, one for each
 * straight side or arc, and in two directions: page to list, and list back to a page. Most tests
 * go through Convert, which copies the entries and frees the list. The later ones call the
 * converters directly, edit the list between the two calls and free both the list and the returned
 * page themselves. Converting back takes the first page as well as the entries, so that page has
 * to stay alive until then.
 */
#include "core/db/planes/plane_ent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/base/heap/heap.h"
#include "tests/core/db/planes/plane_fixture.h"

namespace {

using planes_test::CCW;
using planes_test::CW;
using planes_test::P;
using planes_test::PlanePage;
using planes_test::Pt;
using planes_test::S;
using planes_test::Square;

constexpr double kDeg = 0.0174532925199433;

struct PlaneEnt : PlanePage {
  // A null list fails the expectation and comes back as an empty vector, so the callers' ASSERT on
  // the size stops them before they index it. EXPECT is used because ASSERT needs a function
  // returning void.
  std::vector<PEnt> Convert(DataPH* h) {
    PEntList* list = PZB_ConvertPZBtoP_ENT(h);
    EXPECT_NE(list, nullptr);
    if (!list) return {};
    std::vector<PEnt> out(list->count);
    std::memcpy(out.data(), list->ent, out.size() * sizeof(PEnt));
    MemFree(nullptr, list, "test");
    return out;
  }
};

// For a straight side the five values are two end points and the length. They compare exactly
// because whole coordinates of this size are exact in a double.
void ExpectSide(const PEnt& e, uint16_t flags, double x1, double y1, double x2, double y2, double length) {
  EXPECT_EQ(e.flags, flags);
  EXPECT_EQ(e.first, x1);
  EXPECT_EQ(e.second, y1);
  EXPECT_EQ(e.third, x2);
  EXPECT_EQ(e.fourth, y2);
  EXPECT_EQ(e.fifth, length);
}

// The contour walks the top from (100000, 100000) to (0, 100000), but the entry is stored left to
// right and marked reversed; the closing side is likewise stored upwards. The builder leaves side
// lengths at 0, so 100000 has to come from the coordinates.
TEST_F(PlaneEnt, ASquareGivesFourSidesRunningRightOrUp) {
  auto e = Convert(Make({{kPzbOutlineHead, 0, 0, Square(0, 0, false, 100000)}}));
  ASSERT_EQ(e.size(), 4u);
  ExpectSide(e[0], 0, 0, 0, 100000, 0, 100000);
  ExpectSide(e[1], 0, 100000, 0, 100000, 100000, 100000);
  ExpectSide(e[2], kPEntReversed, 0, 100000, 100000, 100000, 100000);
  ExpectSide(e[3], kPEntReversed | kPEntContourEnd | kPEntListEnd, 0, 0, 0, 100000, 100000);
}

TEST_F(PlaneEnt, TheOriginIsAdded) {
  auto e = Convert(Make({{kPzbOutlineHead, 500, -700, Square(0, 0, false)}}));
  ASSERT_EQ(e.size(), 4u);
  ExpectSide(e[0], 0, 500, -700, 1500, -700, 1000);
}

// An arc entry holds centre, radius, start angle and end angle in radians. Start and closing
// record coincide here, which must read as a whole turn and not as an empty arc. The end angle is
// compared exactly, down to the literal's last digit.
TEST_F(PlaneEnt, AFullCircleIsOneArcOverTheWholeTurn) {
  auto e = Convert(Make({{kPzbOutlineHead, 10, 20, {{P, 5000, 0}, {S, 5000, 0}, {CCW, 0, 0, 5000}}}}));
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].flags, kPEntArc | kPEntContourEnd | kPEntListEnd);
  EXPECT_EQ(e[0].first, 10);
  EXPECT_EQ(e[0].second, 20);
  EXPECT_EQ(e[0].third, 5000);
  EXPECT_EQ(e[0].fourth, 0);
  EXPECT_EQ(e[0].fifth, 6.283185307179588);
}

// Arcs through the angle zero: counterclockwise from 350 to 10 degrees, and
// the same arc walked clockwise from 10 to 350.
TEST_F(PlaneEnt, ArcsAcrossZeroDegreesRaiseTheirEnd) {
  const int32_t r = 100000;
  // 100000 times the cosine and sine of 10 degrees, rounded to whole units; hence the tolerance on
  // the angles below.
  const Pt at350{P, 98481, -17365}, at10{P, 98481, 17365};
  struct Case {
    uint16_t centre;
    Pt from, to;
    uint16_t flags;
  } cases[] = {{CCW, at350, at10, kPEntArc | kPEntEndRaised},
               {CW, at10, at350, kPEntArc | kPEntReversed | kPEntEndRaised}};
  for (const Case& c : cases) {
    Pt start{S, c.from.x, c.from.y};
    auto e = Convert(Make({{kPzbOutlineHead, 0, 0, {{P, c.from.x, c.from.y}, start, {c.centre, 0, 0, r}, c.to}}}));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].flags, c.flags);
    // Both walks give the same counterclockwise range, with 10 degrees raised by 360 so that the
    // end stays above the start. Only the reversed flag tells them apart.
    EXPECT_NEAR(e[0].fourth, 350 * kDeg, 1e-4);
    EXPECT_NEAR(e[0].fifth, 370 * kDeg, 1e-4);
    EXPECT_EQ(e[0].third, r);
    EXPECT_EQ(e[1].flags & kPEntArc, 0);
  }
}

TEST_F(PlaneEnt, IslandEntriesAreFlaggedAndEachContourEnds) {
  auto e = Convert(Make({{kPzbOutlineHead, 0, 0, Square(0, 0, false, 10000)},
                         {kPzbIslandHead, 0, 0, Square(1000, 1000, false)}}));
  ASSERT_EQ(e.size(), 8u);
  // Entries 0 to 3 are the outline's sides and 4 to 7 the island's. Each contour sets its own end
  // flag, but only the very last entry ends the list.
  for (int i = 0; i < 8; ++i) EXPECT_EQ((e[i].flags & kPEntIsland) != 0, i >= 4) << i;
  EXPECT_EQ(e[3].flags & (kPEntContourEnd | kPEntListEnd), kPEntContourEnd);
  EXPECT_EQ(e[7].flags & (kPEntContourEnd | kPEntListEnd), kPEntContourEnd | kPEntListEnd);
}

TEST_F(PlaneEnt, AContourRunningPastThePageGivesNoList) {
  DataPH* h = Make({{kPzbOutlineHead, 0, 0, Square(0, 0, false)}});
  // The page has 6 records, so a head claiming 40 must give null and not a partial list.
  Recs(h)[0].head.n = 40;
  EXPECT_EQ(PZB_ConvertPZBtoP_ENT(h), nullptr);
}

// The arch of the page tests, shifted, with an island: sides put back in
// contour order convert back into the same contours with origin 0.
TEST_F(PlaneEnt, AListInContourOrderConvertsBack) {
  const int32_t ox = 20000, oy = 30000;
  // The outline takes records 0 to 6, a head and six more, which puts the island's head at index
  // 7.
  DataPH* h = Make({{kPzbOutlineHead, ox, oy,
                     {{P, 0, 0}, {S, 0, 0}, {P, 0, 100000}, {CW, 50000, 100000, 50000}, {P, 100000, 100000},
                      {P, 100000, 0}}},
                    {kPzbIslandHead, ox, oy, Square(10000, 10000, false)}});
  Recs(h)[0].head.hatchAngle = 900;
  Recs(h)[0].head.phNet = 7;
  // The builder leaves the sides' lengths at 0, so they are worked out here, contour by contour,
  // for the length comparison at the end.
  PZB_ReCalcSideLength(Recs(h));
  PZB_ReCalcSideLength(Recs(h) + 7);
  PEntList* list = PZB_ConvertPZBtoP_ENT(h);
  ASSERT_NE(list, nullptr);
  for (int32_t i = 0; i < list->count; ++i) {
    PEnt& e = list->ent[i];
    // Arcs are left alone: their fields are centre, radius and angles, so swapping would mix them
    // up, and their reversed flag still carries the direction.
    if (e.flags & kPEntArc || !(e.flags & kPEntReversed)) continue;
    std::swap(e.first, e.third);
    std::swap(e.second, e.fourth);
    e.flags &= ~kPEntReversed;
  }
  // 4 bytes of count, then 42 for each entry: a 2-byte flag word and five doubles, without
  // padding.
  std::vector<char> before(reinterpret_cast<char*>(list), reinterpret_cast<char*>(list) + 4 + 42 * list->count);
  DataPH* back = PZB_ConvertP_ENTtoPZB(h, list->ent);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::memcmp(before.data(), list, before.size()), 0);  // the entries stay as they were
  EXPECT_EQ(back->cnt, h->cnt);
  EXPECT_EQ(back->status, 0u);
  EXPECT_EQ(back->max, int32_t((back->pageSize - 112) / 40));
  EXPECT_EQ(back->area[0], ox);
  EXPECT_EQ(back->area[1], oy);
  // The top lies at 100000 + 50000 above the origin, on the arc and above every point record, so
  // the area cannot come from the points alone.
  EXPECT_EQ(back->area[2], ox + 100000);
  EXPECT_EQ(back->area[3], oy + 150000);
  const auto* got = reinterpret_cast<const PzbRec*>(reinterpret_cast<const char*>(back) + 112);
  const PzbRec* want = Recs(h);
  for (int32_t i = 0; i < h->cnt; ++i) {
    if (PzbIsHead(want[i].head.kind)) {
      EXPECT_EQ(got[i].head.kind, want[i].head.kind) << i;
      EXPECT_EQ(got[i].head.n, want[i].head.n) << i;
      EXPECT_EQ(got[i].head.n2, want[i].head.n) << i;
      EXPECT_EQ(got[i].head.ox, 0) << i;
      EXPECT_EQ(got[i].head.hatchAngle, 900) << i;
      // Both heads get the values set on the page's first head; the builder gave the island's own
      // head -1.
      EXPECT_EQ(got[i].head.phNet, 7) << i;
      EXPECT_EQ(got[i].head.lineNo, 1) << i;
      continue;
    }
    EXPECT_EQ(got[i].pt.kind, want[i].pt.kind) << i;
    // The origin moves into the coordinates, centres included, which is why the heads show 0.
    EXPECT_EQ(got[i].pt.x, want[i].pt.x + ox) << i;
    EXPECT_EQ(got[i].pt.y, want[i].pt.y + oy) << i;
    EXPECT_EQ(got[i].pt.lineNo, 1) << i;
    EXPECT_EQ(got[i].pt.length, want[i].pt.length) << i;  // an arc's start point carries the radius
  }
  MemFree(nullptr, back, "test");
  MemFree(nullptr, list, "test");
}

TEST_F(PlaneEnt, SkippedEntriesTakeNoRecords) {
  DataPH* h = Make({{kPzbOutlineHead, 0, 0, Square(0, 0, false)}});
  PEntList* list = PZB_ConvertPZBtoP_ENT(h);
  ASSERT_NE(list, nullptr);
  list->ent[1].flags |= kPEntSkip;
  DataPH* back = PZB_ConvertP_ENTtoPZB(h, list->ent);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->cnt, 5);  // head, closing record and three sides
  EXPECT_EQ(reinterpret_cast<const PzbRec*>(reinterpret_cast<const char*>(back) + 112)[0].head.n, 4);
  MemFree(nullptr, back, "test");
  MemFree(nullptr, list, "test");
}

TEST_F(PlaneEnt, TheListsEndClosesItsContour) {
  DataPH* h = Make({{kPzbOutlineHead, 0, 0, Square(0, 0, false)}});
  PEntList* list = PZB_ConvertPZBtoP_ENT(h);
  ASSERT_NE(list, nullptr);
  // The last entry keeps only the list's end flag; the full 6 records show that this is enough to
  // finish the contour.
  list->ent[3].flags &= ~kPEntContourEnd;
  DataPH* back = PZB_ConvertP_ENTtoPZB(h, list->ent);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->cnt, 6);
  MemFree(nullptr, back, "test");
  MemFree(nullptr, list, "test");
}

}  // namespace
