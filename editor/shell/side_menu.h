// The side menu list beside the drawing view: which group it shows, how the
// mouse walks it, and the pop-up menu built from the same tree.
//
// The list's rows are kept here; the list window draws them and reports its
// presses through the mouse functions below (all on the UI thread).
#pragma once
#include <string>
#include <vector>

#include "editor/shell/side_menu_tables.h"
#include "platform/msgbox.h"

// What the list window does when the rows or the selection change.
class SideMenuListOps {
 public:
  virtual ~SideMenuListOps() = default;
  virtual void Reload(const std::vector<const SideMenuItem*>& rows) = 0;
  virtual void Select(int index) = 0;  // -1: none
  virtual int Selected() = 0;          // the selected row, -1: none
};
void SIDEMENU_SetListOps(SideMenuListOps* ops);

// Shows group key of the mode's tree: 1 (also when it is shown already, the
// list then untouched), 0 when the tree has no such group (the list empty).
int SIDEMENU_ShowGroup(plat::Hwnd list, int key);
// Shows the first group holding menu id and selects its row: 1, or 0.
int SIDEMENU_SelectCommand(int menu_id);
// Shows the parent of the shown group; nothing at the top.
void SIDEMENU_GoUp();
// The shown group's key (-1 before the first showing) and its rows.
int SIDEMENU_ShownGroup();
const std::vector<const SideMenuItem*>& SIDEMENU_Rows();
int SIDEMENU_GetItemCommand(plat::Hwnd list, int index);
int SIDEMENU_GetItemGroup(plat::Hwnd list, int index);
void SIDEMENU_ClearSelection(plat::Hwnd list);
// The list's selection changed (notification code): a release that moved
// too far undoes it; a command row is posted to the main window, a group row
// shows its group once the running command agreed to close.
void SIDEMENU_OnSelectionChanged(int code);
// Forgets the shown group (a new list window starts empty).
void SIDEMENU_Reset();

// Mouse over the list. Each returns 1 when the event goes on to the list's
// own handling (selecting the row under the pointer), 0 when it stops here.
int SIDEMENU_OnLButtonDown(int x, int y, bool right_held);
int SIDEMENU_OnLButtonUp(int x, int y, bool right_held);
int SIDEMENU_OnRButtonDown(bool left_held);
// 1: a left release goes on to the list.
int SIDEMENU_OnRButtonUp(bool shift);
// The last left release lay more than 60 pixels across or 20 down from its
// press: the selection it made is to be undone.
int SIDEMENU_Moved();

// One row of a pop-up menu.
struct PopupItem {
  enum Kind { COMMAND, SUBMENU, SEPARATOR } kind = COMMAND;
  std::string text;  // UTF-8
  int id = 0;
  bool enabled = true;
  bool checked = false;
  std::vector<PopupItem> children;
};
// The rows of one group as a menu: commands and sub-menus, title left out.
std::vector<PopupItem> BuildGroupMenu(int key);
// The view's pop-up: the shown group, going up, lock, input grids, lead-in,
// edge, part list and level table.
std::vector<PopupItem> BuildViewPopupMenu();

// The pop-up ids the side menu list and the settings bar handle.
enum SideMenuPopupId : int {
  POPUP_GO_UP = 320,
  POPUP_LOCK_A = 321,
  POPUP_LOCK_B = 322,
  POPUP_GRID_SLOT0 = 323,
  POPUP_LEAD_IN = 328,
  POPUP_EDGE = 329,
  POPUP_PART_LIST = 191,
  POPUP_LEVEL_TABLE = 40133,
};
