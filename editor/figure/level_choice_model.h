// The level choice of a chain that changes level at a via while more than
// two levels are designated on its panel: a small list of the designated
// signal levels at the point of the via, a click on one makes it the active
// level. It is modal on the UI thread while the command thread waits in
// LevelChoice_Run; its write of the active level counts as the command's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/msgbox.h"

inline constexpr int kLevelChoiceTemplate = 393;
inline constexpr int kLevelChoiceList = 1415;
inline constexpr int kLevelChoiceMaxRows = 16;

// The levels offered, in level order, and their lines "%3ld %-32s" (level
// number, name; CP932).
struct LevelChoiceList {
  std::vector<int16_t> levels;
  std::vector<std::string> lines;
};

// Every level in use of data type 2 or 15 that is listed and designated on
// the designation panels, from the open design (none without one).
LevelChoiceList LevelChoiceListFill();
// Row chosen: its level becomes the active level of the open design; 1. No
// such row: nothing, 0.
int LevelChoiceChoose(const LevelChoiceList& list, int row);

// The list's size in pixels: its first line's size and its border on either
// side, at most kLevelChoiceMaxRows lines high; the dialog's adds its frame
// on either side.
struct LevelChoiceSize {
  int listWidth, listHeight, width, height;
};
LevelChoiceSize LevelChoiceSizeFor(int itemWidth, int itemHeight, int border, int frame, int count);
// Where a dialog of w by h wanted at (x, y) goes inside the bounds
// {left, top, right, bottom}: pushed in from the left and top, and back from
// the right and bottom.
struct LevelChoiceBounds {
  int left, top, right, bottom;
};
void LevelChoicePlace(const LevelChoiceBounds& bounds, int x, int y, int w, int h, int* outX, int* outY);

// The window that shows the choice at a point of the view (pixels, top left
// 0, 0) and answers 1 after a choice, 0 when cancelled. Runs on the UI thread.
using LevelChoiceWindow = int (*)(plat::Hwnd view, int x, int y);
void LevelChoiceSetWindow(LevelChoiceWindow window);
// From the command thread: the choice at the design point (x, y) of the
// view. 1 a level was chosen (now active); 0 cancelled or no window.
int LevelChoice_Run(plat::Hwnd view, int32_t x, int32_t y);
