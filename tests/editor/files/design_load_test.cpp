#include "editor/files/design_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include <fstream>
#include <sstream>
#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/work_file.h"
#include "core/db/store/work_file_internal.h"
#include "core/db/figures/figure_counts.h"
#include "core/db/files/template_file.h"
#include "core/tables/system_table.h"
#include "editor/files/files_commands.h"
#include "editor/files/font_check.h"
#include "editor/files/ini_file.h"
#include "editor/files/pcb_read.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command.h"
#include "editor/shell/main_messages.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/shell_entries.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/files/path_block.h"
#include "tests/editor/files/pcb_board_writer.h"
#include "tests/editor/shell/fresh_folder.h"
#include "tests/editor/shell/test_view.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

struct DesignLoad : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  std::string folder;
  tolva::test::UiStandIn ui;
  tolva::test::TestView view;
  void SetUp() override {
    store = WPS_OpenInMemory(16u << 20);
    ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    // The engine's commands find their data through this setting, so it has to follow whenever the
    // store is replaced.
    ENGENV_SetWorkStore(store);
    folder = tolva::test::FreshFolder("load");
  }
  void TearDown() override {
    // Taken back from the engine first, then the context is closed, and last the store beneath it.
    ENGENV_SetWorkStore(nullptr);
    DDM_Close(ctx);
    WPS_Close(store);
  }
  // A work file on disk, as the program has (packing keeps a copy of it).
  void UseFileStore() {
    // Closes the memory store of SetUp and puts the new one in the same members, so TearDown
    // closes the right one. Record pointers obtained before this call are dead.
    DDM_Close(ctx);
    WPS_Close(store);
    const std::string work = tolva::test::FreshFolder("work");
    store = WPS_Open(plat::WindowsPath(work).c_str(), "work.wps");
    ASSERT_NE(store, nullptr);
    ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    ENGENV_SetWorkStore(store);
  }
  // Builds a proper line and then overwrites its kind, which lets a test place a record of another
  // kind on a figure-line page. Returns the stored record, not the local one.
  QNFigRec* AddFigure(int16_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x2, y2);
    r.kind = kind;
    DataPH* page = nullptr;
    return PDL_InsertNewData(1, &r, &page);
  }
  EnvPathFile Block(const char* name) { return tolva::test::PathBlock(folder, name); }
  // Saves the design as name and empties the store.
  void SaveAndClear(const char* name) {
    EnvPathFile b = Block(name);
    ASSERT_EQ(DDM_SaveTPW(nullptr, ctx, &b, 0, "t", nullptr), 1);
    // The new initialization makes sure that data seen after a load was read from the file and not
    // left in the store.
    DDM_ClearContext(ctx);
    DDM_Initialize(ctx, nullptr);
  }
  // The first record of the first figure-line page of level 1 and its neighbours.
  QNFigRec* Loaded(int i) {
    DataPH* page = nullptr;
    // The call is made for the page it reports; the records are then read from the start of that
    // page. This holds while the level's few records share one page.
    QNFigRec* first = PDL_AllocNewDataArea(1, &page);
    (void)first;
    return static_cast<QNFigRec*>(DAM_GetPageData(page)) + i;
  }
};

TEST_F(DesignLoad, TheLoadedDesignIsRenumberedRepairedAndSetUp) {
  AddFigure(kFigKindLine, 0, 0, 1000000, 500000);
  AddFigure(1328, 5, 5, 6, 6);
  SaveAndClear("board.tpw");
  TzmcReportRecorder reports;
  // Set far from 1, so that the numbers below can only come from the load's own renumbering.
  TZMC_TestSetElementCounter(7000);
  EnvPathFile p = Block("board");
  ASSERT_NE(DesignFileLoad(&p, 0, 0, 1, nullptr, "ＰＣＢ読み込み", 1, 1), 0);
  EXPECT_STREQ(p.file, "board") << "a name without extension is read as a design file, which it then names";
  EXPECT_EQ(Loaded(0)->elementNo, 1);
  EXPECT_EQ(Loaded(1)->elementNo, 2) << "deleted records are numbered too";
  EXPECT_TRUE(Loaded(1)->status & kFigDeleted) << "a foreign record on a figure-line page is dropped";
  for (const TzmcReport& r : TZMC_TestTakeReports()) EXPECT_NE(r.operation, kTzmcDelete) << "the drop is not reported";
  int32_t next = 0;
  // Two records were numbered, so the first number handed out next is 3: the load moves the
  // counter as well as the records.
  TZMC_ReqElementNo(TZMC_GetClient(), &next, 1);
  EXPECT_EQ(next, 3);
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  EXPECT_EQ(ENV_GetCsrJmpXY(ctx).x, 900);
  EXPECT_EQ(ENV_GetCsrJmpXY(ctx).y, 100);
  EXPECT_EQ(ENV_GetSizeLimit(env, 5).max, 150000000);
  EXPECT_EQ(ENV_GetSizeLimit(env, 6).max, 200000000);
  EXPECT_EQ(ENV_GetSizeLimit(env, 9).min, 100);
  EXPECT_EQ(ENV_GetSizeLimit(env, 4).min, 1000);
  EXPECT_STREQ(ENV_GetPCBpathname(env), p.folder);
  int panels = 0;
  // Counts one kind of main window message; the panels must be rebuilt exactly once for a load.
  for (const PortCall& c : ui.Calls(PortCall::kMainMessage)) panels += c.a == MAIN_MSG_RECREATE_PANELS;
  EXPECT_EQ(panels, 1);
}

// The check's settings cover every level when the page has room for them,
// however few levels hold an entry of their own: a load keeps them.
TEST_F(DesignLoad, TheDesignRuleCheckSettingsOfASavedDesignAreKept) {
  DRCParam* param = DDM_Open_DRCParam(ctx);
  ASSERT_NE(param, nullptr);
  // Two entries are written below, so the page must have room for them.
  ASSERT_GE(param->capacity, 2);
  param->commonErrorLevel = 7;
  param->errorMax = 123;
  param->entryCount = 2;  // as the check's dialog leaves it: the entries of the checked levels
  param->entries[0] = {1, 7};
  param->entries[1] = {2, 7};
  SaveAndClear("checked.tpw");
  EnvPathFile p = Block("checked");
  ASSERT_NE(DesignFileLoad(&p, 0, 0, 1, nullptr, "ＰＣＢ読み込み", 1, 1), 0);
  param = DDM_Open_DRCParam(ctx);
  // Opened again, because the pointer from before the save belongs to the design that was cleared.
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->commonErrorLevel, 7);
  EXPECT_EQ(param->errorMax, 123);
  EXPECT_EQ(param->entryCount, 2);
}

TEST_F(DesignLoad, AMissingFileFailsWithItsMessageAndABoardThatIsNotReadLeavesAnEmptyDesign) {
  tolva::test::MsgBoxScript::AllowAll();
  EnvPathFile p = Block("none.tpw");
  EXPECT_EQ(DesignFileLoad(&p, 0, 0, 1, nullptr, "ＰＣＢ読み込み", 1, 1), 0);
  EXPECT_FALSE(tolva::test::MsgBoxScript::Shown().empty());
  AddFigure(kFigKindLine, 0, 0, 10, 10);
  // Odd values that no board would give, so a failed import that touched the caller's extent would
  // show.
  MinMaxRect ext{1, 2, 3, 4};
  EXPECT_EQ(PcbImportFile(ctx, &p, &ext, "t", 0), 0) << "a board that cannot be opened";
  EXPECT_EQ(ext.minx, 1) << "the caller's extent stays";
}

TEST_F(DesignLoad, ATextTheFontCannotDrawIsLoggedWithItsPlaceAndWarnedOnce) {
  TextRec t{};
  t.kind = kTextKind;
  t.textLineNo = 1;
  t.x = 1000000;
  t.y = 500000;
  t.count = 2;
  // Two codes the font has no shape for: both belong in the log, but they must give a single
  // warning.
  t.codes[0] = 0xFFFF;
  t.codes[1] = 0xFFFE;
  DataPH* page = nullptr;
  ASSERT_NE(PDT_InsertNewData(1, &t, &page), nullptr);
  SaveAndClear("board.tpw");
  EnvPathFile p = Block("board.tpw");
  // No message box is expected yet. The load does its work in silence, and the warning comes from
  // the separate check below.
  ASSERT_NE(DesignFileLoad(&p, 0, 0, 1, nullptr, "ＰＣＢ読み込み", 1, 1), 0);
  tolva::test::MsgBoxScript::Expect("TEXT.FNT", plat::IDOK);
  EXPECT_EQ(PdtFontCheckLog(), 1);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  // Opened as binary so that the carriage returns are still there to be checked; the text is CP932
  // and is converted before the search.
  std::ifstream in(folder + "read_err.log", std::ios::binary);
  std::ostringstream log;
  log << in.rdbuf();
  const std::string text = plat::FromSjis(log.str());
  EXPECT_NE(text.find("CODE=0xffff"), std::string::npos) << text;
  // The stored 1000000 and 500000 are written as millimetres with three decimals.
  EXPECT_NE(text.find("座標(10.000,5.000)\r\n"), std::string::npos) << text;
}

// The warning names its log by the path the user knows, never the stored
// "z:\..." form.
TEST_F(DesignLoad, TheReadErrorWarningNamesTheLogByItsNativePath) {
  QNFigRec r{};
  // The line number 0 is what the read check objects to, while the other lines of these tests use
  // 1.
  PDL_MakeNewQNLine(kFigKindLine, &r, 0, -1, -1, -1, 100000, 200000, 300000, 200000);  // no line number
  DataPH* page = nullptr;
  ASSERT_NE(PDL_InsertNewData(1, &r, &page), nullptr);
  SaveAndClear("board.tpw");
  EnvPathFile p = Block("board.tpw");
  tolva::test::MsgBoxScript::Expect("ログファイル（" + folder + "read_err.log）");
  ASSERT_NE(DesignFileLoad(&p, 0, 0, 1, nullptr, "ＰＣＢ読み込み", 1, 1), 0);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].text.find(":\\"), std::string::npos);
}

// Where the view lies on the screen, as the main window reports it.
struct ScreenAt : MainScreenOps {
  // Registers itself on construction and withdraws on destruction, so the main window code holds
  // no pointer to a finished object.
  ScreenAt() { MAIN_SetScreenOps(this); }
  ~ScreenAt() override { MAIN_SetScreenOps(nullptr); }
  void VirtualScreen(int* x, int* y, int* w, int* h) override { *x = *y = 0, *w = 1920, *h = 1080; }
  bool ViewScreenTopLeft(int* x, int* y) override {
    *x = 100;
    *y = 50;
    return true;
  }
  void SetMainTitle(const std::string&) override {}
  void CloseCommandPanel(plat::Hwnd, int*, int*) override {}
};

TEST_F(DesignLoad, CompressOffersTheOverwriteSaveOfTheDesignFile) {
  // Comes before the figure is added, since it replaces the store that the figure would go into.
  UseFileStore();
  AddFigure(kFigKindLine, 0, 0, 1000, 1000);
  EnvPathFile named = Block("board");
  // Names the design without an extension; the save must still go to board.tpw.
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &named);
  ScreenAt screen;
  ui.Start(nullptr);
  tolva::test::MsgBoxScript::Expect("ＴＰＷを上書き登録しますか？", plat::IDCANCEL);
  ui.MenuRaw(40304);
  // The command is over when the engine again waits for the next menu choice.
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return ui.IsWaitingFor(DIN_REQ_NONE, 1); }));
  EXPECT_FALSE(std::filesystem::exists(folder + "board.tpw")) << "cancel writes nothing";
  // The pointer goes beside the question first: 20 pixels left of and 45
  // below the centre of the 1000 x 500 view at (100, 50).
  const std::vector<PortCall> calls = ui.Calls();
  auto pointer = std::find_if(calls.begin(), calls.end(), [](const PortCall& c) { return c.kind == PortCall::kSetPointer; });
  ASSERT_NE(pointer, calls.end());
  // With the numbers put in, the pointer lands at (580, 345).
  EXPECT_EQ(pointer->a, 100 + 500 - 20);
  EXPECT_EQ(pointer->b, 50 + 250 + 45);
  // The search starts at the pointer call and not at the beginning, which is what proves the
  // order.
  EXPECT_NE(std::find_if(pointer, calls.end(), [](const PortCall& c) { return c.kind == PortCall::kViewMessageBox; }),
            calls.end())
      << "the question comes after the pointer";
  tolva::test::MsgBoxScript::Expect("ＴＰＷを上書き登録しますか？", plat::IDOK);
  ui.MenuRaw(40304);
  // Two waits are needed: the engine may still be in its idle wait from before, so the file has to
  // appear first, and the file can appear before the command has finished.
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return std::filesystem::exists(folder + "board.tpw"); }));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return ui.IsWaitingFor(DIN_REQ_NONE, 1); }));
  ui.Stop();
}

TEST_F(DesignLoad, TheSaveTellsTheOtherDesignersWhileItWrites) {
  AddFigure(kFigKindLine, 0, 0, 1000, 1000);
  TzmcReportRecorder reports;
  ui.Start(nullptr);
  EnvPathFile target = Block("board.tpw");
  // Throws away what was reported so far, so the list below holds the save's reports.
  TZMC_TestTakeReports();
  // The command gets the address of the local record, which must therefore live until the loop has
  // stopped.
  ui.Answer(DIN_ANS_MENU, 40035, &target);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return ui.IsWaitingFor(DIN_REQ_NONE, 1); }));
  ui.Stop();
  EXPECT_TRUE(std::filesystem::exists(folder + "board.tpw"));
  std::vector<int> subModes;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.dataCode == 0xF00E0) {
      EXPECT_EQ(r.operation, kTzmcUpdate);
      subModes.push_back(r.subMode);
    }
  // One report with 1 ahead of the write and one with 0 behind it; a missing 0 would leave the
  // others thinking the save still runs.
  EXPECT_EQ(subModes, (std::vector<int>{1, 0})) << "busy from before the write to after it";
}

TEST_F(DesignLoad, ATemplateWrittenByItsCommandStartsANewDesign) {
  // A mark in the tables: it shows later whether they came from the template or from the store.
  SYS_SetEnvironName(ctx, "from the command");
  AddFigure(kFigKindLine, 0, 0, 1000, 1000);
  ui.Start(nullptr);
  EnvPathFile tqp = Block("mine.tqp");
  ui.Answer(DIN_ANS_MENU, 40248, &tqp);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return ui.IsWaitingFor(DIN_REQ_NONE, 1); }));
  ui.Stop();
  ASSERT_TRUE(std::filesystem::exists(folder + "mine.tqp"));
  EXPECT_FALSE(ui.Calls(PortCall::kCursorToCenter).empty()) << "the pointer goes to the view's centre";
  DDM_ClearContext(ctx);
  DDM_Initialize(ctx, nullptr);
  // A different name, so that finding the first one again can only be the work of the template.
  SYS_SetEnvironName(ctx, "another");
  ASSERT_EQ(DDM_LoadTQP(nullptr, ctx, &tqp, "new"), 1);
  EXPECT_STREQ(SYS_GetEnvironName(ctx), "from the command") << "the tables come from the template";
  FmtXY maxPt{}, minPt{};
  // The line was in the design when the template was written, so a count of 0 shows that figures
  // are not carried over.
  EXPECT_EQ(FIG_AllDataCount(ctx, &maxPt, &minPt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0)
      << "and no data: a new design";
}

TEST(DesignFit, TheViewFitsTheDataWithAMarginAboutItsCentre) {
  DesignFit fit{};
  ASSERT_TRUE(DesignFitArea(0, 0, 1000000, 500000, 2000000, 1000000, &fit));
  // Five per cent is added: 1000000 becomes 1050000 and 500000 becomes 525000, which already has
  // the view's shape of 2 to 1.
  EXPECT_EQ(fit.w, 1050000);
  EXPECT_EQ(fit.h, 525000);
  EXPECT_EQ(fit.cx, 500000);
  EXPECT_EQ(fit.cy, 250000);
  ASSERT_TRUE(DesignFitArea(-100, -100, 100, 1900, 1000, 1000, &fit));
  // The data is 200 by 2000 and the view square, so 2000 x 1.05 = 2100 sets the height and the
  // width follows the view's shape.
  EXPECT_EQ(fit.h, 2100) << "the taller side sets the zoom";
  EXPECT_EQ(fit.w, 2100);
  EXPECT_FALSE(DesignFitArea(5, 5, 5, 9, 1000, 1000, &fit)) << "no width: nothing to fit";
}

// The bulletin board's saved placement in the environment: x, y, width, height.
int32_t* BoardPlacement(DDMContext* ctx) {
  return reinterpret_cast<int32_t*>(reinterpret_cast<char*>(DDM_Open_EnvironTable(ctx)) + 3110);
}

TEST_F(DesignLoad, TheOpenCommandLoadsFitsTheViewAndNamesTheDesign) {
  AddFigure(kFigKindLine, 0, 0, 1000000, 500000);
  const int32_t placement[4] = {10, 20, 300, 400};
  // Written before the save, so the placement travels in the file and the open command meets it
  // after loading.
  std::memcpy(BoardPlacement(ctx), placement, sizeof placement);
  SaveAndClear("board.tpw");
  // The same 2 to 1 shape as the data, so the fitted area is simply the data with its margin.
  view.st.visibleWidth = 2000000;
  view.st.visibleHeight = 1000000;
  ui.Start(nullptr);
  EnvPathFile p = Block("board.tpw");
  RouteOpenParams open{&p, 1, 0};
  ui.Answer(DIN_ANS_MENU, 40140, &open);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return ui.IsWaitingFor(DIN_REQ_NONE, 1); }));
  ui.Stop();
  // The line's own width widens the data by a few units.
  EXPECT_NEAR(view.st.x2 - view.st.x1, 1050000, 10);
  // y grows upwards, so the first corner's y is the larger one.
  EXPECT_NEAR(view.st.y1 - view.st.y2, 525000, 10);
  EXPECT_NEAR((view.st.x1 + view.st.x2) / 2, 500000, 10);
  EXPECT_EQ(open.oldDesignFile, 0) << "the old-design flag is cleared after a load";
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  // The environment keeps the bare name, whereas the list of recent files below keeps the
  // extension.
  EXPECT_STREQ(ENV_GetPCBfilename(env), "board");
  char last[520] = {};
  ASSERT_NE(Ini_GetLastDesignPath(plat::ProgramFolderWindows().c_str(), last, sizeof last), nullptr);
  EXPECT_EQ(std::string(last) + ".tpw", std::string(p.folder) + "board.tpw")
      << "the settings file names the file start-up continues with";
  EnvPathFile recent{};
  ENV_GetRecentFile(&recent);
  EXPECT_STREQ(recent.file, "board.tpw");
  // Fetched again after the load and not reused from above, since the design was cleared in
  // between.
  const int32_t* board = BoardPlacement(ctx);
  EXPECT_EQ(board[1], 20);
  EXPECT_EQ(board[2], 0) << "the bulletin board forgets its saved width";
  EXPECT_EQ(board[3], 400);
}

TEST_F(DesignLoad, AFileThatDoesNotLoadNeverBecomesTheLastDesign) {
  // Plants a known last design, so a failed load that wrote its own name would be noticed.
  Ini_SetWpsName("kept.tpw");
  Ini_SetPcbPath("C:\\kept\\");
  // Just letters, with nothing a design file begins with.
  std::ofstream(folder + "broken.tpw", std::ios::binary) << std::string(5000, 'x');
  tolva::test::MsgBoxScript::AllowAll();
  ui.Start(nullptr);
  EnvPathFile p = Block("broken.tpw");
  RouteOpenParams open{&p, 0, 0};
  ui.Answer(DIN_ANS_MENU, 40140, &open);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return ui.IsWaitingFor(DIN_REQ_NONE, 1); }));
  ui.Stop();
  EXPECT_FALSE(tolva::test::MsgBoxScript::Shown().empty()) << "the file is refused";
  char last[520] = {};
  ASSERT_NE(Ini_GetLastDesignPath(plat::ProgramFolderWindows().c_str(), last, sizeof last), nullptr);
  // Folder and name are joined and the extension is left off.
  EXPECT_STREQ(last, "C:\\kept\\kept");
}

TEST_F(DesignLoad, ABoardIsImportedIntoTheDefaultTemplatesDesignAndOffersAFolderOfItsOwn) {
  ASSERT_TRUE(std::filesystem::exists(plat::ProgramFolder() + "ｵﾙﾆｸｽPCB.tqp")) << "seeded into the program folder";
  pcb_test::Board board;
  board.Add<PcbLineRec>(kPcbLines, {pcb_test::Line(2, 0, 0, 100000, 0)});
  {
    // The inner block closes the stream, so the board is complete on disk before the command opens
    // it.
    std::ofstream out(folder + "board.pcb", std::ios::binary);
    out << board.File();
  }
  // The template notice is acknowledged and the template dialog keeps the
  // default it is given.
  const ShellEntries kept = kShellEntries;
  kShellEntries.templatePrompt = [](plat::Hwnd) { return 1; };
  kShellEntries.templateOpenDialog = [](plat::Hwnd, EnvPathFile*) { return 1; };
  // The folder dialog: its proposal noted, then OK; the new folder is made.
  std::string proposed;
  QTimer watch;
  watch.setInterval(5);
  // The folder dialog runs its own event loop while the test waits, so a timer has to press its
  // button. It looks every 5 ms for a visible window by object name, and notes the proposed folder
  // before the click closes the dialog.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "260" && w->isVisible()) {
        proposed = w->findChild<QLineEdit*>("1611")->text().toStdString();
        w->findChild<QPushButton*>("1")->click();
      }
  });
  watch.start();
  tolva::test::MsgBoxScript::AllowAll(plat::IDOK);
  QWidget main;
  ui.SetMainWindow(&main);
  ui.Start(nullptr);
  EnvPathFile p = Block("board.pcb");
  RouteOpenParams open{&p, 0, 0};
  ui.Answer(DIN_ANS_MENU, 40140, &open);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return ui.IsWaitingFor(DIN_REQ_NONE, 1); }));
  ui.Stop();
  ui.SetMainWindow(nullptr);
  watch.stop();
  kShellEntries = kept;
  const std::string boardFolder = plat::WindowsPath(folder) + "board\\";
  // The dialog shows the path in its native form, while the environment stores it in the Windows
  // form with backslashes.
  EXPECT_EQ(proposed, folder + "board/") << "the board-import mode proposes a folder named after the board";
  EXPECT_TRUE(std::filesystem::is_directory(folder + "board"));
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  EXPECT_STREQ(env->pcb.folder, boardFolder.c_str());
  EXPECT_STREQ(ENV_GetPCBfilename(env), "board");
  EXPECT_EQ(env->savedVersion, 16000008);
  int32_t lines = 0;
  FmtXY maxPt{}, minPt{};
  FIG_AllDataCount(ctx, &maxPt, &minPt, &lines, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // One line went into the board, so one must arrive: neither lost nor doubled, and with none
  // added by the template.
  EXPECT_EQ(lines, 1) << "the board's line is in the design";
}

// A board that does not fit the work file: the store says it is full, the
// import fails, and the design is left empty rather than half-read.
TEST_F(DesignLoad, ABoardLargerThanTheWorkFileFailsAndLeavesAnEmptyDesign) {
  // Replaces the fixture's 16 MB store by one of 8 MB, context first and store second, and hands
  // the new one to the engine.
  DDM_Close(ctx);
  WPS_Close(store);
  store = WPS_OpenInMemory(8u << 20);
  ctx = DDM_Open(store);
  DDM_Initialize(ctx, nullptr);
  ENGENV_SetWorkStore(store);
  pcb_test::Board board;
  // 200000 lines in 8 MB would leave less than 42 bytes for each, before any page overhead.
  board.Add<PcbLineRec>(kPcbLines, std::vector<PcbLineRec>(200000, pcb_test::Line(2, 0, 0, 100000, 0)));
  {
    std::ofstream out(folder + "big.pcb", std::ios::binary);
    out << board.File();
  }
  const ShellEntries kept = kShellEntries;
  kShellEntries.templatePrompt = [](plat::Hwnd) { return 1; };
  kShellEntries.templateOpenDialog = [](plat::Hwnd, EnvPathFile*) { return 1; };
  tolva::test::MsgBoxScript::AllowAll();
  EnvPathFile p = Block("big.pcb");
  EXPECT_EQ(DesignFileLoad(&p, 0, 0, 1, nullptr, "ＰＣＢ読み込み", 0, 1), 0);
  // Put back before the assertions, because a failing ASSERT leaves the test at once.
  kShellEntries = kept;
  const auto& shown = tolva::test::MsgBoxScript::Shown();
  ASSERT_GE(shown.size(), 2u);
  // Searching backwards from position 0 matches at the very start, so this asks whether the text
  // begins with the store's message. That one has to come first and the import's own message last.
  EXPECT_EQ(shown.front().text.rfind("ＷＰＳに空き領域がありません。", 0), 0u) << shown.front().text;
  EXPECT_EQ(shown.back().text, "ボードファイルを読み込めませんでした。");
  int32_t lines = 0;
  FmtXY maxPt{}, minPt{};
  FIG_AllDataCount(ctx, &maxPt, &minPt, &lines, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // The lines that did fit before the store ran full must be gone as well.
  EXPECT_EQ(lines, 0) << "nothing of the board stays";
}

}  // namespace
