// The side menu list's group, its mouse flags and the pop-up menus.
#include "editor/shell/side_menu.h"

#include <cstdlib>
#include <cstring>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_table.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/setting_bar.h"
#include "platform/sjis.h"

namespace {

// Null until SIDEMENU_SetListOps is called, and the pointer is only borrowed. Each use tests it
// first, so the group state still works without a list window.
SideMenuListOps* g_ops = nullptr;
int g_shown = -1;
// Points into the tables kept by SIDEMENU_Table, which last as long as the program. An index here
// is the list's row index, with the title row at 0.
std::vector<const SideMenuItem*> g_rows;

// Mouse flags from a press to its release.
bool g_left = false, g_right = false, g_both = false, g_moved = false;
int g_pressX = 0, g_pressY = 0;

// The axes are tested separately and strictly: a release 60 across and 20 down still selects,
// while 61 across or 21 down sets g_moved.
constexpr int kMoveLimitX = 60;
constexpr int kMoveLimitY = 20;

const SideMenuGroup* ModeTable() { return SIDEMENU_Table(ENGENV_ConcurrentMode()); }

// The top request when it takes the list's mouse (current and not busy).
DinRequest* Current() {
  // A busy request counts as none, so the handlers leave it unanswered.
  DinRequest* req = DIN_TopRequest();
  return req && !DIN_IsBusy(req) ? req : nullptr;
}

// Type 3 is left out. Types 9 and 10 are not point inputs here but are dealt with by the callers.
bool PointInputType(int type) { return (type >= 1 && type <= 2) || (type >= 4 && type <= 8); }

// A left and a right press together end a point input: true when the
// release closed such a pair (the flag is cleared).
bool TakeBoth(DinRequest* req) {
  // Only the second release of a pair gets here, because the first returns early while the other
  // button is down. The result is true even for a type that gets no answer, so the event stops
  // either way.
  if (!g_both) return false;
  g_both = false;
  const int type = DIN_GetType(req);
  if (PointInputType(type) || type == 10) DIN_Answer(DIN_ANS_FINISH, 0, nullptr);
  return true;
}

int RunningFuncNo() {
  const FuncTblRec* row = FUNC_GetCurrent();
  return row ? row->funcNo : FUNC_NO_ROOT;
}

PopupItem Command(std::string text, int id) {
  PopupItem p;
  p.text = std::move(text);
  p.id = id;
  return p;
}
PopupItem Separator() {
  PopupItem p;
  p.kind = PopupItem::SEPARATOR;
  return p;
}
PopupItem Submenu(std::string text, std::vector<PopupItem> children) {
  PopupItem p;
  p.kind = PopupItem::SUBMENU;
  p.text = std::move(text);
  p.children = std::move(children);
  return p;
}

std::vector<PopupItem> GroupMenu(int key, int depth) {
  std::vector<PopupItem> out;
  const SideMenuGroup* g = SIDEMENU_FindGroup(ModeTable(), key);
  // The tree has no cycles; the depth guard only keeps a bad table finite.
  if (!g || depth > 16) return out;
  // Starts at 1 to skip the title row. A row with both a command and a group becomes a plain
  // command here, whereas a click in the list opens its group. A row with neither gives an empty
  // sub-menu, as no group has the key -1.
  for (int i = 1; i < SIDEMENU_ItemCount(g); ++i) {
    const SideMenuItem& it = g->items[i];
    if (it.menuId) out.push_back(Command(it.text, it.menuId));
    else out.push_back(Submenu(it.text, GroupMenu(it.subGroup, depth + 1)));
  }
  return out;
}

}  // namespace

void SIDEMENU_SetListOps(SideMenuListOps* ops) { g_ops = ops; }

int SIDEMENU_ShowGroup(plat::Hwnd, int key) {
  // Leaves early so that the list keeps its selection when the group is on show already.
  if (key == g_shown) return 1;
  g_rows.clear();
  const SideMenuGroup* g = SIDEMENU_FindGroup(ModeTable(), key);
  if (g) {
    for (int i = 0; i < SIDEMENU_ItemCount(g); ++i) g_rows.push_back(&g->items[i]);
    g_shown = key;
  }
  if (g_ops) g_ops->Reload(g_rows);
  return g ? 1 : 0;
}

int SIDEMENU_SelectCommand(int menu_id) {
  // Table order decides when a command stands in several groups. The group is shown before the row
  // is selected, because i counts that group's rows.
  for (const SideMenuGroup* g = ModeTable(); g->key != -1; ++g) {
    for (int i = 0; i < SIDEMENU_ItemCount(g); ++i) {
      if (g->items[i].menuId != menu_id) continue;
      SIDEMENU_ShowGroup(nullptr, g->key);
      if (g_ops) g_ops->Select(i);
      return 1;
    }
  }
  return 0;
}

void SIDEMENU_GoUp() {
  const SideMenuGroup* g = SIDEMENU_FindGroup(ModeTable(), g_shown);
  // A member's tree lacks some groups; their parents are the single tree's.
  if (ENGENV_ConcurrentMode() && (!g || g->parent == -1)) g = SIDEMENU_FindGroup(SIDEMENU_Table(0), g_shown);
  // Null also covers a g_shown of -1. For a member with group 68 on show, the single tree supplies
  // parent 21, which is then shown from the member's own tree.
  if (!g || g->parent == -1) return;
  SIDEMENU_ShowGroup(nullptr, g->parent);
}

int SIDEMENU_ShownGroup() { return g_shown; }
const std::vector<const SideMenuItem*>& SIDEMENU_Rows() { return g_rows; }

int SIDEMENU_GetItemCommand(plat::Hwnd, int index) {
  return index >= 0 && index < static_cast<int>(g_rows.size()) ? g_rows[index]->menuId : 0;
}
int SIDEMENU_GetItemGroup(plat::Hwnd, int index) {
  return index >= 0 && index < static_cast<int>(g_rows.size()) ? g_rows[index]->subGroup : -1;
}
void SIDEMENU_ClearSelection(plat::Hwnd) {
  if (g_ops) g_ops->Select(-1);
}

void SIDEMENU_OnSelectionChanged(int code) {
  if (code != 1) return;
  if (g_moved) {
    SIDEMENU_ClearSelection(nullptr);
    return;
  }
  const int index = g_ops ? g_ops->Selected() : -1;
  if (index < 0 || index >= static_cast<int>(g_rows.size())) return;
  const SideMenuItem* item = g_rows[index];
  // A group takes precedence over a command. The row with command 40118 and group 65 opens the
  // group for a single designer; the member's tree clears the group, so there the command is
  // posted.
  if (item->subGroup < 0) {
    if (item->menuId == 0) SIDEMENU_ClearSelection(nullptr);
    else if (MainWindowOps* m = MAIN_Ops()) m->PostCommand(static_cast<uint32_t>(item->menuId), 0);
    return;
  }
  const FuncTblRec* cur = FUNC_GetCurrent();
  if (cur && cur->funcNo != FUNC_NO_ROOT) {
    int running = -1;
    if (!FUNC_CloseCurrent(&running, 1)) {
      // The running command refused to close, so the list goes back to that command's row instead
      // of opening the clicked group.
      SIDEMENU_SelectCommand(cur->menuId);
      return;
    }
  }
  SIDEMENU_ShowGroup(nullptr, item->subGroup);
}

void SIDEMENU_Reset() {
  // Without -1 here, showing the same group in a new list window would end at the early return in
  // SIDEMENU_ShowGroup and load no rows.
  g_shown = -1;
  g_rows.clear();
  g_left = g_right = g_both = g_moved = false;
}

int SIDEMENU_OnLButtonDown(int x, int y, bool right_held) {
  g_left = true;
  if (!Current()) return 0;
  // The list does not get this press, so no row is selected by the second button of a pair.
  if (right_held) {
    g_both = true;
    return 0;
  }
  g_pressX = x;
  g_pressY = y;
  g_moved = false;
  // For functions 10 and 11 the press stops here, but its position is already kept for the
  // release.
  const int running = RunningFuncNo();
  return running == 10 || running == 11 ? 0 : 1;
}

int SIDEMENU_OnLButtonUp(int x, int y, bool right_held) {
  if (!g_left) return 0;
  g_left = false;
  DinRequest* req = Current();
  if (!req) return 0;
  // g_both stays set, so the right release that follows can finish the pair.
  if (right_held) return 1;
  if (TakeBoth(req)) return 0;
  g_moved = std::abs(x - g_pressX) > kMoveLimitX || std::abs(y - g_pressY) > kMoveLimitY;
  return 1;
}

int SIDEMENU_OnRButtonDown(bool left_held) {
  if (g_right) return 0;
  g_right = true;
  if (Current() && left_held) g_both = true;
  return 0;
}

int SIDEMENU_OnRButtonUp(bool shift) {
  if (!g_right) return 0;
  g_right = false;
  DinRequest* req = Current();
  if (!req) return 0;
  // The left button is still down, so its release will settle the pair.
  if (g_left) return 1;
  if (TakeBoth(req)) return 0;
  const int type = DIN_GetType(req);
  if (PointInputType(type)) DIN_Answer(shift ? DIN_ANS_FINISH : DIN_ANS_BACK, 0, nullptr);
  else if (type == 9) DIN_Answer(DIN_ANS_RCLICK, 0, nullptr);
  else if (DIN_GetFuncNo(req) == FUNC_NO_MENU_SELECT) SIDEMENU_GoUp();
  return 0;
}

int SIDEMENU_Moved() { return g_moved ? 1 : 0; }

std::vector<PopupItem> BuildGroupMenu(int key) { return GroupMenu(key, 0); }

std::vector<PopupItem> BuildViewPopupMenu() {
  std::vector<PopupItem> menu = BuildGroupMenu(g_shown);
  menu.push_back(Separator());
  PopupItem up = Command(EDT_LoadString(EDS_POPUP_GO_UP), POPUP_GO_UP);
  up.enabled = g_shown != kSideMenuTopGroup;
  menu.push_back(up);
  menu.push_back(Separator());

  // Both caption pairs share the same two ids, so the id alone does not tell which pair was shown.
  const bool command = SETBAR_LockContext() == 1;
  menu.push_back(Submenu(EDT_LoadString(EDS_POPUP_LOCK),
                         {Command(SETBAR_LockCaption(command ? 2 : 0), POPUP_LOCK_A),
                          Command(SETBAR_LockCaption(command ? 3 : 1), POPUP_LOCK_B)}));

  std::vector<PopupItem> grids;
  if (GrdObject* grd = SYS_GetGridBlock(DDM_SessionContext())) {
    const GrdGroup* group = GRD_GetInpGridGroup(grd, GRD_GetCurrentGridGroupNo(grd));
    for (int slot = 0; group && slot < kGrdSlots; ++slot) {
      // Ids follow the slot, not the position in the menu: with slots 0 and 2 filled they are 323
      // and 325. More than five slots would run into POPUP_LEAD_IN at 328.
      const int inp = group->slots[slot];
      if (inp < 0 || inp >= kGrdInpGrids) continue;
      // A display grid that is not found leaves an empty caption but keeps the row. The name may
      // fill its array without a terminating zero, hence strnlen.
      const GrdDspGrid* dsp = GRD_GetDspGrid(grd, GRD_GetInpGrid(grd, inp)->dspGrid);
      PopupItem item = Command(dsp ? plat::FromSjis(std::string(dsp->name, strnlen(dsp->name, sizeof dsp->name))) : "",
                               POPUP_GRID_SLOT0 + slot);
      item.checked = slot == group->activeSlot;
      grids.push_back(item);
    }
  }
  menu.push_back(Submenu(EDT_LoadString(EDS_POPUP_INPUT_GRID), grids));

  EnvironTable* env = ENV_Of(DDM_SessionContext());
  PopupItem lead = Command(EDT_LoadString(EDS_POPUP_LEAD_IN), POPUP_LEAD_IN);
  // Without an environment table both this row and the edge row appear unchecked.
  lead.checked = env && ENV_GetLeadin(env);
  menu.push_back(lead);
  PopupItem edge = Command(EDT_LoadString(EDS_POPUP_EDGE), POPUP_EDGE);
  edge.checked = env && ENV_GetEdge(env);
  menu.push_back(edge);
  menu.push_back(Command(EDT_LoadString(EDS_POPUP_PART_LIST), POPUP_PART_LIST));
  menu.push_back(Separator());
  menu.push_back(Command(EDT_LoadString(EDS_POPUP_LEVEL_TABLE), POPUP_LEVEL_TABLE));
  return menu;
}
