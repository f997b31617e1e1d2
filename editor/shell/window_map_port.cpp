/*
 * Connects the map window with the main window. What the map asks of its owner arrives at one port
 * object, which turns it into main window messages, calls on the command port or a view
 * invalidation. WMAP_ButtonClick registers that port and, where needed, the work file before it
 * passes the click on, so the map has both when it handles it.
 */
#include "editor/shell/window_map_port.h"

#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "dialogs/tools/map_init.h"
#include "dialogs/tools/map_model.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command_port.h"
#include "editor/shell/main_messages.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "editor/shell/view_area.h"
#include "platform/ui_thread.h"

namespace {

class MainWindowMapPort : public zev::MapOwnerPort {
 public:
  void ShowArea(const zev::MapRect& r, bool noHistory) override {
    const int32_t rect[4] = {r.left, r.top, r.right, r.bottom};
    MAIN_OnMessage(MAIN_MSG_ZOOM_TO_RECT, noHistory ? 1 : 0, reinterpret_cast<intptr_t>(rect));
  }
  zev::MapRect GetArea() override {
    int32_t rect[4] = {};
    MAIN_OnMessage(MAIN_MSG_GET_VIEW_AREA, 0, reinterpret_cast<intptr_t>(rect));
    return {rect[0], rect[1], rect[2], rect[3]};
  }
  void PostClose() override {
    plat::Hwnd map = MAP_GetWindow();
    if (!map) return;
    plat::PostToUiThread([map] {
      // Closed meanwhile (a new design, the menu again): nothing to do.
      if (MAP_GetWindow() != map) return;
      // The main state forgets the window before it is destroyed, so it keeps no handle to a
      // window that is gone; a handle to another map stays.
      MainWndState* st = MAIN_GetState();
      if (st && st->windowMap == map) st->windowMap = nullptr;
      if (MainCommandPort* p = ROUTE_Port()) p->DestroyWindow(map);
    });
  }
  void FocusOwner() override {
    if (MainCommandPort* p = ROUTE_Port()) p->FocusMain();
  }
  void InvalidateOwner() override { VIEW_Invalidate(nullptr, 1, 0); }
};

MainWindowMapPort g_port;

}  // namespace

plat::Hwnd WMAP_ButtonClick(plat::Hwnd owner, DDMContext* dc, void* view_state, int width, int height,
                            int second_row) {
  MAP_SetOwnerPort(&g_port);
  // A design taken up from the work file at start-up is not loaded, so the
  // map may not have been handed the work file yet.
  if (WPSHandle store = ENGENV_WorkStore(); store && MAP_GetWorkFile() != store) MAP_DlgInitialize(nullptr, store);
  // A nonzero argument stands as given. Only 0 is replaced by the design's own setting, and it
  // stays 0 when the session has no environment table.
  if (!second_row)
    if (const EnvironTable* env = ENV_Of(DDM_SessionContext())) second_row = env->mapSecondRow != 0;
  return MAP_ButtonClick(owner, dc, view_state, width, height, second_row);
}
