// What the main window's logic does to windows, in one port.
//
// The layout, the option panels and the main window's message handling are
// written against this port so that they know no window system; the main
// window's Qt implementation installs itself, tests install a recorder.
#pragma once
#include <cstdint>
#include <string>

#include "editor/shell/main_state.h"

// Cursor resources of the main window and the view.
enum MainCursorId : int {
  MAIN_CURSOR_WAIT = 0,  // the system's wait cursor
  MAIN_CURSOR_LEFT = 114,
  MAIN_CURSOR_TOP_LEFT = 115,
  MAIN_CURSOR_BOTTOM_LEFT = 116,
  MAIN_CURSOR_BOTTOM = 117,
  MAIN_CURSOR_BOTTOM_RIGHT = 118,
  MAIN_CURSOR_RIGHT = 119,
  MAIN_CURSOR_TOP_RIGHT = 120,
  MAIN_CURSOR_TOP = 121,
  MAIN_CURSOR_CROSS = 205,
  MAIN_CURSOR_KIND1 = 206,
  MAIN_CURSOR_BUSY = 207,  // the program's own wait cursor, for long edits
  MAIN_CURSOR_KIND3 = 208,
};
// The program icon of the main window.
inline constexpr int kMainIcon = 101;

class MainWindowOps {
 public:
  virtual ~MainWindowOps() = default;
  // Moves a child window to r (client pixels of the main window).
  virtual void MoveChild(plat::Hwnd child, const MainRect& r, bool repaint) = 0;
  // Tells an open window map that the view's size or area changed (1035).
  virtual void NotifyWindowMap() = 0;
  virtual void SetCursor(int cursor_id) = 0;
  // Takes the view's cross-hair off the screen.
  virtual void HideViewCrossHair() = 0;
  // Posts the main window a menu command (low word id, high word the rest).
  virtual void PostCommand(uint32_t wparam, intptr_t lparam) = 0;

  // Option panels: made hidden from their template, destroyed, measured,
  // shown and hidden. CreatePanel gives null when the panel cannot be made.
  virtual plat::Hwnd CreatePanel(int template_id, int entry, void* record) = 0;
  virtual bool DestroyPanel(plat::Hwnd panel) = 0;
  virtual int PanelHeight(plat::Hwnd panel) = 0;
  virtual void ShowPanel(plat::Hwnd panel, bool show) = 0;
  // Checks or unchecks the check box 'id' of an option panel (none: nothing).
  virtual void SetPanelCheck(plat::Hwnd, int, bool) {}
  // Enables or disables the control 'id' of an option panel.
  virtual void EnablePanelControl(plat::Hwnd, int, bool) {}
  // Shows a panel's procedure state again.
  virtual void RefreshPanel(plat::Hwnd) {}
  // The main window's top-left on the screen (its normal position).
  virtual void MainTopLeft(int* x, int* y) = 0;
};

// The installed port (null: nothing happens to any window).
void MAIN_SetOps(MainWindowOps* ops);
MainWindowOps* MAIN_Ops();

// The main window's record (null before the window exists) and setting it.
MainWndState* MAIN_GetState();
void MAIN_SetState(MainWndState* state);

// Screen questions and the title, through the same port.
class MainScreenOps {
 public:
  virtual ~MainScreenOps() = default;
  virtual void VirtualScreen(int* x, int* y, int* width, int* height) = 0;
  // False when there is no view.
  virtual bool ViewScreenTopLeft(int* x, int* y) = 0;
  virtual void SetMainTitle(const std::string& utf8) = 0;
  // The shortcut panel's top-left on the screen; destroys it.
  virtual void CloseCommandPanel(plat::Hwnd panel, int* x, int* y) = 0;
  // A top-level window's frame on the screen (false: none), and moving it
  // there with its size kept.
  virtual bool WindowFrame(plat::Hwnd, int*, int*, int*, int*) { return false; }
  virtual void MoveWindowTo(plat::Hwnd, int, int) {}
  // The main window's frame on the screen from its top to the view's top
  // (its title, menu and bars); false without a view.
  virtual bool BarsBox(int*, int*, int*, int*) { return false; }
};
void MAIN_SetScreenOps(MainScreenOps* ops);
MainScreenOps* MAIN_ScreenOps();
