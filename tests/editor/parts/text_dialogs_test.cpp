// The text check and text list dialogs end to end, run modally on the UI
// thread as their commands run them, with the file dialogs, the level
// selection and the message boxes answered by script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <functional>
#include <sstream>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "editor/parts/text_check.h"
#include "editor/parts/text_check_dialog.h"
#include "editor/parts/text_level_sel.h"
#include "editor/parts/text_list.h"
#include "editor/parts/text_list_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/parts/text_test_fixture.h"

namespace {

using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;

// A test plays its clicks through Drive, which runs the real dialog until it closes. Answers for
// the level selection, the file dialog and the message boxes have to be set up before the click
// that opens them, because the click does not return until they are answered.
struct TextDialogs : tolva::test::TextFixture {
  void SetUp() override {
    TextFixture::SetUp();
    ENV_SetPCBpathname(ENV_Of(DDM_SessionContext()), plat::WindowsPath(tolva::test::TempDir()).c_str());
    ENV_SetPCBfilename(ENV_Of(DDM_SessionContext()), "");
    // The list dialog keeps its level flags after it closes, so they are cleared here to stop one
    // test's exclusions from reaching the next.
    for (int k = 1; k <= kTextLevelFlags; ++k) TextList_LevelFlags()[k] = 0;
  }
  void TearDown() override {
    LevelSelDlg_SetTestHook(nullptr);
    TextFixture::TearDown();
  }
  // Runs the dialog with the steps played on it once it is up.
  static void Drive(void (*run)(plat::Hwnd), const std::function<void(QWidget*)>& steps) {
    bool played = false;
    // The run call blocks in the dialog's own event loop, so the steps are queued first and fire
    // inside that loop, when the dialog is the active modal widget. The closing click on button 2
    // lets the run return, and the captured locals are still alive until then.
    QTimer::singleShot(0, [&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      steps(d);
      played = true;
      Click(d, 2);
    });
    run(nullptr);
    // Without this a dialog that never came up, or steps that never ran, would pass unnoticed.
    EXPECT_TRUE(played);
  }
  static void Click(QWidget* d, int id) {
    // Controls carry their resource number as object name, which is how buttons and fields are
    // found.
    auto* b = d->findChild<QPushButton*>(QString::number(id));
    ASSERT_NE(b, nullptr) << id;
    b->click();
  }
  static QLineEdit* Field(QWidget* d, int id) { return d->findChild<QLineEdit*>(QString::number(id)); }
  // Excludes the levels the next level selection is given.
  static void ExcludeNext(std::vector<int> levels) {
    LevelSelDlg_SetTestHook([levels](int32_t* flags) {
      // Levels count from 1 and the flags handed to the hook from 0, so level 2 sets flags[1]. The
      // list is captured by value because the hook is called after this function has returned.
      for (int k : levels) flags[k - 1] = 1;
      return 1;
    });
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(TextDialogs, TheCheckDialogRunsAndResetsItsLevelsWhenOpenedAgain) {
  Put(1, "C1", 0, 0);
  std::vector<int> all;
  for (int k = 1; k <= 8; ++k) all.push_back(k);
  Drive(TextCheckDlg_Run, [&](QWidget* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "ﾀﾞｲｱﾛｸﾞ");
    EXPECT_EQ(Field(d, 1449)->text().toStdString(), tolva::test::TempDir() + "*.log")
        << "no file name: the folder and a star";
    EXPECT_EQ(Field(d, 1444)->text().toStdString(), "  0.0000");
    // The field takes Unicode text, so the Windows path is converted from Shift-JIS before Qt
    // reads it as UTF-8.
    Field(d, 1449)->setText(QString::fromStdString(plat::FromSjis(plat::WindowsPath(tolva::test::TempDir() + "a.log"))));
    // Excluding levels 1 to 8 leaves none chosen, which makes the run refuse.
    ExcludeNext(all);
    Click(d, 1443);
    MsgBoxScript::Expect("層指定がありません。");
    Click(d, 1448);
  });
  EXPECT_EQ(Read("a.log"), "") << "no file";
  Drive(TextCheckDlg_Run, [&](QWidget* d) {
    Field(d, 1449)->setText(QString::fromStdString(plat::FromSjis(plat::WindowsPath(tolva::test::TempDir() + "a.log"))));
    // The level button is not clicked this time, so the run succeeds only if opening the dialog
    // has chosen the levels again. The one error is C1, which has no part.
    MsgBoxScript::Expect("処理が終了しました。\n(エラー個数 = 1)");
    Click(d, 1448);  // every level chosen again
  });
  EXPECT_EQ(Read("a.log").substr(0, 5), "$S   ");
}

TEST_F(TextDialogs, TheListDialogKeepsItsLevelsAndTakesTheChosenFile) {
  Put(1, "R10", 0, 0);
  Put(2, "R2", 0, 0);
  const std::string file = plat::WindowsPath(tolva::test::TempDir() + "list.tes");
  Drive(TextListDlg_Run, [&](QWidget* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "TEXTLIST");
    EXPECT_EQ(Field(d, 1426)->text().toStdString(), tolva::test::TempDir() + "*.tes");
    // The answer is a Windows path, but the field afterwards shows the host form of it.
    FileDialogScript::Answer(file);
    Click(d, 1427);
    EXPECT_EQ(FileDialogScript::Shown().back().title, "開く！！");
    EXPECT_EQ(FileDialogScript::Shown().back().filters.at(0).second, "*.tes");
    EXPECT_EQ(Field(d, 1426)->text().toStdString(), tolva::test::TempDir() + "list.tes");
    ExcludeNext({2});
    Click(d, 1430);
    MsgBoxScript::Expect("ファイル出力処理が終了しました。");
    Click(d, 1428);
  });
  EXPECT_EQ(Read("list.tes").substr(0, 5), " R10 ");
  EXPECT_EQ(Read("list.tes").find("R2"), std::string::npos);
  // With the hook gone and the level button left alone, the exclusion of level 2 can come only
  // from the flags kept since the first run.
  LevelSelDlg_SetTestHook(nullptr);
  Drive(TextListDlg_Run, [&](QWidget* d) {
    Field(d, 1426)->setText(QString::fromStdString(plat::FromSjis(file)));
    // The first run left the file behind, so the dialog asks before writing over it.
    MsgBoxScript::Expect("上書きしてもよろしいですか？");
    MsgBoxScript::Expect("ファイル出力処理が終了しました。");
    Click(d, 1428);
  });
  EXPECT_EQ(Read("list.tes").find("R2"), std::string::npos) << "level 2 still excluded";
}

}  // namespace
