// The net-name picker.
#include "editor/files/net_name_select.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/store/design_context.h"
#include "core/nets/logical_net_display.h"
#include "core/nets/net_name_list.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/files/list_clipboard.h"
#include "editor/files/plain_list_dialog.h"
#include "editor/nets/net_disp_panel.h"
#include "editor/shell/view_zoom_area.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kNetSelectDialog = 105;
constexpr double kZoomMargin = 1.25;

NetHighlightFn g_highlight = DDM_LogicalNetDisp_SetSelect;

// Dialog 105 on the record: OK copies the chosen shown name.
int RunDialog(NetNameSelectRec* rec) {
  std::vector<std::string> rows;
  for (int16_t i = 0; i < rec->shownCount; ++i)
    rows.push_back(plat::FromSjis(rec->shownNames + size_t(i) * kNetSelectNameBytes));
  int chosen = -1;
  int r = 0;
  plat::CallOnUiThread([&] {
    r = PlainListDlg_Run(nullptr, kNetSelectDialog, EDT_LoadString(EDS_LIST_NETS_TITLE), rows, &chosen);
  });
  if (!r || chosen < 0 || chosen >= rec->shownCount) return 0;
  std::memcpy(rec->chosen, rec->shownNames + size_t(chosen) * kNetSelectNameBytes, kNetSelectNameBytes);
  rec->chosen[kNetSelectNameBytes] = '\0';
  return 1;
}

void Repaint(const LtrbRect& box) {
  const int32_t rect[4] = {box.left, box.top, box.right, box.bottom};
  plat::CallOnUiThread([&] { VIEW_Invalidate(rect, 1, 1); });
}

}  // namespace

void NETSEL_SetHighlight(NetHighlightFn fn) { g_highlight = fn ? fn : DDM_LogicalNetDisp_SetSelect; }

int NetNameSelectDlg(int autoZoom, int noHighlight) {
  WPSHandle store = ENGENV_WorkStore();
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  std::vector<std::string> names;
  DDM_NetNamesInRootOrder(ctx, &names);
  // The record's counts are 16-bit: nets past them are not listed.
  const size_t n = std::min<size_t>(names.size(), 32767);
  std::vector<char> all(std::max<size_t>(n, 1) * kNetSelectNameBytes, '\0');
  for (size_t i = 0; i < n; ++i)
    std::memcpy(&all[i * kNetSelectNameBytes], names[i].data(), std::min<size_t>(names[i].size(), kNetSelectNameBytes - 1));
  std::vector<char> shown = all;
  NetNameSelectRec rec{};
  rec.totalCount = rec.shownCount = int16_t(n);
  rec.allNames = all.data();
  rec.shownNames = shown.data();
  int netNo = 0;
  if (RunDialog(&rec)) {
    const bool highlight = !noHighlight && g_highlight;
    LtrbRect box{};
    if (highlight) {
      g_highlight(ctx, 0, 0, &box);
      Repaint(box);
    }
    netNo = SigLin_GetNetnoFromName(ctx, rec.chosen);
    if (highlight) {
      g_highlight(ctx, netNo, 1, &box);
      if (autoZoom) plat::CallOnUiThread([&] { ViewZoomToArea(box.left, box.top, box.right, box.bottom, kZoomMargin); });
      Repaint(box);
    }
    NetDispPanel_SetNetName(netNo);
    ListClipboard_Put(rec.chosen);
  }
  if (ctx) DDM_Close(ctx);
  return netNo;
}
