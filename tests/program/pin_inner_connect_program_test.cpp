// Pin inner-layer connection in the running program: on a board that does
// not use defined vias the menu says so and the command ends without its
// dialog.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

TEST(ProgramPinInnerConnect, ABoardWithoutDefinedViasIsRefusedFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  tolva::test::MsgBoxScript::Expect("定義ＶＩＡ使用モードではありません。");
  ASSERT_TRUE(editor.MenuId(40335));
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "内層接続");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
