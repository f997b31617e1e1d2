// The tables made from a registry's command definitions.
//
// NOTES ON THE DESIGN
// (1) The mode lists are consulted in order and the first that holds the id
//     decides; the other-members list decides only while two or more members
//     are joined, so its ids that are also beep-only beep when the designer
//     is alone and the others run.
// (2) Lookups by menu id take the first definition, as the command table's do.
#include <algorithm>

#include "editor/shell/command_def.h"
#include "editor/shell/shortcut_pool.h"
#include "editor/shell/side_menu_tables.h"

void CommandRegistry::Add(std::span<const CommandDef> defs) {
  defs_.insert(defs_.end(), defs.begin(), defs.end());
  std::stable_sort(defs_.begin(), defs_.end(),
                   [](const CommandDef& a, const CommandDef& b) { return a.place < b.place; });
}

const CommandDef* CommandRegistry::Find(int menu_id) const {
  for (const CommandDef& s : defs_)
    if (s.menuId == menu_id) return &s;
  return nullptr;
}

std::vector<FuncTblRec> CommandRegistry::Rows() const {
  std::vector<FuncTblRec> rows;
  for (const CommandDef& s : defs_) rows.push_back(s.Row());
  rows.push_back(FuncTblRec{-1, 0, nullptr, 0, nullptr});
  return rows;
}

std::vector<FuncRoute> CommandRegistry::Routes() const {
  std::vector<FuncRoute> routes;
  for (const CommandDef& s : defs_) routes.push_back(s.route);
  return routes;
}

int CommandRegistry::ModeList(int id, int members) const {
  const CommandDef* s = Find(id);
  if (!s) return 0;
  if (s->modes & CMD_NORMAL_ONLY) return 1;
  if (s->modes & CMD_PARENT_ONLY) return 2;
  if (members >= 2 && (s->modes & CMD_OTHERS_WORKING)) return 3;
  if (s->modes & CMD_BEEP_ONLY) return 4;
  return 0;
}

int CommandRegistry::Unavailable(int id) const {
  const CommandDef* s = Find(id);
  if (!s) return 0;
  if (s->ui.ready) return s->ui.ready() ? 0 : 1;
  if (s->ui.run) return 0;
  // Rows the command thread runs: their handler.
  if (s->route == FUNC_ROUTE_T || s->route == FUNC_ROUTE_P) return s->handler ? 0 : 1;
  return 0;
}

int CommandRegistry::RunDialog(const DialogCall& call) const {
  const CommandDef* s = Find(call.id);
  return s && s->ui.run ? s->ui.run(call) : 0;
}

bool CommandRegistry::RefusesSideMenu(int id) const {
  const CommandDef* s = Find(id);
  return s && s->ui.refusesSideMenu;
}

std::vector<UserButtonRec> CommandRegistry::ShortcutPool() const { return SHORTCUT_PoolOf(defs_); }

std::vector<SideMenuGroup> CommandRegistry::SideMenu(int concurrent) const { return SIDEMENU_Build(defs_, concurrent); }
