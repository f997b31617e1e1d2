/*
 * Rounds the corners of two traces running side by side as one pair, takes fillets and chamfers
 * off again, and checks what becomes of the corner points. The cases lay strings on a board from
 * the shared rats fixture, select segments or corners, run the edit and read kind and value back
 * from the string's points. Change reports pile up until they are taken, so the queue is emptied
 * before an edit whose reports are counted.
 */
#include "core/editops/pair_fillet.h"

#include <gtest/gtest.h>

#include "core/editops/corner_edit_marks.h"
#include "core/editops/fillet_cancel.h"
#include "core/nets/sig_corner_fillet.h"
#include "core/nets/sig_taper_point.h"
#include "tests/core/nets/rats_fixture.h"
#include "tests/support/test_env.h"

namespace {

constexpr uint16_t F = kSigPointFirst, L = kSigPointLine, R = kSigPointFillet;

// Two traces of one pair: A (net 5) and B (net 6) 30000 apart, turning left
// at their first corner (B inside) and right at their second (A inside).
struct PairFillet : rats_test::RatsDesign {
  // Starts at -1, so the 0 expected after a complete edit must have been written by the call.
  int status = -1;
  // The gap is 30000 along the whole pair: 200000 - 170000 across the vertical run, 30000 - 0 and
  // 230000 - 200000 across the horizontal ones. Another lastBy tilts B's last segment and leaves
  // the rest parallel.
  void Pair(int32_t lastBy = 230000) {
    AddString(5, 1, 1, {{F, 0, 0}, {L, 200000, 0}, {L, 200000, 200000}, {L, 400000, 200000}});
    AddString(6, 1, 1, {{F, 0, 30000}, {L, 170000, 30000}, {L, 170000, 230000}, {L, 400000, lastBy}});
    TZMC_TestTakeReports();
  }
  // The chain of a net's first string: one entry per segment, forwards.
  SelectObj* Chain(int32_t net, int32_t segments) {
    SelectObj* chain = nullptr;
    // The first call has no chain to extend and starts a selection; later calls hand it back in to
    // grow, so entry k stands for segment k.
    for (int32_t k = 0; k < segments; ++k) chain = k ? Sel(net, kPageCodeSigString, 0, k, chain) : Sel(net, kPageCodeSigString, 0, 0);
    return chain;
  }
  std::pair<uint16_t, int32_t> Corner(int32_t net, int32_t k) {
    const SigPoint* p = SigStringPoint(StringOf(net), k);
    // The value is read as a radius on a fillet point alone, since a line point can hold something
    // else there (1000 in the cancel cases). A sharp corner therefore compares equal to (L, 0).
    return {p->kind, p->kind == R ? p->value : 0};
  }
};

using KindRadius = std::pair<uint16_t, int32_t>;

// The inner side is chosen corner by corner. At the left turn B gets 50000 and A 50000 + 30000 =
// 80000, which gives both arcs the centre (120000, 80000); at the right turn the roles swap and
// the shared centre is (250000, 150000).
TEST_F(PairFillet, TheInnerTraceTakesTheRadiusAndTheOuterOneTheRadiusPlusTheSpacing) {
  Pair();
  ASSERT_EQ(DDM_SigCEditPairFillet(ctx, view, Chain(5, 3), Chain(6, 3), 50000, &status), 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Corner(6, 1), KindRadius(R, 50000));
  EXPECT_EQ(Corner(5, 1), KindRadius(R, 80000));
  EXPECT_EQ(Corner(5, 2), KindRadius(R, 50000));
  EXPECT_EQ(Corner(6, 2), KindRadius(R, 80000));
  // Each changed string is reported once.
  const std::vector<TzmcReport> r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 2u);
  for (const TzmcReport& k : r) {
    EXPECT_EQ(k.operation, kTzmcUpdate);
    EXPECT_EQ(k.dataCode, kPageCodeSigString);
    EXPECT_EQ(k.levelOrMode, 0);
  }
}

// With lastBy 260000, B's last segment climbs 30000 over 230000 while A's stays level. The second
// corner is then skipped on both traces, but the first is still rounded and the call still returns
// 1.
TEST_F(PairFillet, ACornerWhoseOutgoingSegmentsAreNotParallelStaysSharp) {
  Pair(260000);
  ASSERT_EQ(DDM_SigCEditPairFillet(ctx, view, Chain(5, 3), Chain(6, 3), 50000, &status), 1);
  EXPECT_EQ(Corner(6, 1), KindRadius(R, 50000));
  EXPECT_EQ(Corner(5, 2), KindRadius(L, 0));
  EXPECT_EQ(Corner(6, 2), KindRadius(L, 0));
}

TEST_F(PairFillet, ChainsOfDifferentLengthsAreRefusedWithAWarning) {
  Pair();
  tolva::test::MsgBoxScript::AllowAll();
  ASSERT_EQ(DDM_SigCEditPairFillet(ctx, view, Chain(5, 3), Chain(6, 2), 50000, &status), 0);
  ASSERT_EQ(tolva::test::Beeps().size(), 1u);
  EXPECT_EQ(tolva::test::Beeps()[0], unsigned(plat::MB_ICONINFORMATION));
  const auto& boxes = tolva::test::MsgBoxScript::Shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "指定されたペア配線の本数が異なります。");
  EXPECT_EQ(boxes[0].caption, "ペア配線");
  EXPECT_EQ(boxes[0].type, unsigned(plat::MB_OK));
  EXPECT_EQ(Corner(5, 1), KindRadius(L, 0));
  tolva::test::MsgBoxScript::Clear();
}

// A's last segment is 40000 long. At a right angle a fillet uses up its own radius of each
// segment, so B's 20000 fits but A's 20000 + 30000 = 50000 does not. The call returns 1 all the
// same, and the non-zero status tells of the corner left out.
TEST_F(PairFillet, WhenOnlyTheInnerFilletFitsTheOuterCornerStaysSharp) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 200000, 0}, {L, 200000, 40000}});
  AddString(6, 1, 1, {{F, 0, 30000}, {L, 170000, 30000}, {L, 170000, 200000}});
  ASSERT_EQ(DDM_SigCEditPairFillet(ctx, view, Chain(5, 2), Chain(6, 2), 20000, &status), 1);
  EXPECT_EQ(Corner(6, 1), KindRadius(R, 20000));
  EXPECT_EQ(Corner(5, 1), KindRadius(L, 0));
  EXPECT_NE(status, 0);
}

TEST_F(PairFillet, LongSegmentsAreJudgedParallelExactly) {
  // B's incoming segment rises 150000000 over 150000000 (parallel to A's) in
  // nets 5 and 6, or over 150000000 + 2^25 in nets 7 and 8, whose products
  // agree with A's only modulo 2^32.
  const int32_t y0 = 30000 - 150000000;
  for (int32_t net : {5, 7}) {
    AddString(net, 1, 1, {{F, -150000000, -150000000}, {L, 0, 0}, {L, 150000000, -150000000}});
    // For net 8 the cross product with A's segment is 150000000 * 2^25 = 1171875 * 2^32. That is
    // far from zero, but its low 32 bits are all zero, so a product cut to 32 bits would call the
    // segments parallel.
    AddString(net + 1, 1, 1, {{F, net == 5 ? -150000000 : -183554432, y0}, {L, 0, 30000}, {L, 150000000, y0}});
  }
  DDM_SigCEditPairFillet(ctx, view, Chain(5, 2), Chain(6, 2), 1000, &status);
  EXPECT_EQ(Corner(5, 1), KindRadius(R, 1000));
  // The traces lie 30000 apart vertically but run at 45 degrees, so the spacing added to the
  // radius is the perpendicular one, 30000 / sqrt(2) = 21213.
  EXPECT_EQ(Corner(6, 1), KindRadius(R, 1000 + 21213));
  EXPECT_EQ(DDM_SigCEditPairFillet(ctx, view, Chain(7, 2), Chain(8, 2), 1000, &status), 0);
  EXPECT_EQ(Corner(7, 1), KindRadius(L, 0));
  EXPECT_EQ(Corner(8, 1), KindRadius(L, 0));
}

// Unlike the chain edit, the string edit does not look for the inner side at each corner: the
// string passed first takes 50000 at both corners, even at the left turn where it lies outside.
TEST_F(PairFillet, WholeStringsTakeTheFirstAsInner) {
  Pair();
  void* pageA = SelEntryPage(ctx, &Entry(Sel(5, kPageCodeSigString, 0)));
  void* pageB = SelEntryPage(ctx, &Entry(Sel(6, kPageCodeSigString, 0)));
  ASSERT_EQ(DDM_SigCEditPairFilletString(ctx, view, StringOf(5), StringOf(6), pageA, pageB, Net(5), Net(6), 50000,
                                         &status),
            1);
  EXPECT_EQ(Corner(5, 1), KindRadius(R, 50000));
  EXPECT_EQ(Corner(6, 1), KindRadius(R, 80000));
  EXPECT_EQ(Corner(5, 2), KindRadius(R, 50000));
  EXPECT_EQ(Corner(6, 2), KindRadius(R, 80000));
}

// Net 5: corner 1 at (1000, 0) between segments of 1000, a cut mark on the
// segment after it and a taper at point 0 pointing at the corner.
struct FilletCancel : rats_test::RatsDesign {
  int error = 0;
  // The base SetUp has to run first, as AddString needs the board it prepares.
  void SetUp() override {
    RatsDesign::SetUp();
    AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 1000, 1000}, {L, 2000, 1000}});
    SigStringPoint(StringOf(5), 1)->marks |= kCEditChamferSeg;
  }
  SigPoint* Pt(int32_t k) { return SigStringPoint(StringOf(5), k); }
  SelectObj* Corner() { return Sel(5, kPageCodeSigString, 0, 1); }
  // Needs the cut mark on point 1, because it asserts that filleting parks that mark in
  // furtherMarks. A failed ASSERT here leaves this helper alone; the calling test runs on.
  void Fillet() {
    ASSERT_EQ(DDM_SigCEditFillet(ctx, view, Corner(), 200, &error, 0), 1);
    ASSERT_EQ(Pt(1)->kind, R);
    ASSERT_EQ(Pt(1)->furtherMarks & kCEditParked, kCEditParked);
    TZMC_TestTakeReports();
  }
};

TEST_F(FilletCancel, TheRestoreFlagGivesAParkedCutMarkBack) {
  // Either way the corner turns sharp and its value goes from the radius back to 1000, the length
  // of the segment leading to it. The flag decides just where the cut mark ends up: live again in
  // marks, or still parked.
  for (int restore : {1, 0}) {
    SCOPED_TRACE(restore);
    Fillet();
    ASSERT_EQ(DDM_SigCEditFilletCancel(ctx, view, Corner(), restore), 1);
    EXPECT_EQ(Pt(1)->kind, L);
    EXPECT_EQ(Pt(1)->value, 1000);
    EXPECT_EQ(Pt(1)->x, 1000);
    EXPECT_EQ((Pt(1)->marks & kCEditChamferSeg) != 0, restore == 1);
    EXPECT_EQ((Pt(1)->furtherMarks & kCEditParked) != 0, restore == 0);
    // Puts the starting state back for the next round: Fillet needs a live cut mark and nothing
    // parked.
    Pt(1)->marks |= kCEditChamferSeg;
    Pt(1)->furtherMarks = 0;
  }
}

TEST_F(FilletCancel, TheCornersTapersAreAimedAtItAgainAndEverythingIsReported) {
  SigTaper* t = AddTaper(5, StringOf(5), 0, kTaperStsAtFirst);
  ASSERT_NE(t, nullptr);
  Pt(1)->kind = R;
  Pt(1)->value = 200;
  // The fillet is written by hand, so its taper must be too: a radius of 200 at a right angle
  // starts 200 before the corner, at 1000 - 200 = 800. The cancel has to bring it back to 1000.
  t->farX = 800;
  // Distinct element numbers let the reports be told apart, and with them their order: taper
  // first, then string.
  t->elementNo = 61;
  StringOf(5)->elementNo = 60;
  TZMC_TestTakeReports();
  ASSERT_EQ(DDM_SigCEditFilletCancel(ctx, view, Corner(), 1), 1);
  // Looks the taper up again through its point, so the check does not rest on t still being
  // current.
  const SigTaper* now = DDM_SigTaper_GetTaperData(ctx, Pt(0), kTaperStsAtFirst);
  EXPECT_EQ(now->farX, 1000);
  EXPECT_EQ(now->farY, 0);
  const std::vector<TzmcReport> r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].dataCode, kPageCodeSigTaper);
  EXPECT_EQ(r[0].elementNo, 61);
  EXPECT_EQ(r[1].dataCode, kPageCodeSigString);
  EXPECT_EQ(r[1].elementNo, 60);
  // A sharp corner is passed over: nothing changes, nothing is reported.
  ASSERT_EQ(DDM_SigCEditFilletCancel(ctx, view, Corner(), 1), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(FilletCancel, AChainCancelReachesEveryCornerWhateverItsKindWord) {
  Pt(1)->kind = R;
  Pt(2)->kind = R;
  SelectObj* chain = Sel(5, kPageCodeSigString, 0, 1);
  Sel(5, kPageCodeSigString, 0, 2, chain);
  // Marks the second entry, corner 2. The pair cancel takes no notice and sharpens that corner
  // too.
  chain->grp[0]->data[1].flags = 1;
  ASSERT_EQ(DDM_SigCEditFilletPairCancel(ctx, view, chain, 0), 1);
  EXPECT_EQ(Pt(1)->kind, L);
  EXPECT_EQ(Pt(2)->kind, L);
  EXPECT_EQ(Pt(2)->value, 1000);
}

// The first of the two flags governs fillets, the second chamfers. With 0 and 1 the fillet at
// corner 1 keeps its radius of 200, while the chamfer at corner 2 becomes a line point holding its
// segment length again.
TEST_F(FilletCancel, TheFilletAndChamferFlagsChooseWhichCornersBecomeSharp) {
  Pt(1)->kind = R;
  Pt(1)->value = 200;
  Pt(2)->kind = kSigPointChamfer;
  Pt(2)->value = 100;
  SelectObj* sel = Sel(5, kPageCodeSigString, 0, 1);
  Sel(5, kPageCodeSigString, 0, 2, sel);
  ASSERT_EQ(DDM_SigCEditFCCancel(ctx, view, sel, 0, 1, 0), 1);
  EXPECT_EQ(Pt(1)->kind, R);
  EXPECT_EQ(Pt(1)->value, 200);
  EXPECT_EQ(Pt(2)->kind, L);
  EXPECT_EQ(Pt(2)->value, 1000);
  sel->grp[0]->data[0].flags = 0xFFFF;  // a refused entry is passed over
  // Both flags are set now, so the refused entry is the one thing that keeps corner 1 rounded.
  ASSERT_EQ(DDM_SigCEditFCCancel(ctx, view, sel, 1, 1, 0), 1);
  EXPECT_EQ(Pt(1)->kind, R);
}

}  // namespace
