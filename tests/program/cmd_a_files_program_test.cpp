// The file menu's folder change, compress, origin move and quit in the
// running program on the sample design: a folder chosen through the folder
// dialog is where the next save writes; the compress packs the design and
// writes it over its file when asked; an origin moved to a clicked point is
// the grid's origin; the quit asks for the save and closes only on OK.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <filesystem>

#include "core/base/grid/grid.h"
#include "core/db/figures/figure_counts.h"
#include "core/db/store/design_context.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/program/program_harness.h"
#include "tests/program/sample_board_editor.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;
namespace fs = std::filesystem;

using ProgramFileItems = SampleBoardEditor;

void ExpectTheCoresDrawing(Editor& editor) {
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
}

int32_t Elements() {
  int32_t n = 0;
  if (DDMContext* ctx = DDM_Open(ENGENV_WorkStore())) {
    FmtXY lo{}, hi{};
    n = FIG_AllDataCount(ctx, &hi, &lo, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    DDM_Close(ctx);
  }
  return n;
}

TEST_F(ProgramFileItems, AChosenFolderIsWhereTheNextSaveWrites) {
  const fs::path elsewhere = fs::path(tolva::test::TempDir()) / "elsewhere";
  fs::create_directories(elsewhere);
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(elsewhere.string()));
  AnswerDialog("260", {"1612", "1"});  // 参照 (the folder dialog), then OK
  ASSERT_TRUE(editor->MenuId(40340));  // フォルダ変更
  ASSERT_TRUE(editor->WaitIdle());
  ASSERT_EQ(tolva::test::FileDialogScript::Shown().size(), 2u) << "the open's file, then the folder";

  MsgBoxScript::Expect("上書き保存しますか？", plat::IDOK);
  ASSERT_TRUE(editor->MenuId(40035));  // 上書き保存
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_TRUE(fs::exists(elsewhere / sample_board::kFileName)) << MsgBoxScript::Shown().back().caption;
}

TEST_F(ProgramFileItems, TheCompressKeepsTheDesignAndWritesItOverItsFileWhenAsked) {
  const fs::path file = fs::path(plat::ProgramFolder()) / sample_board::kFileName;
  const auto written = fs::last_write_time(file);
  const int32_t before = Elements();
  const QImage shown = editor->ViewImage();
  MsgBoxScript::Expect("圧縮を開始してよろしいですか？", plat::IDOK);
  MsgBoxScript::Expect("ＴＰＷを上書き登録しますか？", plat::IDOK);
  ASSERT_TRUE(editor->MenuId(40304));  // 圧縮
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return fs::last_write_time(file) != written; }));
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(Elements(), before);
  ExpectTheCoresDrawing(*editor);
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), shown), 0) << "the same design";

  // Cancelled at the first question: nothing is done.
  MsgBoxScript::Expect("圧縮を開始してよろしいですか？", plat::IDCANCEL);
  ASSERT_TRUE(editor->MenuId(40304));
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(Elements(), before);
}

TEST_F(ProgramFileItems, AnOriginMovedToAClickedPointIsTheGridsOrigin) {
  const QPoint to(editor->View()->width() / 3, editor->View()->height() / 3);
  const FmtXY at = OnGrid(to);
  AnswerDialog("243", {"1531", "1"});  // origin Ａ, 選択
  ASSERT_TRUE(editor->MenuId(40318));  // 原点移動
  ASSERT_TRUE(editor->WaitPrompt("新しい位置を指定してください")) << editor->Prompt();
  MsgBoxScript::Expect("", plat::IDOK);  // the move's question
  AnswerDialog("243", {"2"});            // then 閉じる
  editor->Click(to);
  ASSERT_TRUE(editor->WaitIdle());
  const FmtXY origin = GRD_GetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0);
  EXPECT_EQ(origin.x, at.x);
  EXPECT_EQ(origin.y, at.y);
  ExpectTheCoresDrawing(*editor);
}

TEST_F(ProgramFileItems, TheQuitAsksForTheSaveAndClosesOnlyOnOk) {
  const size_t boxes = MsgBoxScript::Shown().size();
  MsgBoxScript::Expect("登録は済みましたか？", plat::IDCANCEL);
  ASSERT_TRUE(editor->MenuId(40041));  // 終了
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return MsgBoxScript::Shown().size() > boxes; }));
  editor->Settle();
  EXPECT_TRUE(editor->MainWindow()->isVisible()) << "still open";
  ASSERT_TRUE(editor->WaitIdle());

  MsgBoxScript::Expect("登録は済みましたか？", plat::IDOK);
  ASSERT_TRUE(editor->MenuId(40041));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return !editor->MainWindow()->isVisible(); }));
}

}  // namespace
