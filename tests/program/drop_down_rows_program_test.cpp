// Drop-down lists of many rows in the running program: the tester data's
// outline level list (one row a level) opens a few rows high with a scroll
// bar, not as high as the screen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>

#include "dialogs/drop_down_widget.h"
#include "tests/program/program_harness.h"
#include "tests/program/whole_job_outputs.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

TEST(ProgramDropDownRows, TheTesterDataLevelListOpensAFewRowsHigh) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  int rows = 0, rowHeight = 0, opened = 0;
  ASSERT_TRUE(editor.MenuId(40385));  // テスタデータ出力
  ASSERT_TRUE(whole_job_outputs::OnDialog(QStringLiteral("テスタデータ出力"), [&](QWidget* d) {
    auto* levels = d->findChild<QComboBox*>(QStringLiteral("1750"));
    ASSERT_NE(levels, nullptr);
    rows = levels->count();
    levels->showPopup();
    rowHeight = levels->view()->sizeHintForRow(0);
    opened = levels->view()->window()->height();
    levels->hidePopup();
    static_cast<QDialog*>(d)->reject();
  }));
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_GT(rows, 2 * zev::kDropDownRows) << "a level list longer than the limit";
  ASSERT_GT(rowHeight, 0);
  EXPECT_LE(opened, (zev::kDropDownRows + 2) * rowHeight) << rows << " rows of " << rowHeight << " px";
}

}  // namespace
