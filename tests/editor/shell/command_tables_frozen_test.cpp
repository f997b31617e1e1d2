// The shell's command tables as the editor builds them, compared line by line
// with a frozen copy (data/command_tables.inc): the command table as its
// lookups see it, the concurrent-design mode lists, which commands are
// unavailable, the shortcut pool's built-ins, both side-menu trees and the
// dialog commands (which ids have one, which refuse the side menu after) and
// the main menu's sections. A change to any of them shows here as the lines
// that differ. A change made on purpose (a command added) is taken into the
// copy by running this test with TOLVA_WRITE_COMMAND_TABLES naming the file
// to write, after reading the difference it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editor/shell/command_def.h"
#include "editor/shell/func_table.h"
#include "editor/shell/main_command.h"
#include "editor/shell/main_menu.h"
#include "editor/shell/shortcut_pool.h"
#include "editor/shell/side_menu_tables.h"
#include "platform/sjis.h"

namespace {

// Every id a table could hold: menu ids are 16-bit.
constexpr int kLastId = 65535;

std::string Text(const char* s) { return s ? s : "(null)"; }

std::vector<std::string> CommandRows() {
  std::vector<std::string> out;
  std::map<int, int> first_by_id, first_by_no;
  for (int i = 0; FuncTbl[i].menuId >= 0; ++i) {
    const FuncTblRec& r = FuncTbl[i];
    std::ostringstream line;
    line << "row " << i << ' ' << r.menuId << ' ' << r.funcNo << ' ' << r.level << ' '
         << static_cast<char>(FuncTblRoute[i]) << ' ' << (r.handler ? "handler" : "-") << ' ' << Text(r.name);
    out.push_back(line.str());
    first_by_id.emplace(r.menuId, i);
    first_by_no.emplace(r.funcNo, i);
  }
  for (auto [id, row] : first_by_id) out.push_back("id " + std::to_string(id) + " first row " + std::to_string(row));
  for (auto [no, row] : first_by_no) out.push_back("no " + std::to_string(no) + " first row " + std::to_string(row));
  return out;
}

std::vector<std::string> ModeLists() {
  std::vector<std::string> out;
  for (int id = 0; id <= kLastId; ++id) {
    const int alone = ROUTE_ModeList(id, 1);
    const int joined = ROUTE_ModeList(id, 2);
    if (alone || joined)
      out.push_back("mode " + std::to_string(id) + ' ' + std::to_string(alone) + ' ' + std::to_string(joined));
  }
  return out;
}

std::vector<std::string> Unavailable() {
  std::vector<std::string> out;
  for (int id = 0; id <= kLastId; ++id)
    if (ROUTE_IsUnavailable(id)) out.push_back("unavailable " + std::to_string(id));
  return out;
}

std::vector<std::string> Shortcuts() {
  std::vector<std::string> out;
  for (const UserButtonRec& r : SHORTCUT_BuiltInPool())
    out.push_back("shortcut " + std::to_string(r.group) + ' ' + std::to_string(r.commandId) + ' ' +
                  plat::FromSjis(r.caption) + '|' + plat::FromSjis(r.description));
  return out;
}

std::vector<std::string> SideMenu(int concurrent) {
  std::vector<std::string> out;
  const std::string tree = concurrent ? "member " : "single ";
  for (const SideMenuGroup* g = SIDEMENU_Table(concurrent); g->key != -1; ++g) {
    out.push_back(tree + "group " + std::to_string(g->key) + " parent " + std::to_string(g->parent));
    for (int i = 0; i < SIDEMENU_ItemCount(g); ++i) {
      const SideMenuItem& it = g->items[i];
      std::ostringstream line;
      line << tree << "  " << i << " [" << it.text << "] " << it.color << ' ' << it.menuId << ' ' << it.subGroup;
      out.push_back(line.str());
    }
  }
  return out;
}

// The ids with a dialog command on the UI thread, and those after which the
// side menu's selection is refused again.
std::vector<std::string> DialogEntries() {
  std::vector<std::string> out;
  const CommandRegistry& defs = COMMANDS_Editor();
  for (int id = 0; id <= kLastId; ++id)
    if (const CommandDef* s = defs.Find(id); s && s->ui.run)
      out.push_back("dialog " + std::to_string(id) + (defs.RefusesSideMenu(id) ? " refuses-side-menu" : ""));
  return out;
}

// The main menu: section, id and name of each item.
std::vector<std::string> MainMenu() {
  std::vector<std::string> out;
  const std::vector<MainMenuSection> menu = MAIN_MenuModel();
  for (size_t s = 0; s < menu.size(); ++s)
    for (const MainMenuItem& item : menu[s].items)
      out.push_back("menu " + std::to_string(s) + ' ' + std::to_string(item.id) + ' ' + Text(item.name));
  return out;
}

std::vector<std::string> AllTables() {
  std::vector<std::string> out;
  for (auto part : {CommandRows(), ModeLists(), Unavailable(), Shortcuts(), SideMenu(0), SideMenu(1), DialogEntries(), MainMenu()})
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The tables as they stood before they were made from the command definitions, one
// line per entry; the dialog lines are the cases of the dialog switch then,
// the menu lines the sections the command table's rows gave.
constexpr const char* kFrozen =
#include "tests/editor/shell/data/command_tables.inc"
    ;

std::vector<std::string> Frozen() {
  std::istringstream in(kFrozen);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// The lines one side has and the other lacks, at most a screenful.
std::string Difference(std::vector<std::string> a, std::vector<std::string> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::vector<std::string> only;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
  std::string out;
  for (size_t i = 0; i < only.size() && i < 20; ++i) out += "  " + only[i] + '\n';
  return out;
}

TEST(CommandTablesFrozen, EveryTableEqualsItsFrozenCopy) {
  const std::vector<std::string> want = Frozen();
  ASSERT_FALSE(want.empty()) << "the frozen copy is missing";
  const std::vector<std::string> got = AllTables();
  if (const char* path = std::getenv("TOLVA_WRITE_COMMAND_TABLES")) {
    std::ofstream out(path);
    out << "R\"frozen(\n";
    for (const std::string& line : got) out << line << '\n';
    out << ")frozen\"\n";
  }
  EXPECT_EQ(Difference(want, got), "") << "frozen lines the tables lack";
  EXPECT_EQ(Difference(got, want), "") << "table lines the frozen copy lacks";
  EXPECT_TRUE(got == want) << "the same lines in another order";
}

}  // namespace
