// A command added as a maintainer adds one: a definition registered after the
// editor's, found in every table the registry makes.
#include "editor/shell/command_def.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/shell/menu_ids.h"
#include "editor/shell/shortcut_pool.h"
#include "editor/shell/side_menu_tables.h"
#include "platform/sjis.h"

namespace {

constexpr int kThrowAwayId = 39999;  // no command has it

// The definition below takes plain functions, so what they read and record is kept in globals.
// SetUp resets g_ready and g_runs; g_called is overwritten by each run.
bool g_ready = true;
DialogCall g_called{};
int g_runs = 0;

// Keeps the call for comparison and returns 7, which RunDialog must hand back unchanged.
int RunThrowAway(const DialogCall& c) {
  g_called = c;
  ++g_runs;
  return 7;
}
bool ThrowAwayReady() { return g_ready; }

// Placed after every row of the table, and sorted between the Gerber
// output's shortcut (210) and side-menu row (70) and the plot output's (220, 80).
constexpr CommandDef kThrowAway[] = {
    {99990, kThrowAwayId, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "捨て", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY,
     {215, 0, "捨", "捨てコマンド"}, {1, 75, " 捨て", MEMBER_DIM}, UiRefusing(RunThrowAway, ThrowAwayReady)},
};

// The order of the Add calls matters: the new definition comes second and so ends the command
// rows. In the shortcut pool and the side menu its sort keys decide the place instead.
struct ThrowAwayDef : ::testing::Test {
  CommandRegistry registry;
  void SetUp() override {
    registry.Add(EditorCommandDefs());
    registry.Add(kThrowAway);
    g_ready = true;
    g_runs = 0;
  }
};

TEST_F(ThrowAwayDef, StandsLastInTheCommandTableWithItsRoute) {
  const std::vector<FuncTblRec> rows = registry.Rows();
  const std::vector<FuncRoute> routes = registry.Routes();
  ASSERT_EQ(rows.size(), EditorCommandDefs().size() + 2) << "the editor's rows, the new one and the end row";
  // The rows end with a closing row of menu id -1, so the new command is last but one. The routes
  // have no closing entry, which is why its route is at the back.
  const FuncTblRec& row = rows[rows.size() - 2];
  EXPECT_EQ(row.menuId, kThrowAwayId);
  EXPECT_EQ(row.funcNo, FUNC_NO_SHARED);
  EXPECT_EQ(row.level, FUNC_LEVEL_EDIT);
  EXPECT_STREQ(row.name, "捨て");
  EXPECT_EQ(rows.back().menuId, -1);
  EXPECT_EQ(routes.back(), FUNC_ROUTE_D);
  EXPECT_EQ(registry.Find(kThrowAwayId), &registry.Defs().back());
}

TEST_F(ThrowAwayDef, IsInItsModeListAndUnavailableWhileNotReady) {
  EXPECT_EQ(registry.ModeList(kThrowAwayId, 1), 1);
  EXPECT_EQ(registry.ModeList(kThrowAwayId, 2), 1);
  EXPECT_EQ(registry.Unavailable(kThrowAwayId), 0);
  // The registry is not rebuilt here: Unavailable asks ThrowAwayReady anew, so the answer follows
  // the flag.
  g_ready = false;
  EXPECT_EQ(registry.Unavailable(kThrowAwayId), 1);
}

TEST_F(ThrowAwayDef, RunsAsADialogCommandAndRefusesTheSideMenuAfter) {
  int wps = 0;
  // Both pointers are made up. They only have to come through to RunThrowAway unchanged, which
  // copies them without using what they point to.
  const DialogCall call{reinterpret_cast<plat::Hwnd>(0x10), kThrowAwayId, reinterpret_cast<WpsHeader*>(&wps), nullptr};
  EXPECT_EQ(registry.RunDialog(call), 7);
  EXPECT_EQ(g_runs, 1);
  EXPECT_EQ(g_called.window, call.window);
  EXPECT_EQ(g_called.id, kThrowAwayId);
  EXPECT_EQ(g_called.wps, call.wps);
  EXPECT_TRUE(registry.RefusesSideMenu(kThrowAwayId));
  EXPECT_FALSE(registry.RefusesSideMenu(MENU_GERBER_OUT));
}

TEST_F(ThrowAwayDef, TakesItsPlaceInTheShortcutPool) {
  const std::vector<UserButtonRec> pool = registry.ShortcutPool();
  ASSERT_EQ(pool.size(), SHORTCUT_BuiltInPool().size() + 1);
  // Looked up by command id, so the test does not depend on how many entries come before it.
  const auto gerber = std::find_if(pool.begin(), pool.end(),
                                   [](const UserButtonRec& r) { return r.commandId == MENU_GERBER_OUT; });
  ASSERT_NE(gerber, pool.end());
  ASSERT_NE(gerber + 1, pool.end());
  EXPECT_EQ(gerber[1].commandId, kThrowAwayId);
  EXPECT_EQ(gerber[1].group, 0);
  // Pool texts are held in Shift-JIS and are converted before the comparison.
  EXPECT_EQ(plat::FromSjis(gerber[1].caption), "捨");
  EXPECT_EQ(plat::FromSjis(gerber[1].description), "捨てコマンド");
  EXPECT_EQ(gerber[2].commandId, MENU_PLOT_OUT);
}

TEST_F(ThrowAwayDef, TakesItsRowInBothSideMenuTrees) {
  struct Case {
    // The same definition gives a row of color 0 in the single tree and, through MEMBER_DIM, a
    // dimmed one in the member tree.
    int concurrent;
    plat::ColorRef color;
  } cases[] = {{0, 0}, {1, kSideMenuDimColor}};
  for (const Case& c : cases) {
    const std::vector<SideMenuGroup> tree = registry.SideMenu(c.concurrent);
    const SideMenuGroup* files = SIDEMENU_FindGroup(tree.data(), 1);
    ASSERT_NE(files, nullptr);
    const int n = SIDEMENU_ItemCount(files);
    int at = -1;
    for (int i = 0; i < n; ++i)
      if (files->items[i].menuId == kThrowAwayId) at = i;
    // Greater than 0, not just found: the check of the row before reads at - 1.
    ASSERT_GT(at, 0) << c.concurrent;
    EXPECT_STREQ(files->items[at].text, " 捨て");
    EXPECT_EQ(files->items[at].color, c.color) << c.concurrent;
    EXPECT_EQ(files->items[at - 1].menuId, MENU_GERBER_OUT) << c.concurrent;
    EXPECT_EQ(files->items[at + 1].menuId, MENU_PLOT_OUT) << c.concurrent;
    // The new command adds exactly one row to the group as the editor has it.
    EXPECT_EQ(n, SIDEMENU_ItemCount(SIDEMENU_FindGroup(SIDEMENU_Table(c.concurrent), 1)) + 1);
  }
}

// The editor's command table, made at compile time, is the registry's.
TEST(EditorCommandDefs, TheCommandTableIsTheRegistrysRows) {
  const std::vector<FuncTblRec> rows = COMMANDS_Editor().Rows();
  const std::vector<FuncRoute> routes = COMMANDS_Editor().Routes();
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(FuncTbl[i].menuId, rows[i].menuId) << i;
    EXPECT_EQ(FuncTbl[i].funcNo, rows[i].funcNo) << i;
    EXPECT_EQ(FuncTbl[i].handler, rows[i].handler) << i;
    EXPECT_EQ(FuncTbl[i].level, rows[i].level) << i;
    // rows includes the closing row and routes does not, so the last index has no route to
    // compare.
    if (i < routes.size()) {
      EXPECT_EQ(FuncTblRoute[i], routes[i]) << i;
    }
  }
}

// Sort keys decide the pool's and the side menu's order, so two entries with
// one key would stand in whichever order the definitions happen to be added.
TEST(EditorCommandDefs, SortKeysAreUnique) {
  std::vector<int> pool;
  std::vector<std::pair<int, int>> side;
  for (const CommandDef& s : EditorCommandDefs()) {
    // A negative order means the command has no shortcut; a negative group below marks an unused
    // side-menu spot. Neither takes part in sorting.
    if (s.shortcut.order >= 0) pool.push_back(s.shortcut.order);
    for (const SideMenuSpot& spot : s.side)
      if (spot.group >= 0) side.push_back({spot.group, spot.order});
  }
  std::sort(pool.begin(), pool.end());
  // Pairs sort by group and then by order, so the same order in two different groups is no clash.
  // Equal keys end up next to each other, where adjacent_find sees them.
  std::sort(side.begin(), side.end());
  EXPECT_EQ(std::adjacent_find(pool.begin(), pool.end()), pool.end());
  EXPECT_EQ(std::adjacent_find(side.begin(), side.end()), side.end());
}

}  // namespace
