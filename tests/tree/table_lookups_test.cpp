// The design's tables are found through the design a caller is given (TLV_Of,
// TLL_Of, TSZ_Of, TVT_Of, TPL_Of, TTL_Of), not through "the store opened
// last". The getters without a context stay for code of the UI thread that
// works on the session's design; the files listed below call them, each for
// the reason given, and an entry whose file no longer calls them fails until
// it goes. The calls elsewhere are in functions that hold no design context
// yet; their number may only fall. When it falls, lower the figure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <string>

#include "tests/support/test_env.h"
#include "tests/tree/source_text.h"

namespace {

namespace fs = std::filesystem;

// Calls counted in core/ and editor/ outside the files listed.
constexpr int kMostContextFreeCalls = 163;

struct Allowed {
  const char* file;
  const char* why;
};

const Allowed kAllowed[] = {
    {"editor/exchange/dsn_level_panel_model.cpp",
     "the routing-tool export's level panel is filled and read on the UI thread, for the design the window shows"},
    {"editor/nets/part_update_dialog.cpp",
     "the part update dialog fills its line-number list on the UI thread as it opens, from the design the window "
     "shows"},
    {"editor/shell/btn_bar.cpp",
     "the button bar's lists run on the UI thread (a command-thread caller waits for it) and show the design the "
     "window shows"},
};

// The calls of the six getters in each source file under core/ and editor/
// (relative path, count); their declarations and definitions, comments and
// string literals count for nothing.
std::map<std::string, int> ContextFreeCalls(const fs::path& root) {
  static const std::regex kName(
      R"(\bT(?:LV_Get_TlvClass|LL_Get_TllClass|SZ_Get_TszClass|VT_Get_TvtClass|PL_Get_TplClass|TL_Get_TtlClass)\s*\(\s*\))");
  std::map<std::string, int> calls;
  for (const char* folder : {"core", "editor"}) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
      const fs::path ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string text = tree::WithoutComments(tree::ReadText(e.path()), tree::Literals::kEmpty);
      int n = 0;
      for (auto it = std::sregex_iterator(text.begin(), text.end(), kName); it != std::sregex_iterator(); ++it) {
        // A return type before the name makes it the getter's own declaration.
        const size_t before = text.find_last_not_of(" \t\n", size_t(it->position()) - 1);
        if (before == std::string::npos || text[before] != '*') ++n;
      }
      if (n) calls[fs::relative(e.path(), root).generic_string()] = n;
    }
  }
  return calls;
}

TEST(TableLookups, FewerCallsFindATableWithoutTheirDesignThanBefore) {
  std::map<std::string, int> calls = ContextFreeCalls(TOLVA_SOURCE_DIR);
  for (const Allowed& a : kAllowed) {
    EXPECT_TRUE(calls.count(a.file)) << a.file << " no longer needs its entry";
    calls.erase(a.file);
  }
  int n = 0;
  for (const auto& [file, count] : calls) n += count;
  EXPECT_LE(n, kMostContextFreeCalls) << "a new call finds a table through the session's design: pass the design "
                                         "context and use TLV_Of, TLL_Of, TSZ_Of, TVT_Of, TPL_Of or TTL_Of";
  if (n < kMostContextFreeCalls)
    std::cout << "context-free table lookups fell to " << n << ": lower kMostContextFreeCalls to it\n";
}

struct Planted {
  const char* text;
  int found;
};

void PrintTo(const Planted& p, std::ostream* os) { *os << p.text; }

class PlantedLookups : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedLookups, OnlyCallsCount) {
  const fs::path root = fs::path(tolva::test::TempDir()) / "planted_table_lookups";
  fs::remove_all(root);
  fs::create_directories(root / "core/area");
  std::ofstream(root / "core/area/planted.h") << GetParam().text;
  const std::map<std::string, int> calls = ContextFreeCalls(root);
  EXPECT_EQ(calls.count("core/area/planted.h") ? calls.at("core/area/planted.h") : 0, GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PlantedLookups,
    ::testing::Values(
        // Calls of each getter, spaced as written anywhere, in a header too.
        Planted{"void* a = TLL_Get_TllClass();\nint w = Width(TPL_Get_TplClass ( ), 1);\n"
                "inline bool F() { return TTL_Get_TtlClass() && TSZ_Get_TszClass() && TVT_Get_TvtClass() &&\n"
                "  TLV_Get_TlvClass(); }\n",
                6},
        // The getters' own declarations and definitions.
        Planted{"QNT_API void* TPL_Get_TplClass();\nDataPH* TLV_Get_TlvClass() { return nullptr; }\n", 0},
        // Comments, strings and the context-taking lookups.
        Planted{"// TLV_Get_TlvClass() was used here.\nconst char* s = \"TVT_Get_TvtClass()\";\n"
                "void* t = TLL_Of(ctx);\n",
                0}));

}  // namespace
