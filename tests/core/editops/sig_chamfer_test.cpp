/*
 * Runs the chamfer edit and its cancel on one small string and checks the points, marks, tapers
 * and change reports that result. A successful edit does not change the string in place: it makes
 * a new record and flags the old one deleted, so the tests read results through Live() and use
 * StringOf() for the record from setup. The cut leaves marks on its first point, and a cancel with
 * a null selection finds the corner through them. Reports pile up until taken, so setup drains
 * them first.
 */
#include "core/editops/sig_chamfer.h"

#include <gtest/gtest.h>

#include "core/base/check/realtime_port.h"
#include "core/base/geometry/corner.h"
#include "core/editops/chamfer_cancel.h"
#include "core/editops/corner_edit_marks.h"
#include "core/nets/sig_taper_point.h"
#include "tests/core/nets/rats_fixture.h"
#include "tests/support/test_env.h"

namespace {

constexpr uint16_t F = kSigPointFirst, L = kSigPointLine;

// Answers 1 whatever segment it is given, so the number of beeps tells how often the check ran.
int Violation(plat::Hwnd, const DRCParam*, const DDMLHead*, int16_t, int32_t, DDMContext*) { return 1; }

struct XY {
  int32_t x, y;
  bool operator==(const XY&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const XY& p) { return o << "(" << p.x << "," << p.y << ")"; }

// Net 5: a staircase of segments of 100000 with corners 1 and 2.
struct SigChamfer : rats_test::RatsDesign {
  int status = -1;
  void SetUp() override {
    RatsDesign::SetUp();
    AddString(5, 1, 1, {{F, 0, 0}, {L, 100000, 0}, {L, 100000, 100000}, {L, 200000, 100000}});
    StringOf(5)->elementNo = 40;
    TZMC_TestSetElementCounter(1000);
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    // The hook is set without naming a design, so it would stay in force for the next test if not
    // cleared.
    drcSetRealTimeCheck(nullptr);
    RatsDesign::TearDown();
  }
  // The live strings of the net, in page order.
  std::vector<SigStringData*> Live(int32_t net = 5) {
    std::vector<SigStringData*> out;
    const NetGrpData* grp = Net(net);
    // A page of another kind gives null and is skipped. Within a page the scan runs until
    // SigVarRecord returns null, so a deleted record is passed over without ending it.
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(SigVarRecord(page, k)); ++k)
          if (s->kind == kSigKindString && !(s->status & kSigStsDeleted)) out.push_back(s);
    return out;
  }
  static std::vector<XY> Points(const SigStringData* s) {
    std::vector<XY> out;
    for (int32_t k = 0; k < s->used; ++k) out.push_back({SigStringPoint(s, k)->x, SigStringPoint(s, k)->y});
    return out;
  }
  SelectObj* Corners(std::initializer_list<int32_t> points) {
    SelectObj* sel = nullptr;
    for (int32_t p : points) sel = sel ? Sel(5, kPageCodeSigString, 0, p, sel) : Sel(5, kPageCodeSigString, 0, p);
    return sel;
  }
  // A start-side taper at point 0 of the first string, its pad at (padX, 0).
  SigTaper* Taper(int32_t padX, int32_t halfPad) {
    SigTaper t;
    DDM_MakeFmtSigTaper(ctx, 1, 1, 0, 0, 0, 100000, 0, padX, 0, 0, 0, 0, 10, padX, 0, halfPad, kTaperStsAtFirst, &t);
    return static_cast<SigTaper*>(DDM_RegistorSigTaper(ctx, &t, 5, &SigStringPoint(StringOf(5), 0)->taperPage));
  }
};

TEST_F(SigChamfer, ARightCornerGetsTwoCutPointsAndANewString) {
  ASSERT_EQ(DDM_SigCEditChamfer(ctx, view, Corners({1}), 20000, &status, 0), 1);
  EXPECT_EQ(status, kCornerOk);
  ASSERT_EQ(Live().size(), 1u);
  const SigStringData* s = Live()[0];
  EXPECT_EQ(Points(s), (std::vector<XY>{{0, 0}, {80000, 0}, {100000, 20000}, {100000, 100000}, {200000, 100000}}));
  // A point's marks speak for the segment that starts there, so both marks sit where the cut
  // begins and its end point has no chamfer mark.
  EXPECT_TRUE(SigStringPoint(s, 1)->marks & kCEditChamferSeg);
  EXPECT_EQ(SigStringPoint(s, 1)->furtherMarks & kCEditCancel, kCEditCancel);
  EXPECT_EQ(SigStringPoint(s, 2)->marks & kCEditChamferSeg, 0);
  // The value of a line point is the length of the segment leaving it: 20000 times the square root
  // of 2 is 28284.27, stored as 28284.
  EXPECT_EQ(SigStringPoint(s, 1)->value, 28284);
  EXPECT_EQ(s->elementNo, 1001);
  EXPECT_EQ(SigStringPoint(s, 4)->elementNo, 1006);
  EXPECT_TRUE(StringOf(5, 0)->status & kSigStsDeleted);

  const std::vector<TzmcReport> r = TZMC_TestTakeReports();
  // The order matters: old string 40 is deleted, the new one is registered under net 5, then an
  // update for 40 closes the edit.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].operation, kTzmcDelete);
  EXPECT_EQ(r[0].elementNo, 40);
  EXPECT_EQ(r[1].operation, kTzmcRegister);
  EXPECT_EQ(r[1].subMode, 1);
  EXPECT_EQ(r[1].levelOrMode, 5);
  EXPECT_EQ(r[1].elementNo, 0);
  EXPECT_EQ(r[1].payload.size(), size_t(106 + 26 * 5));
  EXPECT_EQ(r[2].operation, kTzmcUpdate);
  EXPECT_EQ(r[2].levelOrMode, 1);
  EXPECT_EQ(r[2].elementNo, 40);
}

// Segment 0 to 1 is exactly 100000 long, so this cut would use it up. The call still returns 1;
// the refusal shows in status, and the string stays the same record.
TEST_F(SigChamfer, ACutAsLongAsThePreviousSegmentLeavesTheCorner) {
  ASSERT_EQ(DDM_SigCEditChamfer(ctx, view, Corners({1}), 100000, &status, 0), 1);
  EXPECT_EQ(status, kCornerLeg1Short);
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_EQ(Live()[0], StringOf(5, 0));
  EXPECT_EQ(Live()[0]->used, 4);
  const std::vector<TzmcReport> r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].operation, kTzmcUpdate);
}

TEST_F(SigChamfer, TwoCornersOfOneStringAreCutOneAfterTheOther) {
  // Corner 2 is picked first, yet corner 1 is cut first: that cut adds a point and shifts corner 2
  // from index 2 to 3. Had corner 2 gone first, the remaining entry would still be at index 1.
  SelectObj* sel = Corners({2, 1});
  ASSERT_EQ(DDM_SigCEditChamfer(ctx, view, sel, 20000, &status, 0), 1);
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_EQ(Points(Live()[0]), (std::vector<XY>{{0, 0},
                                                {80000, 0},
                                                {100000, 20000},
                                                {100000, 80000},
                                                {120000, 100000},
                                                {200000, 100000}}));
  // The second entry was moved onto the string the first cut made.
  EXPECT_EQ(Entry(sel, 1).pointIndex, 3);
  EXPECT_EQ(static_cast<SigStringData*>(Record(sel, 1))->used, 5);
}

TEST_F(SigChamfer, ATaperThatCouldNoLongerBeDrawnLeavesTheCorner) {
  // The cut point (80000, 0) would be the taper's far end, on its pad.
  ASSERT_NE(Taper(80000, 100), nullptr);
  ASSERT_EQ(DDM_SigCEditChamfer(ctx, view, Corners({1}), 20000, &status, 0), 1);
  EXPECT_EQ(Live()[0]->used, 4);
  EXPECT_EQ(DDM_SigTaper_GetTaperData(ctx, SigStringPoint(StringOf(5), 0), kTaperStsAtFirst)->farX, 100000);
}

TEST_F(SigChamfer, TheCheckFlagRunsTheRealTimeCheckOnTheNewSegments) {
  drcSetRealTimeCheck(&Violation);
  ASSERT_EQ(DDM_SigCEditChamfer(ctx, view, Corners({1}), 20000, &status, 1), 1);
  // One beep for each segment the cut touched: the shortened first leg, the cut and the shortened
  // second leg. The staircase's last segment is unchanged.
  EXPECT_EQ(tolva::test::Beeps().size(), 3u);
}

TEST_F(SigChamfer, CancelWithRestoreGivesTheCornerItsMarksAndItsTapersBack) {
  // Makes segment 0 look like an earlier cut, so the chamfer has a mark to park and the cancel has
  // one to bring back.
  SigStringPoint(StringOf(5), 0)->marks |= kCEditChamferSeg;
  SigTaper* t = Taper(0, 1000);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(DDM_SigCEditChamfer(ctx, view, Corners({1}), 20000, &status, 0), 1);
  ASSERT_EQ(DDM_SigTaper_GetTaperData(ctx, SigStringPoint(Live()[0], 0), kTaperStsAtFirst)->farX, 80000);
  EXPECT_EQ(SigStringPoint(Live()[0], 0)->furtherMarks & kCEditParked, kCEditParked);
  const int32_t chamfered = Live()[0]->elementNo;
  TZMC_TestTakeReports();

  // The corner is rebuilt where the two legs, y = 0 and x = 100000, meet when extended: (100000,
  // 0).
  ASSERT_EQ(DDM_SigCEditChamferCancel(ctx, view, nullptr, 1, 0), 1);
  ASSERT_EQ(Live().size(), 1u);
  const SigStringData* s = Live()[0];
  EXPECT_EQ(Points(s), (std::vector<XY>{{0, 0}, {100000, 0}, {100000, 100000}, {200000, 100000}}));
  EXPECT_NE(s->elementNo, chamfered);
  EXPECT_TRUE(SigStringPoint(s, 0)->marks & kCEditChamferSeg);
  EXPECT_EQ(SigStringPoint(s, 0)->furtherMarks & kCEditPickMarks, 0);
  EXPECT_EQ(SigStringPoint(s, 1)->marks & kCEditChamferSeg, 0);
  EXPECT_EQ(SigStringPoint(s, 1)->furtherMarks & kCEditPickMarks, 0);
  EXPECT_EQ(DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, 0), kTaperStsAtFirst)->farX, 100000);
  const std::vector<TzmcReport> r = TZMC_TestTakeReports();
  ASSERT_GE(r.size(), 2u);
  EXPECT_EQ(r[0].operation, kTzmcDelete);
  EXPECT_EQ(r[0].elementNo, chamfered);
  EXPECT_EQ(r[1].operation, kTzmcRegister);
  EXPECT_EQ(r[1].levelOrMode, 5);

  // Nothing is marked any more: a second cancel changes nothing.
  ASSERT_EQ(DDM_SigCEditChamferCancel(ctx, view, nullptr, 1, 0), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

// The segments beside the cut run along y = 500000 and y = 510000 and never meet, so there is no
// corner to rebuild. The points stay and the marks go, but the string is still replaced by a new
// record.
TEST_F(SigChamfer, ACutBetweenParallelSegmentsKeepsBothPointsUnmarked) {
  AddString(6, 1, 1, {{F, 0, 500000}, {L, 50000, 500000}, {L, 60000, 510000}, {L, 200000, 510000}});
  SigPoint* cut = SigStringPoint(StringOf(6), 1);
  cut->marks |= kCEditChamferSeg;
  cut->furtherMarks |= kCEditCancel;
  ASSERT_EQ(DDM_SigCEditChamferCancel(ctx, view, nullptr, 0, 0), 1);
  ASSERT_EQ(Live(6).size(), 1u);
  const SigStringData* s = Live(6)[0];
  EXPECT_NE(s, StringOf(6));
  EXPECT_EQ(Points(s), (std::vector<XY>{{0, 500000}, {50000, 500000}, {60000, 510000}, {200000, 510000}}));
  EXPECT_EQ(SigStringPoint(s, 1)->marks & kCEditChamferSeg, 0);
  EXPECT_EQ(SigStringPoint(s, 1)->furtherMarks & kCEditCancel, 0);
}

}  // namespace
