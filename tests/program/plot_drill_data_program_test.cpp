// ドリルデータ作成 from the menu in the running program: the system writes
// no drill file, and the command says so in a box instead of doing nothing;
// nothing appears beside the design and the design is not changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// Gives the work design a folder and file name in the test's temporary folder, the one
// FilesBesideTheDesign lists, so a drill file written beside the design would show up there.
bool Board(DDMContext* ctx) {
  if (!redraw_board::PadTables(ctx)) return false;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  // Coordinates are in units of 100000 to the millimetre, so the part sits at (50 mm, 50 mm).
  return redraw_board::Part(ctx, 1000, 5000000, 5000000);
}

// Compares by name only; the set makes the unspecified order of directory iteration irrelevant.
std::set<std::string> FilesBesideTheDesign() {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(tolva::test::TempDir()))
    names.insert(e.path().filename().string());
  return names;
}

TEST(ProgramDrillData, TheCommandSaysThatItWritesNothing) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  TzmcReportRecorder recorder;
  // The result is dropped on purpose: taking the reports here leaves only those of the command for
  // the check at the end.
  TZMC_TestTakeReports();
  // Both baselines are taken after Settle and before the menu command, so changes made during
  // start-up don't count.
  const tolva::test::StoreImage before = tolva::test::SnapshotStore(ENGENV_WorkStore());
  const std::set<std::string> files = FilesBesideTheDesign();
  ASSERT_TRUE(editor.MenuId(40235));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return !MsgBoxScript::Shown().empty(); }));
  ASSERT_TRUE(editor.WaitIdle());
  // Has to stop the test on failure, since the checks below index the first box.
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ドリルデータ作成");
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("ドリルファイルを出力しない"), std::string::npos)
      << MsgBoxScript::Shown()[0].text;
  EXPECT_EQ(FilesBesideTheDesign(), files);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_TRUE(tolva::test::SameStore(before, tolva::test::SnapshotStore(ENGENV_WorkStore())));
}

}  // namespace
