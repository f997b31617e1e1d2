// The DXF output from the menu in the running program: DXF出力 runs through
// the main window's dialog-command dispatch; the output dialog (a stand-in
// until its window exists) is answered by its test hook, which chooses level
// 1 for file "-A" and levels 2 and 1 for file "-C". Both files and the log
// lie beside the design, the end box is shown, ezdxf reads both files, and
// the design is not changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "dialogs/options/options_dialogs.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/core/display/redraw_board.h"
#include "tests/editor/exchange/dxf_out_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;
using tolva::test::ReadFileBytes;
using tolva::test::TempDir;

// The seeded board (figure lines on levels 1-8, two signal strings, one part
// of ten pins, three signal vias) in the test folder as "board".
bool Board(DDMContext* ctx) {
  if (!redraw_board::Build(ctx, {8, 2, 10, 3})) return false;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  return true;
}

int g_dialogs = 0;

int FilesAAndC(DxfOutParam* param) {
  ++g_dialogs;
  param->files[0].levels[0] = 1;
  param->files[2].levels[0] = 2;
  param->files[2].levels[1] = 1;
  return 1;
}

TEST(ProgramDxfOut, TheMenuWritesTheChosenFilesAndTheLog) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::Expect(" DXF OUT Finished! ");
  DLG_DXFOUTSetTestHook(FilesAAndC);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  const tolva::test::StoreImage before = tolva::test::SnapshotStore(ENGENV_WorkStore());
  ASSERT_TRUE(editor.MenuId(40425));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return g_dialogs == 1 && !MsgBoxScript::Shown().empty(); }));
  ASSERT_TRUE(editor.WaitIdle());
  DLG_DXFOUTSetTestHook(nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DXF");

  const std::string folder = plat::WindowsPath(TempDir());
  EXPECT_EQ(ReadFileBytes(TempDir() + "DxfOut.log"), "  " + folder + "board-A.dxf\r\nlevel  1\r\n  " + folder +
                                                         "board-C.dxf\r\nlevel  2\r\nlevel  1\r\n");
  EXPECT_FALSE(std::ifstream(TempDir() + "board-B.dxf").good());
  for (const char* name : {"board-A.dxf", "board-C.dxf"}) {
    SCOPED_TRACE(name);
    const std::string dxf = ReadFileBytes(TempDir() + name);
    EXPECT_EQ(dxf.rfind("  0\r\nSECTION\r\n  2\r\nHEADER\r\n", 0), 0u);
    EXPECT_EQ(dxf.substr(dxf.size() - 23), "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    const std::vector<std::string> entities = dxf_out_test::EntitiesOf(dxf);
    EXPECT_FALSE(entities.empty());
    dxf_out_test::ExpectEzdxfReads({TempDir() + name}, {entities});
  }
  // "-C" holds level 1 too, so it has at least what "-A" has.
  EXPECT_GT(dxf_out_test::EntitiesOf(ReadFileBytes(TempDir() + "board-C.dxf")).size(),
            dxf_out_test::EntitiesOf(ReadFileBytes(TempDir() + "board-A.dxf")).size());
  // The design is only read.
  EXPECT_TRUE(tolva::test::SameStore(before, tolva::test::SnapshotStore(ENGENV_WorkStore())));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

}  // namespace
