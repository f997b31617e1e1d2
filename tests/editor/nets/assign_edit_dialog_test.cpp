// The assign edit dialog's window driven by its controls' object names: the
// modes and their lists, cell clicks, the mark and its removal, and the
// name-specified update through its second dialog with the log written.
#include "editor/nets/assign_edit_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <fstream>

#include "keyin/quillet_test_hook.h"
#include "tests/editor/nets/assign_edit_fixture.h"
#include "tests/editor/nets/assign_list_click.h"

namespace {

using tolva::test::MsgBoxScript;
using S = std::string;

// Scripted key-in answers are cleared before the base teardown, so that one left unused by a
// failed test does not reach the next.
struct AssignEditWindow : assign_test::WithParts<tolva::test::SelEngineFixture> {
  void TearDown() override {
    quillet::ClearScript();
    WithParts::TearDown();
  }
  // Buttons are found by object name, which is the control's id in decimal. The id must exist
  // under d, because the result of the lookup is used directly.
  static void Press(QWidget* d, int id) { d->findChild<QAbstractButton*>(QString::number(id))->click(); }
};

TEST_F(AssignEditWindow, ModesRenameThroughTheListAndTheUpdateDialog) {
  Place("R1"), Place("R2"), Place("C1");
  AssignEditSettings s;
  s.logName = plat::WindowsPath(tolva::test::TempDir()) + "edit.ACL";
  std::string remembered;
  std::vector<QString> shown;       // the lines of mode 1
  QString heading4, updateLines;    // heading in mode 4, the second dialog's first line
  std::vector<S> afterMark, afterUnmark, afterUpdate;
  bool rebuilt = false;
  // AssignEditDlg_Run blocks until the dialog closes, so the whole session is queued beforehand
  // and runs inside the dialog's own event loop. Results go into the locals above and are checked
  // after the run returns.
  QTimer::singleShot(50, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    QListWidget* list = assign_test::PrefixList(d);
    for (int i = 0; i < list->count(); ++i) shown.push_back(list->item(i)->text().trimmed());
    // Mode 1: R switched on, "実行" marks R1 and R2.
    assign_test::ClickCell(d, 0, 3);
    // The boxes open during the click, so their expected texts must be queued before Press, in the
    // order they appear: the question, then the count.
    MsgBoxScript::Expect("変更を行ってもよろしいですか？");
    MsgBoxScript::Expect("更新個数 = 2");
    Press(d, 1539);
    afterMark = Names();
    // Mode 4: every line on; the marks come off.
    Press(d, 1535);
    heading4 = d->findChild<QLabel*>(QStringLiteral("1433"))->text();
    MsgBoxScript::Expect("削除を行ってもよろしいですか？");
    MsgBoxScript::Expect("更新個数 = 2");
    Press(d, 1539);
    afterUnmark = Names();
    // Mode 2: RES typed for R; the second dialog continues.
    Press(d, 1534);
    // The answer has to be waiting before the click, since clicking the name cell asks for the
    // text at once.
    quillet::ScriptAnswer({{"RES"}});
    assign_test::ClickCell(d, 0, 1);
    // The press on 1539 below opens a second modal dialog and returns only when that one closes.
    // This timer must therefore be set first; when it fires, the active modal widget is the second
    // dialog.
    QTimer::singleShot(50, [&] {
      QWidget* u = QApplication::activeModalWidget();
      ASSERT_NE(u, nullptr);
      updateLines = u->findChild<QListWidget*>(QStringLiteral("1536"))->item(0)->text();
      MsgBoxScript::Expect("更新を行ってもよろしいですか？");
      MsgBoxScript::Expect("の新規作成を行いますか？");
      MsgBoxScript::Expect("更新個数 = 2");
      Press(u, 1552);
    });
    Press(d, 1539);
    afterUpdate = Names();
    rebuilt = assign_test::PrefixList(d)->item(0)->text().contains(QStringLiteral("OFF"));
    // Closes the dialog, which lets the blocked run return 0.
    Press(d, 2);
  });
  EXPECT_EQ(AssignEditDlg_Run(nullptr, &s, ctx, &remembered), 0);
  // Three parts give two lines because R1 and R2 share the prefix R.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("R "))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].endsWith(QStringLiteral("OFF")));
  EXPECT_EQ(afterMark, (std::vector<S>{"R1#", "R2#", "C1"}));
  EXPECT_EQ(heading4, QStringLiteral("削除"));
  EXPECT_EQ(afterUnmark, (std::vector<S>{"R1", "R2", "C1"}));
  // A line shows the old name, the new name and the switch: R1 with R replaced by RES becomes
  // RES1.
  EXPECT_EQ(updateLines.toStdString(), "R1               RES1               ON");
  EXPECT_EQ(afterUpdate, (std::vector<S>{"RES1", "RES2", "C1"}));
  EXPECT_TRUE(rebuilt) << "after the update the list starts again in mode 2";
  EXPECT_EQ(remembered, s.logName);
  EXPECT_TRUE(std::ifstream(tolva::test::TempDir() + "edit.ACL").good());
}

// The part without an assign gets a line of its own, at row 1 after R.
TEST_F(AssignEditWindow, TheCountUpEndsTheDialogWithItsList) {
  Place("R7"), Place("");
  AssignEditSettings s;
  std::string remembered;
  QTimer::singleShot(50, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    Press(d, 1533);
    EXPECT_EQ(assign_test::LineOf(d, QStringLiteral("ｱｻｲﾝ無し")), 1);
    // With no line switched on, the press only brings up this message and the dialog stays open
    // for the steps that follow.
    MsgBoxScript::Expect("設定がすべてＯＦＦになっています。");
    Press(d, 1539);
    // Column 2 takes the start number and column 3 switches the line on. With both set, the same
    // button now ends the dialog, and the run returns 1.
    quillet::ScriptAnswer({{"3"}});
    assign_test::ClickCell(d, 0, 2);
    assign_test::ClickCell(d, 0, 3);
    Press(d, 1539);
  });
  EXPECT_EQ(AssignEditDlg_Run(nullptr, &s, ctx, &remembered), 1);
  // Only row 0 was switched on, so the list has one entry; prefix R with start number 3 gives R3
  // as the next name.
  ASSERT_EQ(s.countUp.size(), 1u);
  EXPECT_EQ(AssignCountUp_Next(s.countUp[0]), "R3");
}

}  // namespace
