// The dialog commands of the menu in the running program: each opens its
// window from its menu item on the board, the window closes as Cancel or its
// close box would, and the editor is ready for the next command with the
// design as it was and the view showing it.
#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "platform/msgbox.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_window_watch.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

struct DialogRow {
  int menu;
  const char* window;      // the object name (else the class) of the window it opens, "" none
  bool fileFirst = false;  // a file dialog asks first (cancelled here)
  const char* box = nullptr;  // the message box it shows instead of a window
};

void PrintTo(const DialogRow& r, std::ostream* os) { *os << r.menu; }

const DialogRow kDialogRows[] = {
    {.menu = 40037, .window = "157"},                  // ＰＣＢ情報
    {.menu = 40135, .window = "143"},                  // 塗り込み設定表
    {.menu = 40153, .window = "145"},                  // 文字ライン設定表
    {.menu = 40044, .window = "101"},                  // 内層導通表
    {.menu = 40136, .window = "130"},                  // 入力グリッド設定
    {.menu = 40317, .window = "242"},                  // ラッツデータ情報
    {.menu = 40182, .window = "162"},                  // 文字データ情報
    {.menu = 40183, .window = "162"},                  // 塗り込みデータ情報
    {.menu = 40184, .window = "160"},                  // 部品データ情報
    {.menu = 40099, .window = "", .fileFirst = true},  // 部品表
    {.menu = 40117, .window = "QDialog"},              // ＣＨＩ出力
    {.menu = 40366, .window = "QDialog"},              // 正ネット出力
    {.menu = 146, .window = "139"},                    // 各ライン表: the line table of the bar's kind
    {.menu = 176, .window = "147"},                    // 各ＶＩＡ表: the via table of the bar's kind
    // DRC結果表示 before any check has run: there is no result file to show.
    {.menu = 40247, .window = "", .box = "ファイルがオープンできません"},
};

class ProgramDialogCommands : public ::testing::TestWithParam<DialogRow> {};

TEST_P(ProgramDialogCommands, EachOpensItsWindowFromTheMenuAndClosesCleanly) {
  const DialogRow& row = GetParam();
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  editor.MouseMove(QPoint(-5, -5));
  const QImage before = editor.ViewImage();
  if (row.fileFirst) tolva::test::FileDialogScript::Answer("");
  tolva::test::MsgBoxScript::Clear();
  if (row.box) tolva::test::MsgBoxScript::Expect(row.box);
  const size_t files = tolva::test::FileDialogScript::Shown().size();
  WindowWatch watch;
  ASSERT_TRUE(editor.MenuId(row.menu));
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] {
    return !watch.Opened().empty() || tolva::test::FileDialogScript::Shown().size() > files ||
           !tolva::test::MsgBoxScript::Shown().empty();
  }));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return !watch.AnyOpen(); }));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), row.box ? 1u : 0u);
  EXPECT_EQ(tolva::test::FileDialogScript::Shown().size() - files, row.fileFirst ? 1u : 0u);
  if (*row.window) {
    EXPECT_EQ(watch.Opened(), std::vector<std::string>{row.window});
  } else {
    EXPECT_TRUE(watch.Opened().empty());
  }
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), before), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramDialogCommands, ::testing::ValuesIn(kDialogRows));

}  // namespace
