// The attribute bar: toggles of what the view shows and the field with the
// cursor position. The logic is here; the bar window installs its ops.
#pragma once
#include <cstdint>
#include <string>

#include "editor/shell/bar_button_ops.h"

enum AtrBarId : int {
  ATRBAR_VIA = 213,
  ATRBAR_ORIGIN = 159,
  ATRBAR_GRID = 158,
  ATRBAR_ASSIGN = 154,
  ATRBAR_PIN = 155,
  ATRBAR_RATS = 190,
  ATRBAR_CONTRAST = 194,
  ATRBAR_FILL = 197,
  ATRBAR_NET_COLOUR = 214,
  ATRBAR_LENGTH = 199,
  ATRBAR_BOARD = 200,
  ATRBAR_CURSOR = 136,
};

using AtrBarOps = BarButtonOps;
void ATRBAR_SetOps(AtrBarOps* ops);

// A click on a bar control (code: the notification code).
void ATRBAR_OnCommand(int id, int code, intptr_t control = 0);
// The cursor field's text for design point (x, y): millimetres, "%8.3lf %8.3lf".
std::string ATRBAR_CursorText(int32_t x, int32_t y);
// Writes the cursor position into the field.
void ATRBAR_ShowCursorXY(int32_t x, int32_t y);
// The toggles follow the environment (after a design was read).
void ATRBAR_ShowToggles();
// Checks or unchecks, enables or disables one of the bar's buttons.
void ATRBAR_SetCheck(int id, bool on);
void ATRBAR_Enable(int id, bool on);
// The board button while the board is open (pressed, disabled) or closed.
void ATRBAR_ShowBoardOpen(bool open);
