// The messages other parts of the editor send (or post) the main window.
#pragma once
#include <cstdint>

enum MainMessage : int {
  MAIN_MSG_COMMAND_ENDED = 1029,   // a command was refused or ended: the side menu drops its entry
  MAIN_MSG_CURSOR_KIND = 1032,     // wParam: cursor kind 0-3 over the view
  MAIN_MSG_ZOOM_TO_RECT = 1033,    // wParam: no push; lParam: {x1, y1, x2, y2}
  MAIN_MSG_DESTROY_MODELESS = 1034,  // lParam: a modeless window that closed itself
  MAIN_MSG_RECREATE_PANELS = 1037,
  MAIN_MSG_GET_VIEW_AREA = 1038,   // lParam: {x1, y1, x2, y2} filled
  MAIN_MSG_SYNCHRONISE = 1040,     // wParam: the synchronisation number
  MAIN_MSG_PAINT_RECORD = 1124,    // relayed to the drawing view
};

// Handles one message on the UI thread; the message's result.
intptr_t MAIN_OnMessage(int msg, uintptr_t wparam, intptr_t lparam);
