// The net-name panel (see net_name_panel.h).
//
// NOTES ON THE DESIGN
// (1) The field's text lives here, under a lock, so the command thread
//     writes it and the panel's refresh shows it.
// (2) The chosen net's number is kept in the procedure: the answer hands the
//     command a pointer to it, valid while the panel lives.
#include "editor/routing/net_name_panel.h"

#include <mutex>
#include <utility>

#include "core/db/store/design_context.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/files/net_name_select.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace {

std::mutex g_lock;
std::string g_name;
bool g_autoScale = false;

std::string Name() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_name;
}

class NetNamePanel : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    {
      std::lock_guard<std::mutex> g(g_lock);
      g_name.clear();
    }
    c.SetText(kNetNameField, "");
    c.Enable(kNetNameAutoScale, false);
  }
  void Shown(PanelControls& c, bool on) override {
    if (on) Refresh(c);
  }
  void Refresh(PanelControls& c) override {
    c.SetText(kNetNameField, plat::FromSjis(Name()));
    bool autoScale = false;
    {
      std::lock_guard<std::mutex> g(g_lock);
      autoScale = g_autoScale;
    }
    c.SetCheck(kNetNameAutoScale, autoScale);
  }
  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelClicked) return;
    if (id == kNetNameChoose) {
      c.FocusTo(kNetNameField);
      const int net = NetNameSelectDlg(0, 1);
      if (net == 0) return;
      if (net < 1) {
        plat::MessageBox(c.Window(), "指定された論理ネット名を持つデータは存在しません。", "論理ネット表示", plat::MB_OK);
        return;
      }
      chosen_ = net;
      DIN_Answer(DIN_ANS_PANEL, kNetNameChoose, &chosen_);
    } else if (id == kNetNameAutoScale) {
      checked_ = c.Checked(kNetNameAutoScale) ? 1 : 0;
      DIN_Answer(DIN_ANS_PANEL, kNetNameAutoScale, &checked_);
    }
  }

 private:
  int32_t chosen_ = 0;
  int32_t checked_ = 0;
};

}  // namespace

void SigPartFigPanel_ShowNetName(int32_t netNo) {
  std::string text = RouteNetNameText(netNo);
  {
    std::lock_guard<std::mutex> g(g_lock);
    g_name = std::move(text);
  }
  PANEL_Refresh(kNetNamePanelNo);
}

std::string SigPartFigPanel_NetName() { return Name(); }

void NetNamePanel_SetAutoScale(int on) {
  {
    std::lock_guard<std::mutex> g(g_lock);
    g_autoScale = on != 0;
  }
  PANEL_Refresh(kNetNamePanelNo);
}

void NetNamePanel_EnableChoose(int on) {
  if (plat::Hwnd w = PANEL_Window(MAIN_GetState(), kNetNamePanelNo)) PANEL_EnableControl(w, kNetNameChoose, on);
}

std::unique_ptr<PanelProc> NetNamePanelProc() { return std::make_unique<NetNamePanel>(); }
