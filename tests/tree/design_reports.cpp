// The reading of design_reports.h: comments and literals are dropped, then
// function bodies are found by their braces.
#include "tests/tree/design_reports.h"
#include "tests/tree/command_defs.h"
#include "tests/tree/menu_ids.h"
#include "tests/tree/source_text.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <regex>
#include <sstream>

namespace tree {
namespace {

namespace fs = std::filesystem;

std::string Folder(const std::string& file) { return file.substr(0, file.rfind('/')); }

bool IsIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The name of the function whose header ends the text (its parameter list
// closed, then only qualifiers), or "" when the text is no function header.
std::string HeaderName(const std::string& head, std::string* owner) {
  size_t end = head.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return {};
  // Qualifiers and a trailing return type after the parameter list.
  static const std::regex tail(R"(\)\s*(?:(?:const|override|noexcept|final|mutable)\s*)*(?:->\s*[\w:<>\*&\s]+)?$)");
  std::smatch m;
  const std::string h = head.substr(0, end + 1);
  if (!std::regex_search(h, m, tail)) return {};
  // Back to the parameter list's opening parenthesis.
  size_t close = static_cast<size_t>(m.position(0));
  int depth = 0;
  size_t i = close + 1;
  while (i-- > 0) {
    if (h[i] == ')') ++depth;
    if (h[i] == '(' && --depth == 0) break;
  }
  if (i == static_cast<size_t>(-1) || i == 0) return {};
  size_t nameEnd = i;
  while (nameEnd > 0 && std::isspace(static_cast<unsigned char>(h[nameEnd - 1]))) --nameEnd;
  size_t nameStart = nameEnd;
  while (nameStart > 0 && IsIdent(h[nameStart - 1])) --nameStart;
  const std::string name = h.substr(nameStart, nameEnd - nameStart);
  // "x_(v) {" closing a constructor's member initialisers is no function of
  // its own: the body is the constructor's, named before the list's colon.
  size_t before = nameStart;
  while (before > 0 && std::isspace(static_cast<unsigned char>(h[before - 1]))) --before;
  const bool listColon = before > 0 && h[before - 1] == ':' && (before < 2 || h[before - 2] != ':');
  if (before > 0 && (h[before - 1] == ',' || listColon)) {
    for (size_t c = before; c-- > 0;) {
      if (h[c] != ':' || (c > 0 && h[c - 1] == ':') || (c + 1 < h.size() && h[c + 1] == ':')) continue;
      size_t p = c;
      while (p > 0 && std::isspace(static_cast<unsigned char>(h[p - 1]))) --p;
      if (p > 0 && h[p - 1] == ')') return HeaderName(h.substr(0, p), owner);
    }
    return {};
  }
  // "Class::Name(": the class it belongs to.
  owner->clear();
  if (nameStart >= 2 && h[nameStart - 1] == ':' && h[nameStart - 2] == ':') {
    size_t ownerStart = nameStart - 2;
    while (ownerStart > 0 && IsIdent(h[ownerStart - 1])) --ownerStart;
    *owner = h.substr(ownerStart, nameStart - 2 - ownerStart);
  }
  static const std::set<std::string> kNotFunctions = {"if", "for", "while", "switch", "catch", "return", "sizeof", ""};
  if (kNotFunctions.count(name) || std::isdigit(static_cast<unsigned char>(name[0]))) return {};
  return name;
}

}  // namespace

std::vector<HandlerRow> ReadHandlerRows(const fs::path& root) {
  std::vector<HandlerRow> rows;
  for (const DefLine& s : ReadCommandDefs(root)) rows.push_back({s.menuId, s.name, s.handler});
  return rows;
}

std::set<int> ReadModeList(const fs::path& root, const std::string& list) {
  static const std::map<std::string, std::string> flags = {{"kNormalOnly", "CMD_NORMAL_ONLY"},
                                                           {"kParentOnly", "CMD_PARENT_ONLY"},
                                                           {"kOthersWorking", "CMD_OTHERS_WORKING"},
                                                           {"kBeepOnly", "CMD_BEEP_ONLY"}};
  std::set<int> ids;
  const auto flag = flags.find(list);
  if (flag == flags.end()) return ids;
  const std::regex word("\\b" + flag->second + "\\b");
  for (const DefLine& s : ReadCommandDefs(root))
    if (std::regex_search(s.modes, word)) ids.insert(s.menuId);
  return ids;
}

namespace {

// The body of the shell's dialog command function, from its definition to
// the brace that closes it.
std::string ShellDialogBody(const std::string& text, const std::string& function) {
  const size_t at = text.find("int " + function + "(");
  if (at == std::string::npos) return {};
  size_t open = text.find('{', at), to = open + 1;
  for (int depth = 1; to < text.size() && depth > 0; ++to) {
    if (text[to] == '{') ++depth;
    if (text[to] == '}') --depth;
  }
  return text.substr(open, to - open);
}

}  // namespace

std::map<int, std::set<std::string>> ReadDialogEntries(const fs::path& root) {
  std::map<std::string, std::string> entries;  // entry name -> function
  const std::string table = WithoutComments(ReadText(root / "editor/shell_entries.cpp"), Literals::kEmpty);
  static const std::regex assign(R"(\be\.(\w+)\s*=\s*([A-Za-z_]\w*)\s*;)");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), assign); it != std::sregex_iterator(); ++it)
    entries[(*it)[1]] = (*it)[2];
  const std::string shell =
      WithoutComments(ReadText(root / "editor/shell/dialog_commands.cpp"), Literals::kEmpty);
  const std::map<std::string, int> ids = ReadMenuIds(root);
  // An area's function called straight (Owner<GbOutMain>), an entry of the
  // shell's table (ViaEntry<&ShellEntries::partTableDlgOpen>), or a dialog
  // command of the shell whose body names entries (e.dlgLevel or
  // kShellEntries.dlgLevel); "id == N ? e.a : ..." there names the function
  // of id N, and the ids it names none take the functions left.
  static const std::regex straight(R"(^\w+<\s*([A-Za-z_]\w*)\s*>$)");
  static const std::regex via(R"(^ViaEntry<\s*&ShellEntries::(\w+)\s*>$)");
  static const std::regex use(R"(\b(?:e|kShellEntries)\.(\w+))");
  static const std::regex choice(std::string(R"(id\s*==\s*)") + kMenuIdToken + R"(\s*\?\s*e\.(\w+))");
  std::map<int, std::set<std::string>> out;
  for (const DefLine& s : ReadCommandDefs(root)) {
    if (s.ui.empty()) continue;
    std::smatch m;
    if (std::regex_match(s.ui, m, via)) {
      if (entries.count(m[1])) out[s.menuId] = {entries[m[1]]};
      continue;
    }
    if (std::regex_match(s.ui, m, straight)) {
      out[s.menuId] = {m[1]};
      continue;
    }
    const std::string code = ShellDialogBody(shell, s.ui);
    std::set<std::string> functions;
    for (auto u = std::sregex_iterator(code.begin(), code.end(), use); u != std::sregex_iterator(); ++u)
      if (entries.count((*u)[1])) functions.insert(entries[(*u)[1]]);
    std::map<int, std::string> chosen;
    for (auto c = std::sregex_iterator(code.begin(), code.end(), choice); c != std::sregex_iterator(); ++c)
      if (entries.count((*c)[2])) chosen[MenuIdValue((*c)[1], ids)] = entries[(*c)[2]];
    std::set<std::string> left = functions;
    for (const auto& [id, f] : chosen) left.erase(f);
    out[s.menuId] = chosen.count(s.menuId) ? std::set<std::string>{chosen[s.menuId]} : left;
  }
  return out;
}

ReportReader::ReportReader(const fs::path& root) {
  for (const char* folder : {"editor", "core", "dialogs"}) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / folder)) {
      const fs::path& p = e.path();
      if (p.extension() != ".cpp" && p.extension() != ".h") continue;
      const std::string file = fs::relative(p, root).generic_string();
      if (file.rfind("core/concurrent/", 0) == 0) continue;  // the member client's own sending
      const std::string s = WithoutComments(ReadText(p), Literals::kEmpty);
      // The kinds of the open blocks: 'a' unnamed namespace, 'n' other
      // containers (namespaces, classes, extern blocks), 'x' anything else.
      std::vector<char> open;
      size_t last = 0;
      for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ';') {
          last = i + 1;
        } else if (s[i] == '}') {
          if (!open.empty()) open.pop_back();
          last = i + 1;
        } else if (s[i] == '{') {
          const std::string head = s.substr(last, i - last);
          const bool inContainer = std::all_of(open.begin(), open.end(), [](char k) { return k != 'x'; });
          std::string owner;
          const std::string name = inContainer ? HeaderName(head, &owner) : std::string();
          if (!name.empty()) {
            size_t j = i + 1;
            for (int depth = 1; j < s.size() && depth > 0; ++j) depth += s[j] == '{' ? 1 : s[j] == '}' ? -1 : 0;
            static const std::regex isStatic(R"((^|\s)static\s)");
            // An override is reached by its base's call from any file, even
            // in an unnamed namespace.
            static const std::regex isOverride(R"(\)\s*(?:const\s*)?(?:noexcept\s*)?override\b)");
            const bool local = (std::find(open.begin(), open.end(), 'a') != open.end() ||
                                std::regex_search(head, isStatic)) &&
                               !std::regex_search(head, isOverride);
            // The signature goes with the body: its parameter types name the
            // classes whose members the body calls.
            functions_.emplace(name, Function{file, owner, local, head + s.substr(i, j - i)});
            i = j - 1;
            last = j;
            continue;
          }
          static const std::regex unnamed(R"(namespace\s*$)");
          open.push_back(!inContainer ? 'x' : std::regex_search(head, unnamed) ? 'a' : 'n');
          last = i + 1;
        }
      }
    }
  }
}

size_t ReportReader::FunctionCount() const { return functions_.size(); }

std::string ReportReader::FileOf(const std::string& name) const {
  for (auto [it, end] = functions_.equal_range(name); it != end; ++it)
    if (!it->second.local) return it->second.file;
  return {};
}

std::vector<const ReportReader::Function*> ReportReader::Definitions(const std::string& name,
                                                                     const std::string& from) const {
  std::vector<const Function*> same, visible;
  for (auto [it, end] = functions_.equal_range(name); it != end; ++it) {
    if (it->second.file == from) same.push_back(&it->second);
    else if (!it->second.local) visible.push_back(&it->second);
  }
  return same.empty() ? visible : same;
}

std::set<std::string> ReportReader::Reports(const std::string& handler) const {
  static const std::regex call(R"(\bTZMC_UpdateData2?\s*\(\s*[^,]*,\s*([^,]*),\s*([^,]*),)");
  static const std::regex name(R"([A-Za-z_]\w*)");
  std::set<std::string> reports;
  std::set<const Function*> seen;
  std::vector<std::pair<const Function*, int>> todo;
  for (const Function* f : Definitions(handler, "")) todo.push_back({f, 0});
  while (!todo.empty()) {
    const auto [f, depth] = todo.back();
    todo.pop_back();
    if (!seen.insert(f).second) continue;
    for (auto it = std::sregex_iterator(f->body.begin(), f->body.end(), call); it != std::sregex_iterator(); ++it)
      reports.insert(f->file + ": " + (*it)[1].str() + ", " + (*it)[2].str());
    // The design sent whole (editor/shell/concurrent_carry.h).
    static const std::regex carry(R"(\bCONC_CarryDesign\s*\()");
    if (std::regex_search(f->body, carry)) reports.insert(f->file + ": kTzmcUpdate, kTzcDesignBytesCode");
    if (depth >= 12) continue;
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(f->body.begin(), f->body.end(), name); it != std::sregex_iterator(); ++it)
      names.insert((*it)[0]);
    // Names that many files give their own helpers are followed only within
    // the file: elsewhere they are other functions.
    static const std::set<std::string> kCommon = {"Run",  "Step",  "End",   "Paint", "Init",  "Start", "Close",
                                                  "Open", "Get",   "Set",   "Update", "Draw", "Show",  "Hide",
                                                  "Clear", "Reset", "Begin", "Finish", "Apply", "Report"};
    for (const std::string& n : names)
      for (const Function* g : Definitions(n, f->file)) {
        if (kCommon.count(n) && g->file != f->file) continue;
        // A member defined out of its class is reached from another folder
        // only by a function that names the class.
        if (!g->owner.empty() && Folder(g->file) != Folder(f->file) && !names.count(g->owner)) continue;
        if (g->file.rfind("editor/shell/", 0) == 0 || g->file.rfind("dialogs/", 0) == 0) continue;
        todo.push_back({g, depth + 1});
      }
  }
  return reports;
}

}  // namespace tree
