// The plane option panels made alone, offscreen: what each shows, stores in
// its record, the class page and the system table, and answers the waiting
// command; keyboard boxes answered by script.
#include "editor/planes/plane_panels_model.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/db/planes/plane_class.h"
#include "core/editops/sig_route_settings.h"
#include "core/tables/system_table.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "tests/editor/figure/fig_panel_fixture.h"
#include "tests/editor/planes/plane_panel_fixture.h"

namespace {

using fig_panel_test::kNoAnswer;
using tolva::test::PanelHarness;

// Fixture over the panel design. Make() builds one panel with no window on screen, Click() and
// Enter() return the answer the command would get, and Rec() reaches the records the panels store
// into, so a test can compare widget, record and table after one action.
struct PlanePanels : plane_panel_test::PlanePanelDesign {
  PlanePanelRecords& Rec() { return main->panels.planes; }
  static bool Visible(PanelHarness& p, int id) {
    // Child widgets are found by their id written as the object name. A missing widget counts as
    // not visible, so a false result says something about hiding just where the same id is also
    // seen visible. isVisibleTo() asks about visibility relative to the panel, which does not
    // depend on the panel being on screen.
    QWidget* w = p.panel->findChild<QWidget*>(QString::number(id));
    return w && w->isVisibleTo(p.panel);
  }
};

TEST_F(PlanePanels, PlaneEditStartsInCornerMoveWithTheSizeHidden) {
  auto p = Make(kPlaneEditTemplate, kPlaneEditPanelNo);
  p->Show(true);
  EXPECT_TRUE(p->Checked(kPeCornerMove));
  EXPECT_FALSE(Visible(*p, kPeSizeField));
  EXPECT_EQ(Click(*p, kPeChamfer), (std::pair{int(DIN_ANS_PANEL), int(kPeChamfer)}));
  EXPECT_TRUE(Visible(*p, kPeSizeField));
  EXPECT_EQ(p->Text(kPeSizeLabel), "面取りｻｲｽﾞ");
  EXPECT_EQ(p->Text(kPeSizeField), "  1.000") << "the class page's default chamfer";

  EXPECT_EQ(Enter(*p, kPeSizeField, {"2.5"}), (std::pair{int(DIN_ANS_PANEL), int(kPeSizeField)}));
  // The box takes millimetres and the class page stores 100000 units to a millimetre: 2.5 becomes
  // 250000 and reads back as 2.500.
  EXPECT_EQ(PzbGetChamferSize(Cls()), 250000);
  EXPECT_EQ(p->Text(kPeSizeField), "  2.500");

  // Hiding and showing again must drop the chamfer choice: the radio, the size field and the
  // record's edit mode all return to corner move.
  p->Show(false);
  p->Show(true);
  EXPECT_TRUE(p->Checked(kPeCornerMove));
  EXPECT_FALSE(p->Checked(kPeChamfer));
  EXPECT_FALSE(Visible(*p, kPeSizeField));
  EXPECT_EQ(SigLoad(Rec().plane.editMode), kPeCornerMove);
}

TEST_F(PlanePanels, TheShortLineCheckNeedsThePlaneCheck) {
  // Both flags start at 0, so the single click below must be what turns both on.
  SYS_SetPlaneDrc_OnOff(ctx, 0);
  SYS_SetPlaneDrc_ShortLineCheck(ctx, 0);
  auto p = Make(kPlaneEditTemplate, kPlaneEditPanelNo);
  p->Show(true);
  EXPECT_EQ(Click(*p, kPeShortLine), kNoAnswer);
  EXPECT_TRUE(p->Checked(kPePlaneDrc));
  EXPECT_EQ((std::pair{SYS_GetPlaneDrc_OnOff(ctx), SYS_GetPlaneDrc_ShortLineCheck(ctx)}), (std::pair{1, 1}));
  // The dependency works in the other direction too: switching the plane check off takes the short
  // line check with it, in the widgets and in the table.
  Click(*p, kPePlaneDrc);
  EXPECT_FALSE(p->Checked(kPeShortLine));
  EXPECT_EQ((std::pair{SYS_GetPlaneDrc_OnOff(ctx), SYS_GetPlaneDrc_ShortLineCheck(ctx)}), (std::pair{0, 0}));
}

TEST_F(PlanePanels, AnglesAndTheCircleRadius) {
  auto hatch = Make(kHatchAngleTemplate, kHatchAnglePanelNo);
  hatch->Show(true);
  EXPECT_TRUE(hatch->Checked(kHaAngle0));
  // The answer carries the angle as it is stored, 900 for the 90 button, where other panels answer
  // with the button's id.
  EXPECT_EQ(Click(*hatch, kHaAngle90), (std::pair{int(DIN_ANS_PANEL), 900}));
  EXPECT_EQ(PzbGetHatchAngle(Cls()), 900);
  // The first panel is gone before the next is made, so the 90 shown there can come from the class
  // page alone.
  hatch.reset();

  auto circle = Make(kCirclePlaneTemplate, kCirclePlanePanelNo);
  circle->Show(true);
  EXPECT_TRUE(circle->Checked(kHaAngle90)) << "the class page's angle";
  // Here the answer separates the two kinds of change: 1 for an angle, 0 for a radius. The angle
  // itself has to be read from the class page.
  EXPECT_EQ(Click(*circle, kHaAngle0), (std::pair{int(DIN_ANS_PANEL), 1}));
  EXPECT_EQ(PzbGetHatchAngle(Cls()), 0);
  EXPECT_EQ(circle->Text(kCpRadius), "  1.000");
  EXPECT_EQ(Enter(*circle, kCpRadius, {"2.5"}), (std::pair{int(DIN_ANS_PANEL), 0}));
  EXPECT_EQ(circle->Text(kCpRadius), "  2.500");
  EXPECT_EQ(PlanePanels_CircleRadiusMm(), 2.5);
  EXPECT_EQ(Enter(*circle, kCpRadius, {}), kNoAnswer) << "a cancelled box changes nothing";
  EXPECT_EQ(PlanePanels_CircleRadiusMm(), 2.5);
  // The radius is read and set without a panel or context, so it is put back to the 1.0 that the
  // circle panel is expected to start with.
  PlanePanels_SetProgramRadiusMm(1.0);
}

TEST_F(PlanePanels, NetNameRadiosArePairs) {
  auto p = Make(kPlaneNetNameTemplate, kPlaneNetNamePanelNo);
  p->Show(true);
  EXPECT_TRUE(p->Checked(kNnAdd));
  EXPECT_TRUE(p->Checked(kNnSingle));
  // Add and delete form one pair, single and box the other. Each click clears its own partner, and
  // the record keeps one flag per pair, so both flags end at 0.
  EXPECT_EQ(Click(*p, kNnDelete), (std::pair{int(DIN_ANS_PANEL), int(kNnDelete)}));
  EXPECT_EQ(Click(*p, kNnBox), (std::pair{int(DIN_ANS_PANEL), int(kNnBox)}));
  EXPECT_FALSE(p->Checked(kNnAdd));
  EXPECT_FALSE(p->Checked(kNnSingle));
  EXPECT_EQ((std::pair{SigLoad(Rec().netNameAdd), SigLoad(Rec().netNameSingle)}), (std::pair{0, 0}));
}

TEST_F(PlanePanels, HatchingDisplayListsEachLevelOnceHoweverOftenShown) {
  auto p = Make(kHatchDispTemplate, kHatchDispPanelNo);
  EXPECT_EQ((std::pair{SigLoad(Rec().hatchDisp.outline), SigLoad(Rec().hatchDisp.hatching)}), (std::pair{1, 1}));
  // Two rounds of hide and show: a list that was appended to instead of refilled would hold more
  // than the 16 levels expected below.
  for (int i = 0; i < 2; ++i)
    fig_panel_test::AnswerOf([&] {
      p->Show(false);
      p->Show(true);
    });
  ASSERT_NE(p->List(kHdLevels), nullptr);
  EXPECT_EQ(p->List(kHdLevels)->count(), 16);
  EXPECT_EQ(p->List(kHdLevels)->item(0)->text().left(4).toStdString(), "  1 ");
  // Choosing hatching clears the outline flag that was also 1 at the start, and the waiting
  // command gets no answer.
  EXPECT_EQ(Click(*p, kHdHatching), kNoAnswer);
  EXPECT_EQ((std::pair{SigLoad(Rec().hatchDisp.outline), SigLoad(Rec().hatchDisp.hatching)}), (std::pair{0, 1}));
}

}  // namespace
