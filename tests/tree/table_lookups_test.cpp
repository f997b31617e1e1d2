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
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <string>

#include "tests/support/test_env.h"
#include "tests/tree/source_text.h"

namespace {

namespace fs = std::filesystem;

// Calls counted in core/ and editor/ outside the files listed.
constexpr int kMostContextFreeCalls = 64;
constexpr int kMostSessionFormCalls = 58;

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

// For each source file under core/ and editor/, the number 'count' gives for
// its text without comments and string literals (relative path, count), the
// files with none left out.
std::map<std::string, int> CountPerSource(const fs::path& root, const std::function<int(const std::string&)>& count) {
  std::map<std::string, int> calls;
  for (const char* folder : {"core", "editor"}) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
      const fs::path ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      if (const int n = count(tree::WithoutComments(tree::ReadText(e.path()), tree::Literals::kEmpty)))
        calls[fs::relative(e.path(), root).generic_string()] = n;
    }
  }
  return calls;
}

// The calls of the six getters in each source file under core/ and editor/
// (relative path, count); their declarations and definitions, comments and
// string literals count for nothing.
std::map<std::string, int> ContextFreeCalls(const fs::path& root) {
  static const std::regex kName(
      R"(\bT(?:LV_Get_TlvClass|LL_Get_TllClass|SZ_Get_TszClass|VT_Get_TvtClass|PL_Get_TplClass|TL_Get_TtlClass)\s*\(\s*\))");
  return CountPerSource(root, [](const std::string& text) {
    int n = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kName); it != std::sregex_iterator(); ++it) {
      // A return type before the name makes it the getter's own declaration.
      const size_t before = text.find_last_not_of(" \t\n", size_t(it->position()) - 1);
      if (before == std::string::npos || text[before] != '*') ++n;
    }
    return n;
  });
}

// The accessors that read one table through another (a line row's width
// through its aperture, a colour through its level) and the functions over
// them take the design; each keeps a form without it, over the session's
// design, for the UI thread and for callers not yet given their design. That
// form is told by its number of arguments.
struct SessionForm {
  const char* name;
  int arguments;
};

constexpr SessionForm kSessionForms[] = {
    {"TLL_Get_ZLinWidth", 2},        {"TLL_Get_ZLinTbl_color", 3},   {"TLL_Get_ZLinTbl_color_withLgnet", 4},
    {"TLL_GetTantenKeijyou", 2},     {"TPL_GetLineWidth", 2},        {"TPL_Get_PlnTblDsts_color", 3},
    {"TPL_Get_PlnTblDsts_color_withLgnet", 4}, {"TPL_GetTantenKeijyou", 2}, {"TTL_Get_TextLinWidth", 2},
    {"TTL_Get_TLtblTxtHeight", 2},   {"TTL_Get_TLtblDsts_color", 3}, {"TTL_GetTantenKeijyou", 2},
    {"TextLine_AptIsShape1", 2},     {"Get_TextLine_Size", 1},       {"PDL_GetLineWidth", 1},
    {"PDL_GetMinMaxPoint", 2},       {"PDL_FigVia2Flash", 4},        {"drcPdlLineDataSet", 2},
    {"drcPdlArcDataSet", 2},
};

// The number of arguments of the call whose '(' is at 'open'; -1 when the
// parentheses do not close.
int ArgumentCount(const std::string& text, size_t open) {
  int depth = 0, commas = 0;
  bool any = false;
  for (size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      if (--depth == 0) return any ? commas + 1 : 0;
    } else if (depth == 1) {
      if (c == ',') ++commas;
      else if (c != ' ' && c != '\t' && c != '\n') any = true;
    }
  }
  return -1;
}

// The calls of the session forms in each source file under core/ and editor/
// (relative path, count); their own declarations and definitions, comments
// and string literals count for nothing.
std::map<std::string, int> SessionFormCalls(const fs::path& root) {
  std::map<std::string, int> arguments;
  std::string alternatives;
  for (const SessionForm& f : kSessionForms) {
    arguments[f.name] = f.arguments;
    alternatives += (alternatives.empty() ? "" : "|") + std::string(f.name);
  }
  const std::regex names("\\b(" + alternatives + ")\\s*\\(");
  return CountPerSource(root, [&](const std::string& text) {
    int n = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), names); it != std::sregex_iterator(); ++it) {
      const size_t at = size_t(it->position());
      const size_t lineEnd = text.rfind('\n', at);
      const size_t lineStart = lineEnd == std::string::npos ? 0 : lineEnd + 1;
      if (tree::StandsDeclared(text.substr(lineStart, at - lineStart))) continue;
      if (ArgumentCount(text, at + size_t(it->length()) - 1) == arguments.at((*it)[1].str())) ++n;
    }
    return n;
  });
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

// What 'count' finds in one file of the text, planted alone under a root of
// its own.
int PlantedCount(const std::string& rootName, const std::string& file, const char* text,
                 std::map<std::string, int> (*count)(const fs::path&)) {
  const fs::path root = fs::path(tolva::test::TempDir()) / rootName;
  fs::remove_all(root);
  fs::create_directories((root / file).parent_path());
  std::ofstream(root / file) << text;
  const std::map<std::string, int> calls = count(root);
  return calls.count(file) ? calls.at(file) : 0;
}

class PlantedLookups : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedLookups, OnlyCallsCount) {
  EXPECT_EQ(PlantedCount("planted_table_lookups", "core/area/planted.h", GetParam().text, ContextFreeCalls),
            GetParam().found);
}

// Calls in the files listed for the getters count for nothing here either.
TEST(TableLookups, FewerCallsTakeTheSessionsFormOfAnAccessorThanBefore) {
  std::map<std::string, int> calls = SessionFormCalls(TOLVA_SOURCE_DIR);
  for (const Allowed& a : kAllowed) calls.erase(a.file);
  int n = 0;
  for (const auto& [file, count] : calls) n += count;
  EXPECT_LE(n, kMostSessionFormCalls) << "a new call reads a table through the session's design: pass the design "
                                         "context to the accessor";
  if (n < kMostSessionFormCalls)
    std::cout << "calls of the session's forms fell to " << n << ": lower kMostSessionFormCalls to it\n";
}

class PlantedSessionForms : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedSessionForms, OnlyCallsWithoutTheDesignCount) {
  EXPECT_EQ(PlantedCount("planted_session_forms", "editor/area/planted.cpp", GetParam().text, SessionFormCalls),
            GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PlantedSessionForms,
    ::testing::Values(
        // Without the design, arguments that are calls themselves.
        Planted{"int w = TLL_Get_ZLinWidth(TLL_Of(ctx), Row(a, b));\nint h = Get_TextLine_Size (t.no);\n", 2},
        // With it, and spread over lines.
        Planted{"int w = TLL_Get_ZLinWidth(ctx, TLL_Of(ctx),\n    Row(a, b));\nint h = Get_TextLine_Size(ctx, 3);\n", 0},
        // Declarations and definitions, comments and strings.
        Planted{"QNT_API int32_t TLL_Get_ZLinWidth(void* t, int32_t k);\n"
                "int32_t Get_TextLine_Size(int32_t no) { return 0; }\n"
                "// TPL_GetLineWidth(t, k)\nconst char* s = \"TTL_GetTantenKeijyou(t, k)\";\n",
                0}));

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
