// What a newcomer meets in the shell of the running program: a new design's
// bars, its first Save As, a start in a program folder another editor uses,
// and the access code of the file information.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/pages/env_paths.h"
#include "core/db/store/work_file.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/main_window.h"
#include "editor/shell/opening_model.h"
#include "editor/shell/startup.h"
#include "keyin/key_ids.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/new_design_start.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

TEST(ProgramShellNewcomer, ANewDesignShowsTheTemplatesLinesInTheBar) {
  int asked = 0;
  auto editor = StartNewDesign(&asked);
  ASSERT_TRUE(editor->Started());
  EXPECT_EQ(asked, 2) << "the note on templates and the design information";
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_FALSE(BTNBAR_ListRows(BTNBAR_LINE_LIST).empty());
  EXPECT_GE(BTNBAR_ListSelection(BTNBAR_LINE_LIST), 0) << "the active line is shown";
  EXPECT_FALSE(BTNBAR_ListRows(BTNBAR_VIA_LIST).empty());
}

// The first Save As of a design never saved offers a plain name.
TEST(ProgramShellNewcomer, SaveAsOfANewDesignProposesAPlainName) {
  auto editor = StartNewDesign();
  ASSERT_TRUE(editor->Started());
  ASSERT_TRUE(editor->WaitIdle());
  const size_t before = tolva::test::FileDialogScript::Shown().size();
  tolva::test::FileDialogScript::Answer("");  // cancelled
  ASSERT_TRUE(editor->MenuId(40178));
  ASSERT_TRUE(editor->WaitIdle());
  const std::vector<plat::FileDialogCall>& shown = tolva::test::FileDialogScript::Shown();
  ASSERT_EQ(shown.size(), before + 1);
  EXPECT_EQ(shown.back().name, "board.tpw");
}

// 継続 in a program folder whose work file another running editor holds:
// one box, naming that editor, and the opening dialog again.
TEST(ProgramShellNewcomer, ContinueInAFolderAnotherEditorUsesIsOneRefusal) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  WPSHandle other = WPS_Open(ProgramFolder().c_str(), "qntolva.wps");
  ASSERT_NE(other, nullptr);
  START_SetInstanceLister([] { return std::vector<EditorInstance>{{4242, ProgramFolder()}}; });
  static int openings;
  openings = 0;
  START_SetOpeningRunner([](OpeningDlgParam* p) {
    p->choice = START_CONTINUE;
    return ++openings == 1 ? 1 : 0;  // then the dialog is closed
  });
  MsgBoxScript::AllowAll();
  plat::Hwnd window = nullptr;
  EditorStart("", &window);
  START_SetOpeningRunner(nullptr);
  START_SetInstanceLister(nullptr);
  WPS_Close(other);
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(openings, 2) << "the opening dialog came back";
  const std::vector<plat::MessageBoxCall>& boxes = MsgBoxScript::Shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("別のTolvaが起動中です"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("4242"), std::string::npos) << boxes[0].text;
}

TEST(ProgramShellNewcomer, TheFileInformationsKeyboardBoxSaysItWantsTheAccessCode) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  quillet::ScriptAnswer({{}, quillet::kIdEsc});
  ASSERT_TRUE(editor.MenuId(40445));
  ASSERT_TRUE(editor.WaitIdle());
  const std::vector<std::string> prompts = quillet::ScriptedPrompts();
  quillet::ClearScript();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], "ファイル情報を開くアクセスコードを入力してください");
}

}  // namespace
