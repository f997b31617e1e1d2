// The reader of record-kind predicates (see kind_predicates.h).
#include "tests/tree/kind_predicates.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>

#include "tests/tree/source_text.h"

namespace tree {
namespace {

namespace fs = std::filesystem;

// The lambda takes unsigned char because isspace is undefined for negative values, which bytes
// beyond ASCII can give. The base() call turns the reverse iterator into the position just past
// the last character kept.
std::string Trim(std::string s) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blank));
  s.erase(std::find_if_not(s.rbegin(), s.rend(), blank).base(), s.end());
  return s;
}

// The constant of one "value == kName" (either way round, in parentheses or
// not); empty when the term is anything else.
std::string ComparedKind(std::string term) {
  term = Trim(term);
  while (term.size() > 1 && term.front() == '(' && term.back() == ')') term = Trim(term.substr(1, term.size() - 2));
  // A constant is recognised by its spelling alone, a k followed by a capital. The other side may
  // be a name with members and indexes, such as p->kind, but not a call, so "FigIsArc(r)" matches
  // neither pattern.
  static const std::regex kValueFirst(R"(^[A-Za-z_][\w.\[\]]*(?:->\w+)*\s*==\s*(k[A-Z]\w*)$)");
  static const std::regex kKindFirst(R"(^(k[A-Z]\w*)\s*==\s*[A-Za-z_][\w.\[\]]*(?:->\w+)*$)");
  std::smatch m;
  if (std::regex_match(term, m, kValueFirst) || std::regex_match(term, m, kKindFirst)) return m[1];
  return {};
}

// The constants of an expression of such terms joined by ||; empty when any
// part is something else.
std::set<std::string> ComparedKinds(const std::string& expr) {
  std::set<std::string> kinds;
  size_t from = 0;
  while (true) {
    const size_t bar = expr.find("||", from);
    const std::string kind = ComparedKind(expr.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    // One foreign term discards the whole expression, since a partial set would make a different
    // predicate look like a copy. "k == kA && s == kB" has no || to split at, so it stays one term
    // and fails here.
    if (kind.empty()) return {};
    // The set drops order and duplicates, so "kA || kB" and "kB || kA" compare equal when used as
    // a key.
    kinds.insert(kind);
    if (bar == std::string::npos) return kinds;
    from = bar + 2;
  }
}

// The folders of product code.
const char* const kProductFolders[] = {"core", "editor", "dialogs", "keyin", "platform"};

}  // namespace

std::vector<KindPredicate> KindPredicates(const std::string& source) {
  // Literals are emptied so that code quoted inside a string is not read as a definition. Lines
  // are counted in this stripped text, so they match the source only while WithoutComments keeps
  // the newlines.
  const std::string text = WithoutComments(source, Literals::kEmpty);
  // bool Name(params without parentheses) [const] { return expression; }
  static const std::regex kFunction(R"(\bbool\s+(\w+)\s*\(([^()]*)\)\s*(?:const\s*)?\{\s*return\s+([^;{}]+);\s*\})");
  std::vector<KindPredicate> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kFunction); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    std::set<std::string> kinds = ComparedKinds(m[3]);
    if (kinds.empty()) continue;
    // Group 1 is the name, so when bool and the name stand on different lines the name's line is
    // the one given.
    const size_t at = static_cast<size_t>(m.position(1));
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    out.push_back({m[1], std::move(kinds), line});
  }
  return out;
}

std::vector<RepeatedPredicate> RepeatedKindPredicates(const fs::path& root, const std::vector<PredicateHome>& homes) {
  std::vector<RepeatedPredicate> out;
  // Homes need distinct sets: with two of the same set, the later replaces the earlier here, and
  // the earlier's own definition is then reported as a repeat.
  std::map<std::set<std::string>, PredicateHome> byKinds;
  for (const PredicateHome& h : homes) {
    bool found = false;
    for (const KindPredicate& p : KindPredicates(ReadText(root / h.file)))
      if (p.name == h.name) byKinds[p.kinds] = h, found = true;
    if (!found) out.push_back({h.file, {h.name, {}, 0}, h});
  }
  std::vector<fs::path> files;
  for (const char* folder : kProductFolders) {
    // The iterator would throw on a folder that does not exist, and small test trees hold only
    // some of these.
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(fs::relative(e.path(), root));
    }
  }
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& rel : files) {
    const std::string file = rel.generic_string();
    for (const KindPredicate& p : KindPredicates(ReadText(root / rel))) {
      const auto home = byKinds.find(p.kinds);
      // Only the home's own definition is passed over, by file and name together. A second
      // function with the same set in the home's file is still reported.
      if (home == byKinds.end() || (home->second.file == file && home->second.name == p.name)) continue;
      out.push_back({file, p, home->second});
    }
  }
  return out;
}

}  // namespace tree
