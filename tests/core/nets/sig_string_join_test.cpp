/*
 * Covers how the strings of a net are joined where their ends meet, and when they must stay apart.
 * Add stores a string in net 5 and returns the stored record, so a test can change its state in
 * place before it calls the join. Results are read back through All, which returns deleted records
 * too, or through Live, which drops them and keeps just the coordinates. Indexes into All follow
 * the order in which the strings were added, with a record made by the join last.
 */
#include "core/nets/sig_string_join.h"

#include <gtest/gtest.h>

#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/same_point_catch.h"
#include "tests/core/nets/rats_fixture.h"

namespace {

using select_test::Pt;
using XY = std::pair<int32_t, int32_t>;
using Polys = std::vector<std::vector<XY>>;
constexpr uint16_t F = kSigPointFirst, L = kSigPointLine;

struct StringJoin : rats_test::RatsDesign {
  // A string of net 5 on level 1 with room for 'capacity' points.
  SigStringData* Add(int32_t capacity, std::initializer_list<Pt> pts) {
    // Capacity beyond the listed points is the room a join can use: Add(5, two points) leaves
    // three free places, Add(2, two points) none.
    tolva::test::StringBuf s(capacity);
    for (const Pt& p : pts) s.Add(p.kind, p.x, p.y, p.value);
    s.head()->level = 1;
    s.head()->lineNo = 1;
    Net(5);
    DAMPageNo no{};
    const int32_t slot = DDM_RegistorSigLine2(ctx, s.data(), 5, "N5", "", &no);
    return static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DAM_GetPage(dam(), no), slot));
  }
  std::vector<SigStringData*> All() {
    std::vector<SigStringData*> out;
    ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
      return ForEachStringOf(ctx, page, [&](SigStringData* s) {
        out.push_back(s);
        return false;
      });
    });
    return out;
  }
  Polys Live() {
    Polys out;
    for (SigStringData* s : All()) {
      if (s->status & kSigStsDeleted) continue;
      std::vector<XY> pts;
      for (int32_t k = 0; k < s->used; ++k) pts.push_back({SigStringPoint(s, k)->x, SigStringPoint(s, k)->y});
      out.push_back(pts);
    }
    return out;
  }
};

TEST_F(StringJoin, EndToStartGoesIntoTheFirstRecordWhenItHasRoom) {
  // The join needs 2 + 2 - 1 = 3 points, since the shared end is stored once, and 5 places are
  // enough.
  SigStringData* a = Add(5, {{F, 0, 0}, {L, 1000, 0}});
  a->elementNo = 11;
  Add(2, {{F, 1000, 0}, {L, 1000, 1000}});
  ASSERT_EQ(DDM_MargeSigString_Net(ctx, 5), 1);
  EXPECT_EQ(Live(), (Polys{{{0, 0}, {1000, 0}, {1000, 1000}}}));
  const std::vector<SigStringData*> all = All();
  EXPECT_EQ(all[0]->elementNo, 11);
  EXPECT_EQ(all[1]->status & (kSigStsDeleted | kSigStsHidden), kSigStsDeleted | kSigStsHidden);
  // The survivor's own box is that of its new extent.
  EXPECT_EQ(all[0]->maxx, 1000);
  EXPECT_EQ(all[0]->maxy, 1000);
  EXPECT_TRUE(Net(5)->status & kNetGrpJoinMark);
  // A marked net is not joined again by the one-net form.
  EXPECT_EQ(DDM_MargeOneSigString(ctx, 5), 0);
}

TEST_F(StringJoin, StartToStartBeginsAtTheFirstStringsFarEnd) {
  Add(5, {{F, 0, 0}, {L, 1000, 0}});
  Add(2, {{F, 0, 0}, {L, 0, 1000}});
  ASSERT_EQ(DDM_MargeOneSigString(ctx, 5), 1);
  // The first string is turned round to (1000, 0), (0, 0), and the second adds what follows its
  // shared start.
  EXPECT_EQ(Live(), (Polys{{{1000, 0}, {0, 0}, {0, 1000}}}));
  EXPECT_EQ(All()[1]->status & (kSigStsDeleted | kSigStsHidden), kSigStsDeleted);
}

TEST_F(StringJoin, WithoutRoomInEitherANewPageOfExactCapacityHoldsTheJoin) {
  SigStringData* a = Add(2, {{F, 0, 0}, {L, 1000, 0}});
  a->elementNo = 21;
  // 2 + 3 - 1 = 4 points fit neither a capacity of 2 nor one of 3.
  Add(3, {{F, 1000, 0}, {L, 2000, 0}, {L, 3000, 0}});
  ASSERT_EQ(DDM_MargeSigString_Net(ctx, 5), 1);
  const std::vector<SigStringData*> all = All();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(all[0]->status & kSigStsDeleted);
  EXPECT_TRUE(all[1]->status & kSigStsDeleted);
  EXPECT_EQ(all[2]->capacity, 4);
  EXPECT_EQ(all[2]->elementNo, 21);
  EXPECT_EQ(Live(), (Polys{{{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}}}));
}

TEST_F(StringJoin, ViasPadsTapersAndDifferentStatesKeepStringsApart) {
  struct Case {
    const char* what;
    int32_t x;
  };
  // Each pair meets at (x, 0); net 5's pin pad lies at 10000, its via at 20000.
  ViaPad(1, 1, 1);
  SetAperture(1, 600, 0, 0);
  AddPart({{1, 10000, 0, 5, 0}});
  AddVia(5, 1, 20000, 0);
  // Makes sure the pin is found at 10000 and no via is, so the first pair tests the pad alone.
  ASSERT_EQ(DDM_SigPinCatch_Point(ctx, 10000, 0, 5, 1), 1);
  ASSERT_EQ(DDM_SamePointViaCatch(ctx, 10000, 0, 5, 0), 0);
  Add(2, {{F, 9000, 0}, {L, 10000, 0}});
  Add(2, {{F, 10000, 0}, {L, 11000, 0}});
  Add(2, {{F, 19000, 0}, {L, 20000, 0}});
  Add(2, {{F, 20000, 0}, {L, 21000, 0}});
  SigStringData* t = Add(2, {{F, 29000, 0}, {L, 30000, 0}});
  AddTaper(5, t, 1, kTaperStsAtSecond);
  Add(2, {{F, 30000, 0}, {L, 31000, 0}});
  Add(2, {{F, 39000, 0}, {L, 40000, 0}})->status |= 0x100;
  Add(2, {{F, 40000, 0}, {L, 41000, 0}});
  // The return value of 1 does not mean a join took place; the eight strings still alive show that
  // none did.
  ASSERT_EQ(DDM_MargeSigString_Net(ctx, 5), 1);
  EXPECT_EQ(Live().size(), 8u);
}

TEST_F(StringJoin, ReversalSwapsTaperSidesAndMovesTheSegmentMarks) {
  SigStringData* s = Add(4, {{F, 0, 0}, {L, 1000, 0}, {L, 2000, 0}, {L, 3000, 0}});
  AddTaper(5, s, 0, kTaperStsAtFirst);
  SigStringPoint(s, 0)->marks |= kSigPtMarkJoin;  // segment 0
  ASSERT_EQ(DDM_SigStringReverse(ctx, s), 1);
  EXPECT_EQ(SigStringPoint(s, 0)->x, 3000);
  EXPECT_EQ(SigStringPoint(s, 0)->kind, kSigPointFirst);
  EXPECT_EQ(SigStringPoint(s, 3)->kind, kSigPointLine);
  EXPECT_EQ(DDM_SigTaper_CheckStatus(ctx, SigStringPoint(s, 3), kTaperStsAtFirst | kTaperStsAtSecond),
            kTaperStsAtSecond);
  // A segment's mark sits on its starting point. With four points segment k becomes segment 2 - k,
  // so the mark of segment 0 lands on point 2, while the taper follows its point from 0 to 3.
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(bool(SigStringPoint(s, k)->marks & kSigPtMarkJoin), k == 2) << k;
}

TEST_F(StringJoin, AJoinLongerThanARecordCanHoldIsNotMade) {
  tolva::test::StringBuf big(1000);
  for (int32_t k = 0; k < 1000; ++k) big.Add(k ? L : F, k * 10, 0);
  big.head()->level = 1;
  big.head()->lineNo = 1;
  Net(5);
  DAMPageNo no{};
  ASSERT_GE(DDM_RegistorSigLine2(ctx, big.data(), 5, "N5", "", &no), 0);
  tolva::test::StringBuf more(300);
  // Starts at 9990, the last point of the long string, so the ends do meet; the join would need
  // 1000 + 300 - 1 = 1299 points.
  for (int32_t k = 0; k < 300; ++k) more.Add(k ? L : F, 9990 + k * 10, 0);
  more.head()->level = 1;
  more.head()->lineNo = 1;
  ASSERT_GE(DDM_RegistorSigLine2(ctx, more.data(), 5, "N5", "", &no), 0);
  ASSERT_EQ(DDM_MargeSigString_Net(ctx, 5), 1);
  EXPECT_EQ(Live().size(), 2u);
}

}  // namespace
