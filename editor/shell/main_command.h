// The main window's command handler: every menu, accelerator, bar, side-menu
// and pop-up command id arrives here on the UI thread and is refused, run at
// once, run as a dialog command, prepared and handed over, or handed to the
// command thread as it is (answer kind 5 with the id).
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

struct EnvPathFile;

// WM_COMMAND of the main window: id, control window (lParam), notification code.
void OnMainCommand(plat::Hwnd window, int id, intptr_t control, int code);

// The mouse wheel's notch over the view: the zoom up (117) or down (134)
// command routed as its button's, keeping the design point under the view
// pixel (x, y) in place.
void ROUTE_WheelZoom(plat::Hwnd window, bool up, int x, int y);

// 0 when the id may run in concurrent design with that many members, else
// the mode list that refuses it (1 normal design only, 2 parent only, 3 other
// members working, 4 beep only).
int ROUTE_ModeList(int id, int members);
// 0 when the id's command is there (its handler, or the functions its
// dialog or completion needs), else 1: the router beeps and refuses it, the
// menus grey it.
int ROUTE_IsUnavailable(int id);

// The router's design path record and the open parameters the file commands
// pass as answer data; the command thread reads them while it runs the command.
struct RouteOpenParams {
  EnvPathFile* path;
  int32_t oldDesignFile;   // the file-kind dialog returned 3
  int32_t sharedApertures; // it returned 4
};
EnvPathFile* ROUTE_DesignPath();
RouteOpenParams* ROUTE_OpenParams();
// The template path record (template output, new design).
EnvPathFile* ROUTE_TemplatePath();
// The record that the dialog of 40129 (routed-result file) or of 40440-40443
// (footprint generators) fills and the command then reads; null for others.
inline constexpr int kRouteRecordBytes = 4096;
void* ROUTE_RecordFor(int id);
