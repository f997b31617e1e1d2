#include "editor/shell/shortcut_panel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "dialogs/tools/ct_menu_model.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/shell/shortcut_pool.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_settings.h"
#include "platform/paths.h"
#include "tests/editor/shell/main_ops_recorder.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::ScriptedCommand;
using tolva::test::TestCommands;

// A file that cannot be opened reads as empty and gives 0, so each size check also proves that the
// file exists.
size_t FileSize(const char* name) {
  std::ifstream f(plat::ProgramFolder() + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {}).size();
}

TEST(ShortcutPanel, FirstUseWritesTheFilesAndShowsSixteenEmptyButtonsOnThePageOne) {
  MainWndState st{};
  MAIN_SetState(&st);
  while (SHORTCUT_Page() != 0) SHORTCUT_NextPage();
  ASSERT_EQ(ShortcutPanelOpen(), 1);
  // 56680 bytes are 260 records of 218 bytes: 259 built-ins and the end record.
  EXPECT_EQ(FileSize("ctamnu.bin"), 56680u);
  // 340 bytes are 85 four-byte entries, with 17 entries to a page.
  EXPECT_EQ(FileSize("ctsmnu.bin"), 340u);
  EXPECT_EQ(SHORTCUT_PageCaption(SHORTCUT_Page()), "1/4");
  ShortcutSlotText texts[kShortcutShownSlots];
  SHORTCUT_SlotTexts(texts);
  for (const auto& t : texts) EXPECT_TRUE(t.caption.empty() && t.tip.empty());
  // Four steps over four pages wrap round: 0, 1, 2, 3 and back to 0, which is captioned "1/4".
  for (int i = 0; i < 4; ++i) SHORTCUT_NextPage();
  EXPECT_EQ(SHORTCUT_PageCaption(SHORTCUT_Page()), "1/4");
  // st lives in this function, so the shared pointer to it has to go before the test returns.
  MAIN_SetState(nullptr);
}

std::string FileBytes(const char* name) {
  std::ifstream f(plat::ProgramFolder() + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The customisation as the user drives it: button 3 pushed, the first
// function of "信号線" put on it, that function renamed "ABCD"; the answer
// is the hook's.
int g_answer = 1;
int Customise(zev::CtMenuModel& m) {
  // Buttons count from 1 here: button 3 is read back below as index[0][2] of the slot table.
  m.ToggleButton(3, true);
  m.SelectCategory(2);
  // The x position decides what a click does: past kCtNameColumn it picks the function that Assign
  // puts on the button, while x = 5 leads to the renaming callback.
  m.ClickRow(0, zev::kCtNameColumn + 10, {});
  m.Assign();
  m.ClickRow(0, 5, [](std::string* name) {
    *name = "ABCD";
    return true;
  });
  return g_answer;
}

// The hook is shared by the whole process, so it is removed even after a test that stopped at a
// failed ASSERT.
struct ShortcutEdit : testing::Test {
  void TearDown() override { DLG_CTMenuSetTestHook(nullptr); }
};

TEST_F(ShortcutEdit, TheEditButtonRunsTheCustomisationAndThePanelShowsTheNewButton) {
  MainWndState st{};
  while (SHORTCUT_Page() != 0) SHORTCUT_NextPage();
  DLG_CTMenuSetTestHook(&Customise);
  g_answer = 1;
  EXPECT_EQ(SHORTCUT_Edit(&st), 1);
  EXPECT_EQ(FileSize("ctamnu.bin"), 56680u);
  EXPECT_EQ(FileSize("ctsmnu.bin"), 340u);
  EXPECT_EQ(FileSize("ctsetup.bin"), 20u);
  std::vector<UserButtonRec> pool;
  // The slot file stores command ids, and CTSMNU_Load turns them into positions in this vector, so
  // the pool has to be loaded first.
  ASSERT_EQ(CTAMNU_Load(&pool), 1);
  ShortcutSlotTable table{};
  ASSERT_EQ(CTSMNU_Load(&table, pool), 1);
  const int32_t at = table.index[0][2];
  // An empty slot holds -1, which must not be used as an index into the pool below.
  ASSERT_GE(at, 0);
  EXPECT_EQ(pool[at].group, 2);
  EXPECT_STREQ(pool[at].caption, "ABCD");
  ShortcutSlotText texts[kShortcutShownSlots];
  SHORTCUT_SlotTexts(texts);
  EXPECT_EQ(texts[2].caption, "ABCD");
}

TEST_F(ShortcutEdit, CancelLeavesTheFilesAsTheyWere) {
  MainWndState st{};
  DLG_CTMenuSetTestHook(&Customise);
  g_answer = 0;
  // SHORTCUT_Edit gives 1 here although the hook answers 0, so its result does not tell a
  // cancelled edit from an accepted one.
  ASSERT_EQ(SHORTCUT_Edit(&st), 1);  // the files exist afterwards
  const std::string pool = FileBytes("ctamnu.bin"), slots = FileBytes("ctsmnu.bin");
  // The hook assigns and renames again, but with the answer 0 none of it may reach the files.
  SHORTCUT_Edit(&st);
  EXPECT_EQ(FileBytes("ctamnu.bin"), pool);
  EXPECT_EQ(FileBytes("ctsmnu.bin"), slots);
}

int g_made = 0;
// The address of a static gives a handle that is not null and stays valid; g_made counts how often
// a window was asked for.
plat::Hwnd MakePanel(plat::Hwnd) {
  static int tag;
  ++g_made;
  return &tag;
}

TEST(ShortcutPanel, ItsButtonOpensAClosedPanelAndClosesAnOpenOneKeepingItsPlace) {
  // Only CloseCommandPanel matters here: it reports a fixed place, which must turn up in the
  // settings file, and counts its calls.
  struct Screen : MainScreenOps {
    void VirtualScreen(int*, int*, int*, int*) override {}
    bool ViewScreenTopLeft(int*, int*) override { return false; }
    void SetMainTitle(const std::string&) override {}
    void CloseCommandPanel(plat::Hwnd, int* x, int* y) override {
      *x = 321;
      *y = 45;
      ++closes;
    }
    int closes = 0;
  } screen;
  MAIN_SetScreenOps(&screen);
  SHORTCUT_SetWindowMaker(MakePanel);
  MainWndState st{};
  MAIN_SetState(&st);
  g_made = 0;
  ShortcutPanelToggle();
  EXPECT_EQ(g_made, 1);
  EXPECT_NE(st.commandPanel, nullptr);
  // commandPanel is set now, so the same call closes: the place reported by the screen is saved
  // and the handle is cleared.
  ShortcutPanelToggle();
  EXPECT_EQ(screen.closes, 1);
  EXPECT_EQ(st.commandPanel, nullptr);
  EXPECT_EQ(FileSize("ctsetup.bin"), 20u);
  // A fresh state makes sure that the values checked come from the file and not from st.
  MainWndState read{};
  ASSERT_EQ(CTSETUP_Load(&read), 1);
  EXPECT_EQ(read.commandPanelX, 321);
  EXPECT_EQ(read.commandPanelY, 45);
  EXPECT_EQ(read.panels.commandPanelShown, 0) << "closed by its button: not reopened at the next start";
  // commandPanelShown was read as 0, so no window is made and the count stays at 1.
  ShortcutPanelReopen(&read);
  EXPECT_EQ(g_made, 1);
  MAIN_SetState(nullptr);
  SHORTCUT_SetWindowMaker(nullptr);
  MAIN_SetScreenOps(nullptr);
}

TEST(ShortcutPanel, LayoutsBySizeAndArrangement) {
  // Two columns of 33 by nine rows of 18: the window is 73 wide and 189 high. The cells start in
  // the second row, so cell 15 ends the second column at y = 144.
  const ShortcutLayout v = SHORTCUT_Layout(0, 1, 20);
  EXPECT_EQ(v.windowWidth, 2 * 33 + 7);
  EXPECT_EQ(v.windowHeight, 27 + 9 * 18);
  EXPECT_EQ(v.cells[0].x, 0);
  EXPECT_EQ(v.cells[0].y, 18);
  EXPECT_EQ(v.cells[15].x, 33);
  EXPECT_EQ(v.cells[15].y, 8 * 18);
  // Nine columns of 45 by two rows of 23. Cell 6 closes the first row at x = 360 and cell 7 opens
  // the second, which leaves 7 + 9 = 16 cells.
  const ShortcutLayout h = SHORTCUT_Layout(2, 0, 20);
  EXPECT_EQ(h.windowWidth, 9 * 45 + 7);
  EXPECT_EQ(h.windowHeight, 27 + 2 * 23);
  EXPECT_EQ(h.edit.x, 45);
  EXPECT_EQ(h.cells[6].x, 8 * 45);
  EXPECT_EQ(h.cells[7].x, 0);
  EXPECT_EQ(h.cells[7].y, 23);
  EXPECT_EQ(SHORTCUT_Layout(1, 0, 20).cells[0].width, 39);
}

// Commands 40 and 41 share level 8 and 42 has level 10: while 41 runs, 40 needs it closed first
// but 42 may nest. The row with -1 ends the table.
constexpr FuncTblRec kTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {40, 40, tolva::test::TestCommand, 8, "a"},
    {41, 41, tolva::test::TestCommand, 8, "b"},
    {42, 42, tolva::test::TestCommand, 10, "c"},
    {-1, 0, nullptr, 0, nullptr},
};

struct ShortcutPress : ::testing::Test {
  tolva::test::UiStandIn ui;
  tolva::test::MainOpsRecorder main;
  void SetUp() override {
    TestCommands::Reset();
    // The user's pool: commands 40 and 42 on the first page.
    std::vector<UserButtonRec> pool = SHORTCUT_BuiltInPool();
    for (int id : {40, 42}) {
      UserButtonRec r{};
      r.group = 13;
      r.commandId = id;
      pool.push_back(r);
    }
    // The record with group -1 marks the end of the pool and is no button itself.
    UserButtonRec end{};
    end.group = -1;
    pool.push_back(end);
    ASSERT_EQ(CTAMNU_Save(pool), 1);
    ShortcutSlotTable slots;
    SHORTCUT_ClearSlots(&slots);
    // The two user records follow the built-ins, so with 259 of those the slots hold positions 259
    // and 260.
    const int built_ins = static_cast<int>(SHORTCUT_BuiltInPool().size());
    slots.index[0][0] = built_ins;
    slots.index[0][1] = built_ins + 1;
    ASSERT_EQ(CTSMNU_Save(slots, pool), 1);
    while (SHORTCUT_Page() != 0) SHORTCUT_NextPage();
    ASSERT_EQ(ShortcutPanelOpen(), 1);
  }
  void TearDown() override { ui.Stop(); }
  // Starts command 41 and returns once it waits for a point, because the level rule needs a
  // running command. close_reply is its answer when asked to close: 0 refuses, 1 agrees.
  void Run(int close_reply) {
    ScriptedCommand script;
    script.prompt = 9;
    script.closeReply = close_reply;
    TestCommands::Configure(41, script);
    ui.Start(kTable);
    ui.MenuRaw(41);
    ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
  }
};

TEST_F(ShortcutPress, ASameLevelCommandThatRefusesToCloseRunsNothing) {
  Run(0);
  EXPECT_EQ(SHORTCUT_PressSlot(0, 5), 0);
  EXPECT_TRUE(main.posts.empty());
  EXPECT_EQ(SHORTCUT_PressSlot(2, 5), 0) << "an empty slot";
  EXPECT_EQ(SHORTCUT_PressSlot(1, 6), 42) << "a higher level nests at once";
  ASSERT_EQ(main.posts.size(), 1u);
  EXPECT_EQ(main.posts[0].first, 42u);
  // The second argument of SHORTCUT_PressSlot travels with the post.
  EXPECT_EQ(main.posts[0].second, 6);
}

TEST_F(ShortcutPress, ASameLevelCommandThatAgreesIsClosedFirst) {
  Run(1);
  EXPECT_EQ(SHORTCUT_PressSlot(0, 5), 40);
  ASSERT_EQ(main.posts.size(), 1u);
  EXPECT_EQ(main.posts[0].first, 40u);
}

}  // namespace
