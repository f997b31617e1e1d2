// Dialog commands and the commands the router completes on the UI thread.
#include "editor/shell/dialog_command.h"
#include "editor/shell/func_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/base/settings/registry.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_command.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/shell_entries.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "editor/shell/atr_bar.h"
#include "tests/editor/shell/bar_recorders.h"
#include "tests/editor/shell/fresh_folder.h"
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

// Menu id of the command that waits during the table-editor test. Its row below maps it to
// function 40, the number the script is configured under.
constexpr int kPointCmd = 520;
// A row gives the menu id, function number, handler, level and name. The two table-editor rows
// have no handler, so the command thread has nothing to call for them; the test sends their ids
// through OnMainCommand instead. The row with menu id -1 closes the table.
const FuncTblRec kTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {kPointCmd, 40, TestCommand, 8, "Ｃ追加"},
    {40138, 4, nullptr, 10, "ライン設定表"},
    {40169, 4, nullptr, 10, "ＱＮＶＩＡ表"},
    {-1, 0, nullptr, 0, nullptr},
};

// Takes the place of both table editors and returns 1 at once, the result that counts as a
// confirmed edit, so no dialog has to be answered.
int Confirmed(WpsHeader*) { return 1; }

// A table editor confirmed while a command waits tells the command what
// changed: the active line (11) or the active via (14).
TEST(DialogCommandTest, TableEditorsTellTheWaitingCommand) {
  MsgBoxScript::AllowAll();
  TestCommands::Reset();
  ScriptedCommand point;
  point.type = DIN_REQ_POINT;
  point.prompt = 9;
  TestCommands::Configure(40, point);
  ShellEntries kept = kShellEntries;
  kShellEntries.dlgLineLine = Confirmed;
  kShellEntries.dlgQNVia = Confirmed;
  {
    RouteRecorder port;
    UiStandIn ui;
    ui.Start(kTable);
    ui.ChooseMenu(kPointCmd);
    ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
    for (int id : {40138, 40169}) {
      OnMainCommand(ui.MainWindow(), id, 0, 0);
      // The confirmed edit wakes the command, which then has to return to the same point request.
      // The poll allows it 1000 rounds of 2 ms, about two seconds.
      for (int i = 0; i < 1000 && !ui.IsWaitingFor(DIN_REQ_POINT, 9); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ASSERT_TRUE(ui.IsWaitingFor(DIN_REQ_POINT, 9));
    }
    // The kinds follow the order of the ids, line then via. The command's start call is not part
    // of this list.
    EXPECT_EQ(TestCommands::KindsSeenBy(40), (std::vector<int>{DIN_ANS_LINE, DIN_ANS_VIA}));
    EXPECT_EQ(MAIN_IsDialogCommandRunning(), 0);
  }
  kShellEntries = kept;
  MsgBoxScript::Clear();
}

TEST(DialogCommandTest, NextFreeNameSkipsExistingFiles) {
  const std::string native = tolva::test::FreshFolder("nextfree");
  EnvPathFile rec{};
  std::snprintf(rec.folder, sizeof rec.folder, "%s", plat::WindowsPath(native).c_str());
  // FileName_NextFree writes its result over rec.file, so the proposed name is set again before a
  // call; otherwise the second call would start from board_1.tpw.
  auto propose = [&] {
    std::snprintf(rec.file, sizeof rec.file, "board.tpw");
    FileName_NextFree(&rec);
    return std::string(rec.file);
  };
  // The folder is still empty and board.tpw itself is free, yet the proposal already carries a
  // number.
  EXPECT_EQ(propose(), "board_1.tpw");
  std::ofstream(native + "board_1.tpw") << "x";
  EXPECT_EQ(propose(), "board_2.tpw");
}

TEST(DialogCommandTest, HelpIsBesideTheProgramFolder) {
  EXPECT_EQ(ROUTE_HelpPath("C:\\A\\B\\"), "C:\\A\\Help\\" + plat::ToSjis("ZU-VOREVﾏﾆｭｱﾙ.pdf"));
  // A trail byte 0x5C ("表") is no folder separator.
  const std::string sjis = plat::ToSjis("C:\\表\\B\\");
  EXPECT_EQ(ROUTE_HelpPath(sjis), plat::ToSjis("C:\\表\\Help\\ZU-VOREVﾏﾆｭｱﾙ.pdf"));
}

void OpenList() {}

TEST(DialogCommandTest, BusyEqualLengthListStaysAndItsButtonIsUnchecked) {
  MsgBoxScript::AllowAll();
  ShellEntries kept = kShellEntries;
  kShellEntries.groupLengthListOpen = OpenList;
  MainWndState state{};
  // Only the address of this variable matters: it is a non-null value that can be recognised after
  // the command has run.
  int list_tag = 0;
  state.panels.groupLengthList = &list_tag;
  state.panels.groupLengthListBusy = 1;
  MainWndState* before = MAIN_GetState();
  MAIN_SetState(&state);
  {
    RouteRecorder port;
    UiStandIn ui;
    ui.Start(nullptr);
    tolva::test::ButtonRecorder buttons;
    // The button starts out checked, since an unchecked one would satisfy the later expectation
    // even if nothing touched it.
    buttons.checked[ATRBAR_LENGTH] = true;
    ATRBAR_SetOps(&buttons);
    OnMainCommand(ui.MainWindow(), 199, 0, 0);
    // The recorder is a local of this block, so it is unhooked before it is destroyed.
    ATRBAR_SetOps(nullptr);
    EXPECT_EQ(state.panels.groupLengthList, &list_tag);
    EXPECT_TRUE(port.Named("destroyWindow").empty());
    EXPECT_FALSE(buttons.checked[ATRBAR_LENGTH]);
    bool refused = false;
    for (const PortCall& c : ui.Calls(PortCall::kMainMessage)) refused |= c.a == 1029;
    EXPECT_TRUE(refused);
  }
  MAIN_SetState(before);
  kShellEntries = kept;
  MsgBoxScript::Clear();
}

int g_info_runs = 0;
// Counts its runs, which lets the test tell an accepted code from a refused one.
int TpwInfo(EnvPathFile, plat::Hwnd, DDMContext*) { return ++g_info_runs; }

TEST(DialogCommandTest, WrongAccessCodeRemovesTheHiddenItem) {
  MsgBoxScript::AllowAll();
  ShellEntries kept = kShellEntries;
  kShellEntries.aplTpwInfo = TpwInfo;
  const char code[] = "tolva-code";
  ASSERT_EQ(SetMachineRegistry(code, sizeof code, 1, "Access Code"), 1);
  QuilletParam param{};
  QuilletInitialize(nullptr, &param, nullptr);
  {
    RouteRecorder port;
    g_info_runs = 0;
    quillet::ScriptAnswer({{"tolva-code"}});
    RunDialogCommand(nullptr, 40445);
    EXPECT_EQ(g_info_runs, 1);
    EXPECT_TRUE(port.Named("deleteMenu").empty());
    quillet::ScriptAnswer({{"wrong"}});
    RunDialogCommand(nullptr, 40445);
    // The count stays at 1, so the refused code did not reach the dialog entry.
    EXPECT_EQ(g_info_runs, 1);
    ASSERT_EQ(port.Named("deleteMenu").size(), 1u);
    EXPECT_EQ(port.Named("deleteMenu")[0].a, 40445);
    quillet::ClearScript();
  }
  QuilletInitialize(nullptr, nullptr, nullptr);
  SetMachineRegistry("", 1, 1, "Access Code");
  kShellEntries = kept;
  MsgBoxScript::Clear();
}

}  // namespace
