// The folder picker over a scripted tree in the home folder (drive C:): the
// level shown at the start, up, select and double-click, the export's
// buffer rules, and the window on the offscreen platform.
#include "dialogs/tools/sel_folder_model.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/tools/sel_folder_dialog.h"
#include "dialogs/tools/tools_dialogs.h"
#include "platform/sjis.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using zev::SelFolderModel;
using Lines = std::vector<std::string>;

// A double click on a row of the list: its first click selects the row.
void DoubleClick(QListWidget* list, int row) {
  list->setCurrentRow(row);
  Q_EMIT list->itemDoubleClicked(list->item(row));
}

std::string S(const char* utf8) { return plat::ToSjis(utf8); }

// Home: pcb/{a, b}, work/, zeta/, 表/ (its second byte is 0x5C), a file.
struct SelFolderTest : ::testing::Test {
  std::string oldHome;
  void SetUp() override {
    namespace fs = std::filesystem;
    oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string home = tolva::test::TempDir() + "drive/";
    for (const char* d : {"pcb/a", "pcb/b", "work", "zeta", "表"}) fs::create_directories(home + d);
    std::FILE* f = std::fopen((home + "notes.txt").c_str(), "w");
    std::fclose(f);
    setenv("HOME", home.c_str(), 1);
  }
  void TearDown() override {
    DLG_SelFolderSetTestHook(nullptr);
    setenv("HOME", oldHome.c_str(), 1);
  }
};

TEST_F(SelFolderTest, StartsAtTheCallersFolderAmongItsSiblings) {
  struct Case {
    std::string initial;
    Lines entries;
    int selected;
    std::string path;
  };
  const Lines top{"pcb", "work", "zeta", S("表")};
  const Case cases[] = {
      {"c:\\work\\", top, 1, "c:\\work\\"},
      {"C:\\PCB\\A\\", {"a", "b"}, 0, "C:\\PCB\\A\\"},  // found without regard to case
      {"c:\\work", top, 1, "c:\\work\\"},               // the closing backslash is added
      {S("c:\\表\\"), top, 3, S("c:\\表\\")},
      {"c:\\missing\\", {"C:\\", "Z:\\"}, 0, "c:\\"},
      {"", {"C:\\", "Z:\\"}, 0, "c:\\"},
      {"c:\\", {"C:\\", "Z:\\"}, 0, "c:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial);
    SelFolderModel m(c.initial);
    EXPECT_EQ(m.Entries(), c.entries);
    EXPECT_EQ(m.Selected(), c.selected);
    EXPECT_EQ(m.Path(), c.path);
  }
}

TEST_F(SelFolderTest, UpSelectAndOpenWalkTheTree) {
  SelFolderModel m("c:\\pcb\\b\\");
  m.Select(0);
  EXPECT_EQ(m.Path(), "c:\\pcb\\a\\");
  m.Open(0);  // no subfolders: nothing changes
  EXPECT_EQ(m.Path(), "c:\\pcb\\a\\");
  EXPECT_EQ(m.Entries(), (Lines{"a", "b"}));

  m.Up();
  EXPECT_EQ(m.Path(), "c:\\pcb\\");
  EXPECT_EQ(m.Selected(), 0);
  EXPECT_EQ(m.Entries().size(), 4u);
  m.Up();  // directly under the root: the drives, that drive selected
  EXPECT_EQ(m.Path(), "c:\\");
  EXPECT_EQ(m.Entries(), (Lines{"C:\\", "Z:\\"}));
  EXPECT_EQ(m.Selected(), 0);
  m.Up();  // at the top: nothing
  EXPECT_EQ(m.Path(), "c:\\");

  m.Select(1);
  EXPECT_EQ(m.Path(), "Z:\\");
  m.Select(0);
  EXPECT_EQ(m.Path(), "C:\\");
  m.Open(0);  // the drive's folders, the first chosen
  EXPECT_EQ(m.Entries().front(), "pcb");
  EXPECT_EQ(m.Selected(), 0);
  EXPECT_EQ(m.Path(), "C:\\pcb\\");
  m.Select(3);
  EXPECT_EQ(m.Path(), S("C:\\表\\"));
  m.Open(1);
  EXPECT_EQ(m.Path(), "C:\\work\\");
}

TEST_F(SelFolderTest, AFolderThatCannotBeListedLeavesTheLevel) {
  // A lister that refuses every folder: the start keeps the caller's folder.
  SelFolderModel m("c:\\work\\", [](const std::string&, std::vector<std::string>*) { return false; });
  EXPECT_EQ(m.Path(), "c:\\work\\");
  EXPECT_TRUE(m.Entries().empty());
  m.Up();  // the drives need no listing
  EXPECT_EQ(m.Path(), "c:\\");
  m.Open(0);
  EXPECT_EQ(m.Path(), "C:\\") << "the click chose the drive; the listing failed";
}

TEST_F(SelFolderTest, TheExportCopiesOnlyAConfirmedPathThatFits) {
  struct Case {
    int answer;
    size_t size;
    int result;
    std::string buffer;
  };
  const Case cases[] = {
      {0, 260, 0, "c:\\work\\"},  // cancelled: buffer as it was
      {1, 260, 1, "C:\\pcb\\"},   // OK: the chosen path
      {1, 8, 1, "C:\\pcb\\"},     // just fits with its NUL
      {1, 7, 0, "c:\\work\\"},    // one byte short: refused
  };
  static int answer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    answer = c.answer;
    DLG_SelFolderSetTestHook([](SelFolderModel& m) {
      m.Up();
      m.Select(0);
      m.Open(0);
      return answer;
    });
    char buffer[260] = "c:\\work\\";
    EXPECT_EQ(DLG_SelFolder(buffer, c.size), c.result);
    EXPECT_EQ(std::string(buffer), c.buffer);
  }
  EXPECT_EQ(DLG_SelFolder(nullptr, 260), 0);
}

TEST_F(SelFolderTest, TheWindowWalksAndConfirms) {
  char buffer[12] = "c:\\work\\";
  bool checked = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::SelFolderDialog>();
    ASSERT_NE(dlg, nullptr);
    checked = true;
    EXPECT_EQ(dlg->windowTitle(), "フォルダ選択");
    EXPECT_EQ(dlg->objectName(), "174");
    tolva::test::ExpectCleanLayout(dlg);
    auto* list = static_cast<QListWidget*>(dlg->Control(zev::kSelFolderListId));
    auto* path = static_cast<QLabel*>(dlg->Control(zev::kSelFolderPathId));
    if (list->count() != 4) {
      ADD_FAILURE() << "listed " << list->count();
      dlg->reject();
      return;
    }
    EXPECT_EQ(list->item(3)->text(), "表");
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(path->text(), "c:\\work\\");
    list->setCurrentRow(3);
    EXPECT_EQ(path->text(), "c:\\表\\");
    tolva::test::Click(dlg, zev::kSelFolderUpId);
    EXPECT_EQ(path->text(), "c:\\");
    EXPECT_EQ(list->item(0)->text(), "C:\\");
    DoubleClick(list, 0);
    EXPECT_EQ(path->text(), "C:\\pcb\\");
    EXPECT_EQ(list->count(), 4);
    DoubleClick(list, 0);
    EXPECT_EQ(path->text(), "C:\\pcb\\a\\");
    tolva::test::Click(dlg, 1);
    if (dlg->isVisible()) dlg->reject();
  });
  MsgBoxScript::Clear();
  EXPECT_EQ(DLG_SelFolder(buffer, sizeof buffer), 1);
  EXPECT_TRUE(checked);
  EXPECT_STREQ(buffer, "C:\\pcb\\a\\");
}

TEST_F(SelFolderTest, TheWindowRefusesAPathLongerThanTheBufferAndCancelKeepsIt) {
  char buffer[9] = "c:\\pcb\\";
  QTimer::singleShot(0, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::SelFolderDialog>();
    ASSERT_NE(dlg, nullptr);
    auto* list = static_cast<QListWidget*>(dlg->Control(zev::kSelFolderListId));
    list->setCurrentRow(2);  // "c:\zeta\" needs 9 bytes with its NUL: fits
    list->setCurrentRow(1);  // "c:\work\": fits too
    DoubleClick(list, 0);
    EXPECT_EQ(static_cast<QLabel*>(dlg->Control(zev::kSelFolderPathId))->text(), "c:\\pcb\\a\\");
    MsgBoxScript::Expect("フォルダのパスが長すぎます。");
    tolva::test::Click(dlg, 1);
    EXPECT_TRUE(dlg->isVisible()) << "the picker stays open";
    tolva::test::Click(dlg, 2);
    if (dlg->isVisible()) dlg->reject();
  });
  EXPECT_EQ(DLG_SelFolder(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "c:\\pcb\\");
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ZevDlg");
}

}  // namespace
