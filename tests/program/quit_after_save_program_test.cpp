// Closing the program right after ＰＣＢ上書き登録 asks no reminder to save;
// once the design was opened again after the save (as any command opens it)
// the reminder comes back, and its Cancel keeps the program open.
#include <gtest/gtest.h>

#include <QWidget>

#include "core/db/store/design_context.h"
#include "editor/shell/engine_env.h"
#include "tests/program/sample_board_editor.h"

namespace {

using tolva::program::SampleBoardEditor;
using tolva::test::MsgBoxScript;

struct ProgramQuit : SampleBoardEditor {
  void Save() {
    MsgBoxScript::Expect("上書き保存しますか？", plat::IDOK);
    ASSERT_TRUE(editor->MenuId(40035));
    ASSERT_TRUE(editor->WaitIdle());
  }
};

TEST_F(ProgramQuit, RightAfterASaveTheProgramClosesWithoutTheReminder) {
  Save();
  editor->Settle();
  MsgBoxScript::Clear();
  editor->MainWindow()->close();
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_FALSE(editor->MainWindow()->isVisible()) << "closed";
}

TEST_F(ProgramQuit, AfterTheDesignWasOpenedAgainTheReminderComes) {
  Save();
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());  // as a command opens it
  ASSERT_NE(ctx, nullptr);
  DDM_Close(ctx);
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("登録は済みましたか？", plat::IDCANCEL);
  editor->MainWindow()->close();
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_TRUE(editor->MainWindow()->isVisible()) << "Cancel keeps the program open";
}

}  // namespace
