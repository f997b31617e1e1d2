// The opening loop, the check for other instances and closing the main window.
#include "editor/shell/startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/concurrent/member_sync_internal.h"
#include "core/db/pages/env_paths.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_command.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/opening_model.h"
#include "editor/shell/shell_entries.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/shell/fresh_folder.h"
#include "tests/editor/shell/route_recorder.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;
using tolva::test::MsgBoxScript;
using tolva::test::RouteRecorder;
using tolva::test::TestCommand;
using tolva::test::TestCommands;
using tolva::test::UiStandIn;

using tolva::test::FreshFolder;
// The temporary stream closes at the end of the statement, so the file is complete and its time
// can be changed right afterwards.
void Touch(const std::string& path) { std::ofstream(path, std::ios::binary) << "x"; }

std::vector<EditorInstance> g_others;
// Reads the global list at each call, so a test can let instances come and go between two checks.
std::vector<EditorInstance> Others() { return g_others; }

std::vector<OpeningDlgParam> g_shown;
int g_next_choice = START_EXIT;
// Copies the parameters before answering, so g_shown holds what the dialog was given and not the
// choice made here. The return value 1 stands for a dialog that was answered.
int Opening(OpeningDlgParam* p) {
  g_shown.push_back(*p);
  p->choice = g_next_choice;
  return 1;
}

struct StartupTest : ::testing::Test {
  void SetUp() override {
    MsgBoxScript::Clear();
    g_others.clear();
    g_shown.clear();
    // The default answer ends the loop after one dialog; a test that wants to start sets another
    // choice.
    g_next_choice = START_EXIT;
    START_SetInstanceLister(Others);
    START_SetOpeningRunner(Opening);
  }
  void TearDown() override {
    START_SetInstanceLister(nullptr);
    START_SetOpeningRunner(nullptr);
    MsgBoxScript::Clear();
  }
  // dozar.are of folder (native) naming design (Windows form, no extension).
  static void LastDesign(const std::string& folder, const std::string& design_folder, const char* name) {
    std::ofstream(folder + "dozar.are", std::ios::binary)
        << "%pcbpath:" << design_folder << "\r\n%wpsname:" << name << ".tpw\r\n";
  }
};

TEST_F(StartupTest, CommandLineMustNameADesignFile) {
  OpeningDlgParam param{};
  EXPECT_EQ(StartupLoop("\"C:\\boards\\board.Tpw\"", &param), 0);
  EXPECT_TRUE(g_shown.empty()) << "any other spelling ends at once";
  // Both calls return 0 for different reasons: the first never gets as far as the dialog, while
  // this one shows it and is answered with START_EXIT. Only g_shown tells them apart.
  EXPECT_EQ(StartupLoop("\"C:\\boards\\board.TPW\"", &param), 0);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].selected, 1);
  EXPECT_STREQ(g_shown[0].selectedFile, "C:\\boards\\board.TPW") << "quotes removed";
}

TEST_F(StartupTest, ADialogClosedWithoutAChoiceNeverContinues) {
  // With a work file present, continuing would be possible, so the 0 below comes from the closed
  // dialog alone.
  std::ofstream(plat::ProgramFolder() + "qntolva.wps") << "x";
  START_SetOpeningRunner([](OpeningDlgParam*) { return 0; });
  OpeningDlgParam param{};  // choice 0 is continue
  EXPECT_EQ(StartupLoop("", &param), 0);
}

TEST_F(StartupTest, OpenSelectedSplitsThePath) {
  OpeningDlgParam param{};
  g_next_choice = START_OPEN_SELECTED;
  EXPECT_EQ(StartupLoop("C:\\boards\\board.tpw", &param), 1);
  // The path is split after its last backslash, which stays with the folder.
  EXPECT_STREQ(ROUTE_DesignPath()->folder, "C:\\boards\\");
  EXPECT_STREQ(ROUTE_DesignPath()->file, "board.tpw");
}

// A native path, as a shell passes it, is the same design in stored form.
TEST_F(StartupTest, OpenSelectedTakesANativePath) {
  OpeningDlgParam param{};
  g_next_choice = START_OPEN_SELECTED;
  const std::string native = FreshFolder("designs") + "board.tpw";
  EXPECT_EQ(StartupLoop(native.c_str(), &param), 1);
  ASSERT_EQ(g_shown.size(), 1u);
  // The stored form can differ in spelling from the native one, so both sides are compared as
  // native paths.
  EXPECT_EQ(plat::NativePath(g_shown[0].selectedFile), native);
  EXPECT_EQ(plat::NativePath(std::string(ROUTE_DesignPath()->folder) + ROUTE_DesignPath()->file), native);
}

// Another editor of this user serves a concurrent design on the port: an
// editor started in concurrent design joins it as a child whatever was
// chosen, so 新規 asks for no template (nor deletes the work file); alone it
// does.
TEST_F(StartupTest, ANewDesignJoiningARunningDesignAsksForNoTemplate) {
  constexpr int kPort = 47123;
  const std::string other = tolva::test::TempDir() + "other/";
  fs::create_directories(other);
  // Three files make up the running design: tzm.key in the other editor's folder names the port, a
  // file in the runtime folder, named after the port, leads to that folder, and this program's
  // dozar.are asks for the same port.
  std::ofstream(other + "tzm.key", std::ios::binary) << "0000ABCD\n" << kPort << "\n";
  const std::string pointer = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/tolva-tzm-" + std::to_string(kPort);
  std::ofstream(pointer, std::ios::binary) << other << "\n";
  std::ofstream(plat::ProgramFolder() + "dozar.are", std::ios::binary) << "%tzm.port:" << kPort << "\r\n";
  const ShellEntries kept = kShellEntries;
  // The lambdas below capture nothing, so the values they share with the test have to be static.
  static int prompts;
  prompts = 0;
  // Counts the question and answers 0, which means that no template was chosen.
  kShellEntries.templatePrompt = [](plat::Hwnd) { return ++prompts, 0; };
  // The opening dialog: 新規 in the mode of the case, then 終了.
  static int concurrent, shown;
  START_SetOpeningRunner([](OpeningDlgParam* p) {
    p->choice = shown++ == 0 ? START_NEW : START_EXIT;
    p->concurrent = concurrent;
    return 1;
  });
  // In concurrent mode the editor joins and starts without a question. Alone it asks once, gets no
  // template and shows the dialog again, where the second answer, START_EXIT, ends the loop with
  // 0.
  struct Case {
    int concurrent;
    int started;
    int prompts;
  } cases[] = {{1, 1, 0}, {0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.concurrent);
    prompts = shown = 0;
    concurrent = c.concurrent;
    OpeningDlgParam param{};
    EXPECT_EQ(StartupLoop(nullptr, &param), c.started);
    EXPECT_EQ(prompts, c.prompts);
  }
  kShellEntries = kept;
  // The pointer file lies in the runtime folder and not in the program folder, so the test removes
  // it itself.
  fs::remove(pointer);
}

TEST_F(StartupTest, ContinueWarnsOfANewerDesign) {
  const std::string program = plat::ProgramFolder();
  const std::string designs = FreshFolder("designs");
  LastDesign(program, plat::WindowsPath(designs), "board");
  Touch(program + "qntolva.wps");
  Touch(designs + "board.tpw");
  // The work file's time stands for the last exit. Two hours before the design's time makes the
  // design the newer one, which brings up the warning.
  fs::last_write_time(program + "qntolva.wps", fs::last_write_time(designs + "board.tpw") - std::chrono::hours(2));
  OpeningDlgParam param{};
  g_next_choice = START_CONTINUE;
  MsgBoxScript::Expect("前回終了以降に更新されたTPWが存在します", plat::IDCANCEL);
  EXPECT_EQ(StartupLoop("", &param), 0);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  const std::string& text = MsgBoxScript::Shown()[0].text;
  EXPECT_NE(text.find("[前回終了日時："), std::string::npos);
  // The message is not in Shift-JIS like the stored path, so the folder is converted before the
  // search.
  EXPECT_NE(text.find(plat::FromSjis(plat::WindowsPath(designs)) + "board.tpw: "), std::string::npos) << text;

  MsgBoxScript::Clear();
  fs::remove(designs + "board.tpw");
  EXPECT_EQ(StartupLoop("", &param), 1) << "no design file: no warning";
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  // Without a work file there is nothing to continue from, so the loop shows a message and returns
  // 0.
  fs::remove(program + "qntolva.wps");
  MsgBoxScript::Expect("ＷＰＳが存在しない為");
  EXPECT_EQ(StartupLoop("", &param), 0);
}

TEST_F(StartupTest, AnotherInstanceOnTheSameDesignAsks) {
  const std::string other = FreshFolder("other");
  LastDesign(other, "C:\\boards\\", "board");
  // The other instance is known by its process number and program folder; the design it has open
  // is read from the dozar.are in that folder.
  g_others = {{4242, plat::WindowsPath(other)}};
  MsgBoxScript::Expect("同名のファイルが起動中です。継続してよろしいですか？", plat::IDCANCEL);
  EXPECT_EQ(CheckOtherInstance("C:\\boards\\board.tpw"), 0);
  EXPECT_EQ(CheckOtherInstance("C:\\boards\\other.tpw"), 1) << "another design: no question";
  // Still the one box from the first call, so the second asked nothing.
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

// A design file may be opened while no other instance shares this one's
// program folder (and so its work file): one on another folder is no
// obstacle, one on this folder is named with what to do, and once it has
// ended the next try goes through.
TEST_F(StartupTest, OnlyAnInstanceOnThisProgramFolderKeepsADesignFromOpening) {
  const std::string elsewhere = FreshFolder("elsewhere");
  // The empty folder stands for an instance whose folder cannot be read, which does not block
  // opening.
  g_others = {{4242, plat::WindowsPath(elsewhere)}, {4343, ""}};
  EXPECT_EQ(CheckOtherInstance(nullptr), 1) << "another folder, or one that cannot be read";
  EXPECT_TRUE(MsgBoxScript::Shown().empty());

  g_others.push_back({4444, ENV_GetBinPath()});
  MsgBoxScript::Expect("別のTolvaが起動中です");
  // The three results differ: 1 goes ahead, 0 means that the user cancelled, and -1 means that an
  // instance on the same folder stands in the way.
  EXPECT_EQ(CheckOtherInstance(nullptr), -1);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  const std::string& text = MsgBoxScript::Shown()[0].text;
  EXPECT_NE(text.find("4444"), std::string::npos) << text;
  EXPECT_NE(text.find(plat::DisplayPath(ENV_GetBinPath())), std::string::npos) << text;
  EXPECT_NE(text.find("終了してから"), std::string::npos) << "says what to do: " << text;

  g_others.pop_back();
  MsgBoxScript::Clear();
  EXPECT_EQ(CheckOtherInstance(nullptr), 1) << "the other has ended";
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

// Menu id 520 runs function 40, so the test configures the command by 40 and starts it by 520.
const FuncTblRec kTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {520, 40, TestCommand, 8, "Ｃ追加"},
    {-1, 0, nullptr, 0, nullptr},
};

TEST_F(StartupTest, CloseAsksAndRefusesWithoutSaving) {
  const std::string placement_file = plat::ProgramFolder() + "QnDozar.are";
  // A file left from earlier would spoil the check that a refused close saves nothing.
  fs::remove(placement_file);
  TestCommands::Reset();
  tolva::test::ScriptedCommand point;
  point.type = DIN_REQ_POINT;
  point.prompt = 9;
  TestCommands::Configure(40, point);
  // Supplies the window placement that the accepted close saves and the test compares at the end.
  RouteRecorder port;
  {
    UiStandIn ui;
    ui.Start(kTable);
    ui.ChooseMenu(520);
    ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
    // A command still waits for a point, so this question comes first; answering No keeps the
    // window open.
    MsgBoxScript::Expect("機能が完了していません．\nＱＮ－Ｔｏｌｖａを終了しますか？", plat::IDNO);
    EXPECT_FALSE(OnMainClose(nullptr));
    // Ends the waiting command, so the later closes go past the question about unfinished work.
    ui.Back();
    ASSERT_NE(ui.WaitFor(DIN_REQ_NONE, 1), nullptr);
    // Others working: the parent ends the session for everyone only when
    // asked, and No leaves everything as it was.
    TZMC_TestSetMemberList(2);
    MsgBoxScript::Expect("並行設計者がまだ作業しています．\n全員の並行設計を終了して", plat::IDNO);
    EXPECT_FALSE(OnMainClose(nullptr));
    // With one member left, the close comes to the ordinary question, and OK lets it through.
    TZMC_TestSetMemberList(1);
    EXPECT_FALSE(fs::exists(placement_file)) << "a refused close saves nothing";
    MsgBoxScript::Expect("登録は済みましたか？", plat::IDOK);
    EXPECT_TRUE(OnMainClose(nullptr));
  }
  WindowPlacement back{};
  ASSERT_TRUE(PlacementRead(&back));
  // The whole structure is compared, so each field has to survive the way through the file.
  EXPECT_EQ(std::memcmp(&back, &port.placement, sizeof back), 0) << "the next start restores it";
}

double g_main = 0, g_sub = 0;
void SetMain(double v) { g_main = v; }
void SetSub(double v) { g_sub = v; }

TEST_F(StartupTest, GridLimitsAreWrittenOnlyWhenRead) {
  ShellEntries kept = kShellEntries;
  kShellEntries.iniSetMainGrid = SetMain;
  kShellEntries.iniSetSubGrid = SetSub;
  MainWndState state{};
  MainWndState* before = MAIN_GetState();
  MAIN_SetState(&state);
  // -1 is a value that neither limit takes here, so any call of the writers would show.
  g_main = g_sub = -1;
  // Both limits in the fresh state are still 0, which counts as not read, and nothing may be
  // written over the settings.
  MAIN_OnDestroy(nullptr);
  EXPECT_EQ(g_main, -1) << "a window that failed before reading them";
  state.panels.mainGridLimit = 2.5;
  state.panels.subGridLimit = 3.0;
  MAIN_OnDestroy(nullptr);
  EXPECT_EQ(g_main, 2.5);
  EXPECT_EQ(g_sub, 3.0);
  // Through the settings file's writers: three decimals in a rewrite.
  kShellEntries = kept;
  const std::string file = plat::ProgramFolder() + "dozar.are";
  // The file has a main grid without decimals and no sub grid: the first line is rewritten in
  // place as 2.500 and the second is appended as 3.000.
  std::ofstream(file, std::ios::binary) << "%maingrid:2\r\n";
  MAIN_OnDestroy(nullptr);
  std::ifstream in(file, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "%maingrid:2.500\r\n%subgrid:3.000\r\n");
  // state is local to this test, so the earlier pointer is put back before it goes out of scope.
  MAIN_SetState(before);
}

}  // namespace
