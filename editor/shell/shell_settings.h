// The main window's title, the shortcut panel's kept layout ("ctsetup.bin")
// and the rule that keeps a remembered window position on the screen.
#pragma once
#include <string>

#include "editor/shell/main_state.h"

// The program version the title and the opening dialog show.
inline constexpr const char* kShellVersion = "16.001.008";

// "ZU-Vorev - [%s] - Ver.16.001.008" with the last design path (UTF-8); in
// an editor that joined another's design, that design's path.
std::string MAIN_TitleText();
// The path (stored form) of the design this editor joined as a child.
void MAIN_SetJoinedDesign(const std::string& path);
// Sets the main window's title to MAIN_TitleText.
void MAIN_SetTitle();

// Reads "ctsetup.bin" of the program folder into st (a short file leaves the
// values it lacks), or creates it with 0, 1, 10, 10, 0. 1, or 0 after the
// system's error text under the caption "開く".
int CTSETUP_Load(MainWndState* st);
// Writes the five values with the shown value cleared first.
int CTSETUP_Save(MainWndState* st);
// Records whether and where the shortcut panel is open, closes it, writes.
int CTSETUP_SaveAndClose(MainWndState* st);

// The virtual screen (left, top, width, height) and the view's top-left on
// the screen, as the main window's port answers them.
struct ScreenBox {
  int x, y, width, height;
};
// Keeps (x, y) and gives 0 when a window of width x height there lies well
// enough on the virtual screen; otherwise moves it to the view's top-left
// and gives 1. Gives 0 without a view.
int WindowPosOnScreen(int* x, int* y, int width, int height);
// Where a tool window of width x height opens: at (x, y), where it was
// last, while it lies on the screen clear of the main window's title, menu
// and bars; otherwise at the view's top-left. 1 when it was moved.
int ToolWindowPlace(int* x, int* y, int width, int height);
// Moves window w, its size kept, when its frame lies off the screen by
// WindowPosOnScreen's rule: to the drawing view's top-left, or to a third of
// the virtual screen's width and height. 1 when it was moved.
int WindowKeepOnScreen(plat::Hwnd w, bool to_third);
