// The tester data, the table output and the text check and text list
// launchers from the menus of the running program. The dialogs are the real
// windows, driven through their controls (ids as object names) once they are
// up; files lie beside the design "board".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "editor/exchange/tester_data_dialog.h"
#include "editor/parts/text_level_sel.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/program/library_parts.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// Coordinates count 100000 units to the millimetre, so the tester's 0.001 mm output is the stored
// value divided by 100: 40 * kMm = 4000000 is written as 40000.
constexpr int32_t kMm = 100000;

// The design "board" in the test folder with a 40 x 30 mm outline on level 3.
bool Board(DDMContext* ctx) {
  // The folder and the stem "board" set here name the outputs the tests read back, such as
  // board.tst and board.LVL.
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", LibraryFolder().c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  // The first corner is repeated at the end so that corner i + 1 exists for each of the four lines
  // and the last one, from (0, 30 mm) to (0, 0), closes the outline.
  const int32_t c[5][2] = {{0, 0}, {40 * kMm, 0}, {40 * kMm, 30 * kMm}, {0, 30 * kMm}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    QNFigRec r{};
    r.kind = kFigKindLine;
    r.u.ends = {c[i][0], c[i][1], c[i + 1][0], c[i + 1][1]};
    // The record starts zeroed, so the net and pin numbers have to be set to -1 explicitly or they
    // would stay 0.
    r.phNet = r.lgNet = -1;
    r.pinNo = -1;
    if (!PDL_InsertNewData(3, &r, nullptr)) return false;
  }
  return true;
}

// The tests take an empty result both for a file left empty and for one not written, so a
// comparison with "" doesn't tell the two apart.
std::string Read(const char* name) { return tolva::test::ReadFileBytes(tolva::test::TempDir() + name); }

// Plays the steps on the modal dialog titled 'title' once it is up; true
// when they were played.
bool OnDialog(const QString& title, const std::function<void(QWidget*)>& steps) {
  bool played = false;
  // Declared before it is assigned because the lambda passes itself to the timer again by this
  // name.
  std::function<void()> poll;
  poll = [&] {
    QWidget* d = QApplication::activeModalWidget();
    // A dialog closed by earlier steps may still be the active one for a
    // moment; a dialog seen while it is being shown has no event loop yet to
    // end: it is played at the next look.
    const bool candidate = d && d->isVisible() && d->windowTitle() == title && !d->property("played").toBool();
    // The first look only marks the dialog as seen; the steps run at a later look, about 10 ms on,
    // from inside the dialog's own event loop.
    if (candidate && !d->property("seen").toBool()) d->setProperty("seen", true);
    else if (candidate) {
      // Marked before the steps run, since they usually close the dialog and it must not be
      // touched or played a second time afterwards.
      d->setProperty("played", true);
      steps(d);
      played = true;
      return;
    }
    // Each look arms just one more; the return after the steps ends the chain.
    QTimer::singleShot(10, poll);
  };
  QTimer::singleShot(0, poll);
  tolva::test::PumpEventsUntil([&] { return played; });
  return played;
}

template <typename W>
W* Child(QWidget* d, int id) {
  // Both the object name and the widget type W must match; otherwise the result is null.
  return d->findChild<W*>(QString::number(id));
}

TEST(ProgramTesterData, TheMenuWritesTheTstBesideTheDesignAndKeepsTheOptions) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(WriteLibraryPart("SQ", 2, 2));
  ASSERT_NE(PlaceLibraryPart("SQ", "R1", "RES", 10 * kMm, 5 * kMm), nullptr);
  MsgBoxScript::Clear();
  // The expected message is queued before the menu is chosen, because the box comes up while the
  // command runs.
  MsgBoxScript::Expect("テスタデータ出力終了");
  ASSERT_TRUE(editor.MenuId(40385));
  ASSERT_TRUE(OnDialog("テスタデータ出力", [](QWidget* d) {
    // The list index counts from 0, so 2 selects level 3, where Board put the outline.
    Child<QComboBox>(d, 1750)->setCurrentIndex(2);
    Child<QRadioButton>(d, 1755)->click();
    EXPECT_TRUE(Child<QRadioButton>(d, 1755)->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(d, 1754)->isChecked());
    Child<QPushButton>(d, 1)->click();
  }));
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ﾃｽﾀﾃﾞｰﾀ");
  const std::string tst = Read("board.tst");
  // Each full line is 42 characters plus CR LF, so two lines and the five characters "   1," make
  // 93. The two HOLE80 lines carry opposite corners of the outline, (40, 30) mm and (0, 0).
  EXPECT_EQ(tst.substr(0, 93),
            "   0,  ,HOLE80  ,       ,   40000,   30000\r\n"
            "   0,  ,HOLE80  ,       ,       0,       0\r\n"
            "   1,")
      << "three decimals: 0.001 mm";
  // Pin 1 lies on the part's position, 10 mm and 5 mm; pin 2 is 2 mm to its right, hence 12000.
  EXPECT_NE(tst.find(",R1              ,1      ,   10000,    5000\r\n"), std::string::npos) << tst;
  EXPECT_NE(tst.find(",R1              ,2      ,   12000,    5000\r\n"), std::string::npos) << tst;

  // The options last into the next run; cancel writes nothing.
  bool shown = false;
  ASSERT_TRUE(editor.MenuId(40385));
  ASSERT_TRUE(OnDialog("テスタデータ出力", [&](QWidget* d) {
    shown = true;
    EXPECT_EQ(Child<QComboBox>(d, 1750)->currentIndex(), 2);
    EXPECT_TRUE(Child<QRadioButton>(d, 1755)->isChecked());
    // Checked together with 1755, so this button belongs to another group than the 1754 and 1755
    // pair.
    EXPECT_TRUE(Child<QRadioButton>(d, 1756)->isChecked());
    Child<QPushButton>(d, 2)->click();
  }));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_TRUE(shown);
  // The script wasn't cleared after the first run, so a count still at 1 means the cancelled run
  // showed no message.
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

TEST(ProgramTesterData, AnOutlineLevelWithoutLinesShowsTheDialogAgain) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("選択した外形レベルが不正です");
  // A scripted window: level 1 and run, then cancel when asked again.
  static int calls = 0;
  calls = 0;
  Tester_SetWindow([](plat::Hwnd, DDMContext*, TesterParam* p) {
    p->outlineLevel = 1;
    // The first call returns 1 to run with level 1, which has no lines; the second returns 0 to
    // cancel and end the loop.
    return ++calls == 1 ? 1 : 0;
  });
  ASSERT_TRUE(editor.MenuId(40385));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return calls == 2; }));
  ASSERT_TRUE(editor.WaitIdle());
  // The window is a global setting, so the real dialog is put back for the tests that drive its
  // controls.
  Tester_SetWindow(TesterDlg_Run);
  EXPECT_EQ(MsgBoxScript::Shown().at(0).caption, "ﾃｽﾀﾃﾞｰﾀ");
  EXPECT_EQ(Read("board.tst"), "") << "created and left empty";
}

TEST(ProgramTablePrint, TheMenuWritesTheChosenTablesAndLeavesTheDesign) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  // Taken before the command, to be compared at the end: printing tables must leave the work store
  // unchanged.
  const tolva::test::StoreImage before = tolva::test::SnapshotStore(ENGENV_WorkStore());
  MsgBoxScript::Clear();
  ASSERT_TRUE(editor.MenuId(40306));
  ASSERT_TRUE(OnDialog("表出力", [](QWidget* d) {
    EXPECT_EQ(Child<QLineEdit>(d, 1460)->text(), ",");
    EXPECT_EQ(Child<QLineEdit>(d, 1462)->text(), "3");
    EXPECT_EQ(Child<QLineEdit>(d, 1503)->text().toStdString(), plat::FromSjis(LibraryFolder()) + "board");
    // Box 1505 is disabled until 1376 is ticked, so the order of these checks and clicks matters.
    EXPECT_FALSE(Child<QCheckBox>(d, 1505)->isEnabled());
    Child<QCheckBox>(d, 1376)->click();
    EXPECT_TRUE(Child<QCheckBox>(d, 1505)->isEnabled());
    Child<QCheckBox>(d, 1379)->click();
    Child<QPushButton>(d, 1)->click();
  }));
  tolva::test::PumpEventsUntil([] { return QApplication::activeModalWidget() == nullptr; });
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  const std::string lvl = plat::FromSjis(Read("board.LVL")), lll = plat::FromSjis(Read("board.LLL"));
  EXPECT_EQ(lvl.find("＊＊＊＊"), 0u);
  EXPECT_NE(lvl.find("レベル表      board.TPW"), std::string::npos);
  EXPECT_NE(lvl.find("\r\nレベル番号,レイヤー,"), std::string::npos);
  EXPECT_NE(lll.find("\r\nライン番号,基準サイズ番号,"), std::string::npos);
  // The closing line is 13 characters plus CR LF, 15 in all, so nothing may follow it.
  EXPECT_EQ(lll.substr(lll.size() - 15), "*End of Table\r\n");
  // The table for this extension wasn't ticked in the dialog.
  EXPECT_EQ(Read("board.HLL"), "");
  EXPECT_TRUE(tolva::test::SameStore(before, tolva::test::SnapshotStore(ENGENV_WorkStore())));
}

TEST(ProgramTextLaunchers, TheMenusOpenTheTextCheckAndTextListDialogs) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  // Stands in for the level selection window: it flags all 256 levels and returns 1 as if
  // accepted, so no second modal dialog has to be played.
  LevelSelDlg_SetTestHook([](int32_t* flags) {
    for (int k = 0; k < 256; ++k) flags[k] = 1;
    return 1;
  });
  const std::string log = plat::WindowsPath(tolva::test::TempDir() + "check.log");
  MsgBoxScript::Expect("層指定がありません。");
  ASSERT_TRUE(editor.MenuId(40255));
  ASSERT_TRUE(OnDialog("ﾀﾞｲｱﾛｸﾞ", [&](QWidget* d) {
    Child<QLineEdit>(d, 1449)->setText(QString::fromStdString(plat::FromSjis(log)));
    Child<QPushButton>(d, 1443)->click();  // every level excluded
    // With every level excluded the check has nothing to work on and answers with the message
    // expected above; the dialog stays up until button 2 closes it.
    Child<QPushButton>(d, 1448)->click();
    Child<QPushButton>(d, 2)->click();
  }));
  LevelSelDlg_SetTestHook(nullptr);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(Read("check.log"), "") << "no file";
  ASSERT_TRUE(editor.MenuId(40132));
  ASSERT_TRUE(OnDialog("TEXTLIST", [](QWidget* d) { Child<QPushButton>(d, 2)->click(); }));
  // The click only asks the dialog to close, so events are pumped until no modal window is left.
  tolva::test::PumpEventsUntil([] { return QApplication::activeModalWidget() == nullptr; });
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
