// The hole table editor from the menu in the running program: dialog command
// 40237 opens it, a script edits a hole in the row editor and confirms, and
// the design keeps the hole with the vias' drill sizes refreshed; a cancelled
// run leaves the hole table as it was, byte for byte.
#include <gtest/gtest.h>

#include <QTimer>

#include <cstring>
#include <functional>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/tables/hole_table.h"
#include "core/tables/via_table.h"
#include "dialogs/tables/hole_row_dialog.h"
#include "dialogs/tables/hole_table_dialog.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/display/redraw_board.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::Click;
using tolva::test::OpenDialogOf;

// Plays script on the hole table editor as soon as it is open.
void WhenOpen(const std::function<void(zev::HoleTableDialog*)>& script, bool* played) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, script, played] {
    auto* dlg = OpenDialogOf<zev::HoleTableDialog>();
    if (!dlg) return;
    timer->stop();
    timer->deleteLater();
    *played = true;
    script(dlg);
  });
  timer->start();
}

struct HoleState {
  std::vector<char> rows;  // the hole page's head and rows
  int32_t viaDrill = 0;
};

HoleState Read() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  HoleState s;
  const char* page = static_cast<const char*>(DDM_Open_HoleTable(ctx));
  const int32_t n = THL_Get_HoleTbl_UseNum(ctx);
  if (page) s.rows.assign(page, page + kHoleRowsOffset + size_t(n + 1) * kHoleRowBytes);
  if (QNViaTblRec* via = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), redraw_board::kViaRow)) s.viaDrill = via->drlSize;
  DDM_Close(ctx);
  return s;
}

TEST(ProgramHoleTable, TheMenuEditsAHoleAndRefreshesTheViaDrillsOrLeavesAllOnCancel) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    if (!redraw_board::PadTables(ctx)) return false;
    TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), redraw_board::kViaRow)->setMode = kViaSetUser;
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  EXPECT_EQ(ROUTE_IsUnavailable(40237), 0);
  const HoleState before = Read();
  ASSERT_FALSE(before.rows.empty());

  bool played = false;
  WhenOpen(
      [](zev::HoleTableDialog* dlg) {
        dlg->ClearClicked();  // nothing selected: no change
        QTimer::singleShot(0, [] {
          auto* row = OpenDialogOf<zev::HoleRowDialog>();
          ASSERT_NE(row, nullptr);
          row->Model().SetSize(true, 0.6);
          Click(row, 1);
        });
        dlg->OpenRow(0);
        tolva::test::MsgBoxScript::Expect("変更した内容は保存されません。", plat::IDYES);
        Click(dlg, 2);
      },
      &played);
  ASSERT_TRUE(editor.MenuId(40237));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return played && !OpenDialogOf<zev::HoleTableDialog>(); }));
  ASSERT_TRUE(editor.WaitIdle());
  const HoleState cancelled = Read();
  EXPECT_EQ(cancelled.rows, before.rows);
  EXPECT_EQ(cancelled.viaDrill, before.viaDrill);

  played = false;
  WhenOpen(
      [](zev::HoleTableDialog* dlg) {
        QTimer::singleShot(0, [] {
          auto* row = OpenDialogOf<zev::HoleRowDialog>();
          ASSERT_NE(row, nullptr);
          row->Model().SetSize(true, 0.6);
          Click(row, 1);
        });
        dlg->OpenRow(0);
        Click(dlg, 1);
      },
      &played);
  ASSERT_TRUE(editor.MenuId(40237));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return played && !OpenDialogOf<zev::HoleTableDialog>(); }));
  ASSERT_TRUE(editor.WaitIdle());
  editor.Settle();
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  EXPECT_EQ(THL_Get_HoleTblRec(ctx, 1)->sizeX, 60000);
  DDM_Close(ctx);
  EXPECT_EQ(Read().viaDrill, 60000);
}

}  // namespace
