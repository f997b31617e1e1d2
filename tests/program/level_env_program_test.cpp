// The level environment editor from the menu (id 40256 through the dialog
// commands): a level moved to another layer in the row editor keeps the move
// after OK and is linked to a via layer of its new layer and usage; a
// cancelled run leaves the level and via tables as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/tables/level_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/level_env_dialog.h"
#include "dialogs/tables/level_env_row_dialog.h"
#include "editor/shell/engine_env.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::OpenDialogOf;
using zev::LevelEnvDialog;
using zev::LevelEnvRowDialog;

// The bytes of a table page in the work file.
std::vector<char> PageBytes(DataPH* (*open)(DDMContext*)) {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  DataPH* t = open(ctx);
  std::vector<char> bytes;
  if (t) {
    const char* d = static_cast<const char*>(DAM_GetPageData(t));
    bytes.assign(d, d + t->pageSize - kDataPHBytes);
  }
  DDM_Close(ctx);
  return bytes;
}
DataPH* ViaPage(DDMContext* ctx) { return static_cast<DataPH*>(DDM_Open_ViaTable(ctx)); }

// Runs act on the open dialog of type T once it is shown (a timer finds it).
template <typename T>
void WhenOpen(bool* acted, const std::function<void(T*)>& act) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [=] {
    T* dlg = OpenDialogOf<T>();
    if (!dlg) return;
    timer->stop();
    timer->deleteLater();
    *acted = true;
    act(dlg);
  });
  timer->start();
}

void FromMenu(Editor& editor, const std::function<void(LevelEnvDialog*)>& act) {
  bool acted = false;
  WhenOpen<LevelEnvDialog>(&acted, act);
  ASSERT_TRUE(editor.MenuId(40256));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return acted && OpenDialogOf<LevelEnvDialog>() == nullptr; }));
  ASSERT_TRUE(editor.WaitIdle());
}

// Double-clicks row 2 (level 3); the row editor puts it on layer 3 as a wiring level.
void MoveLevelThree(LevelEnvDialog* dlg) {
  bool edited = false;
  WhenOpen<LevelEnvRowDialog>(&edited, [](LevelEnvRowDialog* ed) {
    ed->findChild<QComboBox*>(QString::number(zev::kLenRowUsage))->setCurrentIndex(2);
    ed->findChild<QComboBox*>(QString::number(zev::kLenRowLayer))->setCurrentIndex(3);
    tolva::test::Click(ed, 1);
  });
  const QRect r = dlg->List()->visualItemRect(dlg->List()->item(2));
  QTest::mouseDClick(dlg->List()->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_TRUE(edited);
}

TEST(ProgramLevelEnv, OkMovesALevelWithItsViaLayerAndCancelLeavesTheTables) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  tolva::test::MsgBoxScript::AllowAll(plat::IDYES);

  {
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    DataPH* t = DDM_Open_LevelTable(ctx);
    ASSERT_FALSE(TLV_Get_Layer(t, 3) == 3 && TLV_GetLevCode_DatType(t, 3) == 2u) << "the move must change level 3";
    DDM_Close(ctx);
  }
  // Cancel after the change (2002 answered Yes): nothing written.
  const std::vector<char> levels = PageBytes(DDM_Open_LevelTable), vias = PageBytes(ViaPage);
  FromMenu(editor, [](LevelEnvDialog* dlg) {
    MoveLevelThree(dlg);
    tolva::test::Click(dlg, 2);
  });
  EXPECT_EQ(PageBytes(DDM_Open_LevelTable), levels);
  EXPECT_EQ(PageBytes(ViaPage), vias);

  FromMenu(editor, [](LevelEnvDialog* dlg) {
    MoveLevelThree(dlg);
    tolva::test::Click(dlg, 1);
  });
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  DataPH* t = DDM_Open_LevelTable(ctx);
  EXPECT_EQ(TLV_Get_Layer(t, 3), 3);
  EXPECT_EQ(TLV_GetLevCode_DatType(t, 3), 2u);
  const int32_t idx = TLV_GetViaLayerIdx(t, 3);
  ASSERT_GT(idx, 0);
  const ViaLayerRec* row = TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(ctx)), idx);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->layer, 3);
  EXPECT_EQ(row->levelCode & 0xF, 2u);
  DDM_Close(ctx);
  tolva::test::MsgBoxScript::Clear();
}

}  // namespace
