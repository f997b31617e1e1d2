/*
 * Switches the controls of the copy selection panels and turns a panel record into the values a
 * copy runs on. Opening enables the controls before it clears the marks and work flags; closing
 * enables them again, hides the panel and then resets the marks through CopyMarkSetAll. Showing
 * and hiding go through plat::CallOnUiThread. Reading finds its fields through SelPanelLayoutOf,
 * where a negative position means the panel has no such field.
 */
#include "editor/artwork/copy_panel.h"

#include "editor/artwork/rot_copy_engine.h"
#include "editor/edit/edit_panels.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kFanAllBox = 1595, kFanAllPolygon = 1596, kFanAllAdd = 1597;
// ALL, the five kinds, the four modes (single, box, chain, polygon), add-select.
constexpr int kAll = 1779;
constexpr int kKinds[kSelKinds] = {1582, 1583, 1584, 1585, 1586};
constexpr int kSingle = 1587, kBox = 1588, kChain = 1589, kPolygon = 1590, kAdd = 1591;

void Enable(plat::Hwnd window, int id, bool on) {
  // The hook may be unset, in which case the controls stay as they are.
  if (gSelPanelEnableControl) gSelPanelEnableControl(window, id, on ? 1 : 0);
}

}  // namespace

void CopyPanelEnable(int type, plat::Hwnd window, const PanelRecord* record, int enable) {
  const bool on = enable != 0;
  if (type == kCopyPanelFanAll) {
    for (int id : {kFanAllBox, kFanAllPolygon, kFanAllAdd}) Enable(window, id, on);
    return;
  }
  if (type != kCopyPanelKinds) return;
  // Both kind panels (fan by kind, mirror) share one record layout.
  const SelPanelLayout& l = *SelPanelLayoutOf(248);
  // Without a record both tests are false: all kinds follow the enable flag and the chain radio
  // stays off.
  const bool chain = record && edit_panel::Get(record, l.mode) == kSelChain;
  const bool lines = record && edit_panel::Get(record, l.kinds + kSelLine) != 0;
  // In chain mode with enable 1, only the kSelLine box comes on; with enable 0 every kind goes
  // off.
  for (int k = 0; k < kSelKinds; ++k) Enable(window, kKinds[k], k == kSelLine ? on : on && !chain);
  for (int id : {kAll, kSingle, kBox, kPolygon, kAdd}) Enable(window, id, on);
  Enable(window, kChain, on && lines);
}

void CopyPanelEnableChain(plat::Hwnd window, int enable) { Enable(window, kChain, enable != 0); }

void CopyPanelOpen(int n, int type, plat::Hwnd window, const PanelRecord* record, bool chainOff) {
  SHELL_Port().SetButtonBarDataKind(BAR_DATA_LINES);
  plat::CallOnUiThread([n] { PANEL_Show(n); });
  CopyPanelEnable(type, window, record, 1);
  // Must follow CopyPanelEnable, which may have switched the chain radio on from the record.
  if (chainOff) CopyPanelEnableChain(window, 0);
  CopyMarkClearAll(1);
  CopyMarkClearAll(2);
  PdlClearWorkByFlag(0, 1);
}

void CopyPanelClose(DDMContext* ctx, plat::Hwnd view, int type, plat::Hwnd window, const PanelRecord* record) {
  CopyPanelEnable(type, window, record, 1);
  plat::CallOnUiThread([] { PANEL_Hide(); });
  CopyMarkSetAll(ctx, view, 1);
}

CopyPanelValues CopyPanelRead(int templateId, const PanelRecord* record) {
  CopyPanelValues v{};
  const SelPanelLayout* l = SelPanelLayoutOf(templateId);
  if (!l) return v;
  auto field = [&](int word) { return record && word >= 0 ? edit_panel::Get(record, word) : 0; };
  // A layout without kind fields counts every kind as chosen.
  for (int k = 0; k < kSelKinds; ++k) v.kinds[k] = l->kinds >= 0 ? field(l->kinds + k) : 1;
  v.angle = field(l->angle);
  v.count = field(l->count) > 0 ? field(l->count) : 1;
  v.mode = field(l->mode);
  // Without kind fields only polygon and box exist, so a stored chain mode reads as box. With
  // them, a value outside single to polygon reads as single.
  if (l->kinds < 0)
    v.mode = v.mode == kSelPolygon ? kSelPolygon : kSelBox;
  else if (v.mode < kSelSingle || v.mode > kSelPolygon)
    v.mode = kSelSingle;
  v.add = field(l->add);
  return v;
}
