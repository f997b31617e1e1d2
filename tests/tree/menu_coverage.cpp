// Reads the command table and the program tests' harness calls as text: the
// forms are few and literal (menu_coverage.h), so a reader can check a test
// file against them by eye.
#include "tests/tree/menu_coverage.h"
#include "tests/tree/command_defs.h"
#include "tests/tree/menu_ids.h"
#include "tests/tree/source_text.h"

#include <map>
#include <regex>

namespace tree {
namespace {

namespace fs = std::filesystem;

// A literal: a decimal id, or a string literal's text.
void AddLiteral(const std::string& literal, Driven* out) {
  if (literal.empty()) return;
  if (literal.front() == '"')
    out->captions.insert(literal.substr(1, literal.size() - 2));
  else
    out->ids.insert(std::stoi(literal));
}

}  // namespace

std::vector<CommandRow> ReadCommandRows(const fs::path& root) {
  const std::string menu = ReadText(root / "editor/shell/main_menu.cpp");
  std::smatch first;
  if (!std::regex_search(menu, first, std::regex(std::string(R"(kSections\[\]\s*=\s*\{\s*\{\s*)") + kMenuIdToken))) return {};
  const int firstMenuId = MenuIdValue(first[1], ReadMenuIds(root));
  int firstMenuRow = -1;
  std::vector<CommandRow> rows;
  for (const DefLine& s : ReadCommandDefs(root)) {
    CommandRow r;
    r.index = static_cast<int>(rows.size());
    r.menuId = s.menuId;
    r.name = s.name;
    r.handler = s.handler != "nullptr";
    r.route = s.route;
    if (firstMenuRow < 0 && r.menuId == firstMenuId) firstMenuRow = r.index;
    r.inMenu = firstMenuRow >= 0;
    rows.push_back(r);
  }
  return rows;
}

void ScanSource(const std::string& source, Driven* out) {
  const std::string text = WithoutComments(source, Literals::kKeep);
  // A run: MenuId(, Button(, Menu( or a helper whose name ends so, with the
  // id as its first argument or its second after the editor.
  const std::string run = R"re(\b\w*(?:MenuId|Button|Menu)\(\s*(?:\*?\w+\s*,\s*)?)re";
  static const std::regex call(run + R"re((\d+|"[^"]*")\s*[,)])re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
    AddLiteral((*it)[1], out);
  // Named ids count where the file runs them by that name.
  static const std::regex named(R"re(\b(kMenu\w*)\s*=\s*(\d+|"[^"]*"))re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it) {
    const std::regex use(run + (*it)[1].str() + "\\s*[,)]");
    if (std::regex_search(text, use)) AddLiteral((*it)[2], out);
  }
  // Table rows count where the file runs a row's .menu.
  static const std::regex runsRows(run + R"re([\w.>-]*\.menu\s*[,)])re");
  if (!std::regex_search(text, runsRows)) return;
  static const std::regex field(R"re(\.menu\s*=\s*(\d+|"[^"]*"))re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), field); it != std::sregex_iterator(); ++it)
    AddLiteral((*it)[1], out);
}

Driven ReadDriven(const fs::path& folder) {
  Driven d;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) ScanSource(ReadText(e.path()), &d);
  }
  return d;
}

std::set<int> ReachedRows(const std::vector<CommandRow>& rows, const Driven& driven) {
  std::map<int, int> byId;
  std::map<std::string, int> byCaption;
  for (const CommandRow& r : rows) {
    if (!r.inMenu) continue;
    byId.emplace(r.menuId, r.index);
    byCaption.emplace(r.name, r.index);
  }
  std::set<int> reached;
  for (int id : driven.ids)
    if (auto it = byId.find(id); it != byId.end()) reached.insert(it->second);
  for (const std::string& c : driven.captions)
    if (auto it = byCaption.find(c); it != byCaption.end()) reached.insert(it->second);
  return reached;
}

}  // namespace tree
