// The net-name selection dialog: the name order, its filters, the filter and
// row it remembers, and the window's OK without a selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

#include "editor/common/net_name_dialog.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// Tests the net-name choice on two levels: the model, driven directly through Filter, Select, Ok
// and Cancel, and the modal window, driven by clicks from a timer. A name list goes in, the model
// shows a filtered copy of its rows, and a confirmed choice comes back in the list's selected
// field. The last filter and row outlive a single dialog, so the fixture resets them around each
// test.
NetNameList Make(const std::vector<std::string>& names) {
  NetNameList l;
  for (const std::string& n : names) NetNameList_Add(&l, n.c_str());
  return l;
}
std::vector<std::string> Rows(const std::vector<NetName65>& rows) {
  std::vector<std::string> out;
  for (const NetName65& e : rows) out.push_back(e.data());
  return out;
}

struct NetNameDlg : ::testing::Test {
  void SetUp() override { NetNameDlg_Reset(); }
  void TearDown() override { NetNameDlg_Reset(); }
};

TEST_F(NetNameDlg, NamesOfDigitsAndBlanksComeFirstThenByteOrder) {
  std::vector<std::string> in = {"b", "2", "A", "10", "1 2", "a1", "B"};
  NetNameList l = Make(in);
  // Sorts in place through a pointer to the first name, so the list must not be empty. "10"
  // precedes "2" because bytes are compared, not numbers, and "1 2" precedes "10" because a blank
  // is less than "0".
  NameListSort65(int32_t(l.names.size()), l.names.front().data());
  EXPECT_EQ(Rows(l.names), (std::vector<std::string>{"1 2", "10", "2", "A", "B", "a1", "b"}));
}

TEST_F(NetNameDlg, FiltersListTheirNames) {
  const std::string kanji = plat::ToSjis("電源");  // a lead byte first (0x93)
  const std::string kana = plat::ToSjis("ｱ");      // a half-width kana (0xB1)
  // Letter filters take both cases, so B lists "bus" too. The Shift-JIS names sort after the ASCII
  // ones, 0x93 before 0xB1, which needs bytes compared as unsigned values.
  const std::vector<std::string> names = {"bus", "B2", "10", "GND", "_X", kanji, "2", "Bb", kana};
  struct Case {
    int id;
    std::vector<std::string> rows;
  } cases[] = {
      {kNetNameFilterA + 1, {"B2", "Bb", "bus"}},
      {kNetNameFilterA + 6, {"GND"}},
      {kNetNameFilterZ, {}},
      {kNetNameFilterDigits, {"10", "2"}},
      {kNetNameFilterSymbols, {"_X", kanji, kana}},
      {kNetNameFilterAllSorted, {"10", "2", "B2", "Bb", "GND", "_X", "bus", kanji, kana}},
      {kNetNameFilterAllInOrder, names},
  };
  for (const Case& c : cases) {
    NetNameList l = Make(names);
    NetNameDlgModel m(&l);
    m.Filter(c.id);
    EXPECT_EQ(Rows(m.Rows()), c.rows) << c.id;
    // Applying a filter leaves no row selected, unlike a freshly opened model.
    EXPECT_EQ(m.Selected(), -1);
    EXPECT_EQ(NetNameDlg_LastFilter(), c.id);
    EXPECT_EQ(Rows(l.names), names) << "the names stay in their order";
  }
}

TEST_F(NetNameDlg, TheRememberedFilterAndRowComeBackClamped) {
  NetNameList l = Make({"D1", "A", "D2", "D3", "C"});
  {
    NetNameDlgModel m(&l);
    EXPECT_EQ(Rows(m.Rows()), (std::vector<std::string>{"D1", "A", "D2", "D3", "C"})) << "no filter yet";
    EXPECT_EQ(m.Selected(), 0);
    m.Select(4);
    ASSERT_TRUE(m.Ok());
    EXPECT_STREQ(l.selected, "C");
    // Filters count on from the letter A, so + 3 is D and lists D1, D2 and D3; row 2 is then D3.
    m.Filter(kNetNameFilterA + 3);
    m.Select(2);
    // Cancelling still stores the filter and row, which the next model picks up.
    m.Cancel();
  }
  NetNameList shorter = Make({"x", "D9", "D8"});
  NetNameDlgModel m(&shorter);
  EXPECT_EQ(Rows(m.Rows()), (std::vector<std::string>{"D8", "D9"})) << "the D filter again";
  EXPECT_EQ(m.Selected(), 1) << "row 2 clamped to the last";
  m.Select(-1);
  // With no row selected Ok fails and leaves the chosen name empty.
  EXPECT_FALSE(m.Ok());
  EXPECT_EQ(shorter.selected[0], '\0');
}

// Plays the steps on the dialog once it is up.
void OnDialog(const std::function<void(QWidget*)>& steps) {
  // The dialog blocks inside NetNameDlg_Run, so the steps are queued beforehand and run from its
  // own event loop. OnDialog therefore has to be called before the dialog is opened.
  QTimer::singleShot(0, [steps] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), "105");
    steps(d);
  });
}

TEST_F(NetNameDlg, OkWithoutSelectionWarnsAndTheDialogStays) {
  NetNameList l = Make({"VCC", "GND", "A0"});
  MsgBoxScript::Expect("選択されていません");
  OnDialog([](QWidget* d) {
    auto* list = d->findChild<QListWidget*>("1758");
    ASSERT_NE(list, nullptr);
    d->findChild<QPushButton*>("1021")->click();  // G
    ASSERT_EQ(list->count(), 1);
    // Clears the selection so that the OK click meets the warning scripted above.
    list->setCurrentRow(-1);
    d->findChild<QPushButton*>("1")->click();
    ASSERT_TRUE(d->isVisible()) << "the dialog stays";
    EXPECT_EQ(list->item(0)->text(), "GND");
    list->setCurrentRow(0);
    // Now a row is selected, so this click closes the dialog and lets the run return 1.
    d->findChild<QPushButton*>("1")->click();
  });
  EXPECT_EQ(NetNameDlg_Run(nullptr, &l), 1);
  EXPECT_STREQ(l.selected, "GND");
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ネット名選択");
}

TEST_F(NetNameDlg, CancelRemembersTheRowAndReturnsZero) {
  NetNameList l = Make({"VCC", "GND"});
  OnDialog([](QWidget* d) {
    d->findChild<QListWidget*>("1758")->setCurrentRow(1);
    d->findChild<QPushButton*>("2")->click();
  });
  EXPECT_EQ(NetNameDlg_Run(nullptr, &l), 0);
  EXPECT_EQ(NetNameDlg_LastIndex(), 1);
}

}  // namespace
