// The part table dialogs: edits kept or written, the selection after a
// delete, the search from the selection, picks, the file dialog opened at
// once when no table is chosen, the row dialog's field check, and OK on a
// file that cannot be made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/parts/part_table_dialog.h"
#include "editor/parts/part_table_model.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/store/memory_store.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;

std::string File(const std::string& name) { return tolva::test::TempDir() + name; }
// Reading in binary keeps each \r\n pair, so tests can compare the table byte for byte. A file
// that cannot be opened gives an empty string.
std::string Get(const std::string& name) {
  std::ifstream in(File(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every test starts with a three-row table, each row a part name, symbol name and comment between
// brackets, and with the environment entry pointing at it. A test that needs another state calls
// Choose again before it starts a model or dialog.
struct PartTable : tolva::test::MemoryStore {
  std::string folder;
  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(ENV_Initialize(ctx), 1);
    static QuilletParam param{};
    QuilletInitialize(nullptr, &param, nullptr);
    folder = plat::WindowsPath(tolva::test::TempDir());
    // The unnamed stream closes at the end of this statement, so the rows are on disk before
    // anything opens the table.
    std::ofstream(File("t.plb"), std::ios::binary) << "[R1/RES/a]\r\n[C1/CAP/b]\r\n[U1/IC/xyz]\r\n";
    Choose(folder.c_str(), "t.plb");
  }
  void TearDown() override {
    quillet::ClearScript();
    MemoryStore::TearDown();
  }
  // Overwrites the whole path entry of the session's environment, so ENV_Initialize has to come
  // first. Both strings must fit their arrays with the closing zero, as strcpy does not check.
  static void Choose(const char* dir, const char* file) {
    EnvPathFile pair{};
    std::strcpy(pair.folder, dir);
    std::strcpy(pair.file, file);
    *ENV_GetPLBpathfile(ENV_Of(DDM_SessionContext())) = pair;
  }
};

TEST_F(PartTable, ADeleteIsWrittenOnlyByOk) {
  const std::string before = Get("t.plb");
  {
    // The inner scope ends this model before the file is read again, so the comparison covers its
    // destruction as well as the cancel.
    PartTableModel m(PartTableMode::Edit, nullptr, nullptr);
    ASSERT_TRUE(m.Start());
    EXPECT_EQ(m.Command(kPtDelete), PartTableEnd::Stay);
    EXPECT_EQ(m.Command(kPtCancel), PartTableEnd::Cancel);
  }
  EXPECT_EQ(Get("t.plb"), before);
  PartTableModel m(PartTableMode::Edit, nullptr, nullptr);
  ASSERT_TRUE(m.Start());
  // Nothing was selected by hand: Start leaves the first row selected, so R1 is the row that goes.
  m.Command(kPtDelete);
  EXPECT_EQ(m.Command(kPtOk), PartTableEnd::Ok);
  EXPECT_EQ(Get("t.plb"), "[C1/CAP/b]\r\n[U1/IC/xyz]\r\n");
}

TEST_F(PartTable, DeletingTheLastItemSelectsTheOneBefore) {
  PartTableModel m(PartTableMode::Edit, nullptr, nullptr);
  ASSERT_TRUE(m.Start());
  m.Select(2);
  m.Command(kPtDelete);
  EXPECT_EQ(m.ItemCount(), 2);
  EXPECT_EQ(m.Selected(), 1);
  EXPECT_EQ(m.PreviewRow(), 2);
  m.Select(0);
  m.Command(kPtDelete);
  EXPECT_EQ(m.Selected(), 0) << "not the last: the item now at its place";
  EXPECT_STREQ(m.Item(0).partName, "C1");
}

TEST_F(PartTable, TheSearchStartsAfterTheSelection) {
  PartTableModel m(PartTableMode::Edit, nullptr, nullptr);
  ASSERT_TRUE(m.Start());
  // "xyz" stands only in row 2. From row 2 no later row is left and the search does not wrap, so
  // it reports a miss and keeps the selection; from row 0 it passes row 1 and stops at row 2.
  m.Select(2);
  quillet::ScriptAnswer({{"xyz"}});
  MsgBoxScript::Expect("見つかりません");
  m.Command(kPtSearch);
  EXPECT_EQ(m.Selected(), 2);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "文字サーチ");
  m.Select(0);
  quillet::ScriptAnswer({{"xyz"}});
  m.Command(kPtSearch);
  EXPECT_EQ(m.Selected(), 2);
}

TEST_F(PartTable, APickCopiesTheSelectedRowWhenItsPartFileExists) {
  PlbRow row{};
  {
    PartTableModel m(PartTableMode::Pick, &row, nullptr);
    ASSERT_TRUE(m.Start());
    m.Select(-1);
    EXPECT_EQ(m.Command(kPtOk), PartTableEnd::Cancel) << "no selection";
  }
  PartTableModel m(PartTableMode::Pick, &row, nullptr);
  ASSERT_TRUE(m.Start());
  m.Select(1);
  MsgBoxScript::Expect("指定された部品ファイルが見付かりません.");
  EXPECT_EQ(m.Command(kPtOk), PartTableEnd::Stay);
  // The file is named after the symbol of row 1, not its part name. Stay left the model usable,
  // and the second OK looks for the file afresh.
  std::ofstream(File("CAP.chi")) << "x";
  EXPECT_EQ(m.Command(kPtOk), PartTableEnd::Ok) << "the name's case is Windows'";
  EXPECT_STREQ(row.partName, "C1");
  EXPECT_STREQ(row.symbolName, "CAP");
}

TEST_F(PartTable, OkOnATableThatCannotBeMadeKeepsTheDialog) {
  std::filesystem::create_directory(File("sub"));
  Choose(folder.c_str(), "sub");  // a folder where the file would be
  PartTableModel m(PartTableMode::Edit, nullptr, nullptr);
  MsgBoxScript::AllowAll();
  EXPECT_FALSE(m.Start());
  // Messages from the failed Start are dropped here, before Expect, so that the count below covers
  // OK alone.
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("が開けません");
  EXPECT_EQ(m.Command(kPtOk), PartTableEnd::Stay);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

TEST_F(PartTable, RowFieldsRefuseSlashesAndBrackets) {
  struct Case {
    int field;
    const char* text;
    const char* refusal;
  } cases[] = {
      {kPlbRowPart, "R/1", "部品名に'/'は使用できません。再入力して下さい。"},
      {kPlbRowSymbol, "S[1", "シンボル名に'[]'は使用できません。再入力して下さい。"},
      {kPlbRowComment, "a]/", "コメントに'[]'は使用できません。再入力して下さい。"},
      {kPlbRowPart, "表", ""},  // its trail byte 0x5C is no character of its own
  };
  for (const Case& c : cases) {
    // The check takes Shift-JIS bytes, where the second byte of a character can equal a bracket: ー
    // is 0x81 0x5B, and 0x5B alone is '['. A scan has to step over whole characters.
    const std::string sjis = plat::ToSjis(c.text);
    EXPECT_EQ(PlbFieldCheck(c.field, sjis.c_str()), c.refusal) << c.text;
  }
  PlbRow row{};
  std::strcpy(row.partName, "OLD");
  // The answers are used in order: "R/1" is refused with a message, the box asks again and takes
  // "R2". The later call finds no answer left, which counts as an escape.
  quillet::ScriptAnswer({{"R/1"}});
  quillet::ScriptAnswer({{"R2"}});
  MsgBoxScript::Expect("'/'は");
  EXPECT_EQ(PlbRowEditField(nullptr, &row, kPlbRowPart), 1);
  EXPECT_STREQ(row.partName, "R2");
  EXPECT_EQ(PlbRowEditField(nullptr, &row, kPlbRowPart), 0) << "the box escaped";
  EXPECT_STREQ(row.partName, "R2");
}

// The windows: what a modal dialog does once it shows, run from the event loop.
void WhenShown(const std::function<void(QWidget*)>& act) {
  // Must be called before the dialog opens, since opening blocks until it closes. The action is
  // captured by copy because this function returns before the timer fires, and it has to close the
  // dialog or the test hangs.
  QTimer::singleShot(50, [act] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    act(d);
  });
}

TEST_F(PartTable, ADoubleClickInThePickIsOk) {
  std::ofstream(File("IC.chi")) << "x";
  PlbRow row{};
  WhenShown([](QWidget* d) {
    auto* list = d->findChild<QListWidget*>("1116");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_FALSE(d->findChild<QPushButton*>("1035")->isVisibleTo(d)) << "no add in the pick";
    // Emitting the signal does not move the current row as a real double click would, so the row
    // is set first.
    list->setCurrentRow(2);
    Q_EMIT list->itemDoubleClicked(list->item(2));
  });
  EXPECT_EQ(PartTableDlg_Pick(nullptr, &row), 1);
  EXPECT_STREQ(row.partName, "U1");
}

TEST_F(PartTable, WithoutAChosenTableBothFormsAskForOneAtOnce) {
  for (int pick : {0, 1}) {
    Choose("\\", "*.plb");
    FileDialogScript::Answer("");
    PlbRow row{};
    EXPECT_EQ(pick ? PartTableDlg_Pick(nullptr, &row) : PartTableDlg_Open(nullptr), 0);
    // The list of shown file dialogs grows across both rounds, two per round: 1 at this point for
    // the open form, 3 for the pick.
    ASSERT_EQ(FileDialogScript::Shown().size(), size_t(2 * pick + 1));
    EXPECT_EQ(FileDialogScript::Shown().back().title, "ＰＬＢﾌｧｲﾙを開く");
    EXPECT_EQ(FileDialogScript::Shown().back().folder, "c:\\tolva") << "a folder of a backslash is replaced";
    // Chosen there, the table fills the list.
    Choose("\\", "*.plb");
    FileDialogScript::Answer(folder + "t.plb");
    WhenShown([](QWidget* d) {
      EXPECT_EQ(d->findChild<QListWidget*>("1116")->count(), 3);
      d->findChild<QPushButton*>("2")->click();
    });
    EXPECT_EQ(pick ? PartTableDlg_Pick(nullptr, &row) : PartTableDlg_Open(nullptr), 0);
  }
}

}  // namespace
