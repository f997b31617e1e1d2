/*
 * Finds code that would keep a page of the design, or the answer of a table lookup, from one call
 * to the next. The product folders are walked, each source has its comments and literals blanked,
 * and Scan then goes over the result twice: line by line for page pointer objects and page
 * followers, and once more through the mutable static variables that MutableStaticState lists. The
 * second pass uses the reported line numbers to index the same lines, which is why blanking a
 * comment must keep its line ends.
 */
#include "tests/tree/page_caches.h"

#include <regex>
#include <sstream>
#include <string>

#include "tests/tree/source_text.h"
#include "tests/tree/static_state.h"

namespace tree {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProduct[] = {"platform", "keyin", "core", "dialogs", "editor"};
// Compared as a prefix of the relative path. The closing dot covers page_followers.h and
// page_followers.cpp but not a longer name such as page_followers_x.cpp.
constexpr const char* kHome = "core/db/store/page_followers.";

// What a page of the design is held as, or how one is looked up.
const std::regex& PageHolder() {
  // The type names count only with a '*' after them and the lookups only with a '(', so "DataPH*
  // g_levels" matches and a bare mention of DataPH does not.
  static const std::regex r(
      R"(\bPagePointer\b|\b(?:DataPH|DataPHKey|SystemTable|EnvironTable|GrdObject|SymbolRec|LevelRec)\s*\*)"
      R"(|\b(?:DDM_Open_\w+|[A-Z]{2,4}_Get_?\w*Class|TBL_OpenTable|PGS_OpenCachedTable|FigOpenClassPage)\s*\()");
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The text with every comment blanked, its line ends kept, so that line
// numbers read on it are the file's; literals are emptied to their quotes.
std::string Blanked(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      // A backslash takes the next character with it, so an escaped quote does not end the
      // literal.
      for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
        if (text[i] == '\\') ++i;
      out += c;
      out += c;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      out += '\n';
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? text.size() : end + 2;
      for (; i < stop; ++i) out += text[i] == '\n' ? '\n' : ' ';
      // The inner loop stops one past the comment; without this step back the outer ++i would skip
      // a character of code.
      --i;
    } else {
      out += c;
    }
  }
  return out;
}

bool IsSource(const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".h"; }

void Scan(const std::string& name, const std::string& text, std::vector<Violation>* out) {
  // Matched on the line whatever the storage, so a PagePointer member of a struct is found too,
  // which MutableStaticState does not list. A name followed by '(', as in a function returning
  // one, does not match.
  static const std::regex pointerObject(R"(\bPagePointer\s+[A-Za-z_]\w*\s*(?:;|\{|=|\[))");
  static const std::regex follower(R"(\bDAM_FollowPage\s*\()");
  const std::vector<std::string> lines = Lines(text);
  auto at = [&](int lineNo) { return name + ":" + std::to_string(lineNo); };
  for (size_t i = 0; i < lines.size(); ++i) {
    if (std::regex_search(lines[i], pointerObject))
      out->push_back({at(int(i) + 1), "a page pointer kept by the process: look the page up on a design context"});
    if (std::regex_search(lines[i], follower))
      out->push_back({at(int(i) + 1), "follows a page for the process: look the page up on a design context"});
  }
  for (const StaticState& s : MutableStaticState(text)) {
    if (s.line < 1 || size_t(s.line) > lines.size()) continue;
    // The declaration may run on: its first line up to the end of the statement.
    std::string decl;
    // With "void* g_vias =" on one line and its DDM_Open_ViaTable call on the next, the first line
    // has no ';', so both are joined and the call is seen. Text after the ';' is cut off before
    // the match.
    for (size_t i = size_t(s.line) - 1; i < lines.size() && decl.find(';') == std::string::npos; ++i)
      decl += lines[i] + "\n";
    if (decl.find("PagePointer") != std::string::npos) continue;  // reported above
    if (std::regex_search(decl.substr(0, decl.find(';')), PageHolder()))
      out->push_back({at(s.line), "'" + s.name + "' keeps a page of the design (or a table lookup's answer) for the "
                                  "process: look it up on a design context each time"});
  }
}

}  // namespace

std::vector<Violation> FindProcessPageCaches(const fs::path& root) {
  std::vector<Violation> out;
  for (const char* folder : kProduct) {
    const fs::path dir = root / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file() || !IsSource(e.path())) continue;
      const std::string name = fs::relative(e.path(), root).generic_string();
      if (name.rfind(kHome, 0) == 0) continue;
      const std::string raw = ReadText(e.path());
      // A quick look at the raw text, comments included, spares files that hold neither the
      // blanking and the regular expressions.
      if (raw.find("Page") == std::string::npos && raw.find('*') == std::string::npos) continue;
      Scan(name, Blanked(raw), &out);
    }
  }
  return out;
}

}  // namespace tree
