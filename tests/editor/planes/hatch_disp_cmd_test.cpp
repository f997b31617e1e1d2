// The hatching display command through the command thread: each Yes shows the
// panel's level afresh and takes the display before away with a repaint of
// its area, No ends without a display left, and planes of zero width are
// left out with the message once per Yes.
#include "editor/planes/hatch_disp_cmd.h"

#include <gtest/gtest.h>

#include "core/tables/work_list.h"
#include "editor/shell/view_area.h"
#include "tests/editor/planes/void_cmd_fixture.h"

namespace plane_work_test {
namespace {

constexpr int kMenu = 40254, kPromptConfirm = 8;
constexpr char kZeroWidth[] = "塗り込み幅が０のものが存在します。\nその塗り込みは表示されていません。";

struct HatchDispCmd : PlaneCmdDesign {
  void SetUp() override {
    PlaneCmdDesign::SetUp();
    VIEW_SetState(port.State());
    main->panels.planes.hatchDisp.level = 2;
    main->panels.planes.hatchDisp.outline = 0;
    main->panels.planes.hatchDisp.hatching = 1;
  }
  void TearDown() override {
    VIEW_SetState(nullptr);
    PlaneCmdDesign::TearDown();
  }
  void Start() {
    ui->MenuRaw(kMenu);
    Wait(DIN_REQ_CLICK, kPromptConfirm);
  }
  void Yes() {
    ui->Click(true);
    Wait(DIN_REQ_CLICK, kPromptConfirm);
  }
  // Temporary plane displays in the work list.
  int PlaneSlots() {
    int n = 0;
    for (int32_t slot = 1, count = WRK_GetCount(ctx); slot <= count; ++slot)
      if (WRK_GetData(ctx, slot) && WRK_GetKind(ctx, slot) == kWorkKindPlane) ++n;
    return n;
  }
  size_t Repaints() { return port.Invalidations().size(); }
};

TEST_F(HatchDispCmd, YesTwiceShowsOnlyTheSecondAndRepaintsTheFirstsArea) {
  SquarePlane(0, 0, 20000);
  Start();
  const size_t before = Repaints();
  Yes();
  ASSERT_NE(PzbHatchShown(), nullptr);
  EXPECT_GT(DDM_HatchiDisp_GetHatchiLineCnt(PzbHatchShown()), 4);
  EXPECT_EQ(PlaneSlots(), 1);
  ASSERT_EQ(Repaints(), before + 1);
  const auto first = port.Invalidations().back();
  ASSERT_TRUE(first.rect.has_value()) << "only the hatching's area";

  // The panel now asks for outlines: the next Yes shows those instead.
  main->panels.planes.hatchDisp.outline = 1;
  Yes();
  EXPECT_EQ(PlaneSlots(), 1) << "the first display is gone";
  EXPECT_EQ(DDM_HatchiDisp_GetHatchiLineCnt(PzbHatchShown()), 4) << "the square's outline";
  ASSERT_EQ(Repaints(), before + 3);
  EXPECT_EQ(port.Invalidations()[before + 1].rect, first.rect) << "the first's area repainted";

  ui->Click(false);
  Ended();
  EXPECT_EQ(PzbHatchShown(), nullptr);
  EXPECT_EQ(PlaneSlots(), 0);
  EXPECT_EQ(Repaints(), before + 4);
}

TEST_F(HatchDispCmd, NoAtOnceEndsWithoutRepaintingAndALevelWithoutPlanesShowsNothing) {
  SquarePlane(0, 0, 20000, 3);
  Start();
  const size_t before = Repaints();
  ui->Click(false);
  Ended();
  EXPECT_EQ(Repaints(), before);

  Start();
  Yes();  // level 2 has no plane
  EXPECT_EQ(PzbHatchShown(), nullptr);
  EXPECT_EQ(PlaneSlots(), 0);
  EXPECT_EQ(Repaints(), before);
  ui->Click(false);
  Ended();
}

TEST_F(HatchDispCmd, AZeroWidthPlaneIsLeftOutWithTheMessageOncePerYes) {
  SetPlaneLineWidth(4, 0);
  SetPlaneLineAperture(4, 0);
  SquarePlane(0, 0, 20000);
  SquarePlane(50000, 0, 20000, 2, 4);
  SquarePlane(90000, 0, 20000, 2, 4);
  Start();
  for (int i = 0; i < 2; ++i) {
    MsgBoxScript::Expect(kZeroWidth, plat::IDOK);
    Yes();
    ASSERT_NE(PzbHatchShown(), nullptr);
    LtrbRect r{};
    DDM_HatchiDisp_GetHatchiLineRect(&r, PzbHatchShown());
    EXPECT_LE(std::max(r.left, r.right), 20000 + 1000) << "only the plane of width";
  }
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "ハッチング表示");
  ui->Click(false);
  Ended();
}

}  // namespace
}  // namespace plane_work_test
