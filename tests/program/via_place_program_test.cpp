// Defined-via placement in the running program: the command shows its panel
// with the plane level list, the net is chosen through the panel's button in
// the real net-name dialog, a level selected in the list is marked in the
// design, a click places a via of the net, and the finish hides the panel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_via.h"
#include "core/tables/defvia_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/via_table.h"
#include "editor/nets/via_net_panel.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/net_name_choice.h"
#include "tests/program/nets_program_board.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

using nets_program::kMm;
using nets_program::kNetNo;

// Levels 1 and 2 are signal levels on layers 1 and 2, level 2 a plane; one
// defined via in use with lands on both; net 5 "N" without data.
bool Board(DDMContext* ctx) {
  if (!nets_program::SignalLevelsAndNet(ctx, false)) return false;
  DataPH* lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  TLV_LevelRows(lt, &rows)[2].flags |= 1;  // negative: a plane level
  void* vt = DDM_Open_ViaTable(ctx);
  ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vt);
  for (int16_t k = 1; k <= 2; ++k) layers[k].defViaLevel = k;
  void* defs = DDM_Open_DefViaTable(ctx);
  DefViaTblRec* d = defs ? TDV_Get_DefViaTblRec(defs, 1) : nullptr;
  if (!d) return false;
  static_cast<DefViaTableHead*>(defs)->useSwitch = 1;
  TDV_SetActiveDefViaNo(defs, 1);
  d->drills[0] = 1;
  for (int g = 1; g <= 2; ++g)
    for (int k = 0; k < kDefViaPadKinds; ++k) d->apertures[g][k] = 2;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 15 * kMm});
  return true;
}

// The via numbers of the net's live signal vias, and whether level 2 carries
// the panel's mark.
std::vector<int32_t> Vias() {
  std::vector<int32_t> out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo))
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia))
        ForEachLiveViaOfPage(ctx, page, [&](const SigVia& v) { return out.push_back(v.viaNo), false; });
  DDM_Close(ctx);
  return out;
}
bool PlaneLevelMarked() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return false;
  const bool on = (TLV_GetLevStatus(DDM_Open_LevelTable(ctx), 2) & kLevStatusSelected) != 0;
  DDM_Close(ctx);
  return on;
}

TEST(ProgramViaPlace, TheDefinedViaPanelChoosesTheNetAndMarksTheLevelsItLists) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(nets_program::StartFromMenu(editor, 40459));
  editor.Settle();
  auto* panel = static_cast<QWidget*>(PANEL_ActiveWindow(MAIN_GetState()));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->objectName(), "427");
  ASSERT_TRUE(panel->isVisible());
  auto* list = panel->findChild<QListWidget*>("1397");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1) << "only the plane level";
  EXPECT_EQ(list->item(0)->text().left(3).toStdString(), "  2");

  editor.Click(editor.Pixel(20 * kMm, 15 * kMm));  // no net yet: nothing
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_TRUE(Vias().empty());

  list->item(0)->setSelected(true);
  EXPECT_TRUE(PlaneLevelMarked());

  int rows = 0;
  ChooseNetWhenAsked(&rows);
  panel->findChild<QAbstractButton*>("1730")->click();
  editor.Settle();
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(panel->findChild<QLineEdit*>("1729")->text().toStdString(), "N");

  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 15 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const std::vector<int32_t> vias = Vias();
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_GE(vias[0], kViaFirstGenerated) << "a via row of the defined via";

  editor.Click(editor.Pixel(20 * kMm, 15 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_FALSE(panel->isVisible());
}


// The plain variant shows the logical-net panel; its button chooses the net
// of the vias the same way.
TEST(ProgramViaPlace, TheLogicalNetPanelsButtonChoosesTheNetOfThePlainPlacement) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(nets_program::StartFromMenu(editor, 40429));
  editor.Settle();
  auto* panel = static_cast<QWidget*>(PANEL_ActiveWindow(MAIN_GetState()));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->objectName(), "294");
  int rows = 0;
  ChooseNetWhenAsked(&rows);
  panel->findChild<QAbstractButton*>("1730")->click();
  editor.Settle();
  EXPECT_EQ(rows, 1);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 15 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Vias().size(), 1u);
  editor.Click(editor.Pixel(20 * kMm, 15 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
