// The void panels' settings as the void commands read them: the records of
// the automatic and manual void panels, handed to the void engine, and the
// manual void's choices in the plane class page.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/db/planes/plane_class.h"
#include "core/db/store/page_store.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "tests/editor/figure/fig_panel_fixture.h"

namespace {

struct VoidPanels : fig_panel_test::PanelDesign {
  std::unique_ptr<MainWndState> main = std::make_unique<MainWndState>();
  void SetUp() override {
    PanelDesign::SetUp();
    ASSERT_EQ(PZB_ModuleInit(ctx), 1);
    *main = MainWndState{};
    MAIN_SetState(main.get());
  }
  void TearDown() override {
    MAIN_SetState(nullptr);
    PanelDesign::TearDown();
  }
  static DataPH* Cls() { return PZB_Get_PzbClass(); }
  static int32_t PageWord(size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, static_cast<const char*>(DAM_GetPageData(Cls())) + offset, sizeof v);
    return v;
  }
};

TEST_F(VoidPanels, EachPanelsRecordIsReadWholeAndHandedToTheEngineFieldByField) {
  VoidPanelParam a{{0.1, 0.2, 0.3, 0.4, -1}, "GND", 77, 5.5, 12.25, 0x15};
  VoidPanelParam m{{-1, 1.5, -1, 2.5, 3.5}, "VCC", 9, 0.5, 0, 0x0a};
  VoidPanels_Write(false, a);
  VoidPanels_Write(true, m);
  const VoidPanelParam readA = VoidPanels_Read(false), readM = VoidPanels_Read(true);
  EXPECT_EQ(std::memcmp(&a, &readA, sizeof a), 0);
  EXPECT_EQ(std::memcmp(&m, &readM, sizeof m), 0) << "the manual record is its own";

  const VoidSettings v = VoidPanels_Settings(VoidPanels_Read(false));
  EXPECT_EQ((std::vector{v.pinClearance, v.viaClearance, v.lineClearance, v.fillClearance, v.holeClearance}),
            (std::vector{0.1, 0.2, 0.3, 0.4, -1.0}));
  EXPECT_STREQ(v.excludedNet, "GND");
  EXPECT_EQ(v.maxPoints, 77);
  EXPECT_EQ(v.minPerimeter, 5.5);
  EXPECT_EQ(v.hatchAngle, 12.25);
  EXPECT_EQ(v.exclusionBits, 0x15);

  MAIN_SetState(nullptr);
  const VoidPanelParam none = VoidPanels_Read(true);
  EXPECT_EQ(none.clearances[1], 0.0) << "without a main window the record reads as zeros";
}

TEST_F(VoidPanels, TheManualVoidsChoicesLieAtTheirClassPageOffsets) {
  EXPECT_EQ((std::vector{PzbGetVoidSelectMode(Cls()), PzbGetVoidAddSelect(Cls()), PzbGetVoidTarget(Cls())}),
            (std::vector{0, 0, 0}))
      << "BOX, no additional selection, whole parts";
  PzbSetVoidSelectMode(Cls(), kVoidSelectPolygon);
  PzbSetVoidAddSelect(Cls(), 1);
  PzbSetVoidTarget(Cls(), 1);
  EXPECT_EQ((std::vector{PageWord(116), PageWord(120), PageWord(368)}), (std::vector{2, 1, 1}));
  EXPECT_EQ(PageWord(364), 0) << "the active clearance set is untouched";
  EXPECT_EQ(PzbGetVoidTarget(nullptr), 0);
}

}  // namespace
