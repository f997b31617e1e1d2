// The command thread's handlers use the design context they are given; the
// session's context (DDM_SessionContext) stays for code of the UI thread, and
// neither finds the engine's work store (ENGENV_WorkStore) itself. The files
// below still do, each for the reason given; the list only shrinks: a file
// that no longer calls them fails the test until its entry goes, and a new
// call in a handler's file not listed fails it too.
#include "tests/tree/handler_design.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

struct Allowed {
  const char* file;
  const char* why;
};

const std::vector<Allowed> kAllowed = {
    {"editor/exchange/spin_cmd.cpp",
     "SpIn_SelectSpwFile, the file dialog the UI thread runs before the command, is reached through the shell's "
     "entry table, which hands it no design"},
    {"editor/shell/origin_move.cpp", "the shell's own commands were left for a change of the shell"},
    {"editor/shell/view_commands.cpp",
     "the shell's own commands were left for a change of the shell; the view commands also hold UI-thread code"},
};

std::string FileOf(const std::string& where) { return where.substr(0, where.find(':')); }

TEST(HandlerDesign, CommandThreadHandlersFindNoDesignThemselvesBeyondTheList) {
  std::map<std::string, const char*> allowed;
  for (const Allowed& a : kAllowed) allowed[a.file] = a.why;
  const tree::HandlerDesignLookups found = tree::FindHandlerDesignLookups(TOLVA_SOURCE_DIR);
  // The reader finds the handlers' files at all (a changed definition or handler
  // form would leave it checking nothing).
  EXPECT_FALSE(found.handlerFiles.empty());
  std::set<std::string> seen;
  for (const tree::Violation& v : found.calls) {
    seen.insert(FileOf(v.where));
    EXPECT_TRUE(allowed.count(FileOf(v.where))) << v.where << ": " << v.message;
  }
  for (const Allowed& a : kAllowed) EXPECT_TRUE(seen.count(a.file)) << a.file << " no longer needs its entry";
  std::cout << found.calls.size() << " calls in " << found.handlerFiles.size() << " handlers' files, "
            << tree::CountDesignLookups(TOLVA_SOURCE_DIR) << " in editor/\n";
}

struct Planted {
  const char* text;
  int found;
};

void PrintTo(const Planted& p, std::ostream* os) { *os << p.text; }

class PlantedHandlerFile : public ::testing::TestWithParam<Planted> {};

// A handler of each command-thread route and one the UI thread runs.
constexpr const char* kDefs =
    "inline constexpr CommandDef kPlantedDefs[] = {\n"
    "    {100, 7, 1, FUNC_LEVEL_DESIGN, \"On thread\", CMD_OnThread, FUNC_ROUTE_T},\n"
    "    {110, 8, 1, FUNC_LEVEL_DESIGN, \"Prepared\", CMD_Prepared, FUNC_ROUTE_P, CMD_NORMAL_ONLY},\n"
    "    {120, 9, FUNC_NO_SHARED, FUNC_LEVEL_DESIGN, \"On UI\", CMD_OnUi, FUNC_ROUTE_D},\n"
    "};\n";

TEST_P(PlantedHandlerFile, CallsAreFoundOnlyInCodeOfACommandThreadHandlersFile) {
  const fs::path root = fs::path(tolva::test::TempDir()) / "planted_handler_design";
  fs::remove_all(root);
  fs::create_directories(root / "editor/area");
  std::ofstream(root / "editor/area/area_command_defs.h") << kDefs;
  std::ofstream(root / "editor/area/planted_cmd.cpp") << GetParam().text;
  const tree::HandlerDesignLookups found = tree::FindHandlerDesignLookups(root);
  std::string where;
  for (const tree::Violation& v : found.calls) where += v.where + " ";
  EXPECT_EQ(int(found.calls.size()), GetParam().found) << where;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PlantedHandlerFile,
    ::testing::Values(
        // A helper of the handler's file finds the design itself.
        Planted{"namespace {\nvoid Help() { ENV_Of(DDM_SessionContext()); }\n}\n"
                "int CMD_OnThread(const FuncTblRec* row, int flag, DinRequest* req) {\n  Help();\n  return 0;\n}\n",
                1},
        Planted{"int CMD_Prepared(const FuncTblRec*, int, DinRequest*) {\n"
                "  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());\n  DDM_Close(ctx);\n"
                "  return ENGENV_WorkStore ( ) != nullptr;\n}\n",
                2},
        // Comments and strings name them without calling them.
        Planted{"// DDM_SessionContext() was used here.\n/* ENGENV_WorkStore() too */\n"
                "int CMD_OnThread(const FuncTblRec* row, int flag, DinRequest* req) {\n"
                "  const char* s = \"ENGENV_WorkStore()\";\n  return s != nullptr;\n}\n",
                0},
        // The handler uses the context it is given.
        Planted{"int CMD_OnThread(const FuncTblRec* row, int flag, DinRequest* req) {\n"
                "  return CmdCall(flag, req, [](DDMContext* ctx) { return Start(ctx); }, Answer);\n}\n",
                0},
        // The UI thread's handler may, and so may a file that only declares
        // a command-thread handler or calls it.
        Planted{"int CMD_OnUi(const FuncTblRec* row, int flag, DinRequest* req) {\n"
                "  return ENV_Of(DDM_SessionContext()) != nullptr;\n}\n",
                0},
        Planted{"int CMD_OnThread(const FuncTblRec* row, int flag, DinRequest* req);\n"
                "int Run() { return CMD_OnThread(nullptr, 0, nullptr) + (DDM_SessionContext() != nullptr); }\n",
                0}));

}  // namespace
