// A menu command declared once: its command-table row and route, the
// concurrent-design lists that hold it, its shortcut-pool entry, its side-menu
// rows and what it runs on the UI thread. Every table the shell keeps per
// command (the command table, the mode lists, the shortcut pool, the side
// menu, the dialog commands and which commands are there) is made from the
// definitions a registry holds. Each area of the editor keeps its definitions beside its
// handlers (editor/<area>/<area>_command_defs.h); editor/command_table.cpp
// puts them together.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "editor/shell/func_table.h"
#include "editor/shell/shell_entries.h"
#include "platform/msgbox.h"

struct DDMContext;
struct WpsHeader;
struct SideMenuGroup;
struct UserButtonRec;

// The concurrent-design lists that hold a command, as flags (the router's
// ROUTE_ModeList consults them in this order).
enum CommandModes : uint8_t {
  CMD_NORMAL_ONLY = 1,     // refused in concurrent design
  CMD_PARENT_ONLY = 2,     // run by the parent only
  CMD_OTHERS_WORKING = 4,  // refused while two or more members are joined
  CMD_BEEP_ONLY = 8,       // refused with a beep
};

// How a side-menu row shows to a member of a concurrent design (flags).
enum MemberLook : uint8_t {
  MEMBER_AS_SINGLE = 0,
  MEMBER_DROPPED = 1,     // the row is left out
  MEMBER_NO_COMMAND = 2,  // shown, starts nothing
  MEMBER_DIM = 4,         // not offered (kSideMenuDimColor)
  MEMBER_MARKED = 8,      // offered with limits (kSideMenuMarkColor)
};

// The entry of the shortcut pool's built-ins; order -1: none.
struct ShortcutSpot {
  int32_t order = -1;  // sort key in the pool (the file keeps positions)
  int32_t group = 0;   // the category 0-14
  const char* caption = nullptr;  // UTF-8
  const char* tooltip = nullptr;  // UTF-8
};

// A side-menu row of the command; group -1: none.
struct SideMenuSpot {
  constexpr SideMenuSpot() = default;
  constexpr SideMenuSpot(int32_t g, int32_t o, const char* t, uint8_t m = MEMBER_AS_SINGLE,
                         const char* as_member = nullptr)
      : group(g), order(o), text(t), member(m), memberText(as_member) {}
  int32_t group = -1;  // the group's key
  int32_t order = 0;   // sort key among the group's rows (its title row is 0)
  const char* text = nullptr;
  uint8_t member = MEMBER_AS_SINGLE;
  const char* memberText = nullptr;  // the row's text for a member; null: text
};

// What a dialog command on the UI thread works on.
struct DialogCall {
  plat::Hwnd window;
  int id;
  WpsHeader* wps;
  DDMContext* dc;
};

// The command's UI-thread side: the dialog command it runs (its result:
// nonzero confirmed) and whether what it needs is there.
struct UiEntry {
  int (*run)(const DialogCall& call) = nullptr;
  bool (*ready)() = nullptr;  // null: ready
  // After it ran from an idle editor the side menu's selection is refused
  // again, so the side menu shows the commands of its group.
  bool refusesSideMenu = false;
};

struct CommandDef {
  constexpr CommandDef() = default;
  constexpr CommandDef(int32_t at, int32_t id, int32_t no, int32_t lvl, const char* caption, FuncHandler h,
                        FuncRoute r, uint8_t m = 0, ShortcutSpot sc = {}, SideMenuSpot sd = {}, UiEntry u = {},
                        SideMenuSpot sd2 = {})
      : place(at), menuId(id), funcNo(no), level(lvl), name(caption), handler(h), route(r), modes(m), shortcut(sc),
        side{sd, sd2}, ui(u) {}
  // The row's place in the command table, a sort key: the table's order is
  // the main menu's, and lookups take the first row that matches.
  int32_t place = 0;
  int32_t menuId = -1;  // 0 for the engine rows
  int32_t funcNo = 0;
  int32_t level = 0;  // FuncLevel
  const char* name = nullptr;
  FuncHandler handler = nullptr;  // null for rows the UI thread runs
  FuncRoute route = FUNC_ROUTE_N;
  uint8_t modes = 0;  // CommandModes
  ShortcutSpot shortcut;
  SideMenuSpot side[2];
  UiEntry ui;

  constexpr FuncTblRec Row() const { return {menuId, funcNo, handler, level, name}; }
};

// UI entries.
constexpr UiEntry Ui(int (*run)(const DialogCall&), bool (*ready)() = nullptr) { return {run, ready, false}; }
constexpr UiEntry UiRefusing(int (*run)(const DialogCall&), bool (*ready)() = nullptr) { return {run, ready, true}; }
// A command the router completes itself, there when ready says so.
constexpr UiEntry Needs(bool (*ready)()) { return {nullptr, ready, false}; }
inline bool Never() { return false; }

// Dialog commands that are one call of an area's function.
template <int (*F)(plat::Hwnd)>
int Owner(const DialogCall& c) {
  return F(c.window);
}
template <int (*F)(plat::Hwnd, DDMContext*)>
int OwnerAndDesign(const DialogCall& c) {
  return F(c.window, c.dc);
}
template <int (*F)(DDMContext*)>
int Design(const DialogCall& c) {
  return F(c.dc);
}
template <int (*F)()>
int Plain(const DialogCall&) {
  return F();
}
// One call of a shell entry (tests replace it), there while it is set.
template <int (*ShellEntries::*F)(plat::Hwnd)>
int ViaEntry(const DialogCall& c) {
  return (kShellEntries.*F)(c.window);
}
template <auto F>
bool HasEntry() {
  return kShellEntries.*F != nullptr;
}

// The definitions of a program, area by area, and the tables made from them.
class CommandRegistry {
 public:
  // Adds an area's definitions; the command table takes every definition at its place.
  void Add(std::span<const CommandDef> defs);

  // The first definition with the menu id, or null.
  const CommandDef* Find(int menu_id) const;
  // The command table, ended by a row with menu id -1, and the rows' routes.
  std::vector<FuncTblRec> Rows() const;
  std::vector<FuncRoute> Routes() const;
  // See ROUTE_ModeList and ROUTE_IsUnavailable (editor/shell/main_command.h).
  int ModeList(int id, int members) const;
  int Unavailable(int id) const;
  // The dialog command of the id: its result; 0 when it has none.
  int RunDialog(const DialogCall& call) const;
  bool RefusesSideMenu(int id) const;
  // The shortcut pool's built-ins in pool order, without the end record.
  std::vector<UserButtonRec> ShortcutPool() const;
  // The side menu's tree (concurrent 0 single designer, else member), ended
  // by a group with key -1.
  std::vector<SideMenuGroup> SideMenu(int concurrent) const;

  const std::vector<CommandDef>& Defs() const { return defs_; }

 private:
  std::vector<CommandDef> defs_;
};

// The editor's definitions in the order of their places (editor/command_table.cpp)
// and its registry.
std::span<const CommandDef> EditorCommandDefs();
const CommandRegistry& COMMANDS_Editor();
