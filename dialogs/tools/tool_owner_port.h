// How the library's modeless tool windows (the bulletin board, later the
// window map) reach the editor's main window without holding its window:
// the editor registers a port implemented over its main-window messages.
#pragma once
#include "core/base/view/view_state.h"
#include "dialogs/zevdlg_api.h"
#include "platform/msgbox.h"

namespace zev {

class ToolOwnerPort {
 public:
  virtual ~ToolOwnerPort() = default;
  // Zooms the view to the area (corners in any order); the area shown before
  // goes on the view's history unless noHistory.
  virtual void ShowArea(const ViewArea& area, bool noHistory) = 0;
  // The view's display area {left, top, right, bottom}.
  virtual ViewArea GetArea() = 0;
  // Asks the owner to destroy the window later; never at once.
  virtual void PostCloseWindow(plat::Hwnd window) = 0;
};

}  // namespace zev

// Registers the editor's port (null removes it); the one registered before.
// Without a port the windows show no area and ask for no close.
ZEVDLG_API zev::ToolOwnerPort* TOOLS_SetOwnerPort(zev::ToolOwnerPort* port);
ZEVDLG_API zev::ToolOwnerPort* TOOLS_OwnerPort();
