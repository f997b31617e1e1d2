// The arc leader picking a plane's arc side in the running program: the
// plane held from the pick until the start request closes, or let go at once
// when no arc side lies under the click; what that tells the other members,
// how it marks the plane, what it repaints, and the view after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/planes/plane_page.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/program/plane_steps.h"

namespace {

using namespace tolva::program;
using namespace tolva::program::plane_steps;

constexpr int kArcLeader = 40348;
constexpr int32_t kArcPlane = 901;

// The board with a second plane on level 1, (16, 22) to (24, 30) mm, its
// right side an arc bulging out to x = 28 mm.
bool ArcPlaneBoard(DDMContext* ctx) {
  if (!Board(ctx)) return false;
  using plane_test::Pt;
  constexpr uint16_t P = kPzbPoint, S = kPzbStartPoint, CCW = kPzbArcCcw;
  DataPH* plane = plane_test::BuildPlanePage(
      {{kPzbOutlineHead, 0, 0,
        {{P, 16 * kMm, 22 * kMm}, {S, 16 * kMm, 22 * kMm}, {P, 24 * kMm, 22 * kMm}, {CCW, 24 * kMm, 26 * kMm, 4 * kMm},
         {P, 24 * kMm, 30 * kMm}, {P, 16 * kMm, 30 * kMm}}}},
      1, 1);
  if (!plane) return false;
  MinMaxRect box{};
  PZB_ReCalcArea(&box, plane);
  DAM_SetArea(ctx->dam, DAM_GetPageData(plane), box.minx, box.miny, box.maxx, box.maxy, nullptr);
  Records(plane)[0].head.elementNo = kArcPlane;
  return true;
}

struct ProgramPlaneArcLeaderReports : PlaneSteps {
  DesignFn Design() const override { return ArcPlaneBoard; }
  void SetUp() override {
    PlaneSteps::SetUp();
    ASSERT_FALSE(PlanesOf(kArcPlane).empty());
    ASSERT_TRUE(ed().MenuId(kArcLeader));
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  }
  static uint32_t ArcPlaneMarks() { return PlanesOf(kArcPlane).front()->status & kMarks; }
  void ClickAt(int32_t x, int32_t y, int next) {
    TZMC_TestTakeReports();
    port().Reset();
    at = ed().Pixel(x, y);
    ed().Click(at);
    ASSERT_TRUE(ed().WaitRequest(next));
    ed().Settle();
  }
  const std::string arc = std::to_string(kArcPlane);
};

TEST_F(ProgramPlaneArcLeaderReports, ThePlaneIsHeldFromItsArcPickUntilTheStartRequestCloses) {
  ClickAt(28 * kMm, 26 * kMm, DIN_REQ_POINT_BASE);
  // Held: locked, the members asked to redraw, marked and repainted.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"4:" + arc, "3:0/0"}));
  EXPECT_EQ(ArcPlaneMarks(), kMarks);
  ExpectRepaints(2, 0);

  port().Reset();
  ed().Click(at, true);  // back: the start request closes
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  // Let go: unlocked, the members asked to redraw, unmarked, repainted.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"5:" + arc, "3:0/0"}));
  EXPECT_EQ(ArcPlaneMarks(), 0u);
  ExpectRepaints(3, 0);
  ExpectViewShowsDesign(ed(), at);
  Finish();
}

TEST_F(ProgramPlaneArcLeaderReports, APlaneCaughtOffItsArcIsLetGoAtOnce) {
  ClickAt(20 * kMm, 22 * kMm, DIN_REQ_POINT);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"4:" + arc, "3:0/0", "5:" + arc, "3:0/0"}));
  EXPECT_EQ(ArcPlaneMarks(), 0u);
  ExpectViewShowsDesign(ed(), at);
  Finish();
}

}  // namespace
