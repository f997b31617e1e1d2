/*
 * Checks how a new corner is put into a segment of a signal string, in the two steps the command
 * takes. The proposal splits the picked segment at the new point into a routing buffer, hides the
 * string and fills a display buffer. The update then turns that routing buffer into a new string,
 * moves the tapers over and marks the old string deleted. The same selection and routing buffer
 * have to go through both steps, in this order. The reports taken after the update show what was
 * told, and in which order.
 */
#include "core/editops/sig_corner_add.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/editops/corner_edit_common.h"
#include "core/nets/sig_disp_tmp.h"
#include "tests/core/editops/route_board.h"
#include "tests/core/editops/taper_fixture.h"

namespace {

using route_board::Head;
using route_board::ReportHead;
using taper_test::F;
using taper_test::Fil;
using taper_test::L;

// Minimum line length 1000; a routing buffer b and a display buffer d.
struct CAdd : taper_test::TaperDesign {
  SigPlaceTmp* b = nullptr;
  SigPlaceTmp* d = nullptr;
  // 99 and -1 are start values the call is not expected to give, so a test notices when result or
  // length was not written.
  int result = 99;
  int32_t length = -1;
  void SetUp() override {
    TaperDesign::SetUp();
    ENV_SetLineLenMin(env, 1000);
    b = DDM_SigPlace_TmpStart(ctx);
    d = DDM_SigPlace_TmpStart(ctx);
  }
  void TearDown() override {
    DDM_SigPlace_TmpEnd(ctx, b);
    DDM_SigPlace_TmpEnd(ctx, d);
    TaperDesign::TearDown();
  }
  // The command's proposal step for the new point p.
  void Propose(SelectObj* sel, FmtXY p) {
    SigPlaceTmp* moved = DDM_SigCAddAppendCorner(ctx, view, sel, b, p.x, p.y, 0, &result, &length, &d, 0, nullptr,
                                                 nullptr);
    // A failed check leaves b as it was, so the teardown still has a buffer to end.
    ASSERT_NE(moved, nullptr);
    // The call may hand back another buffer than it was given. The old pointer must not be used
    // after it, by the update or by the teardown.
    b = moved;
  }
  std::vector<std::pair<int32_t, int32_t>> Points(const SigStringData* s) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; i < s->used; ++i) out.emplace_back(SigStringPoint(s, i)->x, SigStringPoint(s, i)->y);
    return out;
  }
  SigStringData* Live(int32_t net) {
    for (SigStringData* s : Strings(net))
      if (!(s->status & kSigStsDeleted)) return s;
    return nullptr;
  }
};

TEST_F(CAdd, EitherNewLineTooShortLeavesTheBufferAsItWas) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}, {L, 200000, 0}});
  SelectObj* sel = SegSel(1, s, 0);
  // The new point is 500 from the start at (0, 0), below the minimum of 1000.
  Propose(sel, {500, 0});  // the first line
  EXPECT_EQ(result, -31);
  EXPECT_EQ(b->count, 0);
  EXPECT_EQ(length, 0);
  // The first line is about 99500 long and passes. The second, from (99500, 300) to (100000, 0),
  // is only about 583.
  Propose(sel, {99500, 300});  // the second line: the first is rolled back
  EXPECT_EQ(result, -31);
  EXPECT_EQ(b->count, 0);
  EXPECT_EQ(length, 0);
  // A refused proposal must leave the string visible, as nothing stands in for it.
  EXPECT_EQ(s->status & kSigStsHidden, 0u);
}

TEST_F(CAdd, TheProposalAndTheUpdateReplaceTheString) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}, {L, 100000, 100000}});
  const int32_t oldElement = s->elementNo;
  SelectObj* sel = SegSel(1, s, 0);
  Propose(sel, {50000, 30000});
  ASSERT_EQ(result, 0);
  ASSERT_EQ(b->count, 2);
  for (int32_t i = 0; i < 2; ++i) EXPECT_NE(SigPlaceTmpItems(b)[i].flags & kPlaceItemHidden, 0u);
  // Each of the two lines is rounded before adding: 58309.52 becomes 58310, and twice that is
  // 116620. Rounding the sum would give 116619.
  EXPECT_EQ(length, 2 * int32_t(std::lround(std::hypot(50000.0, 30000.0))));
  EXPECT_NE(s->status & kSigStsHidden, 0u);
  // The display buffer holds the string as it would become.
  ASSERT_EQ(d->count, 3);
  EXPECT_EQ(SigPlaceTmpItems(d)[0].u.line.x2, 50000);
  EXPECT_EQ(SigPlaceTmpItems(d)[1].u.line.x1, 50000);

  // A start-side taper on the split segment's start.
  SigTaper* t = AddTaper(1, s, 0, kTaperStsAtFirst);
  t->elementNo = 55;
  // The two marks are set by hand so that the test can see the update clear them.
  t->status |= kSigStsHidden | kSigStsInUse;
  TZMC_TestTakeReports();
  // The counter is set so that the new numbers are known: the string gets 701 and its four points
  // 702 to 705.
  TZMC_TestSetElementCounter(700);
  EXPECT_EQ(DDM_CAdd_UpdateData(ctx, 0, sel, b), 0);
  SigStringData* now = Live(1);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(Points(now), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {50000, 30000}, {100000, 0},
                                                                   {100000, 100000}}));
  EXPECT_EQ(now->elementNo, 701);
  EXPECT_EQ(SigStringPoint(now, 3)->elementNo, 705);
  // The taper keeps its place at the start point, but its far end follows the segment, which now
  // ends at the new corner.
  EXPECT_EQ(t->farX, 50000);
  EXPECT_EQ(t->farY, 30000);
  EXPECT_EQ(t->status & (kSigStsHidden | kSigStsInUse), 0u);
  std::vector<ReportHead> heads;
  for (const TzmcReport& r : TZMC_TestTakeReports()) heads.push_back(Head(r));
  // The new string is told before the old one is deleted, with the taper's change in between.
  const std::vector<ReportHead> want = {{kTzmcRegister, kPageCodeSigString, 0, 1, 0, 0, 0, 0},
                                        {kTzmcUpdate, kPageCodeSigTaper, 0, 0, 55, 0, 0, 0},
                                        {kTzmcDelete, kPageCodeSigString, 0, 0, oldElement, 0, 0, 0}};
  EXPECT_EQ(heads, want);
  // The old string is deleted and owns no taper page any more.
  ASSERT_EQ(Strings(1).size(), 2u);
  // The new string may stand before or after the old one in the page, so the order is not relied
  // on.
  SigStringData* old = Strings(1)[0] == now ? Strings(1)[1] : Strings(1)[0];
  EXPECT_NE(old->status & kSigStsDeleted, 0u);
  // The taper page passes from the old string to the new one. If both kept it, one set of tapers
  // would have two owners.
  EXPECT_EQ(SigStringPoint(old, 0)->taperPage, 0u);
  EXPECT_NE(SigStringPoint(now, 0)->taperPage, 0u);
}

TEST_F(CAdd, FilletsAtTheSegmentEndsAreKeptUnlessTheyNoLongerFit) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {Fil, 100000, 0, 10000}, {Fil, 100000, 100000, 10000},
                                {L, 200000, 100000}});
  SelectObj* sel = SegSel(1, s, 1);
  // The check turns the fillet at the segment's start into a sharp corner for the time of the
  // edit. The proposal puts it back.
  ASSERT_EQ(DDM_SigLineFilletCheck(ctx, view, sel, 1), 1);
  EXPECT_EQ(SigStringPoint(s, 1)->kind, L);
  Propose(sel, {130000, 50000});
  ASSERT_EQ(result, 0);
  EXPECT_EQ(SigStringPoint(s, 1)->kind, Fil);  // put back
  EXPECT_EQ(SigStringPoint(s, 2)->kind, Fil);
  ASSERT_EQ(DDM_CAdd_UpdateData(ctx, 0, sel, b), 0);
  SigStringData* now = Live(1);
  ASSERT_NE(now, nullptr);
  // Four points and the new one at index 2, so the second fillet moves from index 2 to 3.
  ASSERT_EQ(now->used, 5);
  EXPECT_EQ(SigStringPoint(now, 1)->kind, Fil);
  EXPECT_EQ(SigStringPoint(now, 1)->value, 10000);
  EXPECT_EQ(SigStringPoint(now, 3)->kind, Fil);
}

TEST_F(CAdd, AFilletThatNoLongerFitsBecomesSharp) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {Fil, 100000, 0, 10000}, {L, 100000, 100000}});
  SelectObj* sel = SegSel(1, s, 1);
  ASSERT_EQ(DDM_SigLineFilletCheck(ctx, view, sel, 1), 1);
  // The new point 3000 from the fillet corner, almost back along the first segment.
  Propose(sel, {97000, 500});
  // The line from the corner to the new point is about 3041 long. That is above the minimum of
  // 1000, so the corner is accepted, but a fillet of 10000 has no room on it.
  ASSERT_EQ(result, 0);
  ASSERT_EQ(DDM_CAdd_UpdateData(ctx, 0, sel, b), 0);
  SigStringData* now = Live(1);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(SigStringPoint(now, 1)->kind, L);
}

TEST_F(CAdd, AStringThatWouldOutgrowARecordIsLeftWithItsTapers) {
  tolva::test::StringBuf buf(kSigStringMaxPoints);
  // The string is filled up to the largest number of points. The zigzag in y keeps neighbouring
  // segments from lying on one line.
  for (int32_t i = 0; i < kSigStringMaxPoints; ++i) buf.Add(i ? L : F, 10000 * i, (i % 2) * 10000);
  buf.head()->level = 1;
  buf.head()->lineNo = 1;
  Net(1);
  DAMPageNo no{};
  ASSERT_GE(DDM_RegistorSigLine2(ctx, buf.data(), 1, Name(1).c_str(), "", &no), 0);
  SigStringData* s = Strings(1)[0];
  SigTaper* t = AddTaper(1, s, 0, kTaperStsAtFirst);
  SelectObj* sel = SegSel(1, s, 0);
  Propose(sel, {0, 10000});
  ASSERT_EQ(result, 0);
  TZMC_TestTakeReports();
  // The proposal still succeeds and the update also returns 0, so only the missing reports and the
  // unchanged string show that nothing was done.
  EXPECT_EQ(DDM_CAdd_UpdateData(ctx, 0, sel, b), 0);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  ASSERT_EQ(Strings(1).size(), 1u);
  EXPECT_EQ(Strings(1)[0]->status & kSigStsDeleted, 0u);
  EXPECT_EQ(t->farX, 1000);
  EXPECT_NE(SigStringPoint(Strings(1)[0], 0)->taperPage, 0u);
}

TEST_F(CAdd, NothingPickedGivesNull) {
  // The call is made directly because Propose expects a buffer back, while here null is the right
  // answer and b stays in the fixture's hands.
  EXPECT_EQ(DDM_SigCAddAppendCorner(ctx, view, nullptr, b, 0, 0, 0, &result, &length, &d, 0, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(DDM_CAdd_UpdateData(ctx, 0, nullptr, b), 0);
}

}  // namespace
