/*
 * Deletes parts of a small in-memory design and checks the records left in the net's pages against
 * the reports sent. Tests set the box marks on rats, vias and string points by hand instead of
 * running a search, call the delete, then read the pages back through RatsOf and LiveRats. Reports
 * pile up in a shared queue while the design is built, so a test that counts them empties the
 * queue with TZMC_TestTakeReports just before the call it checks.
 */
#include "core/editops/sig_del_box.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/concurrent/member_sync_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/tables/via_table.h"
#include "tests/core/editops/route_board.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/recording_sink.h"
#include "tests/support/test_env.h"

namespace {

using route_board::Head;
using route_board::ReportHead;
using select_test::Pt;

// Net 3; level 4 is a rats level.
struct DelBox : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    tables2_test::Put<uint32_t>(Level(4), 20, 14);
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    // The first element number a delete hands out is then 201, which a test below checks on its
    // new rats.
    TZMC_TestSetElementCounter(200);
  }
  // Gives pointers into the stored pages, deleted records included, so a status read after a
  // delete shows what the delete wrote.
  std::vector<Rats*> RatsOf(int32_t net) {
    std::vector<Rats*> out;
    ForEachNetPage(ctx, kPageCodeRats, [&](NetGrpData* g, int32_t, void* page) {
      // The net is tested in the loop condition, so a page of another net adds nothing and the
      // walk moves on.
      for (int32_t r = 0; g->netNo == net && r < SigPageCount(ctx, page); ++r)
        out.push_back(static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r)));
      return false;
    });
    return out;
  }
  // Keeps the stored order, so a rats appended last is found at back().
  std::vector<Rats*> LiveRats(int32_t net) {
    std::vector<Rats*> out;
    for (Rats* r : RatsOf(net))
      if (!(r->status & kSigStsDeleted)) out.push_back(r);
    return out;
  }
  int Count(const std::vector<TzmcReport>& r, int op, uint32_t code) {
    int n = 0;
    for (const TzmcReport& x : r) n += x.operation == op && x.dataCode == code;
    return n;
  }
};

// The rats stored in a deleted section's place is told to the edit's sink;
// the member client hears only the pin's flash, which is no record.
TEST_F(DelBox, TheRatsInADeletedSectionsPlaceIsToldToTheSink) {
  AddPart({{1, 0, 0, 3, 5}});
  AddString(3, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 5000, 0}});
  SelectObj* sel = Sel(3, kPageCodeSigString, 0);
  TZMC_TestTakeReports();
  tolva::test::RecordingSink sink;
  EXPECT_EQ(DDM_SigDelete_RatsAppend(ctx, sink, view, sel, 0, 0, 5000, 0, 4, 2, 7), 1);
  char rats[40];
  // The numbers after the hex code are the report head's 0, 3, 0 of the next test; the 3 is the
  // net.
  std::snprintf(rats, sizeof rats, "a:%x:0/3:0", kPageCodeRats);
  EXPECT_EQ(sink.told, (std::vector<std::string>{rats}));
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].dataCode, 0x2070u);
}

TEST_F(DelBox, ARatsReplacingADeletedSectionIsMarkedStoredReportedPaintedAndFlashed) {
  AddPart({{1, 0, 0, 3, 5}});
  AddString(3, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 5000, 0}});
  // The call is never given 44, so finding it on the new rats shows that it was taken from the
  // deleted string.
  StringOf(3)->lgpin = 44;
  SelectObj* sel = Sel(3, kPageCodeSigString, 0);
  TZMC_TestTakeReports();
  const size_t paints = port.Paints().size();
  EXPECT_EQ(DDM_SigDelete_RatsAppend(ctx, EditSink_Members(), view, sel, 0, 0, 5000, 0, 4, 2, 7), 1);
  auto live = LiveRats(3);
  ASSERT_EQ(live.size(), 1u);
  const Rats& r = *live[0];
  EXPECT_EQ(r.status, kRatsByDelete);
  EXPECT_EQ(r.lgpin, 44);
  EXPECT_EQ(r.level, 4);
  EXPECT_EQ(r.lineNo, 2);
  EXPECT_EQ(r.elementNo, 201);
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 2u);  // the register, then the pin's flash
  EXPECT_EQ(Head(reports[0]), (ReportHead{kTzmcRegister, kPageCodeRats, 0, 3, 0, 0, 0, 0}));
  // The payload must be the whole record exactly as stored, so later changes to the stored rats
  // would break this match.
  EXPECT_EQ(reports[0].payload, route_board::Bytes(r));
  EXPECT_EQ(reports[1].dataCode, 0x2070u);
  EXPECT_EQ(port.Paints().size(), paints + 1);
  EXPECT_EQ(TVT_Get_AptNo(Via(1), 4), 7);  // the pin at the first end got the flash

  // The same selection serves again: the route change stores its rats the same way but marks it
  // with its own status.
  EXPECT_EQ(DDM_SigRouteChange_RatsAppend(ctx, EditSink_Members(), view, sel, 0, 0, 3000, 0, 4, 2, 7), 1);
  EXPECT_EQ(LiveRats(3).back()->status, kRatsByRouteChange);
}

// A net above 32767 is named whole in its report, never cut to 16 bits;
// while others have joined, the client refuses that report with its box.
TEST_F(DelBox, ARatsOfANetAbove32767IsReportedWholeOrRefused) {
  for (int members : {1, 2}) {
    SCOPED_TRACE(members);
    AddString(40000, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 5000, 0}});
    // The first pass leaves its string in the net, so the second pass has to select index 1 to get
    // its own.
    SelectObj* sel = Sel(40000, kPageCodeSigString, members - 1);
    TZMC_TestTakeReports();
    TZMC_TestSetMemberList(members);
    if (members > 1) tolva::test::MsgBoxScript::Expect("ネット番号 40000 は");
    EXPECT_EQ(DDM_SigDelete_RatsAppend(ctx, EditSink_Members(), view, sel, 0, 0, 5000, 0, 4, 2, 7), 1);
    // Back to one member before the checks, so that a failure there does not leave the setting to
    // later tests.
    TZMC_TestSetMemberList(1);
    EXPECT_EQ(LiveRats(40000).size(), size_t(members)) << "the design has it either way";
    int named = 0;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      // Other reports, such as a pin's flash, are passed over; only those for rats are counted.
      if (r.dataCode != kPageCodeRats) continue;
      EXPECT_EQ(r.levelOrMode, 40000);
      ++named;
    }
    EXPECT_EQ(named, members == 1 ? 1 : 0);
  }
}

TEST_F(DelBox, MarkedRatsEndDeletedAndAreReplacedOnlyInRatsMode) {
  // The extra 0x4 shows that the delete replaces the whole status: it ends as kSigStsDeleted
  // alone, without the mark or the 0x4.
  AddRats(3, 1, 1, {0, 0}, {5000, 0}, kRatsBoxMark | 0x4);
  AddRats(3, 1, 1, {0, 9000}, {5000, 9000});
  Net(3)->ratsLevel = 4;
  Net(3)->ratsLineNo = 2;
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_SigDataDelete_Box(ctx, EditSink_Members(), view, 0, 7), 1);
  EXPECT_EQ(RatsOf(3)[0]->status, kSigStsDeleted);
  EXPECT_EQ(LiveRats(3).size(), 1u);
  auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcDelete, kPageCodeRats, 0, 0, RatsOf(3)[0]->elementNo, 0, 0, 0}));

  AddRats(3, 1, 1, {0, 0}, {5000, 0}, kRatsBoxMark);
  // The pin at 5000,0 lies on the second end of the marked rats and on neither end of the other,
  // which gives endFlags 2 below.
  AddPart({{1, 5000, 0, 3, 5}});
  EXPECT_EQ(DDM_SigDataDelete_Box(ctx, EditSink_Members(), view, 1, 7), 1);
  const auto live = LiveRats(3);
  // The two are the unmarked rats at y 9000 and the replacement; both marked ones are deleted by
  // now.
  ASSERT_EQ(live.size(), 2u);
  const Rats& fresh = *live[1];
  // The replacement carries the box mark as well, unlike a rats made from a single section, whose
  // status is kRatsByDelete alone.
  EXPECT_EQ(fresh.status, kRatsByDelete | kRatsBoxMark);
  EXPECT_EQ(fresh.level, 4);
  EXPECT_EQ(fresh.lineNo, 2);
  EXPECT_EQ(fresh.x2, 5000);
  EXPECT_EQ(fresh.endFlags, 2);  // a pin pad at the second end only
}

TEST_F(DelBox, WithoutARatsLevelTheNetOnlyGetsTheFlashes) {
  AddRats(3, 1, 1, {0, 0}, {5000, 0}, kRatsBoxMark);
  Net(3)->ratsLevel = 0;
  // The line number is valid and rats mode is on, so only the zero level can keep the replacement
  // from being made.
  Net(3)->ratsLineNo = 2;
  EXPECT_EQ(DDM_SigDataDelete_Box(ctx, EditSink_Members(), view, 1, 7), 1);
  EXPECT_TRUE(LiveRats(3).empty());
}

TEST_F(DelBox, MarkedViasAreDeletedAndReported) {
  SigVia* marked = AddVia(3, 1, 0, 0);
  marked->status |= kRatsBoxMark;
  marked->elementNo = 31;
  AddVia(3, 1, 5000, 0);
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_SigDataDelete_Box(ctx, EditSink_Members(), view, 0, 7), 1);
  std::vector<uint32_t> status;
  ForEachNetPage(ctx, kPageCodeSigVia, [&](NetGrpData*, int32_t, void* page) {
    for (int32_t r = 0; r < SigPageCount(ctx, page); ++r)
      status.push_back(static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r))->status);
    return false;
  });
  // A via keeps its mark and gains the deleted bit, where a rats has its status replaced; the
  // unmarked via stays at 0.
  EXPECT_EQ(status, (std::vector<uint32_t>{kRatsBoxMark | kSigStsDeleted, 0}));
  const auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcDelete, kPageCodeSigVia, 0, 0, 31, 0, 0, 0}));
}

TEST_F(DelBox, RatsMadeForBoxedSegmentsAreNotTakenForMarkedRats) {
  Net(3)->ratsLevel = 4;
  Net(3)->ratsLineNo = 2;
  // The string page comes before the rats page in the net's list.
  AddString(3, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 5000, 0}, {kSigPointLine, 10000, 0}});
  // One marked point and one marked rats give two new rats. If the one made for the segment were
  // then taken for a marked one, there would be a second delete and a third register.
  SigStringPoint(StringOf(3), 1)->marks = kSigPtMarkWork;
  AddRats(3, 1, 1, {0, 9000}, {5000, 9000}, kRatsBoxMark);
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_SigDataDelete_Box(ctx, EditSink_Members(), view, 1, 7), 1);
  EXPECT_EQ(LiveRats(3).size(), 2u);
  const auto r = TZMC_TestTakeReports();
  EXPECT_EQ(Count(r, kTzmcDelete, kPageCodeRats), 1);
  EXPECT_EQ(Count(r, kTzmcRegister, kPageCodeRats), 2);
}

}  // namespace
