#include "tests/tree/edit_path.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <utility>

#include "tests/tree/command_defs.h"
#include "tests/tree/source_text.h"

namespace tree {

namespace {

namespace fs = std::filesystem;

// The member client's report calls, the figure frame's redraw request, the
// signal selection's reports and the by-flag walks' one-record report that
// wrap them; in-use marking (markers named with a suffix too, and a record's
// in-use bit set by hand); the view's
// invalidations and the figure frame's repaints that wrap them. The first
// two make a function a hold of its own (HoldCallName).
const std::regex& OwnEditCallName() {
  static const std::regex r(
      R"(\b(TZMC_UpdateData2?|FigRedrawNotice|DDM_\w*(?:Inuse|InUse)\w*|VPT_Invalidate|VIEW_Invalidate|)"
      R"(FigRepaintView|FigInvalidateRect|DDM_Sig_DispUpdate|SigSelNotifyTzm|SigSelUpdateTzm)\s*\(|)"
      R"(\b(by_flag::Report)\s*<|)"
      R"(\b(status\s*\|=\s*\(?\s*kFigInUse)\b)");
  return r;
}

// The calls that tell the members or mark records in use.
const std::regex& HoldCallName() {
  static const std::regex r(
      R"(\b(TZMC_UpdateData2?|FigRedrawNotice|DDM_\w*(?:Inuse|InUse)\w*|SigSelNotifyTzm|SigSelUpdateTzm)\s*\(|)"
      R"(\b(by_flag::Report)\s*<|)"
      R"(\b(status\s*\|=\s*\(?\s*kFigInUse)\b)");
  return r;
}

// A function defined in the file outside any class, with its body's span.
struct Defined {
  std::string name;
  size_t bodyBegin, bodyEnd;
  bool visible;  // in the global namespace and not static: other files call it by its bare name
};

bool IsKeyword(const std::string& w) {
  static const char* const kWords[] = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype",
                                       "alignof", "static_assert", "noexcept", "requires", "operator"};
  for (const char* k : kWords)
    if (w == k) return true;
  return false;
}

// The index just past the brace that closes the one at 'open', or npos.
size_t Closing(const std::string& text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}' && --depth == 0) return i + 1;
  }
  return std::string::npos;
}

// The functions the text defines outside classes. A function of a namespace
// is called qualified (by_flag::Report) or kept to its file: not visible.
std::vector<Defined> Functions(const std::string& text) {
  static const std::regex head(R"(([A-Za-z_]\w*)\s*\([^;{}]*\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?$)");
  static const std::regex ns(R"((?:^|\s)namespace(\s+[\w:]+)?\s*$)");
  static const std::regex init(R"(\)\s*:[^:])");
  static const std::regex hidden(R"(\bstatic\b)");
  std::vector<Defined> out;
  int namespaces = 0;  // open namespace braces: any other brace is passed over whole
  size_t statementStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ';') statementStart = i + 1;
    if (ch == '}') {
      if (namespaces > 0) --namespaces;
      statementStart = i + 1;
    }
    if (ch != '{') continue;
    const std::string before = text.substr(statementStart, i - statementStart);
    std::smatch m;
    if (std::regex_search(before, m, ns)) {
      ++namespaces;
      statementStart = i + 1;
      continue;
    }
    const size_t end = Closing(text, i);
    if (end == std::string::npos) break;
    if (std::regex_search(before, m, head) && !IsKeyword(m[1].str()) && !std::regex_search(before, init)) {
      // A member defined outside its class is no free function.
      const size_t at = static_cast<size_t>(m.position(1));
      const size_t prev = at == 0 ? std::string::npos : before.find_last_not_of(" \t\n", at - 1);
      if (prev == std::string::npos || prev == 0 || before.compare(prev - 1, 2, "::") != 0)
        out.push_back({m[1].str(), i, end, namespaces == 0 && !std::regex_search(before, hidden)});
    }
    // A body, class or initialiser is passed over whole.
    i = end - 1;
    statementStart = end;
  }
  return out;
}

struct EditorFile {
  std::string name;  // from the root
  std::string text;  // without comments, literals emptied
};

bool InShell(const std::string& name) { return name.rfind("editor/shell/", 0) == 0; }

// The names the text calls: each name followed by an opening parenthesis.
std::set<std::string> CalledNames(const std::string& text) {
  std::set<std::string> out;
  for (size_t i = 0; i < text.size();) {
    if (!(std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '_')) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
    size_t next = end;
    while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
    if (next < text.size() && text[next] == '(') out.insert(text.substr(i, end - i));
    i = end;
  }
  return out;
}

// The shell files a command reaches: those defining a handler the command
// definitions name, and those defining a function a command area's file or
// a reached shell file calls, through any number of calls. The rest of the
// shell (the engine, the windows, the view) runs no command's edit.
std::set<std::string> ShellReached(const fs::path& root, const std::vector<EditorFile>& files) {
  std::set<std::string> handlers;
  for (const DefLine& d : ReadCommandDefs(root))
    if (d.handler != "nullptr") handlers.insert(d.handler);
  std::map<std::string, std::set<std::string>> defines;  // shell file -> visible names
  for (const EditorFile& f : files)
    if (InShell(f.name))
      for (const Defined& d : Functions(f.text))
        if (d.visible) defines[f.name].insert(d.name);
  std::set<std::string> reached;
  std::set<std::string> called = handlers;
  std::set<std::string> scanned;
  for (bool grew = true; grew;) {
    grew = false;
    for (const EditorFile& f : files)
      if ((!InShell(f.name) || reached.count(f.name)) && scanned.insert(f.name).second) {
        const std::set<std::string> names = CalledNames(f.text);
        called.insert(names.begin(), names.end());
      }
    for (const auto& [file, names] : defines) {
      if (reached.count(file)) continue;
      for (const std::string& n : names)
        if (called.count(n)) {
          reached.insert(file);
          grew = true;
          break;
        }
    }
  }
  return reached;
}

// The command areas' files and the shell files a command reaches.
std::vector<EditorFile> EditorFiles(const fs::path& root) {
  std::vector<fs::path> paths;
  const fs::path editor = root / "editor";
  if (!fs::is_directory(editor)) return {};
  for (const auto& e : fs::recursive_directory_iterator(editor)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) paths.push_back(e.path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<EditorFile> all;
  for (const fs::path& p : paths)
    all.push_back({fs::relative(p, root).generic_string(), WithoutComments(ReadText(p), Literals::kEmpty)});
  const std::set<std::string> reached = ShellReached(root, all);
  std::vector<EditorFile> out;
  for (EditorFile& f : all)
    if (!InShell(f.name) || reached.count(f.name)) out.push_back(std::move(f));
  return out;
}

// Each match of the pattern in the text that is a call (not a definition
// or declaration), with its line and the called name (the first group that
// matched).
// With 'unqualified', a name called on an object or through a scope
// ("r.Phase(", "ns::Report(") is another function of that name.
void Calls(const EditorFile& f, const std::regex& pattern, std::vector<OwnEditCall>& out, bool unqualified = false) {
  const std::string& text = f.text;
  int lineNo = 1;
  size_t lineStart = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    const size_t at = static_cast<size_t>(it->position(0));
    for (size_t i = lineStart; i < at; ++i)
      if (text[i] == '\n') ++lineNo, lineStart = i + 1;
    if (StandsDeclared(text.substr(lineStart, at - lineStart))) continue;
    if (unqualified && at > 0 && (text[at - 1] == '.' || text[at - 1] == ':' || text[at - 1] == '>')) continue;
    for (size_t g = 1; g < it->size(); ++g)
      if ((*it)[g].matched) {
        out.push_back({f.name, lineNo, (*it)[g].str()});
        break;
      }
  }
}

// One alternation of the names as calls.
std::regex CallsOf(const std::set<std::string>& names) {
  std::string alt;
  for (const std::string& n : names) alt += (alt.empty() ? "" : "|") + n;
  return std::regex("\\b(" + alt + ")\\s*\\(");
}

}  // namespace

std::vector<OwnEditCall> FindOwnEditCalls(const fs::path& root) {
  const std::vector<EditorFile> files = EditorFiles(root);
  std::vector<OwnEditCall> out;
  for (const EditorFile& f : files) Calls(f, OwnEditCallName(), out);

  // The holds of their own: a function other files can call whose body
  // tells the members or marks records in use (directly or through another
  // such function) is such a call where another file calls it. Repaints
  // alone are view updates any command may ask for.
  std::map<std::string, std::string> wrappers;  // visible name -> defining file
  std::set<std::pair<std::string, std::string>> local;  // file, name kept to it
  std::set<std::string> open;  // files whose functions any file may call
  for (const OwnEditFile& a : OwnEditFilesAllowed())
    if (a.callers) open.insert(a.file);
  std::vector<std::pair<const EditorFile*, Defined>> defined;
  for (const EditorFile& f : files)
    if (!open.count(f.name))
      for (const Defined& d : Functions(f.text)) defined.push_back({&f, d});
  for (bool grew = true; grew;) {
    grew = false;
    std::set<std::string> names;
    for (const auto& [n, file] : wrappers) names.insert(n);
    for (const auto& [f, d] : defined) {
      if (d.visible ? wrappers.count(d.name) > 0 : local.count({f->name, d.name}) > 0) continue;
      std::set<std::string> reach = names;
      for (const auto& [file, n] : local)
        if (file == f->name) reach.insert(n);
      const std::string body = f->text.substr(d.bodyBegin, d.bodyEnd - d.bodyBegin);
      const bool holds =
          std::regex_search(body, HoldCallName()) || (!reach.empty() && std::regex_search(body, CallsOf(reach)));
      if (!holds) continue;
      if (d.visible)
        wrappers[d.name] = f->name;
      else
        local.insert({f->name, d.name});
      grew = true;
    }
  }
  if (!wrappers.empty()) {
    std::set<std::string> names;
    for (const auto& [n, file] : wrappers) names.insert(n);
    const std::regex pattern = CallsOf(names);
    for (const EditorFile& f : files) {
      std::vector<OwnEditCall> found;
      Calls(f, pattern, found, true);
      for (const OwnEditCall& c : found)
        if (wrappers[c.call] != f.name) out.push_back(c);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const OwnEditCall& a, const OwnEditCall& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  return out;
}

}  // namespace tree
