// The via table editor from the menu in the running program: dialog command
// 40169 opens it; a cancelled run leaves the via page as it was, byte for
// byte; a confirmed run keeps a via edited in the row editor, a via layer's
// hole switch and a changed display layer, with the levels linked again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTimer>

#include <functional>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"
#include "dialogs/tables/via_row_dialog.h"
#include "dialogs/tables/via_table_dialog.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command.h"
#include "tests/core/display/redraw_board.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::Click;
using tolva::test::OpenDialogOf;

// Plays script on the via table editor as soon as it is open.
void WhenOpen(const std::function<void(zev::ViaTableDialog*)>& script, bool* played) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, script, played] {
    auto* dlg = OpenDialogOf<zev::ViaTableDialog>();
    if (!dlg) return;
    timer->stop();
    timer->deleteLater();
    *played = true;
    script(dlg);
  });
  timer->start();
}

// The via page (head, via layers and the rows up to the pads' via) and the
// level rows' via-layer links.
struct ViaState {
  std::vector<char> page;
  std::vector<int32_t> links;
};

ViaState Read() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ViaState s;
  if (void* vt = DDM_Open_ViaTable(ctx)) {
    const char* p = static_cast<const char*>(vt);
    const size_t rows = size_t(TVT_Get_ViaTbl_UseNum(vt) + 1);
    s.page.assign(p, p + kDataPHBytes + sizeof(ViaTableHead) + rows * sizeof(QNViaTblRec));
  }
  DataPH* levels = DDM_Open_LevelTable(ctx);
  for (int16_t k = 1; levels && k <= 16; ++k) s.links.push_back(TLV_GetViaLayerIdx(levels, k));
  DDM_Close(ctx);
  return s;
}

TEST(ProgramViaTable, TheMenuKeepsTheEditsOfTheViaTableOrLeavesAllOnCancel) {
  // Levels 1 and 2 are copper on layers 1 and 2, on via layers 1 and 2.
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    DataPH* lt = DDM_Open_LevelTable(ctx);
    if (!lt) return false;
    for (int16_t k = 1; k <= 2; ++k) {
      LevelRec& r = LevTbl_GetRowArray(lt)[k];
      r.layer = k;
      r.levelCode = (r.levelCode & ~0xFu) | 2u;
      r.viaLayerIdx = k;
    }
    return redraw_board::PadTables(ctx);
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  EXPECT_EQ(ROUTE_IsUnavailable(40169), 0);
  const ViaState before = Read();
  ASSERT_FALSE(before.page.empty());

  bool played = false;
  WhenOpen(
      [](zev::ViaTableDialog* dlg) {
        QTimer::singleShot(0, [] {
          auto* row = OpenDialogOf<zev::ViaRowDialog>();
          ASSERT_NE(row, nullptr);
          row->ChooseKind(3);
          Click(row, 1);
        });
        dlg->OpenRow(1);
        dlg->ClickLayer(0, zev::kVlColHole);
        tolva::test::MsgBoxScript::Expect("変更した内容は保存されません。", plat::IDYES);
        Click(dlg, 2);
      },
      &played);
  ASSERT_TRUE(editor.MenuId(40169));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return played && !OpenDialogOf<zev::ViaTableDialog>(); }));
  ASSERT_TRUE(editor.WaitIdle());
  const ViaState cancelled = Read();
  EXPECT_EQ(cancelled.page, before.page);
  EXPECT_EQ(cancelled.links, before.links);

  played = false;
  int displayItem = -1;
  WhenOpen(
      [&displayItem](zev::ViaTableDialog* dlg) {
        QTimer::singleShot(0, [] {
          auto* row = OpenDialogOf<zev::ViaRowDialog>();
          ASSERT_NE(row, nullptr);
          row->ChooseKind(3);
          row->ChooseKindNumber(4);
          row->PriorityClicked(true);
          Click(row, 1);
        });
        dlg->OpenRow(1);
        dlg->ClickLayer(0, zev::kVlColHole);
        displayItem = dlg->DisplayList(0)->count() - 1;
        dlg->ChooseDisplay(0, displayItem);
        Click(dlg, 1);
      },
      &played);
  ASSERT_TRUE(editor.MenuId(40169));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return played && !OpenDialogOf<zev::ViaTableDialog>(); }));
  ASSERT_TRUE(editor.WaitIdle());
  editor.Settle();
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  void* vt = DDM_Open_ViaTable(ctx);
  ASSERT_NE(vt, nullptr);
  EXPECT_EQ(TVT_Get_QNViaTblRec(vt, 2)->setMode, 0x305);
  EXPECT_EQ(TVT_Get_QNViaTblRec(vt, 2)->reserved540[2], 1);
  const ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vt);
  int first = 1;
  while (first < kViaLayerRows && layers[first].number == 0) ++first;
  const auto* was = reinterpret_cast<const ViaTableHead*>(before.page.data() + kDataPHBytes);
  EXPECT_EQ(layers[first].holeDispFlag, was->layers[first].holeDispFlag ? 0 : 1);
  // Display layer 1 names via layer 2 now, as display layer 2 did: one slot, level 2.
  EXPECT_EQ(TVT_Get_QNVia_DspLevel(vt, 0), 2);
  EXPECT_EQ(TVT_Get_QNVia_DspLevel(vt, 1), 0);
  DDM_Close(ctx);
  EXPECT_EQ(displayItem, 2);
  const ViaState after = Read();
  ASSERT_GE(after.links.size(), 2u);
  EXPECT_EQ(after.links[0], 1);
  EXPECT_EQ(after.links[1], 2);
}

}  // namespace
