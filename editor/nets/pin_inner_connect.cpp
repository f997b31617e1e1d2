// The pin inner-layer connection command: it opens its dialog in its start
// call and ends when the dialog closes; every OK of the dialog changes the
// via rows of the chosen nets' pins on the chosen via layers.
//
// NOTES ON THE DESIGN
// (1) The dialog runs on the UI thread while the command thread waits in
//     its start call, so the design writes of OK run as work lent by that
//     thread.
// (2) A locked net's flag never reaches the run: its row is refused when it
//     is selected, whatever the selection gesture.
// (3) An OK is a run over the design's pins: every pin joins one edit batch
//     before it, and the batch's commit tells the members of each pin whose
//     record the run changed (the run changes no pin page's size), closes
//     with their redraw request when it told one, and draws the whole view
//     again.
#include "editor/nets/pin_inner_connect.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/store/page_store.h"
#include "core/editops/design_run_kind.h"
#include "core/editops/edit_batch_pin.h"
#include "core/nets/net_group.h"
#include "core/tables/defvia_table.h"
#include "core/tables/pin_via_numbers.h"
#include "editor/common/step_command.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/nets/nets_commands.h"
#include "editor/nets/pin_inner_connect_dialog.h"
#include "editor/figure/pin_marked.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {

PinInnConnDialogFn g_hook = nullptr;

void Refuse(const char* text) {
  SHELL_Port().MessageBeep(plat::MB_ICONASTERISK);
  SHELL_Port().MessageBox(SHELL_Port().MainWindow(), text, kPinInnCaption, plat::MB_OK | plat::MB_ICONASTERISK);
}

void Run(DDMContext* ctx) {
  if (!DDM_GetDefViaUse(ctx)) return Refuse("定義ＶＩＡ使用モードではありません。");
  SHELL_Port().ViewReleaseCursor();
  PinInnConnParam p{1, DDM_PinInnConnectGetNetData(ctx), nullptr};
  if (!p.nets) return Refuse("ネットデータがありません。");
  p.viaLayers = DDM_PinInnConnectGetVLData(ctx);
  if (!p.viaLayers) {
    Refuse("ＶＩＡレイヤーデータがありません。");
  } else {
    plat::CallOnUiThread([&] {
      if (g_hook) g_hook(ctx, &p);
      else PinInnConnDlg_Run(SHELL_Port().MainWindow(), ctx, &p);
    });
    MemFree(nullptr, p.viaLayers, "CMD_PinInnerConnect");
  }
  MemFree(nullptr, p.nets, "CMD_PinInnerConnect");
}

}  // namespace

std::string PinInnConn_NetRow(const PinInnNetEntry& e) {
  return std::string(" ") + std::string(e.netName, strnlen(e.netName, sizeof e.netName));
}

std::string PinInnConn_LayerRow(const PinInnViaLayerEntry& e) {
  char head[32];
  std::snprintf(head, sizeof head, "  %3d       ", static_cast<int>(e.layer));
  return head + std::string(e.name, strnlen(e.name, sizeof e.name));
}

bool PinInnConn_SelectNets(DDMContext* ctx, PinInnConnParam* p, std::vector<bool>& selected) {
  if (!p || !p->nets) return false;
  bool refused = false;
  int32_t n = 0;
  for (int32_t i = 0; i < p->nets->count; ++i) {
    PinInnNetEntry& e = p->nets->entries[i];
    bool on = static_cast<size_t>(i) < selected.size() && selected[static_cast<size_t>(i)];
    const auto* g = static_cast<const NetGrpData*>(DAM_GetPage(DDM_GetDamHandle(ctx), e.netPage));
    if (on && g && (g->status & kNetGrpLocked)) {
      on = false;
      selected[static_cast<size_t>(i)] = false;
      refused = true;
    }
    e.selected = on ? 1 : 0;
    n += on;
  }
  p->nets->selectedCount = n;
  return refused;
}

void PinInnConn_SelectLayers(PinInnConnParam* p, const std::vector<bool>& selected) {
  if (!p || !p->viaLayers) return;
  int32_t n = 0;
  for (int32_t i = 0; i < p->viaLayers->count; ++i) {
    const bool on = static_cast<size_t>(i) < selected.size() && selected[static_cast<size_t>(i)];
    p->viaLayers->entries[i].selected = on ? 1 : 0;
    n += on;
  }
  p->viaLayers->selectedCount = n;
}

std::string PinInnConn_Ok(DDMContext* ctx, PinInnConnParam* p) {
  EditBatch batch(VPT_DefaultWindow());  // note 3
  by_flag::ForEachRecord<PinKind>([&](DataPH* page, int16_t, QNFigRec& pin) {
    batch.Kind<PinEditKind>().Follow(ctx, page, &pin);
    return true;
  });
  const int32_t n = p ? DDM_PinInnConnect(ctx, p) : 0;
  batch.Kind<DesignRunKind>().Ran(false);
  batch.RepaintWhole();
  batch.Commit(ctx);
  const bool connect = p && p->mode == 1;
  if (n < 1) return connect ? "内層接続はされませんでした。" : "内層接続は解除されませんでした。";
  char text[128];
  std::snprintf(text, sizeof text, connect ? "%d個のピンを内層に接続しました。" : "%d個のピンの内層接続を解除しました。",
                static_cast<int>(n));
  return text;
}

void PinInnConn_SetDialogHook(PinInnConnDialogFn fn) { g_hook = fn; }

int CMD_PinInnerConnect(const FuncTblRec* row, int flag, DinRequest* req) {
  // The dialog is the whole command: it ends as soon as it has run.
  return StepFrameCall(
      row, flag, req,
      [](StepCmd& c) {
        if (c.ctx) Run(c.ctx);
        FUNC_End(c.row);
        return 0;
      },
      [](StepCmd&, DinRequest*) { return 0; }, BAR_DATA_SIGNALS);
}
