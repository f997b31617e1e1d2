// The base-size and line table editors from the menu in the running program:
// the dialog commands 40042 and 40138 open the editors, a script edits and
// confirms them, and the design keeps the edited rows while the view is
// painted anew.
#include <gtest/gtest.h>

#include <QEvent>
#include <QTimer>

#include <functional>

#include "core/db/store/design_context.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "dialogs/tables/line_row_dialog.h"
#include "dialogs/tables/line_table_dialog.h"
#include "dialogs/tables/size_table_dialog.h"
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

// Counts the paint events of a widget.
struct Paints : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
};

// Plays script on the dialog of type D as soon as it is open.
template <typename D>
void WhenOpen(const std::function<void(D*)>& script, bool* played) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, script, played] {
    D* dlg = OpenDialogOf<D>();
    if (!dlg) return;
    timer->stop();
    timer->deleteLater();
    *played = true;
    script(dlg);
  });
  timer->start();
}

template <typename T>
T FromDesign(const std::function<T(DDMContext*)>& read) {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  T value = read(ctx);
  DDM_Close(ctx);
  return value;
}

TEST(ProgramSizeLineTables, TheMenuEditsBaseSizesAndLinesIntoTheDesign) {
  ASSERT_TRUE(MakeWorkFile(redraw_board::PadTables));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  for (int id : {40042, 40138, 40135, 40153}) EXPECT_EQ(ROUTE_IsUnavailable(id), 0) << id;
  Paints paints;
  editor.View()->installEventFilter(&paints);

  bool played = false;
  WhenOpen<zev::SizeTableDialog>(
      [](zev::SizeTableDialog* dlg) {
        dlg->AssignClicked();  // "ｼﾘｱﾙ"
        Click(dlg, 1);
      },
      &played);
  ASSERT_TRUE(editor.MenuId(40042));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return played && !OpenDialogOf<zev::SizeTableDialog>(); }));
  ASSERT_TRUE(editor.WaitIdle());
  editor.Settle();
  EXPECT_EQ(FromDesign<int>([](DDMContext* ctx) { return TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 2)->dCode; }),
            11);
  EXPECT_GT(paints.count, 0);

  paints.count = 0;
  played = false;
  WhenOpen<zev::LineTableDialog>(
      [](zev::LineTableDialog* dlg) {
        QTimer::singleShot(0, [] {
          auto* row = OpenDialogOf<zev::LineRowDialog>();
          ASSERT_NE(row, nullptr);
          row->Model().SetColourItem(5);  // colour 8
          Click(row, 1);
        });
        dlg->OpenRow(2);
        Click(dlg, 1);
      },
      &played);
  ASSERT_TRUE(editor.MenuId(40138));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return played && !OpenDialogOf<zev::LineTableDialog>(); }));
  ASSERT_TRUE(editor.WaitIdle());
  editor.Settle();
  EXPECT_EQ(FromDesign<int>([](DDMContext* ctx) { return TLL_Get_ZLinTbl_color(DDM_Open_LineLineTable(ctx), 3, 0); }),
            8);
  EXPECT_GT(paints.count, 0);
  editor.View()->removeEventFilter(&paints);
}

}  // namespace
