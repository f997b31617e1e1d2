// The physical net display.
//
// NOTES ON THE DESIGN
// (1) The list of names is built by the command at its start and read by
//     the panel while the command waits; it lives until the command ends,
//     with the panel's field, in their one owner (NETS_PhysNetPanel).
// (2) The panel's button does the showing itself, on a design lent by the
//     waiting command; the command only keeps the number it answers.
// (3) The display marks are this member's display state: nothing is
//     reported to the other members.
#include "editor/nets/physical_net_cmd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_access.h"
#include "core/nets/net_display_flags.h"
#include "core/nets/net_group_query.h"
#include "core/nets/phys_net_numbers.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/common/panel_design.h"
#include "editor/figure/fig_command.h"
#include "editor/common/net_disp_panel.h"
#include "editor/common/net_name_dialog.h"
#include "editor/nets/nets_commands.h"
#include "editor/nets/phys_net_panel_data.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_zoom_area.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

// Shows one physical net by itself through display marks, zooms to it and undoes the marks when
// the command ends. Start builds the name list and opens the panel, then the command waits in a
// single step. The panel's Command shows the picked net on the lent design and answers the waiting
// request, whose number Picked stores in the run's state. List and field are shared through
// NETS_PhysNetPanel.
constexpr int kStepWait = 1;
constexpr uint32_t kAllKinds = 0xFFFFFFFFu;
constexpr double kZoomMargin = 1.25;
constexpr const char* kCaption = "ネット表示";

// What a run keeps between its steps: its run's (FUNC_RunState).
struct PhysState {
  int32_t shown = 0;
};

// The y values are passed larger first: a box from (10, 20) to (50, 80) goes out as 10, 80, 50,
// 20.
void Zoom(FmtXY min, FmtXY max) {
  plat::CallOnUiThread([&] { ViewZoomToArea(min.x, max.y, max.x, min.y, kZoomMargin); });
}

// Reverses everything PhysNetShow switches on. Mask 6 is 4 + 2, the two marks used there, cleared
// here for all nets at once.
void TakeDown(DDMContext* ctx, PhysState& s) {
  DDM_SigNetDataDisp_FlagSet(ctx, 0, 0, 6, 0, kAllKinds, nullptr, nullptr);
  DDM_SigNetDataDisp_FlagSet_QnText(ctx, 4, 0);
  DDM_SigNetDataDisp_FlagSet_SigRats(ctx, 4, 0);
  ENV_SetDispLevelIgnoreMode(ctx, 0);
  // Redraws only after the marks are cleared, on the UI thread that owns the view.
  plat::CallOnUiThread([] { VIEW_Invalidate(nullptr, 1, 1); });
  s.shown = 0;
  PhysNetPanel_SetNetName(0);
}

void FreeList() { NETS_PhysNetPanel().FreeList(); }

class PhysNetPanel : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    // The field outlives a command, so a new panel first drops the name left by an earlier run.
    NETS_PhysNetPanel().SetField("");
    c.SetText(kPhysNetName, "");
  }
  void Refresh(PanelControls& c) override { c.SetText(kPhysNetName, plat::FromSjis(PhysNetPanel_NetName())); }
  void Shown(PanelControls& c, bool on) override {
    if (on) Refresh(c);
  }
  // Handles a click on the pick button only: dialog, field, display, then the answer to the
  // command.
  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelClicked || id != kPhysNetPick) return;
    c.FocusTo(kPhysNetName);
    NetNameList list;
    // Works on a copy so that the lock isn't held while the dialog is open. Without a list the
    // click does nothing.
    if (!NETS_PhysNetPanel().CopyList(&list)) return;
    // A cancelled dialog leaves the kept list, the field and the display as they were.
    if (!NetNameDlg_Run(c.Window(), &list)) return;
    NETS_PhysNetPanel().KeepList(list);  // the dialog's filtered view stays
    NETS_PhysNetPanel().SetField(list.selected);
    c.SetText(kPhysNetName, plat::FromSjis(list.selected));
    int32_t net = 0;
    PanelWithDesign([&](DDMContext* ctx) {
      int ask = 0;
      net = PhysNetNumberOfName(ctx, list.selected, &ask);
      PhysNetShow(ctx, net, ask);
    });
    // Comes last: the answer lets the waiting command go on, and by then the showing is finished.
    DIN_Answer(DIN_ANS_PANEL, kPhysNetPick, NetDispPanel_ChosenNet(net));
  }
};

// The list must be in place before the panel appears, since a pick without one is ignored. A list
// still held is reused as it stands.
void Start(StepCmd& c) {
  if (!NETS_PhysNetPanel().HasList()) {
    auto list = std::make_unique<NetNameList>();
    PhysNetNameList(c.ctx, list.get());
    NETS_PhysNetPanel().SetList(std::move(list));
  }
  FigPanelShow(c.ctx, kPhysNetPanelNo);
  c.Push(DIN_REQ_POINT, PROMPT_MENU, kStepWait);
}

// The net the panel's pick showed, kept as the run's.
void Picked(StepCmd& c, const StepAns& a) {
  if (a.kind != DIN_ANS_PANEL || FigModesWereOn() || a.Value() != kPhysNetPick) return;
  if (const auto* net = static_cast<const int32_t*>(DIN_GetAnswerData(a.req)))
    FUNC_RunState<PhysState>(c.row).shown = *net;
}

// The command's table: one waiting step that stays after every answer, so the user can pick net
// after net.
StepCommand PhysNetCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.start = [](StepCmd& c, int) {
    Start(c);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    TakeDown(c.ctx, FUNC_RunState<PhysState>(c.row));
    FreeList();
  };
  d.steps = {{.step = kStepWait,
              .input = [](StepCmd&, const StepAns& a) {
                // Points mean nothing to this command; the item is dropped and the wait goes on.
                DIN_DropLastItem(a.req);
                return StepNext::kStay;
              },
              .panel = [](StepCmd& c, const StepAns& a) {
                Picked(c, a);
                return StepNext::kStay;
              },
              // A close without a terminate after it would leave the list: it goes now.
              .mayClose = [](StepCmd&) {
                // The finish handler frees the list as well; a second call merely sets a null
                // pointer to null again.
                FreeList();
                return true;
              }}};
  return d;
}

}  // namespace

// Lists each net by name, or by its number in decimal when it has no entry, a form
// PhysNetNumberOfName can read back.
void PhysNetNameList(DDMContext* ctx, NetNameList* list) {
  std::vector<int32_t> numbers;
  DDM_PhysNetNumbers(ctx, &numbers);
  int32_t count = 0;
  NetGrpPhysEntry* table = DDM_GetNetGrpDataPhys(ctx, nullptr, &count);
  std::unordered_map<int32_t, std::string> names;
  // Walks backwards because a later write replaces an earlier one. If entries 0 and 2 both hold
  // net 7, entry 2 is stored first and entry 0 then overwrites it.
  for (int32_t i = count - 1; i >= 0; --i)  // the first net of a number wins
    names[table[i].netNo] = std::string(table[i].netName, strnlen(table[i].netName, kNetPhysNameBytes));
  // The names were copied into the map, so the table can go now.
  if (table) MemFree(nullptr, table, "PhysNetNameList");
  std::unordered_set<std::string> seen;
  for (int32_t net : numbers) {
    auto it = names.find(net);
    const std::string name = it != names.end() ? it->second : std::to_string(net);
    // Numbers sharing a name give one row.
    if (!seen.insert(name).second) continue;
    // When the list takes no more, the names added so far stay.
    if (!NetNameList_Add(list, name.c_str())) break;
  }
}

// Looks for a net of that name first and reads the text as a number only when none is found: an
// unknown "42" gives 42 with ask 0, and text without leading digits gives 0.
int32_t PhysNetNumberOfName(DDMContext* ctx, const char* name, int* ask) {
  const int32_t net = SigLin_GetNetnoFromName(ctx, name);
  *ask = net > 0 ? 1 : 0;
  return net > 0 ? net : static_cast<int32_t>(std::strtol(name, nullptr, 10));
}

// Puts mark 4 on everything, then takes it off the chosen net, which alone is left without it.
// Returns 0 when nothing belongs to the net, else 1.
int PhysNetShow(DDMContext* ctx, int32_t netNo, int ask) {
  // Also clears mark 2, which a previous pick may have left on a logical net.
  DDM_SigNetDataDisp_FlagSet(ctx, 0, 0, 6, 0, kAllKinds, nullptr, nullptr);
  DDM_SigNetDataDisp_FlagSet(ctx, 0, 0, 4, 1, kAllKinds, nullptr, nullptr);
  FmtXY min{}, max{};
  const int32_t found = DDM_SigNetDataDisp_FlagSet(ctx, netNo, kNetDispPhysical, 4, 0, kAllKinds, &min, &max);
  if (found == 0) {
    plat::CallOnUiThread([] { VIEW_Invalidate(nullptr, 1, 1); });
    plat::MessageBox(nullptr, "指定された物理ネット名をもつデータがありませんでした。", kCaption, plat::MB_OK);
    return 0;
  }
  DDM_SigNetDataDisp_FlagSet_QnText(ctx, 4, 1);
  DDM_SigNetDataDisp_FlagSet_SigRats(ctx, 4, 1);
  ENV_SetDispLevelIgnoreMode(ctx, 1);
  Zoom(min, max);
  // Asked only for a net found by name, once the physical net is already in view.
  if (ask && plat::MessageBox(nullptr, "同じネット名の論理ネットを表示しますか？［Ｙ／Ｎ］", kCaption, plat::MB_YESNO) ==
                 plat::IDYES) {
    FmtXY lmin{}, lmax{};
    if (DDM_SigNetDataDisp_FlagSet(ctx, netNo, kNetDispLogical, 4, 0, kAllKinds, &lmin, &lmax) > 0) {
      // The logical net loses mark 4 like the physical one and gains mark 2, which sets the two
      // apart.
      DDM_SigNetDataDisp_FlagSet(ctx, netNo, kNetDispLogical, 2, 1, kAllKinds, nullptr, nullptr);
      // Zooms to the union of both boxes: (0, 0)-(10, 10) and (5, -5)-(30, 8) give (0, -5)-(30,
      // 10).
      Zoom({std::min(min.x, lmin.x), std::min(min.y, lmin.y)}, {std::max(max.x, lmax.x), std::max(max.y, lmax.y)});
    }
  }
  return 1;
}

// The field is set before the refresh, because the panel's Refresh reads it back.
void PhysNetPanel_SetNetName(int32_t netNo) {
  NETS_PhysNetPanel().SetField(NetDispPanel_NetText(netNo));
  PANEL_Refresh(kPhysNetPanelNo);
}

std::string PhysNetPanel_NetName() { return NETS_PhysNetPanel().Field(); }

std::unique_ptr<PanelProc> PhysNetPanelProc() { return std::make_unique<PhysNetPanel>(); }

int CMD_PhysicalNetDisp(const FuncTblRec* row, int flag, DinRequest* req) {
  // Built once and shared by all runs, so anything belonging to one run must live in
  // FUNC_RunState.
  static const StepCommand cmd = PhysNetCommand();
  return StepCommandCall(row, flag, req, cmd);
}
