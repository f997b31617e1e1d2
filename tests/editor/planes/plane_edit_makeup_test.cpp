// The make-up mode of the plane edit command: corners clicked into a side in
// the order its pick gives, taken back one by one, refused on the last one,
// and the finish at the corner step.
#include "editor/planes/plane_edit_makeup.h"

#include <gtest/gtest.h>

#include "tests/editor/planes/plane_edit_cmd_fixture.h"

namespace plane_work_test {
namespace {

using Corners = std::vector<std::pair<int32_t, int32_t>>;

struct MakeUp : PlaneEditCmd {
  int16_t page = 0;
  void SetUp() override {
    PlaneEditCmd::SetUp();
    page = PageNo(Plane({Box(kPzbOutlineHead, 0, 0, 10000, 10000)}));
    SetMode(kPeMakeup);
    PickPlane(5000, 10000);
    Wait(DIN_REQ_POINT, kPromptLine);
  }
  Corners Now() { return Vertices(dam_GetDataInPage(kKindPlanes, page)); }
  void Click(int32_t x, int32_t y) {
    ui->Points({{x, y, 0}});
    Wait(DIN_REQ_POINT_BASE, kPromptAddCorner);
  }
};

// The bottom side runs from A (0, 0) to B (10000, 0).
TEST_F(MakeUp, CornersFollowTheEndThePickWasNear) {
  struct Case {
    const char* what;
    int32_t pickX;
    std::vector<int32_t> clicks;  // x of the corners at y = -1000, in click order
    Corners expected;
  };
  const Case cases[] = {
      {"near B: from A toward B", 8000, {2000, 5000, 8000},
       {{0, 0}, {2000, -1000}, {5000, -1000}, {8000, -1000}, {10000, 0}, {10000, 10000}, {0, 10000}}},
      // c1 clicked first stays next to B: A, c3, c2, c1, B.
      {"near A: from B toward A", 2000, {8000, 5000, 2000},
       {{0, 0}, {2000, -1000}, {5000, -1000}, {8000, -1000}, {10000, 0}, {10000, 10000}, {0, 10000}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ui->Points({{k.pickX, 0, 0}});
    Wait(DIN_REQ_POINT_BASE, kPromptAddCorner);
    for (int32_t x : k.clicks) Click(x, -1000);
    EXPECT_EQ(Now(), k.expected);
    for (int n = 0; n < 3; ++n) {
      ui->Back();
      Wait(DIN_REQ_POINT_BASE, kPromptAddCorner);
    }
    EXPECT_EQ(Now(), (Corners{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}})) << "taken back one by one";
    ui->Back();
    Wait(DIN_REQ_POINT, kPromptLine);
  }
}

TEST_F(MakeUp, BackRemovesTheLastCornerFirst) {
  ui->Points({{8000, 0, 0}});
  Wait(DIN_REQ_POINT_BASE, kPromptAddCorner);
  Click(2000, -1000);
  Click(5000, -1000);
  Click(8000, -1000);
  ui->Back();
  Wait(DIN_REQ_POINT_BASE, kPromptAddCorner);
  EXPECT_EQ(Now(), (Corners{{0, 0}, {2000, -1000}, {5000, -1000}, {10000, 0}, {10000, 10000}, {0, 10000}}));
  const DinRequest* top = DIN_TopRequest();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ((std::pair{top->baseX, top->baseY}), (std::pair{5000, -1000})) << "the band starts at the corner now last";
  ui->Back();
  Wait(DIN_REQ_POINT_BASE, kPromptAddCorner);
  EXPECT_EQ(Now(), (Corners{{0, 0}, {2000, -1000}, {10000, 0}, {10000, 10000}, {0, 10000}}));
}

TEST_F(MakeUp, ACornerOnTheLastOneIsRefusedAndFinishReturnsToTheSidePick) {
  ui->Points({{8000, 0, 0}});
  Wait(DIN_REQ_POINT_BASE, kPromptAddCorner);
  Click(5000, -1000);
  ui->ClearCalls();
  Click(5000, -1000);
  EXPECT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Now(), (Corners{{0, 0}, {5000, -1000}, {10000, 0}, {10000, 10000}, {0, 10000}}));
  TZMC_TestTakeReports();
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptLine);
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "the plane is still held: nothing is announced, it stays locked";
  EXPECT_EQ(Now(), (Corners{{0, 0}, {5000, -1000}, {10000, 0}, {10000, 10000}, {0, 10000}}));
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptLine);
  EXPECT_EQ(Now().size(), 5u) << "the corners are not taken back at the side pick";
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(PlaneOps(), (std::vector<int>{3, 5})) << "the finish at the side pick reports and unlocks it";
}

}  // namespace
}  // namespace plane_work_test
