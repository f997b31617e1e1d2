/*
 * Checks two small dialogs, one that asks what kind of file to open and one that chooses a folder,
 * both through their widgets and through the model functions behind them. Widgets are found by
 * object names that are numbers. The folder tests share an EnvPathFile block whose folder is in
 * Windows form, and convert it to a native path whenever they look at the disk. Message boxes are
 * answered by a script, so each expected answer must be queued before the call that shows the box.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/db/pages/environ_table.h"
#include "editor/files/folder_dialog.h"
#include "editor/files/folder_model.h"
#include "editor/files/open_kind_dialog.h"
#include "editor/files/open_kind_model.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace fs = std::filesystem;
using tolva::test::MsgBoxScript;

namespace {

TEST(OpenKind, TheOptionBelongsToItsKindAndButtonOneAnswers) {
  auto* d = static_cast<QDialog*>(OpenKindDlg_Create(nullptr));
  auto* old = d->findChild<QCheckBox*>("1756");
  auto* shared = d->findChild<QCheckBox*>("1726");
  EXPECT_TRUE(d->findChild<QRadioButton*>("1673")->isChecked());
  EXPECT_TRUE(old->isEnabled());
  EXPECT_FALSE(shared->isEnabled());
  // Switching the kind moves the enabled state from one option to the other, so the shared box can
  // be clicked only after this.
  d->findChild<QRadioButton*>("1674")->click();
  EXPECT_FALSE(old->isEnabled());
  EXPECT_TRUE(shared->isEnabled());
  shared->click();
  d->findChild<QPushButton*>("1")->click();
  EXPECT_EQ(d->result(), OPENKIND_BOARD_SHARED);
  delete d;
  // An option that belongs to the other kind is ignored: the third flag has no effect while the
  // first is false, and the second none while it is true.
  struct Case {
    OpenKindState s;
    int want;
  } cases[] = {{{false, false, true}, OPENKIND_DESIGN},
               {{false, true, false}, OPENKIND_DESIGN_OLD},
               {{true, true, false}, OPENKIND_BOARD},
               {{true, false, true}, OPENKIND_BOARD_SHARED}};
  for (const Case& c : cases) EXPECT_EQ(OpenKind_Result(c.s), c.want);
}

// Points the block at board.pcb in the temporary folder. The current folder is remembered when the
// object is built and restored afterwards, so a test that changed it would not affect later ones.
struct Folder : ::testing::Test {
  fs::path keepCwd = fs::current_path();
  EnvPathFile block{};
  std::string root;
  void SetUp() override {
    root = plat::WindowsPath(tolva::test::TempDir());
    std::snprintf(block.folder, sizeof block.folder, "%s", root.c_str());
    std::snprintf(block.file, sizeof block.file, "board.pcb");
    MsgBoxScript::Clear();
  }
  void TearDown() override { fs::current_path(keepCwd); }
};

// With "board.pcb" the proposal is the block's folder plus "board" and a closing backslash. A
// folder change starts from the block's present folder instead, without the name.
TEST_F(Folder, TheProposalIsTheNameUpToItsFirstDot) {
  EXPECT_EQ(FolderFromDesignName(block), root + "board\\");
  std::snprintf(block.file, sizeof block.file, "plain");
  EXPECT_EQ(FolderFromDesignName(block), root + "plain\\") << "a name without extension is the folder name";
  FolderDlgParam change{FOLDER_CHANGE, &block};
  EXPECT_EQ(FolderDlg_FirstText(change), root);
}

// The steps share one block, so each check of block.folder also shows whether the call before it
// stored or left the folder.
TEST_F(Folder, OkTakesMakesOrRefusesByMode) {
  const std::string there = root + "there\\";
  fs::create_directories(plat::NativePath(there));
  FolderDlgParam change{FOLDER_CHANGE, &block};
  EXPECT_EQ(FolderDlg_Ok(nullptr, change, there), 1);
  EXPECT_TRUE(MsgBoxScript::Shown().empty()) << "an existing folder is taken at once";
  EXPECT_EQ(std::string(block.folder), there);
  EXPECT_EQ(fs::current_path(), keepCwd) << "the chosen folder is stored, never made the process's current folder";

  FolderDlgParam imported{FOLDER_BOARD_IMPORT, &block};
  MsgBoxScript::Expect("既に存在", plat::IDOK);
  EXPECT_EQ(FolderDlg_Ok(nullptr, imported, there), 0) << "a board import wants a new folder";

  const std::string fresh = root + "fresh\\";
  MsgBoxScript::Expect("新規作成", plat::IDCANCEL);
  EXPECT_EQ(FolderDlg_Ok(nullptr, imported, fresh), 0);
  EXPECT_FALSE(fs::exists(plat::NativePath(fresh))) << "cancel makes nothing";
  // Making a folder takes two boxes in this order: the question, then the notice that it was made.
  MsgBoxScript::Expect("新規作成", plat::IDOK);
  MsgBoxScript::Expect("作成しました", plat::IDOK);
  EXPECT_EQ(FolderDlg_Ok(nullptr, imported, fresh), 1);
  EXPECT_TRUE(fs::is_directory(plat::NativePath(fresh)));
  EXPECT_EQ(std::string(block.folder), fresh);

  // The parent "no" does not exist, so making "such" fails after the question is accepted, and the
  // block keeps the folder from the step before.
  const std::string deep = root + "no\\such\\";
  MsgBoxScript::Expect("新規作成", plat::IDOK);
  MsgBoxScript::Expect("失敗", plat::IDOK);
  EXPECT_EQ(FolderDlg_Ok(nullptr, imported, deep), 0) << "one level only: the parent must exist";
  EXPECT_EQ(std::string(block.folder), fresh);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "フォルダの指定");
}

// The box and the messages show the folder as the user knows it; a folder
// typed in that form is kept in the stored form.
TEST_F(Folder, TheBoxAndItsMessagesShowNativePaths) {
  // The block's file is board.pcb, so the proposed folder is the temporary folder plus "board/"
  // once shown in native form.
  const std::string native = tolva::test::TempDir() + "board/";
  FolderDlgParam imported{FOLDER_BOARD_IMPORT, &block};
  auto* d = static_cast<QDialog*>(FolderDlg_Create(nullptr, &imported));
  EXPECT_EQ(d->findChild<QLineEdit*>("1611")->text().toStdString(), native);
  delete d;
  MsgBoxScript::Expect("新規作成", plat::IDCANCEL);
  // The answer is cancel and the result is not used; the call is made for the text of its message.
  FolderDlg_Ok(nullptr, imported, FolderFromDesignName(block));
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("\n" + native), std::string::npos) << MsgBoxScript::Shown()[0].text;
  // A drive letter's colon and backslash would mean the stored form had reached the user.
  EXPECT_EQ(MsgBoxScript::Shown()[0].text.find(":\\"), std::string::npos);
  struct Case {
    std::string typed, stored;
  };
  const Case cases[] = {
      {native, root + "board\\"},                 // as shown
      {"z:\\pcb\\", "z:\\pcb\\"},                 // the stored form, as it is
      {"relative\\", "relative\\"},
      {"", ""},
  };
  // Text that is already in stored form, relative or empty comes back unchanged; the native path
  // regains its Windows form and ends with a backslash.
  for (const Case& c : cases) EXPECT_EQ(FolderDlg_Typed(c.typed), c.stored) << c.typed;
}

}  // namespace
