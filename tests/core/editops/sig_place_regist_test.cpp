/*
 * Checks how a buffer of placed lines, vias and rats becomes stored net data. Each test fills the
 * buffer b through Put, calls DDM_SigPlace_Regist, and then compares the records net 5 holds with
 * the reports sent along the way. Reports() hands over what has gathered and empties the list, so
 * calling it before the act drops set-up noise. The order of the reports is part of what is
 * checked.
 */
#include "core/editops/sig_place_regist.h"

#include <gtest/gtest.h>

#include "core/nets/net_page_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "tests/core/editops/route_buffer_fixture.h"

namespace {

using route_board::Bytes;
using route_board::Head;
using route_board::NetStrings;
using route_board::ReportHead;

// Net 5 has to exist first, because strings of a net without a group are refused. The closing
// Reports() lets the tests count reports from zero.
struct Regist : route_board::BufferBoard {
  void SetUp() override {
    BufferBoard::SetUp();
    Net(5);
    Reports();
  }
  void Line(FmtXY a, FmtXY z, int16_t level = 1, int32_t lineNo = 1) {
    SigPlaceTmpItem it;
    DDM_SigPlace_MakeTmpLine(&it, ctx, 0, a.x, a.y, z.x, z.y, 5, 8, level, lineNo);
    Put(it);
  }
  void ViaAt(int32_t viaNo, FmtXY c) {
    SigPlaceTmpItem it = route_board::ViaItem(viaNo, 5, c);
    Put(it);
  }
  std::vector<SigStringData*> Strings() { return NetStrings(ctx, NetGrpFind(ctx, 5)); }
  std::vector<std::pair<int32_t, int32_t>> PointsOf(const SigStringData* s) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; i < s->used; ++i) out.push_back({SigStringPoint(s, i)->x, SigStringPoint(s, i)->y});
    return out;
  }
  // The net test sits in the loop condition, so pages of other nets add nothing. The pointers lead
  // into the stored pages.
  std::vector<SigVia*> Vias5() {
    std::vector<SigVia*> out;
    ForEachNetPage(ctx, kPageCodeSigVia, [&](NetGrpData* g, int32_t, void* page) {
      for (int32_t r = 0; g->netNo == 5 && r < SigPageCount(ctx, page); ++r)
        out.push_back(static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r)));
      return false;
    });
    return out;
  }
};

using Points = std::vector<std::pair<int32_t, int32_t>>;

// Six segment ends shrink to four points, since each line starts where the one before it ended and
// level and line number stay the same.
TEST_F(Regist, ThreeSegmentsOnOneLevelBecomeOneStringOfFourPoints) {
  Line({0, 0}, {1000, 0});
  Line({1000, 0}, {2000, 1000});
  Line({2000, 1000}, {4000, 1000});
  EXPECT_EQ(DDM_SigPlace_Regist(ctx, view, b), 0);
  const auto s = Strings();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(PointsOf(s[0]), (Points{{0, 0}, {1000, 0}, {2000, 1000}, {4000, 1000}}));
  EXPECT_EQ(s[0]->level, 1);
  EXPECT_EQ(s[0]->physNet, 8);
  const auto r = Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcRegister, kPageCodeSigString, 0, 5, 0, 0, 0, 0}));
  ASSERT_EQ(r[0].payload.size(), size_t(SigStringBytes(4)));
  EXPECT_EQ(std::memcmp(r[0].payload.data(), s[0], r[0].payload.size()), 0);
  EXPECT_EQ(b->count, 3);  // the buffer is left as it was
}

// Both lines are on level 1 and touch at (1000, 0), so the line number alone forces the split. The
// shared point is stored twice, once in each string.
TEST_F(Regist, ALineNumberChangeSplitsTheStringsAtASharedPoint) {
  Line({0, 0}, {1000, 0}, 1, 1);
  Line({1000, 0}, {2000, 0}, 1, 2);
  EXPECT_EQ(DDM_SigPlace_Regist(ctx, view, b), 0);
  const auto s = Strings();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(PointsOf(s[0]), (Points{{0, 0}, {1000, 0}}));
  EXPECT_EQ(PointsOf(s[1]), (Points{{1000, 0}, {2000, 0}}));
  EXPECT_EQ(s[1]->lineNo, 2);
}

// Registration replaces the buffer's via number with one worked out from the strings ending there,
// so the via is announced under its old number first and updated afterwards.
TEST_F(Regist, AViaBetweenGivesTwoStringsAndAViaAnnouncedThreeTimes) {
  const int32_t row = Plain();
  Line({0, 0}, {1000, 0}, 1);
  ViaAt(row, {1000, 0});
  Line({1000, 0}, {1000, 2000}, 2);
  EXPECT_EQ(DDM_SigPlace_Regist(ctx, view, b), 0);
  ASSERT_EQ(Strings().size(), 2u);
  const auto vias = Vias5();
  ASSERT_EQ(vias.size(), 1u);
  const SigVia& v = *vias[0];
  EXPECT_NE(v.viaNo, row);  // derived from the two levels that end there
  EXPECT_EQ(Word(v.viaNo, 1), Connected(1));
  EXPECT_EQ(Word(v.viaNo, 2), Connected(2));
  EXPECT_NE(v.elementNo, 0);

  const auto r = Reports();
  ASSERT_EQ(r.size(), 5u);  // two strings, then the via three times
  EXPECT_EQ(r[0].dataCode, kPageCodeSigString);
  EXPECT_EQ(r[1].dataCode, kPageCodeSigString);
  // The first via report equals the stored record in all but the number, which is still the
  // buffer's row.
  SigVia asItem = v;
  asItem.viaNo = row;
  EXPECT_EQ(Head(r[2]), (ReportHead{kTzmcRegister, kPageCodeSigVia, 0, 5, 0, 0, 0, 0}));
  EXPECT_EQ(r[2].payload, Bytes(asItem));
  EXPECT_EQ(Head(r[3]), (ReportHead{kTzmcRegister, kPageCodeDefViaTable, 1, 5, 0, 0, 0, 0}));
  ASSERT_EQ(r[3].payload.size(), sizeof(SigVia));
  SigVia work{};
  std::memcpy(&work, r[3].payload.data(), sizeof work);
  EXPECT_EQ(work.viaNo, row);
  EXPECT_EQ(work.elementNo, v.elementNo);
  EXPECT_EQ(work.x, 1000);
  EXPECT_EQ(Head(r[4]), (ReportHead{kTzmcUpdate, kPageCodeSigVia, 0, 5, 0, 0, 0, 0}));
  EXPECT_EQ(r[4].payload, Bytes(v));
}

TEST_F(Regist, RatsOnlyGiveRatsOnly) {
  for (int k = 0; k < 2; ++k) {
    SigPlaceTmpItem it;
    // The 8 that becomes physNet on a line ends up in lgpin on a rats record.
    DDM_SigPlace_MakeTmpRats(&it, ctx, 0, 1000 * k, 3000, 1000 * k, 5, 8, 1, 1);
    Put(it);
  }
  EXPECT_EQ(DDM_SigPlace_Regist(ctx, view, b), 0);
  EXPECT_TRUE(Strings().empty());
  const auto r = Reports();
  ASSERT_EQ(r.size(), 2u);
  for (const TzmcReport& x : r) {
    EXPECT_EQ(Head(x), (ReportHead{kTzmcRegister, kPageCodeRats, 0, 5, 0, 0, 0, 0}));
    ASSERT_EQ(x.payload.size(), sizeof(Rats));
    Rats rats{};
    std::memcpy(&rats, x.payload.data(), sizeof rats);
    EXPECT_NE(rats.elementNo, 0);
    EXPECT_EQ(rats.lgpin, 8);
  }
}

// Registering does not empty the buffer, so a second call stores the same line again as another
// string.
TEST_F(Regist, AnEmptyBufferGivesMinusOneAndTwiceRegistersTwice) {
  EXPECT_EQ(DDM_SigPlace_Regist(ctx, view, b), -1);
  EXPECT_TRUE(Reports().empty());
  Line({0, 0}, {1000, 0});
  EXPECT_EQ(DDM_SigPlace_Regist(ctx, view, b), 0);
  EXPECT_EQ(DDM_SigPlace_Regist(ctx, view, b), 0);
  EXPECT_EQ(Strings().size(), 2u);
}

// The old string ends at (0, 0), where the new line starts. Storing the line clears the join mark
// on that end point, and this change to a string outside the buffer is announced ahead of the new
// string.
TEST_F(Regist, AStringWhoseChamferMarksWereClearedIsReported) {
  tolva::test::StringBuf old(3);
  old.head()->level = 1;
  old.Add(kSigPointFirst, -2000, 0).Add(kSigPointLine, -1000, 0).Add(kSigPointLine, 0, 0);
  old.pt(1)->marks = kSigPtMarkJoin;
  old.pt(2)->marks = kSigPtMarkJoin;
  ASSERT_GT(DDM_RegistorSigLine(ctx, old.data(), 5, "N", ""), 0);
  Reports();
  Line({0, 0}, {1000, 0});
  EXPECT_EQ(DDM_SigPlace_Regist(ctx, view, b), 0);
  const auto s = Strings();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(SigStringPoint(s[0], 2)->marks & kSigPtMarkJoin, 0);
  const auto r = Reports();
  ASSERT_EQ(r.size(), 2u);
  // An update names its record by element number and leaves the net at 0, while a registration
  // gives the net instead.
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcUpdate, kPageCodeSigString, 0, 0, s[0]->elementNo, 0, 0, 0}));
  EXPECT_EQ(std::memcmp(r[0].payload.data(), s[0], r[0].payload.size()), 0);
  EXPECT_EQ(r[1].operation, kTzmcRegister);
}

// The call still returns 0 when the store refuses a string. The loop rules out string reports and
// leaves open whether the rats item is announced.
TEST_F(Regist, WhatTheStoreRefusesIsNotAnnounced) {
  Line({0, 0}, {1000, 0}, 1);
  SigPlaceTmpItem rats;
  DDM_SigPlace_MakeTmpRats(&rats, ctx, 0, 0, 3000, 0, 5, 8, 1, 1);
  Put(rats);
  // A net without a group or a name: strings and vias are not stored.
  for (int32_t i = 0; i < b->count; ++i) SigPlaceTmpItems(b)[i].net = 77;
  EXPECT_EQ(DDM_SigPlace_Regist(ctx, view, b), 0);
  for (const TzmcReport& x : Reports()) EXPECT_NE(x.dataCode, kPageCodeSigString);
}

}  // namespace
