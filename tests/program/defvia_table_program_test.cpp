// The defined-via table editor from the menu in the running program: dialog
// command 40243 opens it on a design that uses defined vias, a script gives
// defined via 1 a second hole setting and registers, and the design holds it.
#include <gtest/gtest.h>

#include <QTimer>

#include "core/db/store/design_context.h"
#include "core/tables/defvia_table.h"
#include "dialogs/tables/defvia_table_dialog.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command.h"
#include "tests/core/display/redraw_board.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/defined_via_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::Click;
using tolva::test::OpenDialogOf;

TEST(ProgramDefViaTable, TheMenuRegistersAHoleSettingIntoTheDesign) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) { return redraw_board::PadTables(ctx) && UseDefinedVias(ctx, 2) != 0; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  EXPECT_EQ(ROUTE_IsUnavailable(40243), 0);

  bool played = false;
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, &played] {
    auto* dlg = OpenDialogOf<zev::DefViaTableDialog>();
    if (!dlg) return;
    timer->stop();
    timer->deleteLater();
    played = true;
    dlg->HoleList()->setCurrentRow(0);  // hole 1
    dlg->Settings()->item(1)->setSelected(true);  // setting 2
    dlg->TakeHole();
    Click(dlg, 1);
  });
  timer->start();
  ASSERT_TRUE(editor.MenuId(40243));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return played && !OpenDialogOf<zev::DefViaTableDialog>(); }));
  ASSERT_TRUE(editor.WaitIdle());
  editor.Settle();
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  EXPECT_EQ(TDV_GetDrillNo(TDV_Get_DefViaTblRec(DDM_Open_DefViaTable(ctx), 1), 1), 1);
  DDM_Close(ctx);
}

// A design without defined vias has no table to edit: the command says so
// instead of doing nothing.
TEST(ProgramDefViaTable, ADesignWithoutDefinedViasIsToldSo) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) { return redraw_board::PadTables(ctx); }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  tolva::test::MsgBoxScript::Clear();
  tolva::test::MsgBoxScript::Expect("定義ＶＩＡを使っていません", plat::IDOK);
  ASSERT_TRUE(editor.MenuId(40243));
  ASSERT_TRUE(editor.WaitIdle());
  editor.Settle();
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(OpenDialogOf<zev::DefViaTableDialog>(), nullptr);
}

}  // namespace
