// The level selection and logical level change dialogs: the model's cells
// and their toggles, the window's clicks, keys and buttons, and the layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>

#include <string>
#include <vector>

#include "editor/info/level_select_dialog.h"
#include "editor/info/level_select_model.h"
#include "platform/sjis.h"
#include "tests/dialogs/layout_check.h"

namespace {

std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) names.push_back("L" + std::to_string(i));
  return names;
}

struct LevelSel : ::testing::Test {
  void SetUp() override { LevelSelModel::ResetCurrentColumn(); }
};

TEST_F(LevelSel, OddLevelsInColumnAEvenInBAndTheEmptyCellIsNeverWrittenBack) {
  int32_t flags[4] = {0, 1, 0, 77};  // [3] lies past the three levels
  LevelSelModel m(flags, Names(3));
  ASSERT_EQ(m.Rows().size(), 2u);
  EXPECT_EQ(m.Rows()[0].cell[0].text, " 1  L1");
  EXPECT_EQ(m.Rows()[0].cell[1].text, " 2  L2");
  EXPECT_EQ(m.Rows()[0].cell[1].flag, 1);
  EXPECT_EQ(m.Rows()[1].cell[0].text, " 3  L3");
  EXPECT_EQ(m.Rows()[1].cell[1].level, 0);
  m.ToggleColumn(1);  // "Ｂグループ"
  EXPECT_EQ(m.Rows()[0].cell[1].flag, 0);
  EXPECT_EQ(m.Rows()[1].cell[1].flag, 1);  // the empty cell toggles too
  m.WriteBack();
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 0);
  EXPECT_EQ(flags[3], 77);
}

TEST_F(LevelSel, OnlyAClickTogglesAndOnlyItsCell) {
  int32_t flags[6] = {};
  LevelSelModel m(flags, Names(6));
  // Keyboard moves of the selection: no anchor, nothing toggles.
  EXPECT_EQ(m.SelectionChanged(1).first, -1);
  EXPECT_EQ(m.SelectionChanged(2).first, -1);
  // A click on B of row 1: the list selects the row, the cell toggles.
  m.Press(1, 1, false);
  EXPECT_EQ(m.SelectionChanged(1), std::make_pair(1, 1));
  EXPECT_EQ(m.Rows()[1].cell[1].flag, 1);
  EXPECT_EQ(m.Rows()[1].cell[0].flag, 0);
  // A double-click: its first click toggles, the double-click itself not.
  m.Press(2, 0, false);
  m.SelectionChanged(2);
  m.Press(2, 0, true);
  m.SelectionChanged(2);
  EXPECT_EQ(m.Rows()[2].cell[0].flag, 1);
  // Right of column B: neither the column nor any flag changes.
  EXPECT_EQ(LevelSelModel::ColumnAt(52 * 7, 7), -1);
  EXPECT_EQ(LevelSelModel::ColumnAt(26 * 7, 7), 1);
  EXPECT_EQ(LevelSelModel::ColumnAt(26 * 7 - 1, 7), 0);
  m.Press(0, -1, false);
  EXPECT_EQ(LevelSelModel::CurrentColumn(), 0);
  EXPECT_EQ(m.SelectionChanged(0).first, -1);
  EXPECT_EQ(m.Rows()[0].cell[0].flag, 0);
  EXPECT_EQ(m.Rows()[0].cell[1].flag, 0);
  // An anchor set and the selection moved elsewhere toggles the range.
  m.Press(0, 0, false);
  EXPECT_EQ(m.SelectionChanged(2), std::make_pair(0, 2));
  EXPECT_EQ(m.Rows()[0].cell[0].flag, 1);
  EXPECT_EQ(m.Rows()[1].cell[0].flag, 1);
  EXPECT_EQ(m.Rows()[2].cell[0].flag, 0);
}

TEST_F(LevelSel, LongNamesAreCutAtACharacterBoundary) {
  // " 1  " is 4 bytes: the 14th full-width character would end at byte 32,
  // its first byte alone at 31; it goes whole.
  const std::string name = plat::ToSjis("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮ");
  EXPECT_EQ(LevelSel_CellText(1, name), " 1  " + plat::ToSjis("ＡＢＣＤＥＦＧＨＩＪＫＬＭ"));
  EXPECT_EQ(LevelSel_CellText(12, name), " 12  " + plat::ToSjis("ＡＢＣＤＥＦＧＨＩＪＫＬＭ"));
  EXPECT_EQ(LevelSel_CellText(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), " 1  ABCDEFGHIJKLMNOPQRSTUVWXYZ0");
}

TEST_F(LevelSel, WindowOkWritesTheArrayCancelLeavesIt) {
  for (int id : {1, 2}) {
    int32_t flags[4] = {1, 1, 1, 1};  // every level left out is accepted
    LevelSelDialog d(nullptr, flags, Names(4));
    d.Click(0, 3, false);  // column A of row 0: level 1 back in
    EXPECT_EQ(d.Model().Rows()[0].cell[0].flag, 0);
    d.Command(kLevelSelGroupB);  // levels 2 and 4 in
    d.Command(id);
    EXPECT_EQ(d.result(), id == 1 ? 1 : 0);
    const std::vector<int32_t> want = id == 1 ? std::vector<int32_t>{0, 0, 1, 0} : std::vector<int32_t>{1, 1, 1, 1};
    EXPECT_EQ(std::vector<int32_t>(flags, flags + 4), want) << id;
  }
}

TEST_F(LevelSel, WindowArrowsMoveTheColumnAndUpDownToggleNothing) {
  int32_t flags[4] = {};
  LevelSelDialog d(nullptr, flags, Names(4));
  QListWidget* list = d.List();
  list->setCurrentRow(0);
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(list, &right);
  EXPECT_EQ(LevelSelModel::CurrentColumn(), 1);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(list, &down);
  EXPECT_EQ(list->currentRow(), 1);
  for (const LevelSelRow& r : d.Model().Rows()) EXPECT_TRUE(r.cell[0].flag == 0 && r.cell[1].flag == 0);
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(list, &left);
  EXPECT_EQ(LevelSelModel::CurrentColumn(), 0);
  // A click right of column B leaves every flag.
  d.Click(1, 60 * d.BaseUnits().cx, false);
  for (const LevelSelRow& r : d.Model().Rows()) EXPECT_TRUE(r.cell[0].flag == 0 && r.cell[1].flag == 0);
}

TEST(LogLevel, ItemsAndResult) {
  const std::vector<std::string> items = LogLevel_Items({"TOP", ""});
  EXPECT_EQ(items[0], "    1  TOP" + std::string(29, ' '));
  EXPECT_EQ(items[1], "    2  " + std::string(32, ' '));
  EXPECT_EQ(LogLevel_Result(true, 1), 2);
  EXPECT_EQ(LogLevel_Result(true, -1), 0);
  EXPECT_EQ(LogLevel_Result(false, 1), 0);
}

TEST(LevelDialogsLayout, SelectionAndLevelChange) {
  int32_t flags[5] = {};
  LevelSelDialog sel(nullptr, flags, Names(5));
  EXPECT_EQ(sel.windowTitle().toStdString(), "層指定");
  tolva::test::ExpectCleanLayout(&sel);
  auto change = LogLevelDlg_Create(nullptr, 1);
  EXPECT_EQ(change->windowTitle().toStdString(), "論理層変更");
  tolva::test::ExpectCleanLayout(change.get());
}

}  // namespace
