/*
 * Rounds the right-angled corner of a three-point string with DDM_SigCEditFillet and checks the
 * point, the taper before it, the reports and the beep. The call returns 1 even where the corner
 * stays as it was, so the tests read the outcome from the point kind, the error value and the list
 * of reports. Taking the reports also empties the list.
 */
#include "core/nets/sig_corner_fillet.h"

#include <gtest/gtest.h>

#include "core/base/check/realtime_port.h"
#include "core/base/geometry/corner.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "tests/core/nets/rats_fixture.h"
#include "tests/support/test_env.h"

namespace {

constexpr uint16_t F = kSigPointFirst, L = kSigPointLine;

// Answers every check with a violation, whatever figures it is given.
int Violation(plat::Hwnd, const DRCParam*, const DDMLHead*, int16_t, int32_t, DDMContext*) { return 1; }

struct CornerFillet : rats_test::RatsDesign {
  int error = -1;
  void SetUp() override {
    RatsDesign::SetUp();
    AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}, {L, 1000, 1000}});
    StringOf(5)->elementNo = 77;
    // Drops reports left from building the string, so that a test sees those of the fillet call
    // alone.
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    // The hook is not tied to the design, so it would stay set for the tests that follow.
    drcSetRealTimeCheck(nullptr);
    RatsDesign::TearDown();
  }
  SelectObj* Corner() { return Sel(5, kPageCodeSigString, 0, 1); }
  // A taper at point 0 toward point 1 whose pad end is (padX, 0).
  SigTaper* Taper(int32_t padX) {
    // The record is only a template: registering it on the taper page of point 0 returns the
    // stored one. Its far end starts on the corner, (1000, 0).
    SigTaper t;
    DDM_MakeFmtSigTaper(ctx, 1, 1, 0, 0, 0, 1000, 0, padX, 0, 0, 0, 0, 10, padX, 0, 100, kTaperStsAtFirst, &t);
    return static_cast<SigTaper*>(DDM_RegistorSigTaper(ctx, &t, 5, &SigStringPoint(StringOf(5), 0)->taperPage));
  }
};

TEST_F(CornerFillet, TheCornerBecomesAFilletAndTheStringIsReported) {
  ASSERT_EQ(DDM_SigCEditFillet(ctx, view, Corner(), 200, &error, 0), 1);
  EXPECT_EQ(error, kCornerOk);
  const SigPoint* p = SigStringPoint(StringOf(5), 1);
  EXPECT_EQ(p->kind, kSigPointFillet);
  EXPECT_EQ(p->value, 200);
  EXPECT_EQ(p->x, 1000);
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcUpdate);
  EXPECT_EQ(reports[0].dataCode, kPageCodeSigString);
  EXPECT_EQ(reports[0].levelOrMode, 1);
  EXPECT_EQ(reports[0].elementNo, 77);
  // 106 + 26 per point in use, zero beyond the 132-byte record.
  ASSERT_EQ(reports[0].payload.size(), 184u);
  // Three points give 106 + 3 * 26 = 184 bytes, which leaves 52 behind the first 132.
  EXPECT_EQ(std::vector<unsigned char>(reports[0].payload.begin() + 132, reports[0].payload.end()),
            std::vector<unsigned char>(52, 0));
  EXPECT_TRUE(tolva::test::Beeps().empty());
}

TEST_F(CornerFillet, TheTaperBeforeTheCornerIsReaimedAtTheTangentPoint) {
  ASSERT_NE(Taper(0), nullptr);
  ASSERT_EQ(DDM_SigCEditFillet(ctx, view, Corner(), 200, &error, 0), 1);
  const SigTaper* t = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(StringOf(5), 0), kTaperStsAtFirst);
  ASSERT_NE(t, nullptr);
  // The far end moves from the corner at 1000 back by the radius 200, onto the start of the arc.
  EXPECT_EQ(t->farX, 800);
  EXPECT_EQ(t->farY, 0);
  EXPECT_EQ(SigStringPoint(StringOf(5), 1)->kind, kSigPointFillet);
}

TEST_F(CornerFillet, ARadiusThatDoesNotFitLeavesTheCorner) {
  // The corner would need 5000 of each leg, and each is 1000 long.
  ASSERT_EQ(DDM_SigCEditFillet(ctx, view, Corner(), 5000, &error, 0), 1);
  EXPECT_NE(error, kCornerOk);
  EXPECT_EQ(SigStringPoint(StringOf(5), 1)->kind, kSigPointLine);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(CornerFillet, ATaperThatCannotBeRebuiltLeavesEverything) {
  // The tangent point (800, 0) would become the taper's far end, on its pad end.
  SigTaper* t = Taper(800);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(DDM_SigCEditFillet(ctx, view, Corner(), 200, &error, 0), 1);
  // The edit is all or nothing: a taper of no length cannot be built, so the corner keeps its kind
  // and the taper its far end at 1000.
  EXPECT_EQ(SigStringPoint(StringOf(5), 1)->kind, kSigPointLine);
  EXPECT_EQ(DDM_SigTaper_GetTaperData(ctx, SigStringPoint(StringOf(5), 0), kTaperStsAtFirst)->farX, 1000);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(CornerFillet, AViolationOfTheRealTimeCheckBeeps) {
  drcSetRealTimeCheck(&Violation);
  // A violation does not stop the edit from returning 1; it is only signalled by the sound.
  ASSERT_EQ(DDM_SigCEditFillet(ctx, view, Corner(), 200, &error, 1), 1);
  ASSERT_FALSE(tolva::test::Beeps().empty());
  EXPECT_EQ(tolva::test::Beeps()[0], unsigned(plat::MB_ICONEXCLAMATION));
}

}  // namespace
