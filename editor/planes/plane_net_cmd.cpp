// The plane net name command: adds a net to one plane or to every plane in
// a box (the net from the logical-net picker), or takes the net away. The
// option panel chooses add or delete, one plane or BOX; a change of either
// replaces the request.
//
// NOTES ON THE DESIGN
// (1) Each action holds its planes in an edit batch: the picked plane, or
//     the planes meeting the box (marked, locked one by one, repainted
//     together). Every plane given a net goes to the member client whole (an
//     update with its page, also when the net was its own already), then
//     unlocked; the batch ends with the end-of-changes report and one repaint
//     of the planes. A cancelled action unlocks them as they are.
// (2) The box marks only find the planes for the batch and are taken away at
//     once, so no plane keeps the mark for a later walk.
#include "editor/planes/plane_net_cmd.h"

#include <algorithm>

#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_plane.h"
#include "core/editops/sig_route_settings.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/common/step_command.h"
#include "editor/figure/fig_command.h"
#include "editor/files/net_name_select.h"
#include "editor/planes/plane_box_list.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_marked.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/planes_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"

namespace {

constexpr char kCaption[] = "塗り込みネット名追加・削除";

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }

// What a run keeps: the plane edit work it took.
struct NetNameState {
  PzbEditWork* work = nullptr;
};
PzbRec* Records(DataPH* p) { return static_cast<PzbRec*>(DAM_GetPageData(p)); }

void SetNets(DataPH* p, int32_t net) {
  if (dam_Get_cnt_of_DataPH(p) > 0) Records(p)[0].head.phNet = net;
  dam_Set_key_of_DataPH(p, 3, net);
}

PlaneEditKind& Held(EditBatch& batch) { return batch.Kind<PlaneEditKind>(); }

// Every held plane given the net.
void SetHeld(EditBatch& batch, int32_t net) {
  PlaneEditKind& held = Held(batch);
  for (size_t i = 0; i < held.Count(); ++i)
    if (DataPH* p = held.Page(i)) {
      SetNets(p, net);
      held.Changed(i);
    }
}

// The plane under edit released from the work, then the batch ended (its
// planes reported, unmarked and repainted).
void Done(DDMContext* ctx, EditBatch& batch, const PzbEditWork& work) {
  PzbEditRelease(work.page, 0);
  batch.Commit(ctx);
}

// Sub-modes: 0 add one, 1 add BOX, 2 delete one, 3 delete BOX.
int SubMode() {
  const PlanePanelRecords* r = PlanePanels_Records();
  const bool add = !r || SigLoad(r->netNameAdd) != 0, single = !r || SigLoad(r->netNameSingle) != 0;
  return (add ? 0 : 2) + (single ? 0 : 1);
}

void PushRequest(StepCmd& c) {
  static constexpr int kPrompts[4] = {PROMPT_PLANE_NET_ADD, PROMPT_PLANE_NET_ADD_BOX, PROMPT_PLANE_NET_REMOVE, PROMPT_PLANE_NET_REMOVE_BOX};
  const int m = SubMode();
  c.Push(m % 2 ? DIN_REQ_BOX : DIN_REQ_POINT, kPrompts[m], 0);
}

// Steps 1-3 of the one-plane actions: the picked plane, loaded and held in
// the batch, its nets told in the status line; null (with the beep) when none.
DataPH* PickOne(DDMContext* ctx, DinRequest* req, EditBatch& batch) {
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  if (!PzbEditWorkAlloc(View())) return nullptr;
  const int32_t page = PzbEditLoadCaught(ctx, x, y, false);
  if (page < 1) {
    SHELL_Port().MessageBeep(plat::MB_ICONERROR);
    return nullptr;
  }
  if (!Held(batch).Touch(ctx, View(), static_cast<int16_t>(page), PlaneEditKind::Hold::kPicked)) return nullptr;
  DataPH* p = Held(batch).Page(0);
  const std::string line = plat::ToSjis("      物理ネット名 (") + PzbNetLabel(ctx, PzbPhysicalNet(p)) +
                           plat::ToSjis(")    論理ネット名 (") + PzbNetLabel(ctx, PzbLogicalNet(p)) + ")";
  SHELL_Port().SetStatusText(line.c_str());
  return p;
}

// Steps 1-2 of the box actions: the planes meeting the box held in the
// batch; false (with the beep) when none.
bool MarkBox(DDMContext* ctx, DinRequest* req, EditBatch& batch) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DIN_GetItemPoint(req, 1, &x1, &y1);
  DIN_GetItemPoint(req, 2, &x2, &y2);
  while (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
  const MinMaxRect box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  if (PzbSelectBox(ctx, 1, 0, box, kPzbNetBoxMark) <= 0) {
    SHELL_Port().MessageBeep(plat::MB_ICONERROR);
    return false;
  }
  std::vector<int16_t> marked;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    if (dam_Get_status_of_DataPH(p) & kPzbNetBoxMark) marked.push_back(dam_GetPageNo(p));
  PzbClearStatus(kPzbNetBoxMark);
  Held(batch).Touch(ctx, View(), marked, PlaneEditKind::Hold::kMarked);
  return true;
}

bool AskDelete() {
  return VIEW_MessageBox(View(), "指定された塗り込みから、ネット名を削除します\n\nよろしいですか？", "塗り込みネット名削除",
                         plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}


// One request in the panel's sub-mode; a sub-mode button asks again in the
// new one.
StepCommand NetNameCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.start = [](StepCmd& c, int) {
    PzbEditWork*& work = FUNC_RunState<NetNameState>(c.row).work;
    work = PzbEditWorkTake(View());
    if (!work) return StepNext::kEnd;
    PANEL_Show(kPlaneNetNamePanelNo);
    PushRequest(c);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd&) { PzbEditWorkFree(View(), kCaption); };
  d.steps = {{.step = 0,
              .input = [](StepCmd& c, const StepAns& a) {
                static int (*const kActions[4])(DDMContext*, DinRequest*, PzbEditWork&) = {
                    PzbNetAddOne, PzbNetAddBox, PzbNetDeleteOne, PzbNetDeleteBox};
                kActions[SubMode()](c.ctx, a.req, *FUNC_RunState<NetNameState>(c.row).work);
                PzbEditWorkFree(View(), kCaption);
                return StepNext::kStay;
              },
              .panel = [](StepCmd& c, const StepAns& a) {
                const int id = a.Value();
                if (a.kind != DIN_ANS_PANEL || (id != kNnAdd && id != kNnDelete && id != kNnSingle && id != kNnBox))
                  return StepNext::kStay;
                c.CloseTop();
                PushRequest(c);
                return StepNext::kStay;
              },
              .closable = 1}};
  return d;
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

int PzbNetAddOne(DDMContext* ctx, DinRequest* req, PzbEditWork& work) {
  EditBatch batch(View());
  if (!PickOne(ctx, req, batch)) return 0;
  const int n = NetNameSelectDlg(0, 1);
  if (n != 0) SetHeld(batch, n);  // -1 (a name that names no net) is stored as no net
  Done(ctx, batch, work);
  return 1;
}

int PzbNetAddBox(DDMContext* ctx, DinRequest* req, PzbEditWork& work) {
  EditBatch batch(View());
  if (!MarkBox(ctx, req, batch)) return 0;
  const int n = NetNameSelectDlg(0, 1);
  if (n != -1 && n != 0) SetHeld(batch, n);
  Done(ctx, batch, work);
  return 1;
}

int PzbNetDeleteOne(DDMContext* ctx, DinRequest* req, PzbEditWork& work) {
  EditBatch batch(View());
  if (!PickOne(ctx, req, batch)) return 0;
  if (AskDelete()) SetHeld(batch, -1);
  Done(ctx, batch, work);
  return 0;
}

int PzbNetDeleteBox(DDMContext* ctx, DinRequest* req, PzbEditWork& work) {
  EditBatch batch(View());
  if (!MarkBox(ctx, req, batch)) return 0;
  if (AskDelete()) SetHeld(batch, -1);
  Done(ctx, batch, work);
  return 0;
}

int CMD_PlaneNetNameEdit(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = NetNameCommand();
  return StepCommandCall(row, flag, req, cmd);
}
