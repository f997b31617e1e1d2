// The level choice: which levels it offers, its size and place, and its
// window run offscreen, from the UI thread and for a waiting command thread.
#include "editor/figure/level_choice_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

#include "core/tables/level_table.h"
#include "editor/figure/level_design_panel.h"
#include "editor/shell/engine_env.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/support/test_env.h"

namespace {

// Levels 1-24 of data type 2 (with a layer), 25 of type 15, 26 of type 14.
struct LevelChoice : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(26);
    for (int k = 1; k <= 26; ++k) SetLevel(k, int16_t(k), k == 25 ? 15 : k == 26 ? 14 : 2);
    TablesUp();
    ENGENV_SetWorkStore(store);
    TLV_SetActiveLevel(Levels(), 1);
  }
  void TearDown() override {
    LevelChoiceSetWindow(nullptr);
    ENGENV_SetWorkStore(nullptr);
    DesignTables::TearDown();
  }
  DataPH* Levels() { return DDM_Open_LevelTable(ctx); }
  void Designate(int16_t k, uint32_t position) { TLV_SetLevStatus(Levels(), k, kLevelListed | position); }
  // The choice's list once it is up, or null.
  static QListWidget* ShownList() {
    QWidget* d = QApplication::activePopupWidget();
    return d ? d->findChild<QListWidget*>(QString::number(kLevelChoiceList)) : nullptr;
  }
};

TEST_F(LevelChoice, EveryDesignatedSignalLevelIsOfferedInLevelOrder) {
  Designate(7, 2);
  Designate(3, 1);
  Designate(25, 3);                          // type 15
  Designate(26, 4);                          // type 14: not offered
  TLV_SetLevStatus(Levels(), 9, 5);          // designated but not listed
  TLV_SetLevStatus(Levels(), 10, kLevelListed);  // listed, not designated
  const LevelChoiceList list = LevelChoiceListFill();
  EXPECT_EQ(list.levels, (std::vector<int16_t>{3, 7, 25}));
  ASSERT_EQ(list.lines.size(), 3u);
  EXPECT_EQ(list.lines[2].substr(0, 4), " 25 ");
  EXPECT_EQ(list.lines[2].size(), 4u + 32u);
  EXPECT_EQ(LevelChoiceChoose(list, 3), 0);
  EXPECT_EQ(LevelChoiceChoose(list, -1), 0);
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 1);
  EXPECT_EQ(LevelChoiceChoose(list, 1), 1);
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 7);
}

TEST(LevelChoiceModel, TheListIsSixteenLinesHighAtMostAndTheDialogStaysInsideItsBounds) {
  struct Size {
    int count, listHeight;
  } sizes[] = {{1, 12 + 2}, {3, 36 + 2}, {16, 192 + 2}, {20, 192 + 2}, {0, 2}};
  for (const Size& s : sizes) {
    const LevelChoiceSize got = LevelChoiceSizeFor(80, 12, 1, 3, s.count);
    EXPECT_EQ(got.listWidth, 82);
    EXPECT_EQ(got.listHeight, s.listHeight) << s.count;
    EXPECT_EQ(got.width, 88);
    EXPECT_EQ(got.height, s.listHeight + 6);
  }
  struct Place {
    int x, y, wantX, wantY;
  } places[] = {
      {100, 100, 100, 100},   // inside
      {-5, 20, 10, 20},       // left of the bounds
      {950, 20, 900, 20},     // past the right
      {100, 5, 100, 10},      // above
      {100, 790, 100, 750},   // past the bottom
  };
  for (const Place& p : places) {
    int x = 0, y = 0;
    LevelChoicePlace({10, 10, 1000, 800}, p.x, p.y, 100, 50, &x, &y);
    EXPECT_EQ(x, p.wantX) << p.x << ", " << p.y;
    EXPECT_EQ(y, p.wantY) << p.x << ", " << p.y;
  }
}

TEST_F(LevelChoice, TwentyDesignatedLevelsShowSixteenLinesAndAClickChoosesOne) {
  for (int16_t k = 1; k <= 20; ++k) Designate(k, uint32_t(k));
  QWidget view;
  view.resize(600, 600);
  view.show();
  int rows = 0, count = 0;
  bool scrolls = false;
  QTimer::singleShot(0, [&] {
    QListWidget* list = ShownList();
    ASSERT_NE(list, nullptr);
    count = list->count();
    rows = (list->height() - 2 * list->frameWidth()) / list->sizeHintForRow(0);
    scrolls = list->verticalScrollBar()->maximum() > 0;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
  });
  EXPECT_EQ(LevelChoiceDlg_Run(&view, 10, 10), 1);
  EXPECT_EQ(count, 20);
  EXPECT_EQ(rows, 16);
  EXPECT_TRUE(scrolls);
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 5);

  QTimer::singleShot(0, [&] {
    if (QWidget* d = QApplication::activePopupWidget()) QTest::keyClick(d, Qt::Key_Escape);
  });
  EXPECT_EQ(LevelChoiceDlg_Run(&view, 10, 10), 0);
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 5);
}

// The command thread asks; the choice runs on the UI thread meanwhile and
// its write is there when the command goes on.
TEST_F(LevelChoice, ACommandThreadWaitsForTheChoice) {
  Designate(2, 1);
  Designate(6, 2);
  Designate(8, 3);
  LevelChoiceSetWindow(LevelChoiceDlg_Run);
  std::atomic<int> result{-1};
  int count = 0;
  // The dialog's own loop runs the clicks once it is up.
  QTimer clicker;
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    QListWidget* list = ShownList();
    if (!list) return;
    clicker.stop();
    count = list->count();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
  });
  clicker.start(5);
  std::thread command([&] { result = LevelChoice_Run(nullptr, 0, 0); });
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return result != -1; }));
  EXPECT_EQ(count, 3);
  command.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 8);
  LevelChoiceSetWindow(nullptr);
  EXPECT_EQ(LevelChoice_Run(nullptr, 0, 0), 0) << "no window: nothing chosen";
}

}  // namespace
