#include "core/display/pin_select_display.h"

#include <gtest/gtest.h>

#include "core/nets/pin_catch.h"
#include "platform/dc_recording.h"
#include "tests/core/display/display_fixture.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::PinPlan;

// Pins of via row 1, a round pad of 20 on level 1, shown 1 unit a pixel in a
// 200 x 100 view about the origin.
struct PinSelectDisplay : select_test::SelectDesign {
  plat::RecordingDc dc;
  DisplaySC* sc = nullptr;

  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 20, 0, 0);
    ViaPad(1, 1, 2);
    tolva::test::SetUpTestView(port, env);
    sc = DSP_GetDisplaySC(view, &dc, nullptr);
    ASSERT_NE(sc, nullptr);
  }
  void TearDown() override {
    DSP_ReleaseSC(view, sc);
    SelectDesign::TearDown();
  }
  uint32_t Status(SymPlace* part, int32_t i) {
    return reinterpret_cast<QNFigRec*>(PinRecAt(ctx, DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure), i))->status;
  }
};

TEST_F(PinSelectDisplay, MarksThePickedPinsAndRepaintsTheirPads) {
  SymPlace* part = AddPart({{1, 0, 0, 0, 0}, {1, 10, 0, 0, 0}});
  SelCondition* cond = Cond(0, 1);
  // Two picks gathered into one group of pin figure entries (and part pins).
  SelectObj* sel = Keep(DDM_QnPinDataCatch2(ctx, cond, 0, 0));
  SelectObj* second = Keep(DDM_QnPinDataCatch2(ctx, cond, 0, 0));
  ASSERT_TRUE(sel && second);
  const SelectGrpData& e = Entry(second, 0);
  sel = DDM_SelectObj_AddData(ctx, sel, 0, int32_t(e.pageNo), e.index, 0, 0, 0, int32_t(e.ownerPageNo), 0, 0, 0, 0);

  EXPECT_EQ(DDM_SelectPin_Disp(ctx, view, sc, sel, 0, 1, 0), 1);
  EXPECT_EQ(Status(part, 0), 0x40000000u);
  EXPECT_EQ(Status(part, 1), 0x40000000u);
  ASSERT_EQ(port.Invalidations().size(), 1u);
  // Design (-20, 20)-(30, -20) is device (80, 30)-(130, 70), a pixel wider.
  EXPECT_EQ(port.Invalidations()[0].rect, (plat::Rect{79, 29, 132, 72}));
  EXPECT_TRUE(port.Invalidations()[0].erase);

  EXPECT_EQ(DDM_SelectPin_Disp(ctx, view, sc, sel, 0, 0, 1), 1);
  EXPECT_EQ(Status(part, 0), 0x20000000u);
  EXPECT_EQ(DDM_SelectPin_Disp(ctx, view, sc, nullptr, 0, 1, 1), 0);
  EXPECT_NE(DDM_SelectPin_Disp(ctx, view, sc, sel, 1, 1, 1), 0);
  EXPECT_EQ(port.Invalidations().size(), 2u);
}

}  // namespace
