// The design's tables are found through the design a caller is given (TLV_Of,
// TLL_Of, TSZ_Of, TVT_Of), not through "the store opened last". The calls of
// the context-free getters that remain are in functions that hold no design
// context yet; their number may only fall. When it falls, lower the figure.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <regex>
#include <string>

#include "tests/tree/source_text.h"

namespace {

namespace fs = std::filesystem;

// The calls left in core/ and editor/; lowered each time they fall.
constexpr int kMostContextFreeCalls = 243;

int CountContextFree(const fs::path& root) {
  static const std::regex kCall(R"(\bT(?:LV_Get_TlvClass|LL_Get_TllClass|SZ_Get_TszClass|VT_Get_TvtClass)\s*\(\s*\))");
  int n = 0;
  for (const char* folder : {"core", "editor"}) {
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
      if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
      const std::string text = tree::WithoutComments(tree::ReadText(e.path()), tree::Literals::kEmpty);
      n += int(std::distance(std::sregex_iterator(text.begin(), text.end(), kCall), std::sregex_iterator()));
    }
  }
  return n;
}

TEST(TableLookups, FewerCallsFindATableWithoutTheirDesignThanBefore) {
  const int n = CountContextFree(TOLVA_SOURCE_DIR);
  EXPECT_LE(n, kMostContextFreeCalls) << "a new call finds a table through the session's design: pass the design "
                                         "context and use TLV_Of, TLL_Of, TSZ_Of or TVT_Of";
  if (n < kMostContextFreeCalls)
    std::cout << "context-free table lookups fell to " << n << ": lower kMostContextFreeCalls to it\n";
}

}  // namespace
