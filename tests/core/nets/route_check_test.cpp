/*
 * Traces a route between two points of a net along its string segments and rats, then hides, shows
 * or deletes the records the route runs over. The tracer returns a heap record with its steps
 * stored behind it, or null when there is no route; the hide and delete calls take that record and
 * find the strings, vias and rats through the page numbers and indexes in its steps. Tests
 * therefore trace first, then change the design, and compare the remaining strings and the queued
 * reports.
 */
#include "core/nets/route_check.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_taper.h"
#include "tests/core/nets/rats_fixture.h"

namespace {

using select_test::Pt;
using XY = std::pair<int32_t, int32_t>;
using Polys = std::vector<std::vector<XY>>;

constexpr uint16_t F = kSigPointFirst, L = kSigPointLine;

// Owns each route record until TearDown, so a test that leaves early on a failed ASSERT does not
// leak it.
struct RouteCheck : rats_test::RatsDesign {
  MemberSink members;
  std::vector<RouteCheckRec*> recs;
  void TearDown() override {
    for (RouteCheckRec* r : recs) MemFree(nullptr, r, "test");
    RatsDesign::TearDown();
  }
  RouteCheckRec* Route(int16_t level, FmtXY a, FmtXY b) {
    RouteCheckRec* r = DDM_SigRouteCheck(ctx, 5, level, a.x, a.y, b.x, b.y);
    // A null result is not kept, which leaves TearDown with real records only.
    if (r) recs.push_back(r);
    return r;
  }
  // Every string of the net as point lists (live ones only).
  Polys Strings() {
    Polys out;
    // Returning false from the callbacks lets the walk go on; strings come out in page order,
    // which the expected lists rely on.
    ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
      if (grp->netNo != 5) return false;
      ForEachStringOf(ctx, page, [&](SigStringData* s) {
        if (s->status & kSigStsDeleted) return false;
        std::vector<XY> pts;
        for (int32_t k = 0; k < s->used; ++k) pts.push_back({SigStringPoint(s, k)->x, SigStringPoint(s, k)->y});
        out.push_back(pts);
        return false;
      });
      return false;
    });
    return out;
  }
  std::vector<int32_t> Segments(const RouteCheckRec* r) {
    std::vector<int32_t> out;
    // The accessor wants a mutable record, but the steps are only read here.
    for (int32_t k = 0; k < r->stepCount; ++k) out.push_back(RouteCheckSteps(const_cast<RouteCheckRec*>(r))[k].segmentIndex);
    return out;
  }
};

TEST_F(RouteCheck, NothingAtTheStartGivesNoRoute) {
  // The point (500, 500) is far off the line, so the trace has nothing to start from.
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}});
  EXPECT_EQ(Route(1, {500, 500}, {1000, 0}), nullptr);
  // The string is on another level than the start level.
  EXPECT_EQ(Route(2, {0, 0}, {1000, 0}), nullptr);
}

TEST_F(RouteCheck, FollowsStringsAndRatsToTheEnd) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 2000, 0}});
  AddRats(5, 3, 1, {2000, 0}, {2000, 5000});
  RouteCheckRec* r = Route(1, {0, 0}, {2000, 5000});
  ASSERT_NE(r, nullptr);
  // One step per segment, not per string: segments 0 and 1, then the rats. The rats is on level 3
  // and the string on level 1, yet no via is needed to pass between them.
  ASSERT_EQ(r->stepCount, 3);
  RouteCheckStep* s = RouteCheckSteps(r);
  EXPECT_EQ(s[0].pageCode, kPageCodeSigString);
  EXPECT_EQ(s[1].segmentIndex, 1);
  EXPECT_EQ(s[2].pageCode, kPageCodeRats);
  // The low two bits tell at which end the route enters the step; other bits, such as the branch
  // bit, have to be masked off.
  EXPECT_EQ(s[2].endWord & 3u, kRouteStepEnd1);
  EXPECT_EQ(s[2].level, 3);
  // Backwards: the string segments are entered at their second ends.
  r = Route(3, {2000, 5000}, {0, 0});
  ASSERT_NE(r, nullptr);
  // Step 0 is now the rats, so step 1 is segment 1, entered at (2000, 0), its second end.
  EXPECT_EQ(RouteCheckSteps(r)[1].endWord & 3u, kRouteStepEnd2);
}

TEST_F(RouteCheck, NoRouteChangesLevelThroughAVia) {
  ViaPad(2, 1, 1);
  ViaPad(2, 2, 1);
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}});
  // The via has pads on both levels and both strings end on it, yet the trace does not cross from
  // level 1 to level 2.
  AddVia(5, 2, 1000, 0);
  AddString(5, 2, 1, {{F, 1000, 0}, {L, 2000, 0}});
  EXPECT_EQ(Route(1, {0, 0}, {2000, 0}), nullptr);
  // Ending on the via is fine.
  EXPECT_NE(Route(1, {0, 0}, {1000, 0}), nullptr);
}

TEST_F(RouteCheck, AnEndOnAPinUsesAnyOfItsPadLevels) {
  ViaPad(3, 1, 1);
  ViaPad(3, 2, 1);
  AddPart({{3, 0, 0, 5, 0}});
  AddString(5, 2, 1, {{F, 0, 0}, {L, 1000, 0}});
  // The start asks for level 1, where there is no string; the pin's pad on level 2 is what lets
  // the route begin.
  EXPECT_NE(Route(1, {0, 0}, {1000, 0}), nullptr);
}

TEST_F(RouteCheck, OnlyTheStepsBehindTheLastBranchAreHiddenAndDeleted) {
  // A-P on one string, P-B on another, P-C a third: P is a branch point.
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}});
  AddString(5, 1, 1, {{F, 1000, 0}, {L, 2000, 0}});
  AddString(5, 1, 1, {{F, 1000, 0}, {L, 1000, 900}});
  RouteCheckRec* r = Route(1, {0, 0}, {2000, 0});
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->stepCount, 2);
  // The branch bit sits on the step that leaves P, not on the one that arrives there. Hiding and
  // deleting cover the steps from that one on, so A-P stays untouched.
  EXPECT_FALSE(RouteCheckSteps(r)[0].endWord & kRouteStepBranch);
  EXPECT_TRUE(RouteCheckSteps(r)[1].endWord & kRouteStepBranch);
  EXPECT_EQ(DDM_OldRouteHidden(ctx, view, r, 1), 1);
  std::vector<SigStringData*> all;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
    // Taking just record 0 of each page works because each string here has a page of its own, as
    // the size check confirms; all[1] is then P-B.
    all.push_back(static_cast<SigStringData*>(SigVarRecord(page, 0)));
    return false;
  });
  ASSERT_EQ(all.size(), 3u);
  EXPECT_FALSE(SigStringPoint(all[0], 0)->marks & kSigPtMarkHidden);
  EXPECT_TRUE(SigStringPoint(all[1], 0)->marks & kSigPtMarkHidden);
  // The last argument switches between hiding (1) and showing again (0), and the same record
  // serves for both.
  EXPECT_EQ(DDM_OldRouteHidden(ctx, view, r, 0), 1);
  EXPECT_FALSE(SigStringPoint(all[1], 0)->marks & kSigPtMarkHidden);
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_OldRouteDelete(ctx, members, r), 1);
  // A-P and P-C remain, since P-C was never part of the route.
  EXPECT_EQ(Strings(), (Polys{{{0, 0}, {1000, 0}}, {{1000, 0}, {1000, 900}}}));
  // The whole string went: one update report of the deleted string.
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcUpdate);
  EXPECT_EQ(reports[0].dataCode, kPageCodeSigString);
  EXPECT_EQ(reports[0].levelOrMode, 0);
  EXPECT_EQ(reports[0].elementNo, all[1]->elementNo);
}

TEST_F(RouteCheck, DeletingPartOfAStringStoresTheTailAndReportsTapers) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 2000, 0}, {L, 3000, 0}, {L, 4000, 0}});
  SigStringData* s = StringOf(5);
  s->elementNo = 70;
  // One taper on each segment that will go, with different end flags, to see both reported with
  // their own values.
  AddTaper(5, s, 1, kTaperStsAtFirst)->elementNo = 81;
  AddTaper(5, s, 2, kTaperStsAtSecond)->elementNo = 82;
  // The route covers segments 1 and 2 (points 1 to 3).
  AddRats(5, 1, 1, {-500, 0}, {1000, 0});
  RouteCheckRec* r = Route(1, {1000, 0}, {3000, 0});
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Segments(r), (std::vector<int32_t>{1, 2}));
  TZMC_TestTakeReports();
  // The new string takes 501 and its two points 502 and 503.
  TZMC_TestSetElementCounter(500);
  EXPECT_EQ(DDM_OldRouteDelete(ctx, members, r), 1);
  // Points 0 and 1 stay in the old string; points 3 and 4 move to a new one. Point 2 lies inside
  // the route and vanishes.
  EXPECT_EQ(Strings(), (Polys{{{0, 0}, {1000, 0}}, {{3000, 0}, {4000, 0}}}));
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  // Two tapers deleted and the tail registered; the shortened front part sends no report.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].operation, kTzmcDelete);
  EXPECT_EQ(reports[0].dataCode, kPageCodeSigTaper);
  EXPECT_EQ(reports[0].levelOrMode, 5);
  EXPECT_EQ(reports[0].elementNo, 81);
  // A taper is identified by its string's element number, its segment index and its status, since
  // the string is about to change.
  EXPECT_EQ(reports[0].values[0], 70);
  EXPECT_EQ(reports[0].values[1], 1);
  EXPECT_EQ(reports[0].values[2], int32_t(kTaperStsAtFirst));
  EXPECT_EQ(reports[0].payload.size(), 74u);
  EXPECT_EQ(reports[1].elementNo, 82);
  EXPECT_EQ(reports[1].values[1], 2);
  EXPECT_EQ(reports[2].operation, kTzmcRegister);
  EXPECT_EQ(reports[2].dataCode, kPageCodeSigString);
  EXPECT_EQ(reports[2].levelOrMode, 5);
  EXPECT_EQ(reports[2].elementNo, 0);
  // A header of 54 bytes and 26 for each of the two points, 106 in all.
  ASSERT_EQ(reports[2].payload.size(), size_t(54 + 26 * 2));
  const auto* tail = reinterpret_cast<const SigStringData*>(reports[2].payload.data());
  EXPECT_EQ(tail->elementNo, 501);
  // This was a line point inside the old string; as the start of a string of its own it has to
  // become a first point.
  EXPECT_EQ(SigStringPoint(tail, 0)->kind, kSigPointFirst);
  EXPECT_EQ(SigStringPoint(tail, 1)->elementNo, 503);
}

TEST_F(RouteCheck, AOnePointRemainderIsNotStored) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 2000, 0}});
  // The last segment goes: the point behind it is no string of its own.
  RouteCheckRec* r = Route(1, {2000, 0}, {1000, 0});
  ASSERT_NE(r, nullptr);
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_OldRouteDelete(ctx, members, r), 1);
  EXPECT_EQ(Strings(), (Polys{{{0, 0}, {1000, 0}}}));
  // No taper was on the segment and no tail is stored, so there is nothing to report, not even the
  // shortening.
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(RouteCheck, ViaAndRatsStepsAreDeletedTheViaReported) {
  SigVia* v = AddVia(5, 1, 0, 0);
  v->elementNo = 44;
  AddRats(5, 1, 1, {0, 0}, {10, 0});
  NetGrpData* grp = Net(5);
  DAMPageNo viaPage = 0, ratsPage = 0;
  for (int32_t i = 0; i < grp->count; ++i) {
    if (NetGrpDataPage(ctx, grp, i, kPageCodeSigVia)) viaPage = NetGrpPageAt(grp, i);
    if (NetGrpDataPage(ctx, grp, i, kPageCodeRats)) ratsPage = NetGrpPageAt(grp, i);
  }
  // Built by hand to get a via step and a rats step in one record. The steps lie directly behind
  // the header, so the block must have room for both.
  auto* r = static_cast<RouteCheckRec*>(MemAlloc(nullptr, sizeof(RouteCheckRec) + 2 * sizeof(RouteCheckStep), "t"));
  recs.push_back(r);
  r->netNo = 5;
  r->stepCount = 2;
  // Each record is the first in its page, hence index 0. Neither step has the branch bit, and both
  // are processed.
  RouteCheckSteps(r)[0] = {kRouteStepEnd1, kPageCodeSigVia, viaPage, 0, 0, 1};
  RouteCheckSteps(r)[1] = {kRouteStepEnd1, kPageCodeRats, ratsPage, 0, 0, 1};
  EXPECT_EQ(DDM_OldRouteHidden(ctx, view, r, 1), 1);
  EXPECT_TRUE(v->status & kSigStsHidden);
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_OldRouteDelete(ctx, members, r), 1);
  EXPECT_TRUE(v->status & kSigStsDeleted);
  EXPECT_TRUE(AllRats(5)[0]->status & kSigStsDeleted);
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  // Only the via is reported; the rats is deleted silently.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcUpdate);
  EXPECT_EQ(reports[0].dataCode, kPageCodeSigVia);
  EXPECT_EQ(reports[0].elementNo, 44);
  EXPECT_EQ(reports[0].payload.size(), 36u);
}

}  // namespace
