// Where the main window's children lie, and what its thin margin around the
// drawing view does.
#pragma once
#include <cstdint>

#include "editor/shell/main_state.h"

// Lays the children out for a client area of w x h pixels at creation; hc is
// the height of a drop-down combo box. Character width and line height are
// taken from the state.
void MAIN_LayoutAtCreate(MainWndState* st, int w, int h, int hc);

// A resize: recomputes the places from the kept heights and moves the
// children through the port; an active panel goes under the side menu list.
// The view is moved, and an open window map told, only when the window was
// restored or maximised.
void MAIN_OnSize(MainWndState* st, int size_type, int w, int h);

// The edge code of client point (x, y): 1 left, 2 right, 4 top, 8 bottom and
// their sums; -1 outside the area left of the side menu list.
int MAIN_EdgeHitTest(const MainWndState* st, int client_w, int client_h, int x, int y);
// The cursor resource of an edge code; 0 when the cursor stays as it is.
int MAIN_EdgeCursor(int code);
// The high word of the scroll command an edge click posts: axes * 256 +
// direction; 0 for any code that is not an edge.
int MAIN_EdgeScrollWord(int code);

// A pointer move or cursor query over the margin: sets the edge cursor.
void MAIN_OnMouseMove(const MainWndState* st, int client_w, int client_h, int x, int y);
// A left button release over the margin: posts the scroll command 178.
void MAIN_OnLButtonUp(const MainWndState* st, int client_w, int client_h, int x, int y);

// Message 1032: cursor kind over the view. Any kind but 0 takes the
// cross-hair off; kinds 0-3 set their cursor, others leave it. Returns the
// previous kind.
int MAIN_OnSetCursorKind(MainWndState* st, int kind);

// Adds 1 to the number behind the last "_" of name, in place (size bytes in
// all): abc_0009 -> abc_10, abc_x -> abc_x_1, abc_ -> abc_1, abc -> abc_1.
// Returns 1.
int FileName_IncSuffix(char* name, int size);

// Starts the design manager and the member client and connects them: 1, or
// 0 after the failure's message with what was started released again.
int MAIN_StartSession(plat::Hwnd window);

// Start choices of the opening dialog.
enum StartChoice : int { START_CONTINUE = 0, START_NEW = 1, START_OPEN = 2, START_EXIT = 3, START_OPEN_SELECTED = 4 };
// Starts the design by the choice: new posts the new-design command 172,
// open and open-selected join as the parent and post the open command 40140
// with notification 1, continue only joins. 0 after the message when the
// join fails (the client is then released).
int MAIN_StartByChoice(int choice, intptr_t main_window);
// A typed character answers the pending request with kind 9 and its code;
// Y and N answer a waiting "[Y|N]" question as its left and right click.
void MAIN_OnChar(int code);
// Message 1032 from any thread: runs MAIN_OnSetCursorKind on the UI thread.
int MAIN_SetCursorKind(int kind);

// The main window became active or inactive: a pointer the view holds is
// let go, and the view takes mouse input only while the window is active.
void MAIN_OnActivate(MainWndState* st, bool active);
// Message 1037 after a design load: the option panels made again.
int MAIN_OnRecreatePanels();
// Message 1033: the view shows the design rectangle {x1, y1, x2, y2},
// pushing the shown area unless no_push is 1.
void MAIN_OnZoomToRect(int no_push, const int32_t rect[4]);
// Message 1038: the view's display area into rect {x1, y1, x2, y2}.
void MAIN_OnGetViewArea(int32_t rect[4]);

// The last steps of the main window's creation: the size limits 4 and 7 get
// 1000 as their second value, the attribute bar's toggles follow the
// environment, the view is repainted, and the shortcut panel opens again
// when it was open at the last save.
void MAIN_FinishCreate(MainWndState* st);

// The main-grid and sub-grid limits of the settings file in folder (stored
// form) into the state and the display.
void MAIN_ReadGridLimits(MainWndState* st, const char* folder);
