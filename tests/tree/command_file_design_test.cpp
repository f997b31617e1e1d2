// Command code is given its design: no file of it finds the design itself
// through the session's context (DDM_SessionContext) or the engine's work
// store (ENGENV_WorkStore), whichever thread runs the handler. The files below
// were not yet moved to the context they are given; the list only shrinks (a
// file that no longer calls them fails until its entry goes), and so does the
// number of their calls: when it falls, lower the figure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "tests/support/test_env.h"
#include "tests/tree/handler_design.h"

namespace {

namespace fs = std::filesystem;

// Calls left in the files listed.
constexpr int kMostCommandFileLookups = 20;

constexpr const char* kNotYetMoved = "not yet moved";

const char* const kNotYetMovedFiles[] = {
    "editor/exchange/spin_cmd.cpp",    "editor/files/print_command.cpp", "editor/shell/dialog_command.cpp",
    "editor/shell/dialog_commands.cpp", "editor/shell/func_stack.cpp",    "editor/shell/main_command.cpp",
    "editor/shell/origin_move.cpp",    "editor/shell/view_commands.cpp",
};

std::string FileOf(const std::string& where) { return where.substr(0, where.find(':')); }

TEST(CommandFileDesign, CommandFilesFindNoDesignThemselvesBeyondTheList) {
  const std::set<std::string> listed(std::begin(kNotYetMovedFiles), std::end(kNotYetMovedFiles));
  const tree::HandlerDesignLookups found = tree::FindCommandFileLookups(TOLVA_SOURCE_DIR);
  // The reader finds command files at all.
  EXPECT_GT(found.handlerFiles.size(), 100u);
  std::set<std::string> seen;
  for (const tree::Violation& v : found.calls) {
    seen.insert(FileOf(v.where));
    EXPECT_TRUE(listed.count(FileOf(v.where))) << v.where << ": " << v.message;
  }
  for (const std::string& file : listed) EXPECT_TRUE(seen.count(file)) << file << " no longer needs its entry";
  const int n = int(found.calls.size());
  EXPECT_LE(n, kMostCommandFileLookups) << "a command file finds its design itself (" << kNotYetMoved << ")";
  if (n < kMostCommandFileLookups)
    std::cout << "design lookups in command files fell to " << n << ": lower kMostCommandFileLookups to it\n";
}

struct Planted {
  const char* name;
  const char* text;
  int found;
};

void PrintTo(const Planted& p, std::ostream* os) { *os << p.name << ": " << p.text; }

class PlantedCommandFile : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedCommandFile, CallsCountInCommandFilesOnly) {
  const fs::path root = fs::path(tolva::test::TempDir()) / "planted_command_files";
  fs::remove_all(root);
  fs::create_directories(root / "editor/area");
  std::ofstream(root / "editor/area" / GetParam().name) << GetParam().text;
  EXPECT_EQ(int(tree::FindCommandFileLookups(root).calls.size()), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PlantedCommandFile,
    ::testing::Values(
        // A handler of any thread, named by a definition or not.
        Planted{"area_view.cpp",
                "int CMD_OnUi(const FuncTblRec* row, int flag, DinRequest* req) {\n"
                "  return ENV_Of(DDM_SessionContext()) != nullptr;\n}\n",
                1},
        // A command's file without a handler: its helpers.
        Planted{"area_cmds.cpp", "void Help() { ENV_Of(DDM_SessionContext()); DDM_Open(ENGENV_WorkStore()); }\n", 2},
        // Neither: a dialog's model, and a file that only declares a handler.
        Planted{"area_dialog.cpp", "void Fill() { ENV_Of(DDM_SessionContext()); }\n", 0},
        Planted{"area_table.cpp",
                "int CMD_OnThread(const FuncTblRec* row, int flag, DinRequest* req);\n"
                "int Run() { return DDM_SessionContext() != nullptr; }\n",
                0},
        // Comments and strings.
        Planted{"area_cmd.cpp", "// DDM_SessionContext() was used here.\nconst char* s = \"ENGENV_WorkStore()\";\n",
                0}));

}  // namespace
