// The signal-line copy with its ratsnest updates, and the operation back.
#include "core/editops/sig_copy_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/figures/work_area.h"
#include "core/editops/sig_copy_place.h"
#include "core/nets/net_group.h"
#include "core/nets/rats.h"
#include "core/nets/sig_taper.h"
#include "core/db/store/page_store_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/select/select_obj.h"
#include "tests/core/editops/route_board.h"
#include "tests/core/editops/sig_copy_board.h"
#include "tests/support/test_env.h"

namespace {

using sig_copy_test::CopyBoard;
using route_board::Head;
using route_board::ReportHead;

// Net 1: pins at (0, 0) and (0, 5000) joined by one segment on level 1.
struct CopyRun : CopyBoard {
  SigCopyChainObj* obj = nullptr;
  // The undo record is what the copy and the operation back share: the copy fills its lists, and
  // the operation back reads them to reverse the changes.
  SigCopyUndo undo;
  void SetUp() override {
    CopyBoard::SetUp();
    Pin(1, 0, 0);
    Pin(1, 0, 5000);
    Line(1, 1, {0, 0}, {0, 5000});
    // The chain is made from net 1's only string, so a copy at offset dx runs from (dx, 0) to (dx,
    // 5000). The tests place the pins of net 2 by this.
    obj = Chains(LineEntry(nullptr, 1, 0, 0), nullptr);
    ASSERT_NE(obj, nullptr);
    NetGrpData* two = Net(2);
    two->ratsLevel = 1;
    two->ratsLineNo = 1;
    // Building the board makes reports too. They are taken out here so that a test sees only what
    // its own steps cause.
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    // A test that stops while a refusal is still armed must not pass it on to the cleanup below or
    // to the next test.
    DAM_TestFailAfter(kDamFailBlock, -1);
    DDM_SigLineCopy_FreeUndo(ctx, &undo);
    CopyBoard::TearDown();
  }
  // The copies are shifted in x only. The result is a set of kSigCopy bits, 0 when no copy met an
  // obstacle, and bits may be set although some of the copies were made.
  uint32_t Copy(int32_t dx, int32_t n = 1, int mode = kSigCopyIntoPinNet) {
    return DDM_SigLineCopy_Copy(view, ctx, obj, dx, 0, n, &undo, mode);
  }
  Rats* RatsAt(int32_t i) { return static_cast<Rats*>(Record(Sel(2, kPageCodeRats, i))); }
  std::vector<ReportHead> RatsReports() {
    std::vector<ReportHead> out;
    // Taking the reports empties the whole list, so those of strings and tapers are dropped here
    // as well, and a second call returns only what came in between.
    for (const auto& r : TZMC_TestTakeReports())
      if (r.dataCode == kPageCodeRats) out.push_back(Head(r));
    return out;
  }
};

TEST_F(CopyRun, ThreeCopiesGoToOneTwoAndThreeTimesTheOffset) {
  for (int32_t x : {10000, 20000, 30000}) {
    Pin(2, x, 0);
    Pin(2, x, 5000);
  }
  EXPECT_EQ(Copy(10000, 3), 0u);
  ASSERT_EQ(Count(undo.newStrings), 3);
  for (int32_t i = 0; i < 3; ++i) {
    const auto* s = static_cast<const SigStringData*>(Record(undo.newStrings, i));
    // Copy i is shifted by (i + 1) times the offset from the source, which gives 10000, 20000 and
    // 30000.
    EXPECT_EQ(SigStringPoint(s, 0)->x, 10000 * (i + 1));
    // The copies join the net of the pins they land on, not net 1 of the source.
    EXPECT_EQ(NetOf(undo.newStrings, i), 2);
  }
}

TEST_F(CopyRun, ARatsJoiningBothEndsIsDeletedAndRestoredByTheOperationBack) {
  Pin(2, 10000, 0);
  Pin(2, 10000, 5000);
  // The rats runs between the two pins that the copied line will join, so the line takes its
  // place.
  AddRats(2, 1, 1, {10000, 0}, {10000, 5000});
  TZMC_TestTakeReports();
  EXPECT_EQ(Copy(10000), 0u);
  ASSERT_EQ(Count(undo.deletedRats), 1);
  EXPECT_EQ(RatsAt(0)->status & kSigStsDeleted, kSigStsDeleted);
  // The element number is read once and expected in both reports, which shows that the same rats
  // comes back instead of a new one.
  const int32_t element = RatsAt(0)->elementNo;
  EXPECT_EQ(RatsReports(), (std::vector<ReportHead>{{kTzmcDelete, kPageCodeRats, 0, 0, element, 0, 0, 0}}));
  EXPECT_EQ(Count(undo.newStrings), 1);
  EXPECT_EQ(DDM_SigLineCopy_Oback(view, ctx, &undo), 0);
  EXPECT_EQ(RatsAt(0)->status & kSigStsDeleted, 0u);
  EXPECT_EQ(RatsReports(), (std::vector<ReportHead>{{kTzmcUpdate, kPageCodeRats, 0, 1, element, 0, 0, 0}}));
  const auto* s = static_cast<const SigStringData*>(Record(undo.newStrings, 0));
  // Deleting only marks the record. The undo lists also stay filled until they are freed, so the
  // string can still be looked up after the operation back.
  EXPECT_EQ(s->status & kSigStsDeleted, kSigStsDeleted);
}

TEST_F(CopyRun, ARatsLeavingTheStartPinMovesToTheFreeEndAndBack) {
  Pin(2, 10000, 0);
  Pin(2, 40000, 0);
  AddRats(2, 1, 1, {10000, 0}, {40000, 0});
  AddRats(2, 1, 1, {40000, 0}, {10000, 0});
  // Both rats end on the start pin at (10000, 0). Record 0 is 30000 long and this one about 94900,
  // so record 0 is the one to be moved.
  RatsAt(1)->x1 = 40000, RatsAt(1)->y1 = 90000;  // ends elsewhere, farther
  RatsAt(1)->x2 = 10000, RatsAt(1)->y2 = 0;
  TZMC_TestTakeReports();
  EXPECT_EQ(Copy(10000), 0u);
  ASSERT_EQ(Count(undo.movedRats), 1);
  EXPECT_EQ(undo.movedRats->grp[0]->data[0].index, 0);
  // Flags 0 goes with the first end, x1 and y1, being the one that moved.
  EXPECT_EQ(undo.movedRats->grp[0]->data[0].flags, 0);
  // The copy reaches from the pin at (10000, 0) to (10000, 5000), where there is no pin, so the
  // open connection now starts there.
  EXPECT_EQ(std::vector<int32_t>({RatsAt(0)->x1, RatsAt(0)->y1}), std::vector<int32_t>({10000, 5000}));
  EXPECT_EQ(RatsAt(0)->status & kSigStsHidden, 0u);
  const int32_t element = RatsAt(0)->elementNo;
  EXPECT_EQ(RatsReports(), (std::vector<ReportHead>{{kTzmcUpdate, kPageCodeRats, 0, 0, element, 0, 0, 0},
                                                    {kTzmcUpdate, kPageCodeRats, 0, 2, element, 0, 0, 0}}));
  EXPECT_EQ(DDM_SigLineCopy_Oback(view, ctx, &undo), 0);
  EXPECT_EQ(std::vector<int32_t>({RatsAt(0)->x1, RatsAt(0)->y1}), std::vector<int32_t>({10000, 0}));
  EXPECT_EQ(RatsReports(), (std::vector<ReportHead>{{kTzmcUpdate, kPageCodeRats, 0, 2, element, 0, 0, 0}}));
}

TEST_F(CopyRun, WithoutSuchARatsANewOneRunsToTheNearestOtherPin) {
  // The farther pin is added before the nearer one, so taking simply the first other pin would
  // fail the test.
  Pin(2, 10000, 0);
  Pin(2, 90000, 0);
  Pin(2, 40000, 0);
  EXPECT_EQ(Copy(10000), 0u);
  ASSERT_EQ(Count(undo.newRats), 1);
  const auto* r = static_cast<const Rats*>(Record(undo.newRats));
  // From the free end (10000, 5000) the pin at 40000 is about 30400 away and the one at 90000
  // about 80200. The start pin is nearer still, at 5000, but the new line already joins it.
  EXPECT_EQ(std::vector<int32_t>({r->x1, r->y1, r->x2, r->y2}), std::vector<int32_t>({10000, 5000, 40000, 0}));
  const auto reports = RatsReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (ReportHead{kTzmcRegister, kPageCodeRats, 0, 2, r->elementNo, 0, 0, 0}));
  EXPECT_EQ(DDM_SigLineCopy_Oback(view, ctx, &undo), 0);
  // The pointer taken before the operation back is still good, because the record stays in its
  // page and is only marked deleted.
  EXPECT_EQ(r->status & kSigStsDeleted, kSigStsDeleted);
  EXPECT_EQ(RatsReports(), (std::vector<ReportHead>{{kTzmcDelete, kPageCodeRats, 0, 0, r->elementNo, 0, 0, 0}}));
}

TEST_F(CopyRun, EndsOnNoPinOfANetMakeNothing) {
  EXPECT_EQ(Copy(10000), kSigCopyEndNoPin);
  Pin(0, 20000, 0);
  // One end lands on a pin of net 0 and the other on no pin at all, so both bits are expected
  // together.
  EXPECT_EQ(Copy(20000), kSigCopyEndNoPin | kSigCopyPinWithoutNet);
  EXPECT_EQ(undo.newStrings, nullptr);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(CopyRun, ACrossingCopyIsSkippedAndTheOthersMade) {
  for (int32_t x : {10000, 20000}) {
    Pin(2, x, 0);
    Pin(2, x, 5000);
  }
  // The line of net 3 on the same level runs from x = 5000 to 15000 and so cuts the copy at 10000
  // but not the one at 20000.
  Line(3, 1, {5000, 2500}, {15000, 2500});
  EXPECT_EQ(Copy(10000, 2), kSigCopyCrossing);
  ASSERT_EQ(Count(undo.newStrings), 1);
  // The only string made is the second copy. The refused first one neither stops the run nor
  // leaves an entry in the list.
  EXPECT_EQ(SigStringPoint(static_cast<const SigStringData*>(Record(undo.newStrings)), 0)->x, 20000);
}

TEST_F(CopyRun, ACopyOutsideTheWorkAreaIsRefused) {
  // The missing pin is reported here, which shows that the copy passed the area check. One unit
  // more and the area check refuses it.
  EXPECT_EQ(Copy(kWorkAreaLimit), kSigCopyEndNoPin);  // on the edge: still inside
  EXPECT_EQ(Copy(kWorkAreaLimit + 1), kSigCopyOutside);
  // The fourth copy at 2^30 apart lies at 2^32: outside, not wrapped onto
  // the source.
  EXPECT_EQ(Copy(1 << 30, 4), kSigCopyOutside);
  EXPECT_EQ(undo.newStrings, nullptr);
}

TEST_F(CopyRun, TheOperationBackWithNothingToTakeBackDoesNothing) {
  EXPECT_EQ(DDM_SigLineCopy_Oback(view, ctx, &undo), 0);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(CopyRun, TheOperationBackTakesTheStringsAndTheirTapersOut) {
  Pin(2, 10000, 0);
  Pin(2, 10000, 5000);
  // The taper sits on the source string, so the copy has to bring a taper of its own.
  ASSERT_NE(AddTaper(1, NthString(1, 0), 0, kTaperStsAtFirst), nullptr);
  EXPECT_EQ(Copy(10000), 0u);
  auto* s = static_cast<SigStringData*>(Record(undo.newStrings));
  ASSERT_FALSE(IsPagenoEmpty(SigStringPoint(s, 0)->taperPage));
  TZMC_TestTakeReports();
  DDM_SigLineCopy_Oback(view, ctx, &undo);
  // The string's point must let go of its taper page, or the deleted string would still refer to
  // tapers that are gone.
  EXPECT_TRUE(IsPagenoEmpty(SigStringPoint(s, 0)->taperPage));
  const auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 2u);
  // The taper's deletion is told before the string's change. It names the string by element number
  // together with the point, 0 here.
  EXPECT_EQ(r[0].operation, kTzmcDelete);
  EXPECT_EQ(r[0].dataCode, kPageCodeSigTaper);
  EXPECT_EQ(std::vector<int32_t>({r[0].levelOrMode, r[0].values[0], r[0].values[1], r[0].values[2]}),
            std::vector<int32_t>({2, s->elementNo, 0, int32_t(kTaperStsBothSides)}));
  EXPECT_EQ(Head(r[1]), (ReportHead{kTzmcUpdate, kPageCodeSigString, 0, 0, s->elementNo, 0, 0, 0}));
  EXPECT_EQ(r[1].payload.size(), size_t(106));
  EXPECT_EQ(s->status & kSigStsDeleted, kSigStsDeleted);
}

// The live strings, tapers, vias and rats of a net.
std::vector<int32_t> LiveOf(DDMContext* ctx, int32_t net) {
  auto live = [](const void* r) {
    uint32_t status = 0;
    // One reader serves all four record types, which relies on each keeping its 32-bit status word
    // at byte 4.
    std::memcpy(&status, static_cast<const char*>(r) + 4, sizeof status);
    return !(status & kSigStsDeleted);
  };
  std::vector<int32_t> n(4, 0);
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* g, int32_t, void* page) {
    // The comma makes the callback return false, so the walk goes on to the next string after
    // counting.
    if (g->netNo == net) ForEachStringOf(ctx, page, [&](SigStringData* s) { return n[0] += live(s), false; });
    return false;
  });
  // These records have a fixed size and are stepped through by slot. The order of the table sets
  // the order of the counts: tapers in n[1], vias in n[2], rats in n[3].
  const std::pair<uint32_t, int32_t> fixed[] = {
      {kPageCodeSigTaper, kSigTaperBytes}, {kPageCodeSigVia, kSigViaBytes}, {kPageCodeRats, kRatsBytes}};
  for (size_t c = 0; c < 3; ++c)
    ForEachNetPage(ctx, fixed[c].first, [&](NetGrpData* g, int32_t, void* page) {
      for (int32_t i = 0; g->netNo == net && i < SigPageCount(ctx, page); ++i)
        if (const void* r = SigFixedSlot(page, fixed[c].second, i)) n[c + 1] += live(r);
      return false;
    });
  return n;
}

// A store that refuses at any point ends the copy there; the operation back
// then leaves the design as it was: no string, taper or via of the copy
// stays behind, also none made before the refusal and left out of the lists.
TEST_F(CopyRun, AStoreRefusingAnywhereLeavesNothingAfterTheOperationBack) {
  tolva::test::MsgBoxScript::AllowAll();
  for (int32_t x : {10000, 20000}) {
    Pin(2, x, 0);
    Pin(2, x, 5000);
  }
  ASSERT_NE(AddTaper(1, NthString(1, 0), 0, kTaperStsAtFirst), nullptr);
  ASSERT_NE(AddTaper(1, NthString(1, 0), 1, kTaperStsAtSecond), nullptr);
  const std::vector<int32_t> before = LiveOf(ctx, 2);
  int refusals = 0;
  // With each round the store refuses one request later, until both copies come through whole. The
  // 300 is only an upper bound that keeps the loop from running on.
  for (int32_t n = 0; n < 300; ++n) {
    SCOPED_TRACE(n);
    DAM_TestFailAfter(kDamFailBlock, n);
    Copy(10000, 2);
    // The refusal is switched off first, so that the operation back is tried with a working store.
    DAM_TestFailAfter(kDamFailBlock, -1);
    const bool whole = Count(undo.newStrings) == 2;
    if (whole) {
      // Two copies with the source's two tapers each make four.
      EXPECT_EQ(LiveOf(ctx, 2)[1], before[1] + 4) << "each copy with its two tapers";
    }
    DDM_SigLineCopy_Oback(view, ctx, &undo);
    // The same undo record serves the next round, so its lists must be emptied or the next count
    // would include this round's strings.
    DDM_SigLineCopy_FreeUndo(ctx, &undo);
    EXPECT_EQ(LiveOf(ctx, 2), before);
    if (whole) break;
    ++refusals;
  }
  // Without this the loop could succeed on its first round and never have tried a refusal.
  EXPECT_GE(refusals, 2) << "the store was met more than once";
}

}  // namespace
