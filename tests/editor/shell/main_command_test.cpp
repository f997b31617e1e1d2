// The main window's command handler on the UI thread (this test's thread)
// while the command thread runs the editor's table or a small table of
// scripted commands.
#include "editor/shell/main_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/concurrent/member_sync_internal.h"
#include "editor/files/folder_change.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/side_menu.h"
#include "tests/editor/shell/bar_recorders.h"
#include "tests/editor/shell/route_recorder.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::ScriptedCommand;
using tolva::test::MsgBoxScript;
using tolva::test::PortCall;
using tolva::test::RouteRecorder;
using tolva::test::TestCommand;
using tolva::test::TestCommands;
using tolva::test::UiStandIn;

constexpr int kPointCmd = 520;  // level 8, waits for a point
constexpr int kClickCmd = 521;  // level 8, waits for a click
constexpr int kStubborn = 522;  // level 8, refuses to close
constexpr int kPartMove = 523;  // level 8, function 401
constexpr int kViaDetail = 213;

// Each row gives the command id, the function number, the handler, the level and the name. The
// scripts are looked up by function number, not by command id: kPointCmd is 520 in the menu but 40
// in TestCommands. The row with id -1 ends the table.
const FuncTblRec kTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {kPointCmd, 40, TestCommand, 8, "Ｃ追加"},
    {kClickCmd, 41, TestCommand, 8, "Ｃ移動"},
    {kStubborn, 42, TestCommand, 8, "Ｃ削除"},
    {kPartMove, 401, TestCommand, 8, "部品移動(シングル)"},
    {kViaDetail, 729, TestCommand, 8, "VIA詳細表示"},
    {40363, 43, TestCommand, 8, "ＴＰＷ合成"},
    {-1, 0, nullptr, 0, nullptr},
};

class RouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MsgBoxScript::AllowAll();
    TestCommands::Reset();
    ScriptedCommand point;
    point.type = DIN_REQ_POINT;
    point.prompt = 9;
    TestCommands::Configure(40, point);
    TestCommands::Configure(401, point);
    TestCommands::Configure(729, point);
    ScriptedCommand click = point;
    click.type = DIN_REQ_CLICK;
    // Another prompt than the point commands' 9, so that a wait can tell which request has been
    // reached.
    click.prompt = 8;
    TestCommands::Configure(41, click);
    ScriptedCommand stubborn = point;
    // A reply of 0 to the close request is how this command refuses to make way for another.
    stubborn.closeReply = 0;
    TestCommands::Configure(42, stubborn);
    SIDEMENU_Reset();
    // The list and the bars get recorders instead of real controls. The two bars share one
    // recorder, so a test can look up the buttons of both in one place.
    SIDEMENU_SetListOps(&list);
    ATRBAR_SetOps(&buttons);
    SETBAR_SetOps(&buttons);
  }
  void TearDown() override {
    // The recorders are members of this fixture, so the bars have to let go of them before it is
    // destroyed.
    SIDEMENU_SetListOps(nullptr);
    ATRBAR_SetOps(nullptr);
    SETBAR_SetOps(nullptr);
    ENGENV_SetConcurrentMode(0);
    TZMC_TestSetMemberList(1);
    MsgBoxScript::Clear();
  }
  void Route(int id, int code = 0) { OnMainCommand(ui.MainWindow(), id, 0, code); }
  // Tells whether message 1029 went to the main window; the tests look for it where a command
  // ended without being handed over. Calls pile up until ClearCalls, so an earlier one would count
  // as well.
  bool Sent1029() {
    for (const PortCall& c : ui.Calls(PortCall::kMainMessage))
      if (c.a == 1029) return true;
    return false;
  }
  // Waits for the root request, the state with no command running, and gives null if it is not
  // reached.
  DinRequest* Root() { return ui.WaitFor(DIN_REQ_NONE, 1); }
  // The pending command's own box once the command thread has shown it.
  std::vector<PortCall> HandedOverBoxes() {
    // Pumped: a handed-over command may wait for the UI thread before its box.
    tolva::test::PumpEventsUntil([&] { return !ui.Calls(PortCall::kViewMessageBox).empty(); }, 4000);
    return ui.Calls(PortCall::kViewMessageBox);
  }

  UiStandIn ui;
  RouteRecorder port;
  tolva::test::ListRecorder list;
  tolva::test::ButtonRecorder buttons;
};

int g_folder_dialogs = 0;

// Concurrent design on the editor's table: one id per list, alone and with
// another member joined.
TEST_F(RouteTest, ConcurrentDesignRefusesByList) {
  ui.Start(nullptr);
  ENGENV_SetConcurrentMode(1);
  struct Case {
    int id, members;
    const char* message;  // null: a beep only; "" : handed over
  } cases[] = {
      {40304, 1, nullptr},
      {40304, 2, "並行設計者が作業しているため実行できません．\n"},
      {40096, 1, "通常設計モードでのみ使用可能機能です\n"},
      {40215, 2, "親のみ使用可能機能です\n"},
      {40063, 2, nullptr},
      {40340, 1, ""},
  };
  // The same id appears with one member and with two to show that the refusal depends on who has
  // joined: 40304 only beeps when alone and explains itself when another member is there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TZMC_TestSetMemberList(c.members);
    ui.ClearCalls();
    g_folder_dialogs = 0;
    // Counts the call and returns 0, the value after the comma.
    FOLDERCHG_SetDialog([](plat::Hwnd, FolderDlgParam*) { return ++g_folder_dialogs, 0; });
    Route(c.id);
    if (c.message && !*c.message) {
      EXPECT_TRUE(tolva::test::PumpEventsUntil([] { return g_folder_dialogs == 1; }, 4000))
          << "handed over: the command shows its dialog";
      // The command has to be back at the root before the dialog hook is taken away after the
      // loop.
      EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return ui.IsWaitingFor(DIN_REQ_NONE, 1); }));
      continue;
    }
    auto boxes = ui.Calls(PortCall::kMessageBox);
    if (c.message) {
      // A refusal is either one box without a beep or one beep without a box, never both.
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, "アプリ管理");
      EXPECT_TRUE(ui.Calls(PortCall::kBeep).empty());
    } else {
      EXPECT_TRUE(boxes.empty());
      ASSERT_EQ(ui.Calls(PortCall::kBeep).size(), 1u);
      EXPECT_EQ(ui.Calls(PortCall::kBeep)[0].a, 0);
    }
    EXPECT_TRUE(Sent1029());
  }
  FOLDERCHG_SetDialog(nullptr);
}

TEST_F(RouteTest, UnavailableCommandBeepsAndTheRunningOneWaits) {
  ui.Start(kTable);
  ui.ChooseMenu(kPointCmd);
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
  ui.ClearCalls();
  auto* const dialog = kShellEntries.partTableDlgOpen;
  kShellEntries.partTableDlgOpen = nullptr;  // the part table's dialog not there
  Route(40099);
  // Put back before the first assertion, so that a failure cannot leave the entry null for later
  // tests.
  kShellEntries.partTableDlgOpen = dialog;
  ASSERT_EQ(ui.Calls(PortCall::kBeep).size(), 1u);
  EXPECT_TRUE(Sent1029());
  EXPECT_TRUE(ui.IsWaitingFor(DIN_REQ_POINT, 9));
  EXPECT_EQ(TestCommands::KindsSeenBy(40), std::vector<int>{}) << "no close request reached it";
}

TEST_F(RouteTest, SpaceFinishesPointRequestsOnly) {
  ui.Start(kTable);
  ui.ChooseMenu(kClickCmd);
  ASSERT_NE(ui.WaitFor(DIN_REQ_CLICK, 8), nullptr);
  // Command 1961 is the space key. It leaves the click request open, so a real click is needed to
  // get back to the root.
  Route(1961);
  EXPECT_TRUE(ui.IsWaitingFor(DIN_REQ_CLICK, 8)) << "a click request is not finished by the space key";
  ui.Click(true);
  ASSERT_NE(Root(), nullptr);
  ui.ChooseMenu(kPointCmd);
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
  Route(1961);
  ASSERT_NE(Root(), nullptr);
  EXPECT_EQ(TestCommands::KindsSeenBy(40), std::vector<int>{DIN_ANS_FINISH});
}

TEST_F(RouteTest, SaveWithoutANameTurnsIntoSaveAs) {
  ui.Start(nullptr);
  Route(40035);
  auto posts = port.Named("post");
  // The handler does not save; it posts the save-as command to be handled as a command of its own.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].a, 40178);
}

TEST_F(RouteTest, ScrollKeysBecomeScrollAnswers) {
  ui.Start(nullptr);
  // The answers expected for commands 179 to 182, in that order. The second of each pair repeats
  // the low word in the high word: 2 becomes 0x20002 and 1 becomes 0x10001.
  const int want[] = {2, 0x20002, 1, 0x10001};
  for (int id = 179; id <= 182; ++id) {
    SCOPED_TRACE(id);
    port.calls.clear();
    ui.ClearCalls();
    Route(id);
    auto posts = port.Named("post");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].a, 178);
    // The recorder only keeps the post, so the test delivers command 178 itself with the recorded
    // value as its code.
    Route(178, posts[0].b);
    // The scroll is carried out on the other thread, so it is polled for, 500 times 2 ms, about a
    // second at most.
    for (int i = 0; i < 500 && ui.Calls(PortCall::kScroll).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    auto scrolls = ui.Calls(PortCall::kScroll);
    ASSERT_EQ(scrolls.size(), 1u);
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(DIN_GetAnswerValue(DIN_TopRequest()), want[id - 179]);
  }
}

TEST_F(RouteTest, NoScrollWhileASinglePartMoveWorks) {
  ui.Start(kTable);
  ui.ChooseMenu(kPartMove);
  DinRequest* req = ui.WaitFor(DIN_REQ_POINT, 9);
  ASSERT_NE(req, nullptr);
  // Busy stands for a part move in the middle of its work. The scroll must be dropped then, not
  // kept for later: after busy is cleared the command sees just the point, and no scroll call has
  // been made.
  DIN_SetBusy(req, 1);
  ui.ClearCalls();
  Route(178, 0x0200);
  DIN_SetBusy(req, 0);
  ui.Points({{10, 20, 4}});
  ASSERT_NE(Root(), nullptr);
  EXPECT_TRUE(ui.Calls(PortCall::kScroll).empty());
  EXPECT_EQ(TestCommands::KindsSeenBy(401), std::vector<int>{DIN_ANS_INPUT});
}

TEST_F(RouteTest, SameLevelClosesTerminatesThenStartsTheNewCommand) {
  ui.Start(kTable);
  ui.ChooseMenu(kPointCmd);
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
  Route(kClickCmd);
  ASSERT_NE(ui.WaitFor(DIN_REQ_CLICK, 8), nullptr);
  // Both commands have level 8, so the running one is first asked to close, then terminated, and
  // only then is the new one started.
  EXPECT_EQ(TestCommands::KindsSeenBy(40), (std::vector<int>{DIN_ANS_CLOSE, DIN_ANS_TERMINATE}));
  auto seen = TestCommands::SeenBy(41);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].flag, 0);
  EXPECT_EQ(seen[0].kind, DIN_ANS_MENU);
  EXPECT_EQ(seen[0].value, kClickCmd);
  // The root and the new command make two; nesting on the old command would give three.
  EXPECT_EQ(FUNC_StackDepth(), 2) << "the new command runs on the root, not nested";
}

TEST_F(RouteTest, RefusedViaButtonIsUnchecked) {
  ui.Start(kTable);
  ui.ChooseMenu(kStubborn);
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
  // The button is set as checked beforehand, as a press leaves it. Since the running command
  // refuses to close, the handler has to take the check off again.
  buttons.checked[ATRBAR_VIA] = true;
  Route(kViaDetail);
  EXPECT_FALSE(buttons.checked[ATRBAR_VIA]);
  EXPECT_TRUE(ui.IsWaitingFor(DIN_REQ_POINT, 9));
}

// These stand in for the two dialogs before a merge, both answering yes, so that the command goes
// through to the command thread.
int Agree(plat::Hwnd) { return 1; }
int PickDesign(plat::Hwnd, EnvPathFile*) { return 1; }

TEST_F(RouteTest, AChosenMergeDisablesTheBarsAndHandsOver) {
  const ShellEntries kept = kShellEntries;
  kShellEntries.mergeConfirm = Agree;
  kShellEntries.designOpenDialog = PickDesign;
  ScriptedCommand point;
  point.type = DIN_REQ_POINT;
  point.prompt = 9;
  TestCommands::Configure(43, point);
  ui.Start(kTable);
  ASSERT_NE(Root(), nullptr);
  Route(40363);
  for (int id : {int{ATRBAR_BOARD}, int{ATRBAR_LENGTH}, int{SETBAR_GRID_NEXT}, int{SETBAR_GRID_PREV},
                 int{SETBAR_GRID_GROUP}, int{SETBAR_LOCK}, int{SETBAR_ANGLE}}) {
    // The entry must exist before its value is read: indexing a missing one would create it as
    // false and look like a disabled button.
    ASSERT_TRUE(buttons.enabled.count(id)) << id;
    EXPECT_FALSE(buttons.enabled[id]) << id;
  }
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr) << "the merge runs on the command thread";
  const auto seen = TestCommands::SeenBy(43);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].flag, 0);
  EXPECT_EQ(seen[0].value, 40363);
  kShellEntries = kept;
}

int g_kind_calls = 0;
int g_file_calls = 0;
// Accepts twice and cancels the third time. Each acceptance leads to the file dialog, whose cancel
// brings the kind dialog back, so the sequence is kind, file, kind, file, kind: three kind calls
// and two file calls.
int KindOnceThenCancel(plat::Hwnd) { return ++g_kind_calls < 3 ? 1 : 0; }
int FileCancelled(plat::Hwnd, EnvPathFile*) {
  ++g_file_calls;
  return 0;
}

TEST_F(RouteTest, CancelledFileDialogShowsTheKindAgainWhoseCancelEnds) {
  ui.Start(nullptr);
  ShellEntries kept = kShellEntries;
  kShellEntries.fileKindDialog = KindOnceThenCancel;
  kShellEntries.designOpenDialogCheck = FileCancelled;
  g_kind_calls = g_file_calls = 0;
  ui.ClearCalls();
  Route(40140);
  kShellEntries = kept;
  EXPECT_EQ(g_kind_calls, 3);
  EXPECT_EQ(g_file_calls, 2);
  EXPECT_TRUE(Sent1029());
  EXPECT_TRUE(ui.IsWaitingFor(DIN_REQ_NONE, 1)) << "nothing was handed over";
  EXPECT_TRUE(ui.Calls(PortCall::kViewMessageBox).empty());
}

TEST_F(RouteTest, CompressAsksFirst) {
  ui.Start(nullptr);
  // Drops the blanket permission from SetUp, so the answers come from the boxes scripted here.
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("圧縮を開始してよろしいですか？", plat::IDCANCEL);
  Route(40304);
  EXPECT_TRUE(Sent1029());
  EXPECT_TRUE(ui.Calls(PortCall::kViewMessageBox).empty());
  MsgBoxScript::Expect("圧縮を開始してよろしいですか？", plat::IDOK);
  // The second question belongs to the command itself, so its box shows that the first answer let
  // the command be handed over; cancelling it ends the command.
  MsgBoxScript::Expect("ＴＰＷを上書き登録しますか？", plat::IDCANCEL);
  Route(40304);
  EXPECT_EQ(HandedOverBoxes().size(), 1u) << "handed over";
  // The pointer calls are complete only once the command has returned to the root.
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return ui.IsWaitingFor(DIN_REQ_NONE, 1); }));
  auto pointer = ui.Calls(PortCall::kSetPointer);
  ASSERT_FALSE(pointer.empty());
  EXPECT_EQ(pointer.back().a, 480);
  EXPECT_EQ(pointer.back().b, 445);
}

}  // namespace
