/*
 * Checks how sources reach the environment table, in two separate passes over comment-free text.
 * The first reports lines that call the process-wide getter or keep the table in long-lived
 * storage; the second counts ENV_Of calls, split by whether they are given the session's context.
 * Both go through EachSource, which skips absent folders and names files relative to the root. The
 * first judges single lines, while the second matches over the whole file, so a call broken across
 * lines still counts there.
 */
#include "tests/tree/design_env.h"

#include <regex>
#include <string>

#include "tests/tree/source_text.h"

namespace tree {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProduct[] = {"platform", "keyin", "core", "dialogs", "editor"};
// These folders are searched for violations but do not enter the lookup counts.
constexpr const char* kAlsoScanned[] = {"bench", "tests"};

struct Rule {
  std::regex pattern;
  const char* message;
};

const std::vector<Rule>& Rules() {
  // A type that holds the table: a pointer to it, or an atomic one.
  static const std::string kHolder =
      R"((?:std::atomic\s*<\s*(?:const\s+)?EnvironTable\s*\*\s*>|(?:const\s+)?EnvironTable\s*\*\s*(?:const\s+)?))";
  // Built once, on first use, after kHolder, which two patterns include. The namespace-scope
  // pattern allows no leading space: "EnvironTable* g_t;" at column one matches, an indented local
  // does not.
  static const std::vector<Rule> rules = {
      {std::regex(R"(\bENV_GetENVClass\b)"),
       "the process-wide environment getter: look the table up on a design context (ENV_Of)"},
      {std::regex(R"(\b(?:static|thread_local)\s+)" + kHolder + R"(\s*\w+\s*(?:=|;|\{))"),
       "keeps the environment table in a variable of static storage: look it up on a context each time"},
      {std::regex(R"(^)" + kHolder + R"(\s*\w+\s*(?:=|;|\{))"),
       "keeps the environment table in a variable of namespace scope: look it up on a context each time"},
      {std::regex(R"(\.Set\s*\(\s*(?:ENV_Of|DDM_Open_EnvironTable)\s*\()"),
       "keeps the environment table in a page pointer of the process: look it up on a context each time"},
  };
  return rules;
}

bool IsSource(const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".h"; }

template <class F>
void EachSource(const fs::path& root, const char* folder, F f) {
  const fs::path dir = root / folder;
  if (!fs::exists(dir)) return;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || !IsSource(e.path())) continue;
    const std::string name = fs::relative(e.path(), root).generic_string();
    // With position 0, rfind tests only the prefix, so tests/tree/ is left out while the rest of
    // tests is scanned.
    if (name.rfind("tests/tree/", 0) == 0) continue;
    f(name, WithoutComments(ReadText(e.path()), Literals::kEmpty));
  }
}

void Scan(const std::string& name, const std::string& text, std::vector<Violation>* out) {
  size_t start = 0;
  int lineNo = 0;
  // The <= lets empty text and the piece after a final line break count as a line; the last pass
  // sets start to size + 1, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    ++lineNo;
    // The expressions are slow on the whole tree: only lines that name the
    // table or the getter go to them.
    if (line.find("ENV_GetENVClass") != std::string::npos || line.find("EnvironTable") != std::string::npos ||
        line.find("ENV_Of") != std::string::npos || line.find("DDM_Open_EnvironTable") != std::string::npos)
      for (const Rule& r : Rules())
        if (std::regex_search(line, r.pattern)) out->push_back({name + ":" + std::to_string(lineNo), r.message});
    start = end + 1;
  }
}

int Count(const std::string& text, const std::regex& r) {
  return int(std::distance(std::sregex_iterator(text.begin(), text.end(), r), std::sregex_iterator()));
}

}  // namespace

std::vector<Violation> FindContextFreeEnvironment(const fs::path& root) {
  std::vector<Violation> out;
  auto scan = [&](const std::string& name, const std::string& text) {
    // Each rule needs a name containing "Environ" or "ENV_", so files without either can be passed
    // over with no loss.
    if (text.find("Environ") != std::string::npos || text.find("ENV_") != std::string::npos) Scan(name, text, &out);
  };
  for (const char* folder : kProduct) EachSource(root, folder, scan);
  for (const char* folder : kAlsoScanned) EachSource(root, folder, scan);
  return out;
}

EnvironmentLookups CountEnvironmentLookups(const fs::path& root) {
  static const std::regex any(R"(\bENV_Of\s*\()");
  static const std::regex session(R"(\bENV_Of\s*\(\s*DDM_SessionContext\s*\(\s*\)\s*\))");
  EnvironmentLookups n;
  for (const char* folder : kProduct)
    EachSource(root, folder, [&](const std::string&, const std::string& text) {
      if (text.find("ENV_Of") == std::string::npos) return;
      // Each session match is also a match of the general pattern, so the difference cannot go
      // negative: "ENV_Of(DDM_SessionContext()); ENV_Of(ctx);" gives 2 and 1, hence one of each
      // kind.
      const int all = Count(text, any), onSession = Count(text, session);
      n.onSession += onSession;
      n.onOwnContext += all - onSession;
    });
  return n;
}

}  // namespace tree
