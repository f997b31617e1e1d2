// What a command keeps between its steps lives in its run's state
// (editor/shell/func_run_state.h), not in mutable file-scope variables of the
// command files: a run that ends any way at all then leaves nothing behind,
// and no two runs share it. Each variable still there is listed with why:
// a setting kept for the editor's run, or a port a test sets.
#include "tests/tree/static_state.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Allowed {
  const char* file;
  const char* name;
  const char* why;
};

const Allowed kAllowed[] = {
    {"editor/exchange/dxf_in_cmd.cpp", "param", "kept setting: the DXF reading options the dialog shows again next time"},
    {"editor/exchange/dxf_in_cmd.cpp", "filled", "kept setting: whether the DXF reading options were filled once"},
    {"editor/exchange/spin_cmd.cpp", "g_errorWindow", "the window port the program sets and a test replaces"},
    {"editor/nets/assign_ccl_cmd.cpp", "g_dialog", "the dialog port a test sets in place of the window"},
    {"editor/nets/net_check_cmd.cpp", "spare",
     "the panel record a run without a main window writes in place of the panel's"},
    {"editor/nets/netlist_edit_cmd.cpp", "g_window", "the window port the program sets and a test replaces"},
    {"editor/nets/netlist_update_cmd.cpp", "g_window", "the window port the program sets and a test replaces"},
    {"editor/parts/pin_create_cmds.cpp", "spare",
     "the panel records a run without a main window writes in place of the panels'"},
};

TEST(CommandState, CommandFilesKeepNoMutableFileStateBeyondTheList) {
  const std::vector<tree::FileStaticState> found = tree::CommandFileState(TOLVA_SOURCE_DIR);
  std::map<std::pair<std::string, std::string>, const char*> allowed;
  for (const Allowed& a : kAllowed) allowed[{a.file, a.name}] = a.why;
  std::set<std::string> files;
  std::set<std::pair<std::string, std::string>> seen;
  for (const tree::FileStaticState& f : found) {
    files.insert(f.file);
    seen.insert({f.file, f.state.name});
    const auto it = allowed.find({f.file, f.state.name});
    EXPECT_TRUE(it != allowed.end()) << f.file << ":" << f.state.line << " keeps '" << f.state.name
                                     << "' in a mutable " << (f.state.local ? "static local" : "file-scope variable")
                                     << ": keep it in the run's state (FUNC_RunState) or list it here with why";
  }
  for (const Allowed& a : kAllowed)
    EXPECT_TRUE(seen.count({a.file, a.name})) << a.file << " no longer keeps '" << a.name << "': take it off the list";
  std::cout << found.size() << " mutable variables in " << files.size() << " command files\n";
}

// The reader on the forms a command file shows.
TEST(CommandState, TheReaderTellsStateFromConstantsTypesAndFunctions) {
  struct Case {
    const char* source;
    std::vector<std::string> names;
  } cases[] = {
      {"namespace {\nstruct State { int depth = 0; };\nstatic State g;\n}\n", {"g"}},
      {"struct S { int a; } gA, gB;", {"gA", "gB"}},
      {"int g_depth[2] = {};\nstd::string g_name;\nstd::mutex g_lock;", {"g_depth", "g_name", "g_lock"}},
      {"const char* g_text = \"x\";", {"g_text"}},
      {"thread_local int t_count;", {"t_count"}},
      {"int Foo::count = 0;", {"count"}},
      {"auto g_fn = [](int x) { return x; };", {"g_fn"}},
      {"int F() {\n  static int calls = 0;\n  static const int kLimit = 3;\n  return ++calls;\n}", {"calls"}},
      {"void F() { static std::vector<int> cache{1, 2}; }", {"cache"}},
      // Constants, types, aliases and functions.
      {"constexpr int kA = 1;\nconst int kB = 2;\nstatic const char* const kC = \"c\";\nconst char kD[] = \"d\";", {}},
      {"const std::map<int, const char*> kNames = {{1, \"a\"}};", {}},
      {"const auto kFn = [](int x) { return x; };", {}},
      {"struct State { int depth = 0; static int shared; };\nenum class Step { kA, kB };\nstruct Fwd;", {}},
      {"using Map = std::map<int, int>;\ntypedef int Word;\nnamespace fs = std::filesystem;", {}},
      {"int F(int a, int b);\nint G(int a) { int local = a; return local; }\nextern int g_elsewhere;", {}},
      {"static_assert(sizeof(int) == 4);\ntemplate <class T> T Twice(T v) { return v + v; }", {}},
      {"#define STATE int g_macro;\n// int g_comment;\nconst char* const kText = \"int g_literal;\";", {}},
      {"int F() { return static_cast<int>(1.5); }", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const tree::StaticState& s : tree::MutableStaticState(c.source)) names.push_back(s.name);
    EXPECT_EQ(names, c.names) << c.source;
  }
}

}  // namespace
