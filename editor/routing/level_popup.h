// The level choice of the routing commands (dialog 216) when three or more
// routing levels are designated: the designated signal levels and, with
// defined vias in use and a plane level among them, a last row
// "  [サーマル]" that asks for a thermal connection instead. Modal on the UI
// thread while the command thread waits in LevelPopup.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/msgbox.h"

inline constexpr int kLevelPopupList = 1415;

struct LevelPopupRows {
  std::vector<int16_t> levels;     // 0 for the thermal row
  std::vector<std::string> lines;  // "%3ld %-32s", CP932
};

// The rows from the open design (none without one).
LevelPopupRows LevelPopupRowsFill();
// Row chosen: a level row makes its level active and gives 1; the thermal
// row gives 2; no such row 0.
int LevelPopupChoose(const LevelPopupRows& rows, int row);

// The window showing the rows at a point of the view (pixels) and giving
// LevelPopupChoose's result, or 0 when cancelled. Runs on the UI thread.
using LevelPopupWindow = int (*)(plat::Hwnd view, int x, int y);
void LevelPopupSetWindow(LevelPopupWindow window);
// From the command thread, at the design point (x, y) of the view: 1 a
// level was chosen (now active), 2 the thermal row, 0 cancelled.
int LevelPopup(plat::Hwnd view, int32_t x, int32_t y);
