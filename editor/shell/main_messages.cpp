// The main window's own messages, in one place.
#include "editor/shell/main_messages.h"

#include "core/base/view/view_port.h"
#include "editor/shell/main_command_port.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/side_menu_widget.h"

// lparam carries a pointer for the zoom, destroy, view area and paint messages, and the two
// rectangle messages need it to address four int32_t values. A message without a case gives 0, the
// same result as a handled one with nothing to report.
intptr_t MAIN_OnMessage(int msg, uintptr_t wparam, intptr_t lparam) {
  switch (msg) {
    case MAIN_MSG_COMMAND_ENDED: SIDEMENU_ListCommand(MAIN_MSG_COMMAND_ENDED); return 0;
    case MAIN_MSG_CURSOR_KIND: return MAIN_OnSetCursorKind(MAIN_GetState(), static_cast<int>(wparam));
    case MAIN_MSG_ZOOM_TO_RECT:
      MAIN_OnZoomToRect(static_cast<int>(wparam), reinterpret_cast<const int32_t*>(lparam));
      return 0;
    // Without a port or with a zero handle nothing is destroyed.
    case MAIN_MSG_DESTROY_MODELESS:
      if (MainCommandPort* p = ROUTE_Port(); p && lparam) p->DestroyWindow(reinterpret_cast<plat::Hwnd>(lparam));
      return 0;
    case MAIN_MSG_RECREATE_PANELS: return MAIN_OnRecreatePanels();
    case MAIN_MSG_GET_VIEW_AREA: MAIN_OnGetViewArea(reinterpret_cast<int32_t*>(lparam)); return 0;
    case MAIN_MSG_SYNCHRONISE:
      // Only the low 16 bits of wparam survive, so 65537 arrives as 1.
      if (MainCommandPort* p = ROUTE_Port()) p->RunSyncDialog(static_cast<uint16_t>(wparam));
      return 0;
    case MAIN_MSG_PAINT_RECORD:
      // The program has one drawing view.
      return VPT_SendPaint(VPT_DefaultWindow(), static_cast<uint32_t>(wparam), reinterpret_cast<const void*>(lparam));
    default: return 0;
  }
}
