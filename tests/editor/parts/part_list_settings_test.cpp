// The parts list settings: the letter dialogs' groups (none ends the list,
// a used letter is taken), their captions, and the parameter dialog run
// modally with its letter dialogs as the menu command shows them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstring>
#include <functional>
#include <string>

#include "core/db/parts/part_records.h"
#include "editor/parts/part_list_settings.h"
#include "editor/parts/part_list_settings_dialog.h"
#include "tests/support/test_env.h"

namespace {

// The item of a letter in a group of the model.
int Item(const PartListLetterModel& m, char letter) {
  const auto& items = m.Items(0);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].letter == letter) return int(i);
  return -1;
}

std::string Letters(const char* l) { return std::string(l, strnlen(l, 7)); }

TEST(PartListLetters, NoneEndsTheListAndAChoiceAfterItOpensOnlyTheNextGroup) {
  char letters[8] = "ABSZRMH";
  PartListLetterModel m(true, letters);
  for (int g = 0; g < 7; ++g) EXPECT_TRUE(m.GroupEnabled(g)) << g;
  m.Click(2, Item(m, 0));
  EXPECT_EQ(Letters(letters), "AB");
  EXPECT_TRUE(m.GroupEnabled(2));
  for (int g = 3; g < 7; ++g) {
    EXPECT_FALSE(m.GroupEnabled(g)) << g;
    EXPECT_EQ(m.Checked(g), Item(m, 0)) << g;
  }
  m.Click(2, Item(m, 'K'));
  EXPECT_EQ(Letters(letters), "ABK");
  EXPECT_TRUE(m.GroupEnabled(3));
  EXPECT_FALSE(m.GroupEnabled(4));
  EXPECT_EQ(m.Caption(), "ｱｻｲﾝ名：部品名：角度２");
}

TEST(PartListLetters, AUsedLetterIsTakenElsewhereUntilItsGroupLetsItGo) {
  char letters[8] = "ABS";
  PartListLetterModel m(true, letters);
  EXPECT_FALSE(m.ItemEnabled(3, Item(m, 'A')));
  EXPECT_TRUE(m.ItemEnabled(3, Item(m, 'Z')));
  EXPECT_TRUE(m.ItemEnabled(0, Item(m, 'A'))) << "its own group keeps it";
  EXPECT_FALSE(m.GroupEnabled(4)) << "after the first none";
  m.Click(3, Item(m, 'A'));  // refused: taken
  EXPECT_EQ(Letters(letters), "ABS");
  m.Click(2, Item(m, 0));
  EXPECT_TRUE(m.ItemEnabled(2, Item(m, 'S')));
  EXPECT_TRUE(m.ItemEnabled(1, Item(m, 'S'))) << "S is free again";
  EXPECT_FALSE(m.ItemEnabled(1, Item(m, 'A')));
}

TEST(PartListLetters, OpeningReadsStoredLettersAndInitGivesTheDefaultColumns) {
  char columns[8] = {'a', 'K', 'X', 'Z', 0, 0, 0, 0};  // an unknown letter ends the list
  PartListLetterModel m(true, columns);
  EXPECT_EQ(m.Checked(0), Item(m, 'A'));
  EXPECT_EQ(m.Checked(1), Item(m, 'K'));
  EXPECT_EQ(Letters(columns), "aK");
  EXPECT_TRUE(m.GroupEnabled(2));
  EXPECT_FALSE(m.GroupEnabled(3));
  m.Init();
  EXPECT_EQ(Letters(columns), "ABSZRMH");
  for (int g = 0; g < 7; ++g) {
    EXPECT_EQ(m.Items(g)[size_t(m.Checked(g))].letter, "ABSZRMH"[g]);
    EXPECT_TRUE(m.ItemEnabled(g, Item(m, 0)));
  }

  // The key dialog has no K: it shows the R item, and both read "角度".
  char keys[8] = "KA";
  PartListLetterModel k(false, keys);
  EXPECT_EQ(k.items()[size_t(k.Checked(0))].letter, 'R');
  EXPECT_EQ(PartList_LetterCaption(keys, false), "角度：ｱｻｲﾝ名");
  EXPECT_EQ(PartList_LetterCaption(keys, true), "角度２：ｱｻｲﾝ名");
}

// The windows, run modally as the shell runs them.
struct PartListSettingsDialogs : ::testing::Test {
  PdpClass cls{};
  static void Click(QWidget* d, int id) {
    auto* b = d->findChild<QAbstractButton*>(QString::number(id));
    ASSERT_NE(b, nullptr) << id;
    b->click();
  }
  // Plays the steps on the next modal dialog once it is up.
  static void OnNextDialog(const std::function<void(QWidget*)>& steps) {
    QTimer::singleShot(0, [steps] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      steps(d);
    });
  }
};

TEST_F(PartListSettingsDialogs, TheLetterDialogsChangeTheLettersAndCancelPutsThemBack) {
  char columns[8] = "AZ";
  OnNextDialog([](QWidget* d) {
    Click(d, 3);     // 初期化
    Click(d, 1209);  // fourth group: none
    Click(d, 1);
  });
  EXPECT_EQ(PartListLetterDlg_Run(nullptr, true, columns), 1);
  EXPECT_EQ(Letters(columns), "ABS");

  char keys[8] = "A";
  OnNextDialog([](QWidget* d) {
    Click(d, 1129);  // second group: S
    EXPECT_FALSE(d->findChild<QRadioButton*>("1130")->isEnabled()) << "A is taken";
    Click(d, 2);
  });
  EXPECT_EQ(PartListLetterDlg_Run(nullptr, false, keys), 0);
  EXPECT_EQ(Letters(keys), "AS") << "the dialog edits in place; the parameter dialog restores";
}

TEST_F(PartListSettingsDialogs, TheParameterModelKeepsTheLettersOverACancelledChange) {
  std::memcpy(cls.partListColumns, "ABK", 3);
  cls.sortOrder = 2;
  PartListParamModel m(&cls);
  EXPECT_EQ(m.direction, 2);
  EXPECT_EQ(m.ColumnCaption(), "ｱｻｲﾝ名：部品名：角度２");
  m.BeginEdit(true);
  std::memcpy(cls.partListColumns, "Z\0\0", 3);
  m.EndEdit(true, 0);
  EXPECT_EQ(Letters(cls.partListColumns), "ABK");
  m.BeginEdit(true);
  std::memcpy(cls.partListColumns, "Z\0\0", 3);
  m.EndEdit(true, 1);
  EXPECT_EQ(Letters(cls.partListColumns), "Z");
  m.direction = 0, m.side = 2;
  EXPECT_EQ(m.Finish(true), 6);
  EXPECT_EQ(cls.sortOrder, 0);
  m.side = 1;
  EXPECT_EQ(m.Finish(false), 2);
}

}  // namespace
