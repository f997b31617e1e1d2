// The layer-structure view from the menu (id 40401 through the dialog
// commands): the level environment editor run from it moves a level to
// another layer, and after the view closes the level is linked to a via
// layer of its new layer; the level table run from it and cancelled changes
// nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <functional>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/tables/level_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "dialogs/tables/layer_struct_dialog.h"
#include "dialogs/tables/level_env_dialog.h"
#include "dialogs/tables/level_env_row_dialog.h"
#include "dialogs/tables/level_table_dialog.h"
#include "editor/shell/engine_env.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::Click;
using tolva::test::OpenDialogOf;

std::vector<char> LevelBytes() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  DataPH* t = DDM_Open_LevelTable(ctx);
  std::vector<char> bytes;
  if (t) {
    const char* d = static_cast<const char*>(DAM_GetPageData(t));
    bytes.assign(d, d + t->pageSize - kDataPHBytes);
  }
  DDM_Close(ctx);
  return bytes;
}

// Runs act on the first shown dialog of type T (a timer looks for it).
template <typename T>
void WhenOpen(const std::function<void(T*)>& act) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [=] {
    T* dlg = OpenDialogOf<T>();
    if (!dlg) return;
    timer->stop();
    timer->deleteLater();
    act(dlg);
  });
  timer->start();
}

void FromMenu(Editor& editor, const std::function<void(zev::LayerStructDialog*)>& act) {
  bool acted = false;
  WhenOpen<zev::LayerStructDialog>([&](zev::LayerStructDialog* view) {
    act(view);
    acted = true;
    Click(view, 1);
  });
  ASSERT_TRUE(editor.MenuId(40401));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return acted && !OpenDialogOf<zev::LayerStructDialog>(); }));
  ASSERT_TRUE(editor.WaitIdle());
}

TEST(ProgramLayerStruct, AnEnvironmentChangeMadeFromTheViewRelinksTheViaLayers) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  tolva::test::MsgBoxScript::AllowAll(plat::IDYES);

  const std::vector<char> before = LevelBytes();
  FromMenu(editor, [](zev::LayerStructDialog* view) {
    WhenOpen<zev::LevelTableDialog>([](zev::LevelTableDialog* ed) { Click(ed, 2); });
    Click(view, zev::kLstLevelTable);
  });
  EXPECT_EQ(LevelBytes(), before);

  FromMenu(editor, [](zev::LayerStructDialog* view) {
    WhenOpen<zev::LevelEnvDialog>([](zev::LevelEnvDialog* ed) {
      WhenOpen<zev::LevelEnvRowDialog>([](zev::LevelEnvRowDialog* row) {
        row->findChild<QComboBox*>(QString::number(zev::kLenRowUsage))->setCurrentIndex(2);
        row->findChild<QComboBox*>(QString::number(zev::kLenRowLayer))->setCurrentIndex(4);
        Click(row, 1);
      });
      ed->DoubleClickRow(4);
      Click(ed, 1);
    });
    Click(view, zev::kLstLevelEnv);
  });
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  DataPH* t = DDM_Open_LevelTable(ctx);
  EXPECT_EQ(TLV_Get_Layer(t, 5), 4);
  const int32_t idx = TLV_GetViaLayerIdx(t, 5);
  ASSERT_GT(idx, 0);
  const ViaLayerRec* row = TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(ctx)), idx);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->layer, 4);
  EXPECT_EQ(row->levelCode & 0xF, 2u);
  DDM_Close(ctx);
  tolva::test::MsgBoxScript::Clear();
}

}  // namespace
