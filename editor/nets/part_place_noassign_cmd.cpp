// Placing parts without an assign name: a row of the part table is picked and
// every click places one more copy of it, with the placing panel's rotation
// and mirror; going back offers to take the last placed copy away again.
//
// NOTES ON THE DESIGN
// (1) Steps: 0 the part-table pick, 1 the positions (the point request stays
//     for the next copy), 3 the undo question over the positions.
// (2) The placed list holds the copies a back step may remove; finishing the
//     positions empties it and the copies stay.
// (3) A part file that does not load refuses the pick (the loader has said
//     why), so no position is ever asked for a part that has no shape; one
//     that stops loading later builds no part at the click.
// (4) New parts take element numbers but are not announced: the menu command
//     is refused in concurrent design.
#include <cstdint>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_lookup.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/tables/defvia_table.h"
#include "editor/common/step_command.h"
#include "editor/nets/nets_commands.h"
#include "editor/parts/part_delete.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/part_pick_one.h"
#include "editor/parts/part_place_cmd.h"
#include "editor/parts/pin_inner_conn.h"
#include "editor/parts/plb_table.h"
#include "editor/parts/top_band.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr int kStepPick = 0, kStepPosition = 1, kStepBack = 3;
constexpr char kCaller[] = "CMD_PartPlaceNoAssign";

// What a run keeps between its steps (FUNC_RunState).
struct NoAssignState {
  DataPH* shape = nullptr;
  char assign[kSymAssignBytes] = {};  // always empty here
  PlaceFlags flags = 0;
  FmtXY origin{};
  MinMaxRect box{};
  ElemPickList* placed = nullptr;
  char folder[260] = {};
  char symbol[260] = {};
  PlbRow row{};

  NoAssignState() = default;
  NoAssignState(const NoAssignState&) = delete;
  NoAssignState& operator=(const NoAssignState&) = delete;
  // A run ended by the engine rather than by its own end gives its list back here.
  ~NoAssignState() { PartPlaceListFree(nullptr, placed, kCaller); }
};
RubberList* Band(NoAssignState& s, DDMContext* ctx) { return PartPlaceBand(ctx, s.folder, s.symbol, s.box, s.flags); }

void SetCount(NoAssignState& s, int32_t n) {
  if (ElemPickList* l = PartPlaceListResize(nullptr, s.placed, n, kCaller)) s.placed = l;
  if (s.placed) s.placed->count = n;
}

int32_t Placed(NoAssignState& s) { return s.placed ? s.placed->count : 0; }

void Say(const FuncTblRec* row, const char* text) {
  SHELL_Port().MessageBeep(plat::MB_ICONHAND);
  SHELL_Port().MessageBox(SHELL_Port().MainWindow(), text, row->name, plat::MB_OK);
}

void ShowPanel(DDMContext*) {
  PANEL_Show(kPartPlacePanelNo);
  PANEL_Refresh(kPartPlacePanelNo);
}

void PartChosen(NoAssignState& s, const FuncTblRec* row, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  if (req->items) s.row = *static_cast<const PlbRow*>(req->items);
  std::memset(s.folder, 0, sizeof s.folder);
  std::memset(s.symbol, 0, sizeof s.symbol);
  const char* folder = ENV_GetPLBpathfile(ENV_Of(ctx))->folder;
  std::memcpy(s.folder, folder, strnlen(folder, sizeof s.folder - 1));
  std::memcpy(s.symbol, s.row.symbolName, strnlen(s.row.symbolName, sizeof s.row.symbolName));
  if (ctx && DDM_GetDefViaUse(ctx) && !ChiFileCheck(ctx, s.folder, s.symbol))
    return Say(row, "定義ＶＩＡに対応していない部品です。");
  s.origin = {0, 0};
  std::memset(s.assign, 0, sizeof s.assign);
  // The loader writes the box only when it read the part file (note 3).
  constexpr MinMaxRect kUnread{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  s.box = kUnread;
  DataPH* shape = ChiShapeLoad(ctx, s.folder, s.symbol, 0, &s.box);
  if (!shape && std::memcmp(&s.box, &kUnread, sizeof s.box) == 0) {
    s.box = MinMaxRect{};
    return SHELL_Port().MessageBeep(plat::MB_ICONHAND);
  }
  PartPlacePanelFromFlags(s.flags);
  const int32_t height = shape ? PdpRecords<ShapeRec>(shape)->height : -1;
  PartSettings& ps = PART_Settings();
  ps.partHeight.store(height != -1 ? height : 0, std::memory_order_relaxed);
  ps.placeHeightKnown.store(shape ? 1 : 0, std::memory_order_relaxed);
  ShowPanel(ctx);
  r.Push(DIN_REQ_POINT, PROMPT_PLACE_AT, kStepPosition, 0, Band(s, ctx));
}

void Place(NoAssignState& s, const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  s.origin = {x, y};
  s.shape = ChiShapeLoad(ctx, s.folder, s.symbol, 1, nullptr);
  if (!s.shape) return;  // note 3
  plat::Hwnd view = SHELL_Port().ViewWindow();
  DDM_ShpPinNameCheck_qnshp(ctx, view, s.shape);
  ElemPickEntry* e = PartPlaceListAppend(s.placed, kCaller);
  DataPH* part = e ? PDP_AllocNewDataArea_Sym() : nullptr;
  if (!part) {
    if (e) SetCount(s, Placed(s) - 1);
    return SHELL_Port().MessageBeep(plat::MB_ICONHAND);
  }
  if (!PartPlaceBuild(ctx, part, s.shape, s.row, s.assign, s.origin, s.flags, *e))
    Say(row, "部品表または内層導通表に誤りがあります");
}

void RemoveLast(NoAssignState& s, DDMContext* ctx) {
  const int32_t n = Placed(s) - 1;
  if (n < 0) return;
  PdpSymDelete(ctx, SHELL_Port().ViewWindow(), 1, &s.placed->entries[n]);
  SetCount(s, n);
}

// Finish at the positions, and back with nothing placed.
void LeavePositions(NoAssignState& s, StepCmd& r) {
  if (FUNC_ResetZahyouModes() != 0) return;
  SetCount(s, 0);
  PANEL_Hide();
  r.CloseTop();
}

NoAssignState& StateOf(const StepCmd& c) { return FUNC_RunState<NoAssignState>(c.row); }

StepNext BackAtPosition(StepCmd& c, const StepAns&) {
  NoAssignState& s = StateOf(c);
  if (Placed(s) == 0) {
    LeavePositions(s, c);
    return StepNext::kStay;
  }
  FUNC_ResetZahyouModes();
  PANEL_Hide();
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kStepBack);
  return StepNext::kStay;
}

StepNext PanelAtPosition(StepCmd& c, const StepAns& a) {
  NoAssignState& s = StateOf(c);
  if (a.kind != DIN_ANS_PANEL) return StepNext::kStay;
  if (a.Value() == 0) {
    s.flags = PartPlaceFlagsFromPanel(s.flags);
  } else if (a.Value() == 1) {
    PartSettings& ps = PART_Settings();
    ps.realShape.store(ps.realShape.load(std::memory_order_relaxed) ? 0 : 1, std::memory_order_relaxed);
  } else {
    return StepNext::kStay;
  }
  SwapTopBand(Band(s, c.ctx));
  return StepNext::kStay;
}

// The engine never closes the command; finish and back at the part pick end
// it even with a coordinate-input mode on.
StepCommand NoAssignCommand() {
  StepCommand d;
  d.panel = true;
  d.modesFirst = false;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.start = [](StepCmd& c, int) {
    NoAssignState& s = StateOf(c);
    s.placed = PartPlaceListResize(nullptr, nullptr, 0, kCaller);
    // The row buffer is the pick request's value record and goes with it.
    auto* buffer = s.placed ? static_cast<PlbRow*>(MemAlloc(nullptr, sizeof(PlbRow), kCaller)) : nullptr;
    if (!buffer) return StepNext::kEnd;
    return c.Push(DIN_REQ_PART_TABLE, PROMPT_CHOOSE_PART_TO_PLACE, kStepPick, 0, nullptr, nullptr, buffer)
               ? StepNext::kStay
               : StepNext::kEnd;
  };
  d.finish = [](StepCmd& c) {
    FUNC_ResetZahyouModes();
    NoAssignState& s = StateOf(c);
    s.placed = PartPlaceListFree(nullptr, s.placed, kCaller);
  };
  d.steps = {
      {.step = kStepPick,
       .input = [](StepCmd& c, const StepAns& a) {
         PartChosen(StateOf(c), c.row, c, c.ctx, a.req);
         return StepNext::kStay;
       },
       .closable = 0},
      {.step = kStepPosition,
       .input = [](StepCmd& c, const StepAns& a) {
         Place(StateOf(c), c.row, c.ctx, a.req);
         return StepNext::kStay;
       },
       .finish = [](StepCmd& c, const StepAns&) {
         LeavePositions(StateOf(c), c);
         return StepNext::kStay;
       },
       .back = BackAtPosition,
       .panel = PanelAtPosition,
       .closable = 0},
      // Yes: the last copy goes; no: back to the part pick, every copy kept.
      StepQuestion(kStepBack,
                   [](StepCmd& c, const StepAns&) {
                     RemoveLast(StateOf(c), c.ctx);
                     c.CloseTop();
                     ShowPanel(c.ctx);
                     return StepNext::kStay;
                   },
                   [](StepCmd& c, const StepAns&) {
                     c.CloseTop();
                     c.CloseTop();
                     return StepNext::kStay;
                   }),
  };
  return d;
}

}  // namespace

int CMD_PartPlaceNoAssign(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = NoAssignCommand();
  return StepCommandCall(row, flag, req, cmd);
}
