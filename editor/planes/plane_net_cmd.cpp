// The plane net name command: adds a net to one plane or to every plane in
// a box (the net from the logical-net picker), or takes the net away. The
// option panel chooses add or delete, one plane or BOX; a change of either
// replaces the request.
//
// NOTES ON THE DESIGN
// (1) Every changed plane goes to the member client whole (an update with its
//     page), then unlocked; the batch ends with the end-of-changes report.
//     Box actions mark their planes locked, so every marked plane is
//     unlocked again whether the action runs or is cancelled.
// (2) A cancelled box action takes its box marks away too, so no plane keeps
//     the mark for a later walk.
#include "editor/planes/plane_net_cmd.h"

#include <algorithm>

#include "core/concurrent/member_client.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/sig_route_settings.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/common/cmd_requests.h"
#include "editor/figure/fig_command.h"
#include "editor/files/net_name_select.h"
#include "editor/planes/plane_box_list.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_marked.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/planes_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"

namespace {

constexpr int kPromptAddOne = 162, kPromptAddBox = 163, kPromptDeleteOne = 164, kPromptDeleteBox = 165;
constexpr char kCaption[] = "塗り込みネット名追加・削除";

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }
PzbRec* Records(DataPH* p) { return static_cast<PzbRec*>(DAM_GetPageData(p)); }

void SetNets(DataPH* p, int32_t net) {
  if (dam_Get_cnt_of_DataPH(p) > 0) Records(p)[0].head.phNet = net;
  dam_Set_key_of_DataPH(p, 3, net);
}

void Unlock(const DataPH* p) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUnlock, kPageCodePlanePage, 0, 0, PzbElementNo(p), 0, 0, 0, 0, nullptr);
}

int SetMarked(uint32_t bits, int32_t net) {
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    const uint32_t s = dam_Get_status_of_DataPH(p);
    if (!(s & bits)) continue;
    SetNets(p, net);
    dam_Set_status_of_DataPH(p, s & ~(bits | kPzbHighlighted));
    PzbReportUpdate(p);
    Unlock(p);
  }
  FigRedrawNotice();
  return 1;
}

// Sub-modes: 0 add one, 1 add BOX, 2 delete one, 3 delete BOX.
int SubMode() {
  const PlanePanelRecords* r = PlanePanels_Records();
  const bool add = !r || SigLoad(r->netNameAdd) != 0, single = !r || SigLoad(r->netNameSingle) != 0;
  return (add ? 0 : 2) + (single ? 0 : 1);
}

void PushRequest(const FuncTblRec* row) {
  static constexpr int kPrompts[4] = {kPromptAddOne, kPromptAddBox, kPromptDeleteOne, kPromptDeleteBox};
  const int m = SubMode();
  CmdRequests{row, CmdOpenRequests(row)}.Push(m % 2 ? DIN_REQ_BOX : DIN_REQ_POINT, kPrompts[m], 0);
}

// Steps 1-3 of the one-plane actions: the picked plane, loaded and locked, its
// nets told in the status line; null (with the beep) when none.
DataPH* PickOne(DDMContext* ctx, DinRequest* req) {
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  if (!PzbEditWorkAlloc(View())) return nullptr;
  const int32_t page = PzbEditCatch(ctx, x, y);
  if (page < 1) {
    SHELL_Port().MessageBeep(plat::MB_ICONERROR);
    return nullptr;
  }
  DataPH* p = dam_GetDataInPage(kKindPlanes, static_cast<int16_t>(page));
  if (!p) return nullptr;
  const std::string line = plat::ToSjis("      物理ネット名 (") + PzbNetLabel(ctx, PzbPhysicalNet(p)) +
                           plat::ToSjis(")    論理ネット名 (") + PzbNetLabel(ctx, PzbLogicalNet(p)) + ")";
  SHELL_Port().SetStatusText(line.c_str());
  return p;
}

void UnlockAndFlush(int16_t page) {
  if (const DataPH* p = dam_GetDataInPage(kKindPlanes, page)) Unlock(p);
  FigRedrawNotice();
}

// Steps 1-2 of the box actions: the planes meeting the box marked, shown
// highlighted and reported locked; false (with the beep) when none.
bool MarkBox(DDMContext* ctx, DinRequest* req) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DIN_GetItemPoint(req, 1, &x1, &y1);
  DIN_GetItemPoint(req, 2, &x2, &y2);
  while (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
  const MinMaxRect box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  if (PzbSelectBox(ctx, 1, 0, box, kPzbNetBoxMark) <= 0) {
    SHELL_Port().MessageBeep(plat::MB_ICONERROR);
    return false;
  }
  PzbSetSelectAll(kPzbNetBoxMark, 0, 1);
  MinMaxRect area{};
  PzbGetSelectArea(ctx, View(), kPzbNetBoxMark, 1, 0, area);
  const int32_t a[4] = {area.minx, area.miny, area.maxx, area.maxy};
  VIEW_Invalidate(a, 1, 1);
  return true;
}

// The marked planes shown plain again, reported unlocked, their marks taken.
void UnmarkBox(DDMContext* ctx) {
  PzbSetSelectAll(kPzbNetBoxMark, 0, 0);
  MinMaxRect area{};
  PzbGetSelectArea(ctx, View(), kPzbNetBoxMark, 1, 1, area);
  PzbClearStatus(kPzbNetBoxMark);
  FigRedrawNotice();
}

bool AskDelete() {
  return VIEW_MessageBox(View(), "指定された塗り込みから、ネット名を削除します\n\nよろしいですか？", "塗り込みネット名削除",
                         plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}

void End(const FuncTblRec* row) {
  PANEL_Hide();
  PzbEditWorkFree(View(), kCaption);
  CmdRequests{row, CmdOpenRequests(row)}.End();
}

int Answer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT: {
      static int (*const kActions[4])(DDMContext*, DinRequest*) = {PzbNetAddOne, PzbNetAddBox,
                                                                          PzbNetDeleteOne, PzbNetDeleteBox};
      kActions[SubMode()](ctx, req);
      PzbEditWorkFree(View(), kCaption);
      return 0;
    }
    case DIN_ANS_PANEL: {
      const int id = DIN_GetAnswerValue(req);
      if (id != kNnAdd && id != kNnDelete && id != kNnSingle && id != kNnBox) return 0;
      CmdRequests r{row, CmdOpenRequests(row)};
      r.CloseTop();
      PushRequest(row);
      return 0;
    }
    case DIN_ANS_FINISH:
    case DIN_ANS_BACK:
      if (FUNC_ResetZahyouModes() != 0) return 0;
      End(row);
      return 0;
    case DIN_ANS_TERMINATE:
      FUNC_ResetZahyouModes();
      End(row);
      return 0;
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, 1);
      return 0;
    default:
      return 2;
  }
}

}  // namespace

std::string PzbNetLabel(DDMContext* ctx, int32_t net) {
  if (net < 0) return plat::ToSjis("未結線");
  if (net == 0) return plat::ToSjis("断線");
  char name[64] = {};
  if (ctx && SigLin_GetNameFromNetNo(ctx, net, name) && name[0]) return name;
  return std::to_string(net);
}

int32_t PzbPhysicalNet(const DataPH* p) {
  return dam_Get_cnt_of_DataPH(p) > 0 ? static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(p)))[0].head.phNet
                                      : -1;
}
int32_t PzbLogicalNet(const DataPH* p) { return dam_Get_key_of_DataPH(p, 3); }

int PzbNetClear(int32_t page) {
  DataPH* p = page > 0 ? dam_GetDataInPage(kKindPlanes, static_cast<int16_t>(page)) : nullptr;
  if (!p) return 0;
  SetNets(p, -1);
  PzbReportUpdate(p);
  return 1;
}

int PzbNetSetMarked(uint32_t bits, int32_t net) { return SetMarked(bits, net); }
int PzbNetClearMarked(uint32_t bits) { return SetMarked(bits, -1); }

int PzbNetAddOne(DDMContext* ctx, DinRequest* req) {
  DataPH* p = PickOne(ctx, req);
  if (!p) return 0;
  const int16_t page = dam_GetPageNo(p);
  const int n = NetNameSelectDlg(0, 1);
  if (n != 0) {  // -1 (a name that names no net) is stored as no net
    if ((p = dam_GetDataInPage(kKindPlanes, page))) {
      SetNets(p, n);
      PzbReportUpdate(p);
    }
  }
  UnlockAndFlush(page);
  return 1;
}

int PzbNetAddBox(DDMContext* ctx, DinRequest* req) {
  if (!MarkBox(ctx, req)) return 0;
  const int n = NetNameSelectDlg(0, 1);
  if (n != -1 && n != 0) {
    PzbNetSetMarked(kPzbNetBoxMark, n);
    VIEW_Invalidate(nullptr, 1, 1);
  } else {
    UnmarkBox(ctx);
  }
  return 1;
}

int PzbNetDeleteOne(DDMContext* ctx, DinRequest* req) {
  DataPH* p = PickOne(ctx, req);
  if (!p) return 0;
  const int16_t page = dam_GetPageNo(p);
  if (AskDelete()) PzbNetClear(page);
  UnlockAndFlush(page);
  return 0;
}

int PzbNetDeleteBox(DDMContext* ctx, DinRequest* req) {
  if (!MarkBox(ctx, req)) return 0;
  if (AskDelete()) {
    PzbNetClearMarked(kPzbNetBoxMark);
    VIEW_Invalidate(nullptr, 1, 1);
  } else {
    UnmarkBox(ctx);
  }
  return 0;
}

int CMD_PlaneNetNameEdit(const FuncTblRec* row, int flag, DinRequest* req) {
  return CmdCall(
      flag, req,
      [&](DDMContext* ctx) {
        if (!FUNC_Begin(row)) return 0;
        if (!PzbEditWorkAlloc(View())) {
          FUNC_End(row);
          return 0;
        }
        PANEL_Show(kPlaneNetNamePanelNo);
        PushRequest(row);
        FUNC_CursorJump(ctx);
        return 0;
      },
      [&](DDMContext* ctx) { return Answer(row, ctx, req); });
}
