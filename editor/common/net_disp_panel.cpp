// The logical-net display panel.
//
// NOTES ON THE DESIGN
// (1) The name field's text is set by the command thread and by the file
//     commands' picker and shown by the panel on the UI thread: it is kept
//     under a lock and the panel is asked to refresh.
// (2) The net-name button answers the command with a pointer to the chosen
//     net's number as the answer's data (the via placement commands read it
//     so too); the command highlights it. The number lives on after the
//     call, because an answer given while the command works is delivered
//     later.
#include "editor/common/net_disp_panel.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/db/store/design_context.h"
#include "core/nets/logical_net_display.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/common/panel_design.h"
#include "editor/common/net_name_dialog.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/status_bar.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace {

std::mutex g_fieldLock;
std::string g_field;  // field 1729, Shift-JIS
std::atomic<int32_t> g_continue{0};
std::atomic<int32_t> g_autoScale{0};

class NetDispPanel : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    NetDispPanel_SetNetName(0);
    c.SetText(kNetDispName, "");
    c.SetCheck(kNetDispContinue, NetDispPanel_Continue() != 0);
    c.SetCheck(kNetDispAutoScale, NetDispPanel_AutoScale() != 0);
  }
  void Shown(PanelControls& c, bool on) override {
    if (on) Refresh(c);
  }
  void Refresh(PanelControls& c) override {
    c.SetText(kNetDispName, plat::FromSjis(NetDispPanel_NetName()));
    c.SetCheck(kNetDispContinue, NetDispPanel_Continue() != 0);
    c.SetCheck(kNetDispAutoScale, NetDispPanel_AutoScale() != 0);
  }
  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelClicked) return;
    switch (id) {
      case kNetDispPick: Pick(c); return;
      case kNetDispContinue:
        NetDispPanel_SetContinue(NetDispPanel_Continue() ? 0 : 1);
        c.SetCheck(kNetDispContinue, NetDispPanel_Continue() != 0);
        DIN_Answer(DIN_ANS_PANEL, kNetDispContinue, nullptr);
        return;
      case kNetDispAutoScale: {
        NetDispPanel_SetAutoScale(c.Checked(kNetDispAutoScale) ? 1 : 0);
        DIN_Answer(DIN_ANS_PANEL, kNetDispAutoScale, nullptr);
        return;
      }
      default: return;
    }
  }

 private:
  static void Pick(PanelControls& c) {
    const int32_t net = NetDispPanel_PickNet(c);
    if (net < 1) return;
    NetDispPanel_SetNetName(net);
    DIN_Answer(DIN_ANS_PANEL, kNetDispPick, NetDispPanel_ChosenNet(net));
  }
};

}  // namespace

int32_t* NetDispPanel_ChosenNet(int32_t net) {
  static int32_t chosen = 0;  // the UI thread's; read by the command after the answer
  chosen = net;
  return &chosen;
}

int32_t NetDispPanel_PickNet(PanelControls& c) {
  c.FocusTo(kNetDispName);
  NetNameList list;
  if (!PanelWithDesign([&](DDMContext* ctx) { NetNameList_Logical(ctx, &list); })) return 0;
  if (!NetNameDlg_Run(c.Window(), &list)) return 0;
  int32_t net = 0;
  PanelWithDesign([&](DDMContext* ctx) { net = DDM_LogicalNetDisp_GetNetNo(ctx, list.selected); });
  if (net < 1) {
    plat::MessageBox(c.Window(), "指定された論理ネット名を持つデータは存在しません。", "論理ネット表示", plat::MB_OK);
    return 0;
  }
  return net;
}

std::string NetDispPanel_NetText(int32_t netNo) {
  if (netNo < 1) return {};
  WPSHandle store = ENGENV_WorkStore();
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  char buf[256] = {};
  SigLin_GetNetNo2NetName(ctx, netNo, buf);
  if (ctx) DDM_Close(ctx);
  return buf;
}

void NetDispPanel_SetNetName(int32_t netNo) {
  const std::string text = NetDispPanel_NetText(netNo);
  {
    std::lock_guard<std::mutex> lock(g_fieldLock);
    g_field = text;
  }
  VIEW_DrawTopLine(netNo >= 1 ? 1 : 0, text.c_str());
  PANEL_Refresh(kNetDispPanelNo);
}

std::string NetDispPanel_NetName() {
  std::lock_guard<std::mutex> lock(g_fieldLock);
  return g_field;
}

int32_t NetDispPanel_Continue() { return g_continue.load(std::memory_order_relaxed); }
void NetDispPanel_SetContinue(int32_t on) { g_continue.store(on, std::memory_order_relaxed); }
int32_t NetDispPanel_AutoScale() { return g_autoScale.load(std::memory_order_relaxed); }
void NetDispPanel_SetAutoScale(int32_t on) { g_autoScale.store(on, std::memory_order_relaxed); }

std::unique_ptr<PanelProc> NetDispPanelProc() { return std::make_unique<NetDispPanel>(); }
