/*
 * Tests the side menu: its group tables, the group that the list shows, the way up to a parent,
 * the popup built from the shown group and what a click on a row does. A table is an array of
 * groups ended by key -1, and a row may carry a command, a sub-group or both. The shown group and
 * the concurrent mode are shared state, so the fixture resets them and puts a recorder in place of
 * the list. The mouse tests add a scripted command, because the effect of a click depends on what
 * is running.
 */
#include "editor/shell/side_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_state.h"
#include "editor/shell/main_ops.h"
#include "tests/editor/shell/bar_recorders.h"
#include "tests/editor/shell/main_ops_recorder.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/session_grid.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::ScriptedCommand;
using tolva::test::TestCommands;

using tolva::test::ListRecorder;

struct SideMenu : ::testing::Test {
  ListRecorder list;
  void SetUp() override {
    ENGENV_SetConcurrentMode(0);
    SIDEMENU_Reset();
    SIDEMENU_SetListOps(&list);
  }
  // The recorder dies with the fixture, so it is detached first; the mode goes back to 0 for
  // whichever test follows.
  void TearDown() override {
    SIDEMENU_SetListOps(nullptr);
    ENGENV_SetConcurrentMode(0);
  }
};

// Relies on the closing entry with key -1, which is not counted.
int GroupCount(const SideMenuGroup* t) {
  int n = 0;
  while (t[n].key != -1) ++n;
  return n;
}

TEST(SideMenuTables, EveryGroupAndEveryReferenceIsThere) {
  // Mode 0 gives the single tree and mode 1 the tree of a member in concurrent design.
  for (int mode : {0, 1}) {
    const SideMenuGroup* t = SIDEMENU_Table(mode);
    int rows = 0;
    std::set<int> keys;
    for (const SideMenuGroup* g = t; g->key != -1; ++g) {
      // Groups are looked up by key, so a key used twice would make the lookup ambiguous; insert
      // reports a repeat through second.
      EXPECT_TRUE(keys.insert(g->key).second) << g->key;
      // Row 0 of a group is its title, which is why the row loop below starts at 1.
      EXPECT_EQ(g->items[0].menuId, kSideMenuTitleId);
      EXPECT_EQ(g->items[0].color, kSideMenuTitleColor);
      // -1 means that there is no parent; another value must lead to a group of the same table, or
      // going up would have no target.
      if (g->parent != -1) {
        EXPECT_NE(SIDEMENU_FindGroup(t, g->parent), nullptr) << g->key;
      }
      for (int i = 1; i < SIDEMENU_ItemCount(g); ++i) {
        ++rows;
        const int sub = g->items[i].subGroup;
        if (sub != -1) {
          EXPECT_NE(SIDEMENU_FindGroup(t, sub), nullptr) << g->key << " row " << i;
        }
      }
    }
    if (mode == 0) {
      // Pins the size of the single tree: 60 groups with 322 rows, titles not counted.
      EXPECT_EQ(GroupCount(t), 60);
      EXPECT_EQ(rows, 322);
    } else {
      EXPECT_EQ(GroupCount(t), 55);
    }
  }
}

TEST(SideMenuTables, TheMembersTreeDiffersWhereItShould) {
  const SideMenuGroup* single = SIDEMENU_Table(0);
  const SideMenuGroup* member = SIDEMENU_Table(1);
  for (int absent : {31, 32, 33, 50, 68}) EXPECT_EQ(SIDEMENU_FindGroup(member, absent), nullptr);
  const SideMenuGroup* file = SIDEMENU_FindGroup(member, 1);
  // The member's tree keeps this row in its place but gives it menu id 0, no sub-group and the dim
  // colour.
  const SideMenuItem& idf = file->items[12];
  EXPECT_STREQ(idf.text, " IDF 入力");
  EXPECT_EQ(idf.menuId, 0);
  EXPECT_EQ(idf.subGroup, -1);
  EXPECT_EQ(idf.color, kSideMenuDimColor);
  EXPECT_EQ(SIDEMENU_FindGroup(member, 1)->items[6].color, kSideMenuMarkColor);  // "  圧  縮"
  EXPECT_EQ(SIDEMENU_FindGroup(single, 1)->items[6].color, 0u);
  const SideMenuGroup* child = SIDEMENU_FindGroup(member, 21);
  // The member's group 21 is one row shorter, and its row 9 only runs 40118 where the single tree
  // also names group 65.
  EXPECT_EQ(SIDEMENU_ItemCount(child), SIDEMENU_ItemCount(SIDEMENU_FindGroup(single, 21)) - 1);
  EXPECT_EQ(child->items[9].menuId, 40118);
  EXPECT_EQ(child->items[9].subGroup, -1);
  EXPECT_EQ(SIDEMENU_FindGroup(single, 21)->items[9].subGroup, 65);
  for (int i = 1; i < SIDEMENU_ItemCount(SIDEMENU_FindGroup(member, 44)); ++i)
    EXPECT_NE(SIDEMENU_FindGroup(member, 44)->items[i].menuId, 40457);
}

TEST_F(SideMenu, ShowingTheShownGroupLeavesTheList) {
  EXPECT_EQ(SIDEMENU_ShowGroup(nullptr, 2), 1);
  EXPECT_EQ(list.reloads, 1);
  // Showing the same group again still reports success, but the recorder must not see a second
  // reload.
  EXPECT_EQ(SIDEMENU_ShowGroup(nullptr, 2), 1);
  EXPECT_EQ(list.reloads, 1);
  EXPECT_TRUE(list.selections.empty());
  EXPECT_EQ(SIDEMENU_Rows().size(), 16u);
  EXPECT_EQ(SIDEMENU_GetItemGroup(nullptr, 1), 30);
  EXPECT_EQ(SIDEMENU_GetItemCommand(nullptr, 2), 40037);
  // An unknown key gives 0 and leaves no rows behind, not those of the group shown before.
  EXPECT_EQ(SIDEMENU_ShowGroup(nullptr, 99), 0);
  EXPECT_TRUE(SIDEMENU_Rows().empty());
}

TEST_F(SideMenu, ACommandInTwoGroupsSelectsTheFirst) {
  EXPECT_EQ(SIDEMENU_SelectCommand(40258), 1);  // in group 15 and in group 31
  EXPECT_EQ(SIDEMENU_ShownGroup(), 15);
  EXPECT_EQ(list.selections, std::vector<int>{1});
  // First means first in table order, not the lower key: group 44 wins over group 4.
  EXPECT_EQ(SIDEMENU_SelectCommand(40457), 1);  // groups 44 and 4
  EXPECT_EQ(SIDEMENU_ShownGroup(), 44);
  EXPECT_EQ(SIDEMENU_SelectCommand(12345), 0);
}

TEST_F(SideMenu, GoingUpStopsAtTheTopAndFallsBackToTheSingleTree) {
  SIDEMENU_ShowGroup(nullptr, 53);
  SIDEMENU_GoUp();
  EXPECT_EQ(SIDEMENU_ShownGroup(), 52);
  // Group 0 is the top, so going up from it changes nothing.
  SIDEMENU_ShowGroup(nullptr, 0);
  SIDEMENU_GoUp();
  EXPECT_EQ(SIDEMENU_ShownGroup(), 0);

  SIDEMENU_ShowGroup(nullptr, 31);  // shown by the single tree ...
  ENGENV_SetConcurrentMode(1);      // ... which the member's tree lacks
  EXPECT_EQ(SIDEMENU_ShowGroup(nullptr, 32), 0);
  // Starts over for the fallback: group 31 is shown in the single tree and then the mode changes.
  // The member's tree has no group 31, so going up takes its parent, 15, from the single tree.
  SIDEMENU_Reset();
  SIDEMENU_ShowGroup(nullptr, 15);
  ENGENV_SetConcurrentMode(0);
  SIDEMENU_ShowGroup(nullptr, 31);
  ENGENV_SetConcurrentMode(1);
  SIDEMENU_GoUp();
  EXPECT_EQ(SIDEMENU_ShownGroup(), 15);
}

TEST_F(SideMenu, PopupHoldsItsPartsInOrder) {
  tolva::test::SessionGrid design;
  GrdObject* g = design.grid;
  *g = {};
  // -1 marks a slot as empty, so the popup may list only the two slots filled below.
  for (int s = 0; s < kGrdSlots; ++s) g->groups[0].slots[s] = -1;
  // Slot 0 leads to inp 3, then dsp 1, named "P1"; slot 2 leads to inp 4, then dsp 2, named "P2".
  // Slot 2 is active and gets the check mark.
  g->groups[0].slots[0] = 3;
  g->groups[0].slots[2] = 4;
  g->groups[0].activeSlot = 2;
  g->inp[3].dspGrid = 1;
  g->inp[4].dspGrid = 2;
  std::snprintf(g->dsp[1].name, sizeof g->dsp[1].name, "P1");
  std::snprintf(g->dsp[2].name, sizeof g->dsp[2].name, "P2");
  SIDEMENU_ShowGroup(nullptr, 0);
  std::vector<PopupItem> top = BuildViewPopupMenu();
  // The 14 rows of group 0 come first, followed by 10 entries that do not come from the group.
  ASSERT_EQ(top.size(), 14u + 10u);
  EXPECT_EQ(top[0].kind, PopupItem::SUBMENU);
  EXPECT_EQ(top[0].text, " ファイル");
  EXPECT_EQ(top[0].children[0].id, 40035);
  size_t at = 14;
  EXPECT_EQ(top[at++].kind, PopupItem::SEPARATOR);
  EXPECT_EQ(top[at].id, POPUP_GO_UP);
  // The entry for going up stays in the menu at the top group but is disabled there.
  EXPECT_FALSE(top[at++].enabled);
  EXPECT_EQ(top[at++].kind, PopupItem::SEPARATOR);
  const PopupItem& lock = top[at++];
  EXPECT_EQ(lock.text, "ロック");
  ASSERT_EQ(lock.children.size(), 2u);
  EXPECT_EQ(lock.children[0].text, "OFF");
  EXPECT_EQ(lock.children[1].text, "ロック");
  const PopupItem& grids = top[at++];
  ASSERT_EQ(grids.children.size(), 2u);
  // The ids follow the slot number and not the place in the menu: slot 0 gives 323, and slot 2
  // gives 325 although it is listed second.
  EXPECT_EQ(grids.children[0].id, 323);
  EXPECT_EQ(grids.children[0].text, "P1");
  EXPECT_FALSE(grids.children[0].checked);
  EXPECT_EQ(grids.children[1].id, 325);
  EXPECT_TRUE(grids.children[1].checked);
  EXPECT_EQ(top[at++].text, "LE-IN");
  EXPECT_EQ(top[at++].text, "端点");
  EXPECT_EQ(top[at++].id, 191);
  EXPECT_EQ(top[at++].kind, PopupItem::SEPARATOR);
  EXPECT_EQ(top[at++].id, 40133);

  SIDEMENU_ShowGroup(nullptr, 21);
  std::vector<PopupItem> child = BuildViewPopupMenu();
  // The popup leaves out the title row, so child[8] is items[9] of the group.
  EXPECT_EQ(child[8].id, 40118);  // a row with a command and a group runs the command
  for (const PopupItem& p : child)
    if (p.id == POPUP_GO_UP) {
      EXPECT_TRUE(p.enabled);
    }
}

// The list's mouse while a command waits for input.
constexpr FuncTblRec kTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {40, 40, tolva::test::TestCommand, 8, "a"},
    {41, 10, tolva::test::TestCommand, 15, "pan"},
    {-1, 0, nullptr, 0, nullptr},
};

// Adds a running UI to the list recorder. TearDown stops that UI before the base class detaches
// the list.
struct SideMenuMouse : SideMenu {
  tolva::test::UiStandIn ui;
  void SetUp() override {
    SideMenu::SetUp();
    TestCommands::Reset();
  }
  void TearDown() override {
    ui.Stop();
    SideMenu::TearDown();
  }
  // Takes both numbers because they can differ: the table maps menu id 41 to function 10. The
  // script is set by function number, the command is started by menu id, and the call returns once
  // it waits for input.
  void Run(int menu, int func_no, int type) {
    ScriptedCommand script;
    script.type = type;
    script.prompt = 9;
    TestCommands::Configure(func_no, script);
    ui.Start(kTable);
    ui.MenuRaw(menu);
    ASSERT_NE(ui.WaitFor(type, 9), nullptr);
  }
};

TEST_F(SideMenuMouse, AReleaseFarFromThePressSetsTheMovedFlag) {
  Run(40, 40, DIN_REQ_POINT);
  // 60 across and 20 down still count as a click: (10,10) to (70,30) leaves the flag at 0. A
  // release at x = 71 is 61 away and sets it; the last pair goes 21 down.
  EXPECT_EQ(SIDEMENU_OnLButtonDown(10, 10, false), 1);
  EXPECT_EQ(SIDEMENU_OnLButtonUp(70, 30, false), 1);
  EXPECT_EQ(SIDEMENU_Moved(), 0);
  SIDEMENU_OnLButtonDown(10, 10, false);
  SIDEMENU_OnLButtonUp(71, 10, false);
  EXPECT_EQ(SIDEMENU_Moved(), 1);
  SIDEMENU_OnLButtonDown(10, 10, false);
  SIDEMENU_OnLButtonUp(10, 31, false);
  EXPECT_EQ(SIDEMENU_Moved(), 1);
}

TEST_F(SideMenuMouse, ALeftPressWhilePanWaitsSelectsNothing) {
  Run(41, 10, DIN_REQ_POINT);
  EXPECT_EQ(SIDEMENU_OnLButtonDown(10, 10, false), 0);
}

// Group 2 holds a group row (row 1, group 30) and a command row (row 2, 40037).
TEST_F(SideMenuMouse, ASelectedRowPostsItsCommandOrShowsItsGroup) {
  tolva::test::MainOpsRecorder main;
  ui.Start(kTable);
  // Waits until the engine is idle, so that no running command affects the clicks below.
  ASSERT_NE(ui.WaitFor(DIN_REQ_NONE, 1), nullptr);
  SIDEMENU_ShowGroup(nullptr, 2);
  // Sets the recorder's row only; the menu reacts when SIDEMENU_OnSelectionChanged is called.
  list.Select(2);
  SIDEMENU_OnSelectionChanged(0);  // only a selection change counts
  EXPECT_TRUE(main.posts.empty());
  SIDEMENU_OnSelectionChanged(1);
  ASSERT_EQ(main.posts.size(), 1u);
  EXPECT_EQ(main.posts[0].first, 40037u);

  list.Select(1);
  SIDEMENU_OnSelectionChanged(1);
  EXPECT_EQ(SIDEMENU_ShownGroup(), 30) << "no command runs: the group opens at once";

  SIDEMENU_ShowGroup(nullptr, 2);
  // This release is 61 across from the press, which sets the moved flag before the selection
  // change arrives.
  SIDEMENU_OnLButtonDown(10, 10, false);
  SIDEMENU_OnLButtonUp(71, 10, false);
  list.Select(2);
  SIDEMENU_OnSelectionChanged(1);
  EXPECT_EQ(list.selections.back(), -1) << "a release that moved too far is undone";
  // Still the one post from the first part: the undone selection ran no command.
  EXPECT_EQ(main.posts.size(), 1u);
}

TEST_F(SideMenuMouse, AGroupRowWaitsForTheRunningCommandToClose) {
  ScriptedCommand stubborn;
  stubborn.type = DIN_REQ_POINT;
  stubborn.prompt = 9;
  // With this answer the command refuses to close when the group row asks for it.
  stubborn.closeReply = 0;
  TestCommands::Configure(40, stubborn);
  ui.Start(kTable);
  ui.MenuRaw(40);
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
  SIDEMENU_ShowGroup(nullptr, 2);
  list.Select(1);
  SIDEMENU_OnSelectionChanged(1);
  EXPECT_EQ(SIDEMENU_ShownGroup(), 2) << "the running command refused to close";
  // The refused command must go on waiting for the same point as before.
  EXPECT_TRUE(ui.IsWaitingFor(DIN_REQ_POINT, 9));
}

}  // namespace
