// Part update in the running program: the menu refuses a board without a
// ratsnest level; with one but no part of a library shape it opens nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

TEST(ProgramPartUpdate, WithoutARatsnestLevelTheMenuSaysSo) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  MsgBoxScript::Expect("ラッツ層の設定がありません。");
  ASSERT_TRUE(editor.MenuId(40305));
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "警　告");
}

TEST(ProgramPartUpdate, WithARatsnestLevelButNoPartFromTheLibraryNoDialogOpens) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    if (!BuildBoard(ctx)) return false;
    int32_t n = 0;
    LevelRec* rows = TLV_LevelRows(DDM_Open_LevelTable(ctx), &n);
    if (!rows || n < 3) return false;
    rows[3].levelCode = (rows[3].levelCode & ~0xFu) | kLevDataTypeRats;
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  bool opened = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "225") return;
    opened = true;
    d->findChild<QPushButton*>("2")->click();
  });
  poll.start(10);
  ASSERT_TRUE(editor.MenuId(40305));
  ASSERT_TRUE(editor.WaitIdle());
  editor.Settle();
  poll.stop();
  EXPECT_FALSE(opened);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

}  // namespace
