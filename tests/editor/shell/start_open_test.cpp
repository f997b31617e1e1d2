// A start with the opening dialog's 開く: the chosen design is the one the
// main window comes up with.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>

#include "core/db/figures/figure_counts.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/work_file.h"
#include "core/db/store/work_file_internal.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_window.h"
#include "editor/shell/opening_model.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/startup.h"
#include "platform/paths.h"
#include "tests/editor/files/path_block.h"
#include "tests/support/test_env.h"

namespace {

// Figure lines in the open design.
int32_t FigureElements() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  FmtXY maxPt{}, minPt{};
  int32_t lines = 0;
  // Without a context the count is 0, so a work store that failed to open fails the test's check
  // instead of crashing here.
  const int32_t n = ctx ? FIG_AllDataCount(ctx, &maxPt, &minPt, &lines, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr)
                        : 0;
  if (ctx) DDM_Close(ctx);
  return n;
}

// Saves a small design, lets the startup loop open it as if it had been chosen in the dialog, and
// then creates the main window on the resulting work file.
TEST(StartOpen, TheDesignChosenAtStartIsLoaded) {
  const std::string folder = tolva::test::TempDir() + "boards/";
  std::filesystem::create_directories(folder);
  {
    // The design is built in a store of its own, 16 << 20 = 16777216 bytes in memory, so a figure
    // found at the end can only have come through the saved file.
    WPSHandle s = WPS_OpenInMemory(16u << 20);
    DDMContext* c = DDM_Open(s);
    DDM_Initialize(c, nullptr);
    QNFigRec r{};
    // One line is enough, as the last check only asks for a count above 0.
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 0, 0, 1000000, 0);
    DataPH* page = nullptr;
    ASSERT_NE(PDL_InsertNewData(1, &r, &page), nullptr);
    EnvPathFile b = tolva::test::PathBlock(folder, "board.tpw");
    ASSERT_EQ(DDM_SaveTPW(nullptr, c, &b, 0, "t", nullptr), 1);
    // The context works on the store, so it is closed first.
    DDM_Close(c);
    WPS_Close(s);
  }
  // Editors others run on this machine are none of the test's business.
  START_SetInstanceLister([] { return std::vector<EditorInstance>{}; });
  // Replaces the dialog: it picks START_OPEN, and the return value 1 says that a choice was made.
  START_SetOpeningRunner([](OpeningDlgParam* p) {
    p->choice = START_OPEN;
    return 1;
  });
  const auto kind = kShellEntries.fileKindDialog;
  kShellEntries.fileKindDialog = [](plat::Hwnd) { return 1; };
  // The answer has to be ready before the loop runs, because the loop itself asks for the file.
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(folder + "board.tpw"));
  OpeningDlgParam param{};
  ASSERT_EQ(StartupLoop("", &param), 1);
  START_SetOpeningRunner(nullptr);
  kShellEntries.fileKindDialog = kind;

  // The loop leaves the chosen design in this work file. It is set as the work store before the
  // window is created, since the window comes up with that design.
  WPSHandle wps = WPS_Open(ENV_GetBinPath(), "qntolva.wps");
  ASSERT_NE(wps, nullptr);
  ENGENV_SetWorkStore(wps);
  auto* w = static_cast<QWidget*>(tolva::MAIN_CreateWindow(param.choice));
  ASSERT_NE(w, nullptr);
  w->show();
  // The title names the design only after events have been handled, so the test pumps them until
  // it does.
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return w->windowTitle().contains("board"); }, 5000))
      << w->windowTitle().toStdString();
  // Counting waits until the engine has a request open, when the start has settled.
  EXPECT_TRUE(tolva::test::PumpEventsUntil([] { return DIN_IsWaiting(DIN_TopRequest()) != 0; }));
  EXPECT_GT(FigureElements(), 0);
  tolva::MAIN_DestroyWindow(w);
  // Asks for the current store instead of closing wps, because the store may have been replaced or
  // released while the window was alive.
  if (WPSHandle left = ENGENV_WorkStore()) WPS_Close(left);
  ENGENV_SetWorkStore(nullptr);
  START_SetInstanceLister(nullptr);
}

}  // namespace
