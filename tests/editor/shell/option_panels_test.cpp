/*
 * Checks how the option panels are created, share their records, and take their room from the menu
 * list. The fixture publishes a state and creates all panels before each test, with
 * MainOpsRecorder supplying handles and heights. Showing a panel shortens menuListRect and sets
 * the active number, and hiding undoes both, so these tests follow the state through a sequence of
 * calls. Recreation starts from panels that already exist and resets their records.
 */
#include "editor/shell/option_panels.h"

#include <gtest/gtest.h>

#include <set>

#include "core/base/heap/heap.h"
#include "editor/shell/main_ops.h"
#include "tests/editor/shell/main_ops_recorder.h"

namespace {

using tolva::test::MainOpsRecorder;

char g_list;

struct Panels : ::testing::Test {
  MainWndState st{};
  MainOpsRecorder ops;
  void SetUp() override {
    st.menuList = &g_list;
    st.menuListRect = {500, 20, 96, 400};
    MAIN_SetState(&st);
    ASSERT_EQ(PANEL_CreateAll(&st), 1);
  }
  void TearDown() override { MAIN_SetState(nullptr); }
};

TEST_F(Panels, TheTableHasOneEntryPerPanelAndNumbers55_56_91_94HaveNone) {
  int size = 0;
  PanelTblRec* table = PanelTable(&st, &size);
  ASSERT_NE(table, nullptr);
  // The table's size is given in bytes. The table belongs to the caller, who frees it with
  // MemFree.
  EXPECT_EQ(size / static_cast<int>(sizeof(PanelTblRec)), 101);
  std::set<int> numbers;
  int unnumbered = 0;
  for (int i = 0; i < 101; ++i) table[i].number ? (void)numbers.insert(table[i].number) : (void)++unnumbered;
  MemFree(nullptr, table, "test");
  // Numbers run from 1 to 103 with four left out, which makes 99; the other two of the 101 entries
  // have number 0.
  EXPECT_EQ(numbers.size(), 99u);
  EXPECT_EQ(unnumbered, 2);
  for (int n : {55, 56, 91, 94}) {
    EXPECT_FALSE(numbers.count(n)) << n;
    EXPECT_EQ(PANEL_Record(&st, n), nullptr) << n;
  }
  EXPECT_EQ(ops.created, 101);
}

TEST_F(Panels, GroupsShareOneRecordAndOtherPanelsHaveTheirOwn) {
  const std::vector<std::vector<int>> groups = {
      {4, 64, 69, 75, 99}, {5, 6, 88, 98}, {7, 8, 9, 12, 18, 70, 71, 72, 73}, {16, 17, 74, 103}, {19, 57, 58, 59},
      {20, 21, 26}, {29, 30, 31, 32, 33, 42, 43, 44, 66, 67, 78, 80, 81, 84, 95, 97, 100, 101}, {60, 61, 62},
      {82, 83}};
  std::set<PanelRecord*> group_records;
  for (const auto& g : groups) {
    for (int n : g) EXPECT_EQ(PANEL_Record(&st, n), PANEL_Record(&st, g[0])) << n;
    // The insertion fails if two groups share a record, so the groups are also shown to be
    // distinct from each other.
    EXPECT_TRUE(group_records.insert(PANEL_Record(&st, g[0])).second);
  }
  // Shared templates keep their own records.
  EXPECT_NE(PANEL_Record(&st, 2), PANEL_Record(&st, 3));
  EXPECT_NE(PANEL_Record(&st, 76), PANEL_Record(&st, 77));
  std::set<PanelRecord*> own;
  for (int n : {1, 2, 3, 10, 11, 13, 36, 63, 65, 102})
    EXPECT_TRUE(own.insert(PANEL_Record(&st, n)).second && !group_records.count(PANEL_Record(&st, n))) << n;
}

TEST_F(Panels, ShowPutsThePanelUnderTheListOverlappingByOnePixelAndHideGivesTheHeightBack) {
  ASSERT_EQ(PANEL_Show(1), 1);
  plat::Hwnd p1 = PANEL_ActiveWindow(&st);
  const int h1 = ops.PanelHeight(p1);
  // One pixel of the panel overlaps the list. With a height of 40, for example, the list shrinks
  // to 361 and the panel starts at 20 + 361 - 1 = 380, ending at 420, where the list ended before.
  EXPECT_EQ(st.menuListRect.height, 400 - (h1 - 1));
  const auto* move = ops.LastMoveOf(p1);
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->r.x, 500);
  EXPECT_EQ(move->r.y, 20 + st.menuListRect.height - 1);
  EXPECT_EQ(move->r.width, 96);
  EXPECT_EQ(move->r.height, h1);
  EXPECT_TRUE(ops.shown[p1]);

  // A second panel over the first: the first is hidden, the list shrinks once.
  ASSERT_EQ(PANEL_Show(2), 1);
  plat::Hwnd p2 = PANEL_ActiveWindow(&st);
  EXPECT_FALSE(ops.shown[p1]);
  // Measured from the full 400, so the first panel's share was given back before the second took
  // its own.
  EXPECT_EQ(st.menuListRect.height, 400 - (ops.PanelHeight(p2) - 1));
  EXPECT_EQ(PANEL_Hide(), 1);
  EXPECT_EQ(st.menuListRect.height, 400);
  EXPECT_EQ(st.activePanel, 0);
  EXPECT_EQ(PANEL_Hide(), 0);
}

// A number without a panel still becomes the active one, though showing it returns 0. Hiding then
// has no window to work on, returns 0 as well and leaves the number and the list alone.
TEST_F(Panels, ShowingAPanellessNumberGivesZeroAndKeepsItActive) {
  EXPECT_EQ(PANEL_Show(55), 0);
  EXPECT_EQ(st.activePanel, 55);
  EXPECT_EQ(PANEL_Hide(), 0);
  EXPECT_EQ(st.activePanel, 55);
  EXPECT_EQ(st.menuListRect.height, 400);
}

TEST_F(Panels, RecreatingClearsEveryRecordAndMakesThePanelsAgain) {
  // Numbers in a group overwrite each other's value, but each record ends up nonzero, so the zeros
  // checked later come from the recreation.
  for (int n = 1; n <= 103; ++n)
    if (PanelRecord* r = PANEL_Record(&st, n)) r->words[0] = n;
  st.panels.commandPanelShown = 1;
  st.activePanel = 7;
  ASSERT_EQ(PANEL_RecreateAll(&st), 1);
  for (int n = 1; n <= 103; ++n)
    if (PanelRecord* r = PANEL_Record(&st, n)) {
      EXPECT_EQ(r->words[0], 0) << n;
    }
  EXPECT_EQ(st.panels.commandPanelShown, 0);
  EXPECT_EQ(st.activePanel, 7) << "the active number is not touched";
  // The recorder reports the main window's corner at 30,40, and the element dialog's position is
  // reset to 100 pixels right of and below it.
  EXPECT_EQ(st.panels.elementDlgX, 130);
  EXPECT_EQ(st.panels.elementDlgY, 140);
  EXPECT_EQ(st.panels.previewC, 1);
  // The 101 panels of SetUp and the same number again.
  EXPECT_EQ(ops.created, 202);

  // One panel that cannot be destroyed is enough to make the recreation return 0.
  ops.refuseDestroy = st.panels.panelSlots[3];
  EXPECT_EQ(PANEL_RecreateAll(&st), 0);
}

}  // namespace
