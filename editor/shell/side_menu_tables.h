// The side menu's two trees of command groups: one for a single designer and
// one for a member of a concurrent design, made once from the frame of groups
// and the commands' definitions.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/dc.h"

struct CommandDef;

// One row of a group: a command (menuId), a way into another group
// (subGroup), both, or neither (shown, starts nothing).
struct SideMenuItem {
  const char* text;      // null ends the group
  plat::ColorRef color;  // 0 black
  int32_t menuId;        // 0 when the row opens a group
  int32_t subGroup;      // -1 when none
};

inline constexpr int kSideMenuMaxItems = 20;
inline constexpr int32_t kSideMenuTopGroup = 0;
inline constexpr int32_t kSideMenuTitleId = 153;
inline constexpr plat::ColorRef kSideMenuTitleColor = 0x009000;
inline constexpr plat::ColorRef kSideMenuDimColor = 0xFFFFE0;   // not offered to members of a concurrent design
inline constexpr plat::ColorRef kSideMenuMarkColor = 0xFFFF00;  // offered, but with limits in a concurrent design

// The first row of every group is its title row.
struct SideMenuGroup {
  int32_t key;     // -1 ends the table
  int32_t parent;  // -1 for the top group
  SideMenuItem items[kSideMenuMaxItems + 1];
};

// The tree of the mode: concurrent 0 single designer, otherwise member; the
// editor's, or one made from the given definitions (ended by a group with key -1).
const SideMenuGroup* SIDEMENU_Table(int concurrent);
std::vector<SideMenuGroup> SIDEMENU_Build(std::span<const CommandDef> defs, int concurrent);
// The group with key in table, or null.
const SideMenuGroup* SIDEMENU_FindGroup(const SideMenuGroup* table, int32_t key);
// The number of rows of a group, title row included.
int SIDEMENU_ItemCount(const SideMenuGroup* group);
