// The net-name picker.
#include "editor/files/net_name_select.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/store/design_context.h"
#include "core/nets/logical_net_display.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/files/list_clipboard.h"
#include "editor/common/net_disp_panel.h"
#include "editor/common/net_name_dialog.h"
#include "editor/shell/view_zoom_area.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

constexpr double kZoomMargin = 1.25;

NetHighlightFn g_highlight = DDM_LogicalNetDisp_SetSelect;

void Repaint(const LtrbRect& box) {
  const int32_t rect[4] = {box.left, box.top, box.right, box.bottom};
  plat::CallOnUiThread([&] { VIEW_Invalidate(rect, 1, 1); });
}

}  // namespace

void NETSEL_SetHighlight(NetHighlightFn fn) { g_highlight = fn ? fn : DDM_LogicalNetDisp_SetSelect; }

int NetNameSelectDlg(int autoZoom, int noHighlight) {
  WPSHandle store = ENGENV_WorkStore();
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  NetNameList list;
  NetNameList_Logical(ctx, &list);
  int ok = 0;
  // The lambda writes ok and the list by reference and both are read right after, so the call has
  // to finish before it returns.
  plat::CallOnUiThread([&] { ok = NetNameDlg_Run(nullptr, &list); });
  int netNo = 0;
  if (ok) {
    const bool highlight = !noHighlight && g_highlight;
    LtrbRect box{};
    if (highlight) {
      // Net 0 with on 0 clears the old highlight. Its box is repainted at once because the next
      // highlight call reuses the same variable, and the old area would otherwise stay on screen.
      g_highlight(ctx, 0, 0, &box);
      Repaint(box);
    }
    // Looked up even without highlighting, since the panel and the return value need the number.
    netNo = SigLin_GetNetnoFromName(ctx, list.selected);
    if (highlight) {
      g_highlight(ctx, netNo, 1, &box);
      if (autoZoom) plat::CallOnUiThread([&] { ViewZoomToArea(box.left, box.top, box.right, box.bottom, kZoomMargin); });
      Repaint(box);
    }
    NetDispPanel_SetNetName(netNo);
    ListClipboard_Put(list.selected);
  }
  // Closed last, as the highlight calls and the name lookup use the context; a cancelled dialog
  // passes here too. Without a work store it was never opened.
  if (ctx) DDM_Close(ctx);
  return netNo;
}
