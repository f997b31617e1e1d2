// No page of the design is kept for the process: tables and class pages are
// looked up on a design context (or the session's) each time. Each entry of
// the list below says why its file still keeps something across calls.
#include "tests/tree/page_caches.h"

#include <gtest/gtest.h>

#include <fstream>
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

// An entry covers every finding in its file, so its reason has to account for all that the file
// keeps. The test compares the path alone; the reason is for the reader.
const std::vector<Allowed> kAllowed = {
    {"core/db/store/page_store.cpp",
     "names, only while an index beside the store is read, the reader's list that the thread's lookups are added "
     "to (what the index watches through the change journal); it keeps no page across calls"},
    {"core/editops/fig_taper_upkeep.cpp",
     "keeps the tapers taken off a line until its take-back, by the line's page; the follower only drops them when "
     "that page goes, it caches no page"},
};

// Cuts "core/a.cpp:12" to "core/a.cpp", the form in which the list gives its paths.
std::string FileOf(const std::string& where) { return where.substr(0, where.find(':')); }

// Checks both ways: a finding in an unlisted file fails, and so does an entry whose file gives no
// finding, so an entry cannot outlive its need.
TEST(ProcessPageCaches, NoPageOfTheDesignIsKeptForTheProcessBeyondTheList) {
  std::map<std::string, const char*> allowed;
  for (const Allowed& a : kAllowed) allowed[a.file] = a.why;
  std::set<std::string> seen;
  for (const tree::Violation& v : tree::FindProcessPageCaches(TOLVA_SOURCE_DIR)) {
    seen.insert(FileOf(v.where));
    EXPECT_TRUE(allowed.count(FileOf(v.where))) << v.where << ": " << v.message;
  }
  for (const Allowed& a : kAllowed) EXPECT_TRUE(seen.count(a.file)) << a.file << " no longer needs its entry";
}

struct Planted {
  const char* text;
  bool found;
};

// Shows the planted source itself when a case fails, since the cases carry no names.
void PrintTo(const Planted& p, std::ostream* os) { *os << p.text; }

class PlantedPageCache : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedPageCache, IsFoundOnlyWhenItKeepsAPageForTheProcess) {
  const fs::path root = fs::path(tolva::test::TempDir()) / "planted_page_cache";
  // Starts from an empty root, so that only this case's text is counted.
  fs::remove_all(root);
  fs::create_directories(root / "core/tables");
  // The stream is a temporary, closed at the end of the statement, so the finder reads the whole
  // text.
  std::ofstream(root / "core/tables/planted.cpp") << GetParam().text;
  const auto v = tree::FindProcessPageCaches(root);
  // The count is exact because "PagePointer g_module;" is both a pointer object and a mutable
  // static, and Scan must report it once. The message reads v[0] only when there is one.
  EXPECT_EQ(v.size(), GetParam().found ? 1u : 0u) << (v.empty() ? std::string() : v[0].where + ": " + v[0].message);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PlantedPageCache,
    ::testing::Values(
        Planted{"namespace {\nPagePointer g_module;\n}\n", true},
        Planted{"struct State {\n  int n = 0;\n  PagePointer currentPart;\n};\n", true},
        Planted{"void Keep(DDMContext* ctx) {\n  static int key;\n  DAM_FollowPage(&key, Moved, DDM_Open_SystemTable(ctx));\n}\n",
                true},
        Planted{"namespace {\nDataPH* g_levels = nullptr;\n}\n", true},
        Planted{"namespace {\nstd::atomic<DataPH*> g_apertures{nullptr};\n}\n", true},
        Planted{"void* Lines() {\n  static void* t = TLL_Get_TllClass();\n  return t;\n}\n", true},
        Planted{"namespace {\nvoid* g_vias =\n    DDM_Open_ViaTable(DDM_SessionContext());\n}\n", true},
        Planted{"namespace {\nstd::atomic<GrdObject*> g_grid{nullptr};\n}\n", true},
        // Lookups on a context each time, and constants, keep nothing.
        Planted{"DataPH* Levels(DDMContext* ctx) {\n  DataPH* t = DDM_Open_LevelTable(ctx);\n  return t;\n}\n", false},
        Planted{"void* TLL_Get_TllClass() { return LF_OfSession(kLine); }\n", false},
        Planted{"namespace {\nconst LineFamily kLine{kPageCodeLineTable, kDdmLineLineTable};\n}\n", false},
        Planted{"// PagePointer g_module; was the old cache.\nconst char* kText = \"PagePointer g_x;\";\n", false},
        Planted{"/* a block\n   comment */\nnamespace {\nint g_count = 0;\n}\n", false}));

}  // namespace
