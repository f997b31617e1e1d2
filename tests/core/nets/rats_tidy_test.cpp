/*
 * Exercises the passes that clean up a net's rats: merging chains, dropping duplicates, replacing
 * stars, moving free ends, and turning rats into figure lines. A test lays out pins, vias and
 * rats, runs a pass on the net or the whole design, then compares the live rats as segments in
 * stored order. What decides most outcomes is whether a point is anchored by a pin or via of the
 * net or is free. Reports gather in one shared queue, so tests that check them drain it just
 * before the pass.
 */
#include "core/nets/rats_tidy.h"

#include <gtest/gtest.h>

#include "core/nets/rats_remake.h"
#include "tests/core/nets/rats_fixture.h"

namespace {

using rats_test::Seg;
using Segs = std::vector<Seg>;

struct RatsTidy : rats_test::RatsDesign {
  void SetUp() override {
    RatsDesign::SetUp();
    ViaPad(1, 1, 1);  // pins and vias of row 1 have a pad on level 1
  }
  // Pins of net 5 at A (0, 0), B (2000, 0) and C (0, 3000).
  void PinsABC() { AddPart({{1, 0, 0, 5, 0}, {1, 2000, 0, 5, 0}, {1, 0, 3000, 5, 0}}); }
  // Takes the whole queue, so reports of other kinds are lost too, and a second call counts just
  // what came since.
  int Deletions() {
    int n = 0;
    for (const TzmcReport& r : TZMC_TestTakeReports()) n += r.operation == kTzmcDelete && r.dataCode == kPageCodeRats;
    return n;
  }
};

TEST_F(RatsTidy, AChainThroughAFreePointBecomesOneRats) {
  PinsABC();
  // No pin or via lies at (1000, 500), so nothing holds the two rats apart there.
  AddRats(5, 1, 1, {0, 0}, {1000, 500});
  AddRats(5, 1, 1, {1000, 500}, {2000, 0});
  EXPECT_EQ(DDM_SigRats_RatsJoin(ctx, view, 5), 1);
  EXPECT_EQ(RatsOf(5), (Segs{{0, 0, 2000, 0}}));
  // AllRats also lists deleted records; the merged rats is stored after the two it replaces, hence
  // the last one.
  const Rats* merged = AllRats(5).back();
  EXPECT_EQ(merged->endFlags, kRatsEnd1Anchored | kRatsEnd2Anchored);
  // The length is measured anew from pin to pin: 2000, not the sum of the two pieces of about 1118
  // each.
  EXPECT_EQ(merged->len, 2000);
}

TEST_F(RatsTidy, AChainThroughAnAnchoredPointStays) {
  PinsABC();
  // The via sits exactly on the middle point and has a pad on level 1, which anchors it.
  AddVia(5, 1, 1000, 500);
  AddRats(5, 1, 1, {0, 0}, {1000, 500});
  AddRats(5, 1, 1, {1000, 500}, {2000, 0});
  EXPECT_EQ(DDM_SigRats_RatsJoin(ctx, view, 5), 1);
  EXPECT_EQ(RatsOf(5), (Segs{{0, 0, 1000, 500}, {1000, 500, 2000, 0}}));
}

TEST_F(RatsTidy, OfTwoRatsOnTheSamePointsOneIsDeletedAndReported) {
  PinsABC();
  AddRats(5, 1, 1, {0, 0}, {2000, 0});
  // Same points with the ends swapped: direction does not matter for a duplicate, and the rats
  // stored first survives.
  AddRats(5, 1, 1, {2000, 0}, {0, 0});
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_SigRats_RatsJoin(ctx, view, 5), 1);
  EXPECT_EQ(RatsOf(5), (Segs{{0, 0, 2000, 0}}));
  EXPECT_EQ(Deletions(), 1);
  EXPECT_EQ(DDM_SigRats_RatsJoin(ctx, view, 77), 0);
}

TEST_F(RatsTidy, AStarAtAFreePointBecomesTheSpanningConnectionOfItsEnds) {
  PinsABC();
  // B and C each have A as their nearest point, at 2000 and 3000 against about 3606 between them,
  // so two rats link all three and the centre drops out.
  for (FmtXY end : {FmtXY{0, 0}, FmtXY{2000, 0}, FmtXY{0, 3000}}) AddRats(5, 1, 1, {300, 300}, end);
  EXPECT_EQ(DDM_SigRatsTabunkiModify(ctx, view, 5, 1, 1, 0), 1);
  // The far points in the order met: B, C, then A (the first rats' far end).
  EXPECT_EQ(RatsOf(5), (Segs{{2000, 0, 0, 0}, {0, 3000, 0, 0}}));
}

TEST_F(RatsTidy, AStarAtAnAnchoredPointStays) {
  PinsABC();
  // With a via at the centre, the three rats end on real copper and must not be rerouted.
  AddVia(5, 1, 300, 300);
  for (FmtXY end : {FmtXY{0, 0}, FmtXY{2000, 0}, FmtXY{0, 3000}}) AddRats(5, 1, 1, {300, 300}, end);
  EXPECT_EQ(DDM_SigRatsTabunkiModify(ctx, view, 5, 1, 1, 0), 1);
  EXPECT_EQ(RatsOf(5).size(), 3u);
}

TEST_F(RatsTidy, ADanglingEndMovesToThePinNearestTheOtherEnd) {
  PinsABC();
  AddRats(5, 1, 1, {0, 0}, {9000, 9000});
  EXPECT_EQ(DDM_SigRats_FreeEndReattach(ctx, view, 5), 1);
  // B is nearest to A; the pin at A itself does not count.
  EXPECT_EQ(RatsOf(5), (Segs{{0, 0, 2000, 0}}));
  EXPECT_EQ(AllRats(5)[0]->len, 2000);
  // With another rats end near the free end it stays.
  AddRats(6, 1, 1, {0, 0}, {9000, 9000});
  // This end lies 50 from the free end at (9000, 9000), close enough to count as its neighbour.
  AddRats(6, 1, 1, {9050, 9000}, {9900, 9900});
  // The pin at (500, 0) would be a target for the free end, so it is the neighbouring rats that
  // holds it back.
  AddPart({{1, 0, 0, 6, 0}, {1, 500, 0, 6, 0}});
  EXPECT_EQ(DDM_SigRats_FreeEndReattach(ctx, view, 6), 1);
  EXPECT_EQ(RatsOf(6)[0], (Seg{0, 0, 9000, 9000}));
}

TEST_F(RatsTidy, UnitAllTidiesMarkedNetsAndClearsTheirEditBits) {
  PinsABC();
  AddRats(5, 1, 1, {0, 0}, {1000, 500}, kRatsStsEditMark);
  AddRats(5, 1, 1, {1000, 500}, {2000, 0}, kRatsStsEditMark);
  Net(5)->ratsLevel = 1;
  Net(5)->ratsLineNo = 1;
  EXPECT_EQ(DDM_SigRats_RatsUnitAll(ctx, view, 0), 1);
  // Marks on the rats alone do not select a net; the net group's own mark does.
  EXPECT_EQ(RatsOf(5).size(), 2u);  // the net carries no edit mark
  Net(5)->status |= kNetGrpEditMark;
  EXPECT_EQ(DDM_SigRats_RatsUnitAll(ctx, view, 0), 1);
  EXPECT_EQ(RatsOf(5), (Segs{{0, 0, 2000, 0}}));
  for (Rats* r : AllRats(5)) {
    if (!(r->status & kSigStsDeleted)) {
      EXPECT_FALSE(r->status & kRatsStsEditMark);
    }
  }
  EXPECT_EQ(DDM_SigRats_DefQVEdtBit_CripClear(ctx, view, 77), 0);
}

TEST_F(RatsTidy, RatsToFigureLinesEmptiesBothRatsPages) {
  Net(5);
  // One rats more than a page holds, which forces a second rats page.
  for (int i = 0; i < kRatsDefaultSlots + 1; ++i) {
    Rats r{};
    DDM_MakeFmtRats(ctx, 1, 1, 0, i * 10, 1000, i * 10, 0, 0, &r);
    DAMPageNo no = 0;
    ASSERT_GE(DDM_RegistorRats2(ctx, &r, 5, "N5", "", &no), 0);
  }
  // The slots are remembered now, because once emptied they can no longer be found by page code.
  std::vector<int32_t> ratsSlots;
  NetGrpData* grp = Net(5);
  for (int32_t i = 0; i < grp->count; ++i)
    if (NetGrpDataPage(ctx, grp, i, kPageCodeRats)) ratsSlots.push_back(i);
  ASSERT_EQ(ratsSlots.size(), 2u);
  const int32_t count = grp->count;
  TZMC_TestTakeReports();
  // Numbers are handed out from the counter plus one, so the first line gets 901 and the last 900
  // plus the number of rats.
  TZMC_TestSetElementCounter(900);
  EXPECT_EQ(DDM_Rats2FigLine(ctx), 1);
  int lines = 0;
  int32_t lastNo = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.operation == kTzmcRegister && r.dataCode == kPageCodeFigLinePage) {
      ++lines;
      ASSERT_EQ(r.payload.size(), 60u);
      const auto* fig = reinterpret_cast<const QNFigRec*>(r.payload.data());
      EXPECT_EQ(fig->u.ends.x2, 1000);
      lastNo = fig->elementNo;
    }
  EXPECT_EQ(lines, kRatsDefaultSlots + 1);
  EXPECT_EQ(lastNo, 900 + kRatsDefaultSlots + 1);
  grp = Net(5);
  // Emptied pages keep their place in the list: the count stays and just the page numbers are
  // blanked.
  EXPECT_EQ(grp->count, count);
  for (int32_t i : ratsSlots) EXPECT_TRUE(IsPagenoEmpty(NetGrpPageAt(grp, i)));
  EXPECT_TRUE(RatsOf(5).empty());
}

}  // namespace

namespace {

// The merged rats needs a new rats page and the net group's page list is
// full: storing it re-sizes the net group, and the merge goes on from the
// group looked up again.
TEST_F(RatsTidy, AMergeThatMovesTheNetGroupCarriesOn) {
  PinsABC();
  AddRats(5, 1, 1, {0, 0}, {1000, 500});
  AddRats(5, 1, 1, {1000, 500}, {2000, 0});
  // Deleted rats still occupy slots; with the two live ones they fill the first page exactly.
  for (int i = 2; i < kRatsDefaultSlots; ++i) AddRats(5, 1, 1, {50000, i}, {60000, i}, kSigStsDeleted);
  AddVia(5, 1, 90000, 90000);
  AddString(5, 1, 1, {{kSigPointFirst, 90000, 80000}, {kSigPointLine, 95000, 80000}});
  NetGrpData* before = Net(5);
  // Precondition of the test: with a free place in the list, the group would not have to grow.
  ASSERT_EQ(before->count, before->capacity);
  // The page number outlives the move, while the pointer taken before may not, so the group is
  // fetched again by number.
  const DAMPageNo grpNo = No(before);
  EXPECT_EQ(DDM_SigRats_RatsJoin(ctx, view, 5), 1);
  NetGrpData* after = static_cast<NetGrpData*>(DAM_GetPage(dam(), grpNo));
  EXPECT_GT(after->capacity, 4);
  EXPECT_EQ(RatsOf(5), (Segs{{0, 0, 2000, 0}}));
}

}  // namespace
