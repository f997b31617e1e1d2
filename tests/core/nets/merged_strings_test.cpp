/*
 * Tests the repair of merged strings and the taper functions around it. A string with a first
 * point in its middle has a joint; DDM_RepairMargeStringData turns that point into a line point
 * and replaces the same net's taper on the adjoining segment by plain figure lines. The other
 * tests take the steps singly: marking the tapers on a segment with the work bit, clearing that
 * bit by page code, and deleting tapers, marked or not. The fixture's recorder catches the reports
 * sent on the way.
 */
#include "core/nets/merged_strings.h"

#include <gtest/gtest.h>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/level_pages_internal.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_marks.h"
#include "core/nets/sig_taper_point.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using tolva::test::StringBuf;

// Strings from (0, 0) to (100000, 0) on level 1, with a taper at (0, 0) whose
// fan (four lines) runs along the first segment.
struct MergedStrings : tolva::test::NetDesign {
  TzmcReportRecorder recorder;
  SigStringData* AddString(int32_t net, bool joint) {
    StringBuf s(3);
    // The joint is made by the kind of the middle point alone; the coordinates are the same either
    // way, so results can differ only because of it.
    s.Add(kSigPointFirst, 0, 0).Add(joint ? kSigPointFirst : kSigPointLine, 100000, 0).Add(kSigPointLine, 100000, 50000);
    s.head()->level = 1;
    DAMPageNo no{};
    EXPECT_GE(DDM_RegistorSigLine2(ctx, s.data(), net, "N", "", &no), 0);
    return static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DAM_GetPage(dam(), no), 0));
  }
  void AddTaper(int32_t net, SigPoint* at) {
    SigTaper t;
    DDM_MakeFmtSigTaper(ctx, 1, 2, 0, 5000, 0, 100000, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 4000, kTaperStsAtFirst, &t);
    // The registration gets the address of the point's own taperPage and links the taper there, so
    // 'at' has to point into the stored string and not at a copy.
    ASSERT_NE(DDM_RegistorSigTaper(ctx, &t, net, &at->taperPage), nullptr);
  }
  // Live figure lines of level 1.
  int32_t FigureLines() {
    LevelPage* lp = DDM_FindLevelPage(ctx, 1, false);
    int32_t n = 0;
    for (int32_t i = 0; lp && i < lp->count; ++i) {
      DataPH* h = dAM_GetPage(dam(), DDM_LevelPage_GetEntry(lp, i));
      if (!h || h->dataCode != kPageCodeFigLinePage) continue;
      const auto* r = static_cast<const QNFigRec*>(DAM_GetPageData(h));
      for (int32_t k = 0; k < h->cnt; ++k) {
        // A line with any status bit fails the test here instead of being skipped, so the count
        // returned stands for live lines only if these checks pass.
        EXPECT_EQ(r[k].status, 0u);
        EXPECT_EQ(r[k].kind, kFigKindLine);
        ++n;
      }
    }
    return n;
  }
};

TEST_F(MergedStrings, AJointBecomesALinePointAndItsNetsTaperFigureLines) {
  SigStringData* joined = AddString(7, true);
  AddTaper(7, SigStringPoint(joined, 0));
  SigStringData* other = AddString(8, false);
  AddTaper(8, SigStringPoint(other, 0));
  // Drops the reports of the set-up, so that the registrations counted below are those of the
  // repair.
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_RepairMargeStringData(ctx), 1);
  EXPECT_EQ(SigStringPoint(joined, 1)->kind, kSigPointLine);
  EXPECT_EQ(SigStringPoint(joined, 0)->taperPage, 0u);
  EXPECT_NE(SigStringPoint(other, 0)->taperPage, 0u);  // another net's taper stays
  EXPECT_EQ(FigureLines(), 4);
  int registered = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports()) registered += r.operation == kTzmcRegister;
  // One registration is reported for each of the four lines of the fan.
  EXPECT_EQ(registered, 4);
}

TEST_F(MergedStrings, WithoutJointsOrTapersOnlyPointKindsChange) {
  SigStringData* plain = AddString(7, false);
  AddTaper(7, SigStringPoint(plain, 0));  // on a segment, but not at a joint
  SigStringData* joined = AddString(9, true);
  // The result is 0 although the joint of net 9 is still turned into a line point: a change of
  // point kind does not count towards it.
  EXPECT_EQ(DDM_RepairMargeStringData(ctx), 0);
  EXPECT_EQ(SigStringPoint(joined, 1)->kind, kSigPointLine);
  EXPECT_NE(SigStringPoint(plain, 0)->taperPage, 0u);
  EXPECT_EQ(FigureLines(), 0);
}

TEST_F(MergedStrings, MarkingTakesTheNetsTapersOnTheSegmentOnly) {
  SigStringData* s = AddString(7, false);
  AddTaper(7, SigStringPoint(s, 0));
  // The segment is given from (100000, 0) back to (0, 0), against the order of the string's
  // points. Net 8 finds nothing on it, while the same call for net 7 below marks one taper.
  EXPECT_EQ(DDM_MarkTapersOnSegment(ctx, 5, 5, 100000, 0, 0, 0, 8), 0);
  EXPECT_EQ(DDM_MarkTapersOnSegment(ctx, 5, 5, 100000, 50000, 100000, 0, 7), 0);  // the far segment
  EXPECT_EQ(DDM_MarkTapersOnSegment(ctx, 5, 5, 100000, 0, 0, 0, 7), 1);
  // The same record is read again after the clearing below, so t must stay valid across that call.
  const SigTaper* t = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, 0), kTaperStsAtFirst);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->status & kTaperStsWork, 0u);
  DDM_SigData_WorkBitClear(ctx, kPageCodeSigTaper);
  EXPECT_EQ(t->status & kTaperStsWork, 0u);
}

// The work bit is local state: a deleted via keeps it, a deleted taper not.
TEST_F(MergedStrings, ClearingTheWorkBitOfViasLeavesDeletedViasAlone) {
  AddString(7, false);  // the net group
  SigVia* vias[2];
  for (int i = 0; i < 2; ++i) {
    SigVia v{};
    v.length = kSigViaBytes;
    v.kind = kSigKindVia;
    v.viaNo = 1;
    v.x = 1000 * i;
    vias[i] = static_cast<SigVia*>(DDM_RegistorSigVia(ctx, &v, 7, "N", "", nullptr));
    ASSERT_NE(vias[i], nullptr);
    // The work bit has the same value in a via's status as in a taper's, hence the taper's
    // constant on a via.
    vias[i]->status |= kTaperStsWork;
  }
  vias[1]->status |= kSigStsDeleted;
  // The page code selects the family to clear: asked for strings, the call has to leave the bit on
  // both vias.
  DDM_SigData_WorkBitClear(ctx, kPageCodeSigString);
  EXPECT_NE(vias[0]->status & kTaperStsWork, 0u) << "another page code";
  EXPECT_EQ(DDM_SigData_WorkBitClear(ctx, kPageCodeSigVia), 1);
  EXPECT_EQ(vias[0]->status & kTaperStsWork, 0u);
  EXPECT_NE(vias[1]->status & kTaperStsWork, 0u);
}

TEST_F(MergedStrings, DeletingWithoutTheMarkedOnlyFlagTakesEveryTaper) {
  SigStringData* a = AddString(7, false);
  AddTaper(7, SigStringPoint(a, 0));
  SigStringData* b = AddString(8, false);
  AddTaper(8, SigStringPoint(b, 0));
  // The result is 1 in both calls, whether a taper goes or not, so the test has to look at the
  // points' links.
  EXPECT_EQ(DDM_SigTaperDelete(ctx, nullptr, 1), 1);  // nothing marked: nothing goes
  EXPECT_NE(SigStringPoint(a, 0)->taperPage, 0u);
  EXPECT_EQ(DDM_SigTaperDelete(ctx, nullptr, 0), 1);
  EXPECT_EQ(SigStringPoint(a, 0)->taperPage, 0u);
  EXPECT_EQ(SigStringPoint(b, 0)->taperPage, 0u);
  NetGrpData* grp = NetGrpFind(ctx, 7);
  // Clearing the points' links is not enough: the group's page list must not hold a taper page
  // afterwards either.
  for (int32_t i = 0; i < NetGrpListRoom(grp); ++i) EXPECT_EQ(NetGrpDataPage(ctx, grp, i, kPageCodeSigTaper), nullptr);
}

}  // namespace
