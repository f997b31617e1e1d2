// The environment table is looked up on a design context everywhere; nothing
// keeps it for the process. Each entry of the list below would say why it
// still does; the list is empty.
#include "tests/tree/design_env.h"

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

// The file is compared as a whole string with the part of a violation's place before the colon, so
// it has to be spelled the way the finder writes paths.
struct Allowed {
  const char* file;
  const char* why;
};

const std::vector<Allowed> kAllowed = {};

// Cuts at the first colon: "editor/a.cpp:12" gives "editor/a.cpp". Without a colon, find returns
// npos and the whole string comes back.
std::string FileOf(const std::string& where) { return where.substr(0, where.find(':')); }

TEST(DesignEnvironment, NothingFindsTheTableWithoutAContextBeyondTheList) {
  std::map<std::string, const char*> allowed;
  for (const Allowed& a : kAllowed) allowed[a.file] = a.why;
  std::set<std::string> seen;
  for (const tree::Violation& v : tree::FindContextFreeEnvironment(TOLVA_SOURCE_DIR)) {
    seen.insert(FileOf(v.where));
    // EXPECT rather than ASSERT lets the loop go on, so one run names every place that is not on
    // the list.
    EXPECT_TRUE(allowed.count(FileOf(v.where))) << v.where << ": " << v.message;
  }
  // The check in the other direction: an entry whose file had no violation fails too, so the list
  // cannot keep outdated exceptions.
  for (const Allowed& a : kAllowed) EXPECT_TRUE(seen.count(a.file)) << a.file << " no longer needs its entry";
  const tree::EnvironmentLookups n = tree::CountEnvironmentLookups(TOLVA_SOURCE_DIR);
  std::cout << n.onOwnContext << " lookups on the caller's context, " << n.onSession << " on the session's\n";
}

struct Planted {
  const char* text;
  bool found;
};

// googletest finds this by argument-dependent lookup, so it has to stay in Planted's namespace;
// without it a failing case would show the struct's raw bytes instead of the planted text.
void PrintTo(const Planted& p, std::ostream* os) { *os << p.text; }

class PlantedEnvironment : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedEnvironment, IsFoundOnlyWhenItKeepsTheTableForTheProcess) {
  const fs::path root = fs::path(tolva::test::TempDir()) / "planted_env";
  // The cases use the same folder name, so whatever an earlier case or run left there goes first.
  fs::remove_all(root);
  fs::create_directories(root / "editor/shell");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the finder reads it.
  std::ofstream(root / "editor/shell/planted.cpp") << GetParam().text;
  const auto v = tree::FindContextFreeEnvironment(root);
  // The count is exact: a planted form reported twice fails as well. The message looks at v[0]
  // only when there is one.
  EXPECT_EQ(v.size(), GetParam().found ? 1u : 0u) << (v.empty() ? std::string() : v[0].where + ": " + v[0].message);
}

// The last case holds the old getter's name only in a comment and a string literal, so it fails if
// the finder matches raw text.
INSTANTIATE_TEST_SUITE_P(
    Forms, PlantedEnvironment,
    ::testing::Values(
        Planted{"int F() {\n  return ENV_GetLayers(ENV_GetENVClass());\n}\n", true},
        Planted{"int F() {\n  static EnvironTable* env = ENV_Of(DDM_SessionContext());\n  return 0;\n}\n", true},
        Planted{"namespace {\nEnvironTable* g_env = nullptr;\n}\n", true},
        Planted{"namespace {\nstd::atomic<EnvironTable*> g_env{nullptr};\n}\n", true},
        Planted{"namespace {\nconst EnvironTable* g_env;\n}\n", true},
        Planted{"void Keep(DDMContext* ctx) { g_page.Set(ENV_Of(ctx)); }\n", true},
        // Lookups on a context, and helpers that make one, keep nothing.
        Planted{"int F(DDMContext* ctx) {\n  EnvironTable* env = ENV_Of(ctx);\n  return env != nullptr;\n}\n", false},
        Planted{"EnvironTable* Env() { return ENV_Of(DDM_SessionContext()); }\n", false},
        Planted{"int32_t ENV_GetFraction(EnvironTable* env);\n", false},
        Planted{"// ENV_GetENVClass was the old getter.\nconst char* kText = \"ENV_GetENVClass\";\n", false}));

}  // namespace
