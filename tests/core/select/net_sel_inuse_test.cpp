/*
 * Checks what marking, deleting and drawing selected net records does to three places: the marks
 * in the record, the repaints in port.Paints() and the reports from TZMC_TestTakeReports(). Each
 * test builds records through the fixture, wraps them in a selection with Sel and calls the
 * routine on it. Paints add up over a test while taking the reports empties them, so the expected
 * counts depend on the order of the calls.
 */
#include "core/select/net_sel_inuse.h"

#include <gtest/gtest.h>

#include "core/nets/net_group_display.h"
#include "core/nets/sig_string.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

struct InUse : select_test::SelectDesign {
  SigStringData* String(SelectObj* sel) { return static_cast<SigStringData*>(Record(sel)); }
  // i counts from the string's first point, not from the selected one, so a neighbour's marks can
  // be read through the same selection.
  uint16_t Marks(SelectObj* sel, int32_t i) { return SigStringPoint(String(sel), i)->marks; }
};

TEST_F(InUse, CornersAtAStringsEndsMarkOneSegment) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}, {kSigPointLine, 20, 0}});
  SelectObj* first = Sel(1, kPageCodeSigString, 0, 0);
  EXPECT_EQ(DDM_NetSelCornerDataInuse(ctx, view, first, 1, 1, 0), 1);
  // The first flag is bit 0x2 and the second 0x4, so 1, 1 gives 0x6. A segment's marks sit on its
  // starting point: point 0 stands for 0 to 1.
  EXPECT_EQ(Marks(first, 0), 0x6);
  EXPECT_EQ(Marks(first, 1), 0);
  EXPECT_EQ(port.Paints().size(), 1u);
  // Clears point 0 again; otherwise its 0x6 would still be there when the last corner is checked.
  DDM_NetSelCornerDataInuse(ctx, view, first, 0, 0, 0);
  // Point 2 starts no segment, so its marks land on point 1, where the segment ending there
  // begins.
  SelectObj* last = Sel(1, kPageCodeSigString, 0, 2);
  DDM_NetSelCornerDataInuse(ctx, view, last, 1, 0, 0);
  EXPECT_EQ(Marks(last, 0), 0);
  EXPECT_EQ(Marks(last, 1), 0x2);
  SelectObj* middle = Sel(1, kPageCodeSigString, 0, 1);
  DDM_NetSelCornerDataInuse(ctx, view, middle, 0, 1, 0);
  // A middle corner marks both segments. Point 1 held 0x2 and now reads 0x4, so a flag of 0 clears
  // its bit.
  EXPECT_EQ(Marks(middle, 0), 0x4);
  EXPECT_EQ(Marks(middle, 1), 0x4);
  EXPECT_EQ(DDM_NetSelCornerDataInuse(ctx, view, nullptr, 1, 1, 1), 0);
}

TEST_F(InUse, WithoutForceOnlyLiveRecordsAreRepainted) {
  AddRats(1, 1, 1, {0, 0}, {10, 0});
  AddRats(1, 1, 1, {0, 5}, {10, 5}, kSigStsDeleted);
  // The inner Sel starts the selection with rats 0 and the outer one adds rats 1, so entry 1 is
  // the deleted record.
  SelectObj* sel = Sel(1, kPageCodeRats, 1, 0, Sel(1, kPageCodeRats, 0));
  EXPECT_EQ(DDM_NetSelDataInuse(ctx, view, sel, 1, 1, 0), 1);
  EXPECT_EQ(static_cast<Rats*>(Record(sel, 1))->status, kSigStsDeleted | 0x6u);
  ASSERT_EQ(port.Paints().size(), 1u);
  EXPECT_EQ(port.Paints()[0].wParam, kPageCodeRats | 1);
  // With force both records are repainted, the deleted one too: 1 + 2 = 3.
  DDM_NetSelDataInuse(ctx, view, sel, 0, 0, 1);
  EXPECT_EQ(port.Paints().size(), 3u);
  EXPECT_EQ(static_cast<Rats*>(Record(sel, 1))->status, kSigStsDeleted);
}

TEST_F(InUse, TheNetMarkGoesWithMarkTwoAndLeavesTheLock) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}});
  Lock(1);
  SelectObj* sel = Sel(1, kPageCodeSigString, 0, 0);
  EXPECT_EQ(DDM_NetSelLinTDDataInuse(ctx, view, sel, 0, 1, 1, 0), 1);
  // 0x2000 is the net's mark and 0x80000 the lock. Clearing mark two later must turn 0x82000 into
  // 0x80000.
  EXPECT_EQ(Net(1)->status & 0x82000u, 0x82000u);
  EXPECT_EQ(Marks(sel, 0), 0x6);
  std::vector<TzmcReport> r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].dataCode, kPageCodeSigString);
  // The report carries the whole string: 54 bytes plus 26 for each of two points, 106 in all.
  EXPECT_EQ(r[0].payload.size(), size_t(54 + 26 * 2));
  EXPECT_EQ(DDM_NetSelLinTDDataInuse(ctx, view, sel, 0, 1, 0, 0), 1);
  EXPECT_EQ(Net(1)->status & 0x82000u, 0x80000u);
  // Only the tapers: the segment keeps its marks and nothing is reported.
  DDM_NetSelLinTDDataInuse(ctx, view, sel, 1, 0, 0, 0);
  EXPECT_EQ(Marks(sel, 0), 0x2);
  // The one report left is from the call that cleared mark two; the first was taken above.
  EXPECT_TRUE(TZMC_TestTakeReports().size() == 1u);
}

TEST_F(InUse, AMissingFirstNetGroupLeavesEverythingAlone) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}});
  SelectObj* sel = Sel(1, kPageCodeSigString, 0, 0);
  // The entry loses its owner's page number, so the net group can't be reached although the string
  // still exists. Both routines must give up before their first write, even with force.
  sel->grp[0]->data[0].ownerPageNo = MakeDAMPageNo(0, 0);
  EXPECT_EQ(DDM_NetSelLinTDDataInuse(ctx, view, sel, 0, 1, 1, 1), 0);
  EXPECT_EQ(DDM_NetSelCornerTDDataInuse(ctx, view, sel, 1, 1, 0, 1), 0);
  EXPECT_EQ(Marks(sel, 0), 0);
  EXPECT_TRUE(port.Paints().empty());
}

TEST_F(InUse, DeletingTouchesOnlyRatsAndReportsThem) {
  AddRats(1, 1, 1, {0, 0}, {10, 0});
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}});
  AddVia(1, 1, 0, 0);
  SelectObj* others = Sel(1, kPageCodeSigVia, 0, 0, Sel(1, kPageCodeSigString, 0));
  // Vias and strings are passed over, yet the call still returns 1, so the result doesn't tell
  // whether a record was deleted.
  EXPECT_EQ(DDM_NetSelDataDelete(ctx, view, others, 1, 1), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_TRUE(port.Paints().empty());
  SelectObj* rats = Sel(1, kPageCodeRats, 0);
  DDM_NetSelDataDelete(ctx, view, rats, 1, 0);
  EXPECT_EQ(static_cast<Rats*>(Record(rats))->status & kSigStsDeleted, kSigStsDeleted);
  std::vector<TzmcReport> r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].operation, kTzmcUpdate);
  EXPECT_EQ(r[0].dataCode, kPageCodeRats);
  EXPECT_EQ(r[0].levelOrMode, 2);
  EXPECT_EQ(r[0].payload.size(), 46u);
  EXPECT_TRUE(port.Paints().empty());
}

TEST_F(InUse, AStringsLastPointDrawsNothing) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}});
  void* s = Record(Sel(1, kPageCodeSigString, 0));
  // Point 1 is the last of two and has no segment to draw; point 0 has one and gives one paint.
  DDM_DspNetGrpData(ctx, view, s, 1, 0, 1);
  EXPECT_TRUE(port.Paints().empty());
  DDM_DspNetGrpData(ctx, view, s, 0, 0, 1);
  ASSERT_EQ(port.Paints().size(), 1u);
  EXPECT_EQ(port.Paints()[0].wParam, kPageCodeSigString | 1);
}

}  // namespace
