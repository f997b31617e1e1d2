/*
 * Checks how a corner is taken out of a signal string, or out of the joint of two strings, so that
 * its neighbours A and B are joined by one line. The display pass comes first: it finds A and B,
 * works out the change in length and may reorder the selection. The update then takes that
 * selection with A and B, writes the new string, settles the tapers and deletes what was replaced.
 * What it did is read from the pages and from the reports, which go to the members or to a sink
 * given by the test.
 */
#include "core/editops/sig_corner_delete.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/editops/sig_disp_append.h"
#include "core/nets/sig_taper_point.h"
#include "tests/core/editops/route_board.h"
#include "tests/core/editops/taper_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

using route_board::Head;
using route_board::ReportHead;
using taper_test::F;
using taper_test::Fil;
using taper_test::L;
using XY = std::vector<std::pair<int32_t, int32_t>>;

// Minimum line length 1000; line row 2 has the pad's aperture of 600.
struct CDel : taper_test::TaperDesign {
  SigPlaceTmp* d = nullptr;
  // The display pass fills a and b, and the update needs them, so they are kept between the two
  // calls.
  FmtXY a{}, b{};
  int32_t change = 0;
  void SetUp() override {
    TaperDesign::SetUp();
    ENV_SetLineLenMin(env, 1000);
    d = DDM_SigPlace_TmpStart(ctx);
  }
  void TearDown() override {
    DDM_SigPlace_TmpEnd(ctx, d);
    TaperDesign::TearDown();
  }
  SelectObj* Two(const SigStringData* s1, int32_t c1, const SigStringData* s2, int32_t c2) {
    SelectObj* sel = nullptr;
    // Going through the pairs on the outside puts the entry of s1 first whatever order the strings
    // have in the pages. Only strings of net 1 are found.
    for (auto [s, c] : {std::pair{s1, c1}, std::pair{s2, c2}})
      for (const At& at : StringsAt(1))
        if (at.s == s)
          sel = DDM_SelectObj_AddData(ctx, sel, 0, int32_t(at.page), at.index, c, 0, 0,
                                      int32_t(DAM_GetPageNo(dam(), Net(1))), 0, 0, 0, 0);
    return Keep(sel);
  }
  // Display pass, then the update, as the command runs them; told to the
  // members unless a sink is given.
  void Delete(SelectObj* sel, EditSink& sink = EditSink_Members()) {
    SigPlaceTmp* moved = DDM_SigLine_CDelDispDataUpdate(ctx, view, sel, d, 0, &a, &b, &change, 0);
    ASSERT_NE(moved, nullptr);
    // The buffer may have been replaced during the pass, so the returned one is kept for the next
    // call and for the teardown.
    d = moved;
    ASSERT_EQ(DDM_CDel_UpdateData(ctx, sink, 0, sel, a, b), 0);
  }
  std::vector<SigStringData*> Live(int32_t net) {
    std::vector<SigStringData*> out;
    for (SigStringData* s : Strings(net))
      if (!(s->status & kSigStsDeleted)) out.push_back(s);
    return out;
  }
  static XY Points(const SigStringData* s) {
    XY out;
    for (int32_t i = 0; i < s->used; ++i) out.emplace_back(SigStringPoint(s, i)->x, SigStringPoint(s, i)->y);
    return out;
  }
  static std::vector<uint16_t> Kinds(const SigStringData* s) {
    std::vector<uint16_t> out;
    for (int32_t i = 0; i < s->used; ++i) out.push_back(SigStringPoint(s, i)->kind);
    return out;
  }
};

TEST_F(CDel, TheMiddleOfAThreePointStringLeavesItsEnds) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 50000, 40000}, {L, 100000, 0}});
  const int32_t old = s->elementNo;
  SelectObj* sel = SegSel(1, s, 1);
  // The command shows the string as it is before it asks.
  d = DDM_SigLine_DispAppendString(ctx, d, Net(1), s);
  ASSERT_NE(d, nullptr);
  TZMC_TestTakeReports();
  TZMC_TestSetElementCounter(800);
  Delete(sel);
  // The way over the corner was 128062 long and the straight line is 100000, so the change is
  // negative, -28062.
  EXPECT_EQ(change, -28062);  // the corner was a detour of 2 x 64031.24
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(b.x, 100000);
  const auto live = Live(1);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(Points(live[0]), (XY{{0, 0}, {100000, 0}}));
  EXPECT_EQ(Kinds(live[0]), (std::vector<uint16_t>{F, L}));
  // From the counter at 800 the string takes 801 and its two points 802 and 803.
  EXPECT_EQ(live[0]->elementNo, 801);
  EXPECT_EQ(SigStringPoint(live[0], 1)->elementNo, 803);
  // The first point also holds the length of the line that leaves it, renewed for the longer line.
  EXPECT_EQ(SigStringPoint(live[0], 0)->value, 100000);
  std::vector<ReportHead> heads;
  for (const TzmcReport& r : TZMC_TestTakeReports()) heads.push_back(Head(r));
  EXPECT_EQ(heads, (std::vector<ReportHead>{{kTzmcRegister, kPageCodeSigString, 0, 1, 0, 0, 0, 0},
                                            {kTzmcDelete, kPageCodeSigString, 0, 0, old, 0, 0, 0}}));
}

TEST_F(CDel, FilletedNeighboursTurnSharpTogetherButOneAloneStays) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {Fil, 100000, 0, 10000}, {L, 200000, 50000}, {Fil, 300000, 0, 10000},
                                {L, 400000, 0}});
  // Points 1 and 3 become the two ends of one new line. They lie 200000 apart, so lack of room is
  // not what turns both fillets of 10000 sharp.
  Delete(SegSel(1, s, 2));
  auto live = Live(1);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(Kinds(live[0]), (std::vector<uint16_t>{F, L, L, L}));

  SigStringData* t = Str(2, 1, {{F, 0, 500000}, {Fil, 100000, 500000, 10000}, {L, 200000, 600000},
                                {L, 100000, 700000}});
  // Here only point 1 has a fillet. The other neighbour is the string's last point, so the fillet
  // stays with its value.
  Delete(SegSel(2, t, 2));
  live = Live(2);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(Kinds(live[0]), (std::vector<uint16_t>{F, Fil, L}));
  EXPECT_EQ(SigStringPoint(live[0], 1)->value, 10000);
}

TEST_F(CDel, AJointWhoseSecondStringHasTwoPointsExtendsTheFirst) {
  SigStringData* s1 = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}});
  SigStringData* s2 = Str(1, 1, {{F, 100000, 0}, {L, 200000, 50000}});
  // Point 1 of the first string and point 0 of the second are both at (100000, 0), and that is the
  // corner to go.
  SelectObj* sel = Two(s1, 1, s2, 0);
  Delete(sel);
  const auto live = Live(1);
  ASSERT_EQ(live.size(), 1u);
  // The first string's end moves to the far end of the second, which has no points left of its own
  // and disappears.
  EXPECT_EQ(Points(live[0]), (XY{{0, 0}, {200000, 50000}}));
  // Neither string had a fillet at the joint: the entries were exchanged
  // and A, B follow the string that lost its end.
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(b.x, 200000);
}

TEST_F(CDel, ASecondStringMeetingTheJointInsideChangesNothing) {
  SigStringData* s1 = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}});
  SigStringData* s2 = Str(1, 1, {{F, 100000, -50000}, {L, 100000, 0}, {L, 100000, 50000}});
  // The joint is the middle point of the second string, so a third line leaves it and there is no
  // single pair of ends to connect.
  SelectObj* sel = Two(s1, 1, s2, 1);
  // A copy is kept because the display pass may exchange the entries in place. A reference would
  // change along with them and prove nothing.
  const SelectGrpData first = sel->grp[0]->data[0];
  EXPECT_EQ(DDM_SigLine_CDelDispDataUpdate(ctx, view, sel, d, 0, &a, &b, &change, 0), d);
  EXPECT_EQ(sel->grp[0]->data[0].pageNo, first.pageNo);  // not reordered
  EXPECT_EQ(sel->grp[0]->data[0].index, first.index);
  TZMC_TestTakeReports();
  // The update is called even so, and must find for itself that there is nothing to do.
  EXPECT_EQ(DDM_CDel_UpdateData(ctx, EditSink_Members(), 0, sel, a, b), 0);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(Live(1).size(), 2u);
}

TEST_F(CDel, TapersAtTheCornerGoAndThoseAimedAtItEndAtTheNewEnds) {
  SigStringData* s = Str(1, 2, {{F, 0, 0}, {L, 100000, 40000}, {L, 200000, 0}});
  SigTaper* before = AddTaper(1, s, 0, kTaperStsAtFirst);  // pad at point 0, aimed at the corner
  // The numbers 61 and 62 are set by hand to tell the two tapers apart in the reports.
  before->elementNo = 61;
  SigTaper* at = AddTaper(1, s, 1, kTaperStsAtSecond);
  at->elementNo = 62;
  const int32_t old = s->elementNo;
  SelectObj* sel = SegSel(1, s, 1);
  // The tapers as they will be: the one before the corner re-aimed at B.
  SigPlaceTmp* shown = DDM_SigLine_CDel_TDData2Line(ctx, 0, sel, 0, {0, 0}, {200000, 0}, nullptr);
  EXPECT_NE(shown, nullptr);
  // The first buffer is passed on and the returned one takes its place, so only the last one is
  // ended below.
  SigPlaceTmp* current = DDM_SigLine_CDel_TDData2Line(ctx, 0, sel, 1, {0, 0}, {200000, 0}, shown);
  EXPECT_NE(current, nullptr);
  DDM_SigPlace_TmpEnd(ctx, current);

  TZMC_TestTakeReports();
  Delete(sel);
  // The taper was aimed at the corner, (100000, 40000). Its line now runs to B at (200000, 0), so
  // its far end goes there.
  EXPECT_EQ(before->farX, 200000);
  EXPECT_EQ(before->farY, 0);
  EXPECT_EQ(before->halfLineWidth, 300);  // half the aperture of line 2
  EXPECT_EQ(before->lineNo, 2);
  const auto reports = TZMC_TestTakeReports();
  ASSERT_GE(reports.size(), 2u);
  // The deletion names the taper, 62, and also its place: the old string's number and point 1. It
  // comes before the string's own deletion, while that number still means something to the
  // receiver.
  EXPECT_EQ(Head(reports[0]), (ReportHead{kTzmcDelete, kPageCodeSigTaper, 0, 1, 62, old, 1, 0xC000000}));
  EXPECT_EQ(Head(reports[1]), (ReportHead{kTzmcUpdate, kPageCodeSigTaper, 0, 0, 61, 0, 0, 0}));
  const auto live = Live(1);
  ASSERT_EQ(live.size(), 1u);
  // The new string takes over the taper page of point 0. Without it the re-aimed taper would
  // belong to no string.
  EXPECT_NE(SigStringPoint(live[0], 0)->taperPage, 0u);  // the re-aimed taper stays with its pad
}

// The update tells its sink alone, in the order the members apply it: the
// corner's tapers removed, the aimed one re-aimed, the new string, the old
// one deleted.
TEST_F(CDel, TheUpdateTellsItsSinkAloneTapersFirstThenTheStrings) {
  SigStringData* s = Str(1, 2, {{F, 0, 0}, {L, 100000, 40000}, {L, 200000, 0}});
  AddTaper(1, s, 0, kTaperStsAtFirst)->elementNo = 61;
  AddTaper(1, s, 1, kTaperStsAtSecond)->elementNo = 62;
  const int32_t old = s->elementNo;
  TZMC_TestTakeReports();
  // The sink keeps what it is told as text lines, so the order can be compared as a whole.
  tolva::test::RecordingSink sink;
  Delete(SegSel(1, s, 1), sink);
  // The deletion ran with another sink, so nothing may have reached the members as well.
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "the members heard it besides the sink";
  // The expected lines are put together here because the old string's element number is known only
  // at run time.
  char line[4][80];
  std::snprintf(line[0], sizeof line[0], "d:%x:0/1:62", kPageCodeSigTaper);
  std::snprintf(line[1], sizeof line[1], "u:%x:0/0:61", kPageCodeSigTaper);
  std::snprintf(line[2], sizeof line[2], "a:%x:0/1:0", kPageCodeSigString);
  std::snprintf(line[3], sizeof line[3], "d:%x:0/0:%d", kPageCodeSigString, old);
  EXPECT_EQ(sink.told, (std::vector<std::string>{line[0], line[1], line[2], line[3]}));
  EXPECT_TRUE(sink.shown.empty());
}

TEST_F(CDel, EndPointsAndTheProposedLine) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 50000, 40000}, {L, 100000, 0}});
  FmtXY p1{}, p2{};
  // The ends are the points before and after the picked one, here points 0 and 2 of the string.
  ASSERT_EQ(DDM_SigCDel_GetEndPoints(ctx, SegSel(1, s, 1), &p1, &p2), 1);
  EXPECT_EQ(p1.x, 0);
  EXPECT_EQ(p2.x, 100000);
  // Without a selection the answer is 0, so the caller must look at it before using the points.
  EXPECT_EQ(DDM_SigCDel_GetEndPoints(ctx, nullptr, &p1, &p2), 0);
  SigPlaceTmp* r = DDM_SigPlace_TmpStart(ctx);
  int result = 99;
  int32_t length = 0;
  // The proposal comes back in a buffer that may differ from the one passed in, and that one is
  // ended below.
  r = DDM_SigCDelMakeLine(ctx, view, SegSel(1, s, 1), r, 0, &result, &length, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(result, 0);
  // One line replaces the two that met at the corner, and its length is the distance between the
  // ends.
  EXPECT_EQ(r->count, 1);
  EXPECT_EQ(length, 100000);
  DDM_SigPlace_TmpEnd(ctx, r);
}

}  // namespace
