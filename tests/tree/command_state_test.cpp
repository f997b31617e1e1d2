// What a command keeps between its steps lives in its run's state
// (editor/shell/func_run_state.h), not in mutable file-scope or static local
// variables: a run that ends any way at all then leaves nothing behind, and
// no two runs share it. Every such variable left anywhere in editor/ is on
// the list in editor_state_allowed.cpp with why (a test's port, a window's
// state for the program's life, a kept setting, a read-only table, ...).
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/tree/editor_state_allowed.h"
#include "tests/tree/static_state.h"

namespace {

TEST(CommandState, EditorSourcesKeepNoMutableStaticStateBeyondTheList) {
  const std::vector<tree::FileStaticState> found = tree::EditorFileState(TOLVA_SOURCE_DIR);
  std::map<std::pair<std::string, std::string>, const char*> allowed;
  // One entry covers the static locals of one name in several functions.
  for (const tree::AllowedState& a : tree::EditorStateAllowed()) allowed[{a.file, a.name}] = a.why;
  std::set<std::string> files;
  std::set<std::pair<std::string, std::string>> seen;
  std::map<std::string, int> byWhy;
  for (const tree::FileStaticState& f : found) {
    files.insert(f.file);
    seen.insert({f.file, f.state.name});
    const auto it = allowed.find({f.file, f.state.name});
    EXPECT_TRUE(it != allowed.end()) << f.file << ":" << f.state.line << " keeps '" << f.state.name
                                     << "' in a mutable " << (f.state.local ? "static local" : "file-scope variable")
                                     << ": keep it in the run's state (FUNC_RunState) or list it with why";
    if (it != allowed.end()) ++byWhy[it->second];
  }
  for (const tree::AllowedState& a : tree::EditorStateAllowed())
    EXPECT_TRUE(seen.count({a.file, a.name})) << a.file << " no longer keeps '" << a.name << "': take it off the list";
  std::cout << found.size() << " mutable static variables in " << files.size() << " editor files\n";
  for (const auto& [why, n] : byWhy) std::cout << "  " << n << ": " << why << "\n";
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
      {"A& A::operator=(const A& o) {\n  static int copies = 0;\n  ++copies;\n  return *this;\n}", {"copies"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const tree::StaticState& s : tree::MutableStaticState(c.source)) names.push_back(s.name);
    EXPECT_EQ(names, c.names) << c.source;
  }
}

}  // namespace
