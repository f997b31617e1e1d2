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
#include "core/db/pages/environ_table.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_lookup.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/tables/defvia_table.h"
#include "editor/edit/cmd_requests.h"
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
#include "editor/shell/option_panels.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr int kPromptPick = 47, kPromptPosition = 15, kPromptBack = 24;
constexpr int kStepPick = 0, kStepPosition = 1, kStepBack = 3;
constexpr char kCaller[] = "CMD_PartPlaceNoAssign";

struct NoAssignState {
  int depth = 0;
  DataPH* shape = nullptr;
  char assign[kSymAssignBytes] = {};  // always empty here
  PlaceFlags flags = 0;
  FmtXY origin{};
  MinMaxRect box{};
  ElemPickList* placed = nullptr;
  char folder[260] = {};
  char symbol[260] = {};
  PlbRow row{};
};
NoAssignState g;

RubberList* Band(DDMContext* ctx) { return PartPlaceBand(ctx, g.folder, g.symbol, g.box, g.flags); }

void SetCount(int32_t n) {
  if (ElemPickList* l = PartPlaceListResize(nullptr, g.placed, n, kCaller)) g.placed = l;
  if (g.placed) g.placed->count = n;
}

int32_t Placed() { return g.placed ? g.placed->count : 0; }

void Say(const FuncTblRec* row, const char* text) {
  SHELL_Port().MessageBeep(plat::MB_ICONHAND);
  SHELL_Port().MessageBox(SHELL_Port().MainWindow(), text, row->name, plat::MB_OK);
}

void ShowPanel(DDMContext*) {
  PANEL_Show(kPartPlacePanelNo);
  PANEL_Refresh(kPartPlacePanelNo);
}

void PartChosen(const FuncTblRec* row, CmdRequests& r, DDMContext* ctx, DinRequest* req) {
  if (req->items) g.row = *static_cast<const PlbRow*>(req->items);
  std::memset(g.folder, 0, sizeof g.folder);
  std::memset(g.symbol, 0, sizeof g.symbol);
  const char* folder = ENV_GetPLBpathfile(ENV_GetENVClass())->folder;
  std::memcpy(g.folder, folder, strnlen(folder, sizeof g.folder - 1));
  std::memcpy(g.symbol, g.row.symbolName, strnlen(g.row.symbolName, sizeof g.row.symbolName));
  if (ctx && DDM_GetDefViaUse(ctx) && !ChiFileCheck(ctx, g.folder, g.symbol))
    return Say(row, "定義ＶＩＡに対応していない部品です。");
  g.origin = {0, 0};
  std::memset(g.assign, 0, sizeof g.assign);
  // The loader writes the box only when it read the part file (note 3).
  constexpr MinMaxRect kUnread{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  g.box = kUnread;
  DataPH* shape = ChiShapeLoad(ctx, g.folder, g.symbol, 0, &g.box);
  if (!shape && std::memcmp(&g.box, &kUnread, sizeof g.box) == 0) {
    g.box = MinMaxRect{};
    return SHELL_Port().MessageBeep(plat::MB_ICONHAND);
  }
  PartPlacePanelFromFlags(g.flags);
  const int32_t height = shape ? PdpRecords<ShapeRec>(shape)->height : -1;
  PartSettings& ps = PART_Settings();
  ps.partHeight.store(height != -1 ? height : 0, std::memory_order_relaxed);
  ps.placeHeightKnown.store(shape ? 1 : 0, std::memory_order_relaxed);
  ShowPanel(ctx);
  r.Push(DIN_REQ_POINT, kPromptPosition, kStepPosition, 0, Band(ctx));
}

void Place(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  g.origin = {x, y};
  g.shape = ChiShapeLoad(ctx, g.folder, g.symbol, 1, nullptr);
  if (!g.shape) return;  // note 3
  plat::Hwnd view = SHELL_Port().ViewWindow();
  DDM_ShpPinNameCheck_qnshp(ctx, view, g.shape);
  ElemPickEntry* e = PartPlaceListAppend(g.placed, kCaller);
  DataPH* part = e ? PDP_AllocNewDataArea_Sym() : nullptr;
  if (!part) {
    if (e) SetCount(Placed() - 1);
    return SHELL_Port().MessageBeep(plat::MB_ICONHAND);
  }
  if (!PartPlaceBuild(ctx, part, g.shape, g.row, g.assign, g.origin, g.flags, *e))
    Say(row, "部品表または内層導通表に誤りがあります");
}

void RemoveLast(DDMContext* ctx) {
  const int32_t n = Placed() - 1;
  if (n < 0) return;
  PdpSymDelete(ctx, SHELL_Port().ViewWindow(), 1, &g.placed->entries[n]);
  SetCount(n);
}

// Finish at the positions, and back with nothing placed.
void LeavePositions(CmdRequests& r) {
  if (FUNC_ResetZahyouModes() != 0) return;
  SetCount(0);
  PANEL_Hide();
  r.CloseTop();
}

void EndCommand(CmdRequests& r) {
  FUNC_ResetZahyouModes();
  PANEL_Hide();
  g.placed = PartPlaceListFree(nullptr, g.placed, kCaller);
  r.End();
}

int Answer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  CmdRequests r{row, g.depth};
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (step == kStepPick) PartChosen(row, r, ctx, req);
      else if (step == kStepPosition) Place(row, ctx, req);
      return 0;
    case DIN_ANS_CLICK:  // yes: the last copy goes
      if (step != kStepBack) return 0;
      RemoveLast(ctx);
      r.CloseTop();
      ShowPanel(ctx);
      return 0;
    case DIN_ANS_RCLICK:  // no: back to the part pick, every copy kept
      if (step != kStepBack) return 0;
      r.CloseTop();
      r.CloseTop();
      return 0;
    case DIN_ANS_FINISH:
      if (step == kStepPick) EndCommand(r);
      else if (step == kStepPosition) LeavePositions(r);
      return 0;
    case DIN_ANS_BACK:
      if (step == kStepPick) {
        EndCommand(r);
      } else if (step == kStepPosition) {
        if (Placed() == 0) return LeavePositions(r), 0;
        FUNC_ResetZahyouModes();
        PANEL_Hide();
        r.Push(DIN_REQ_CLICK, kPromptBack, kStepBack);
      }
      return 0;
    case DIN_ANS_PANEL:
      if (step != kStepPosition) return 0;
      if (DIN_GetAnswerValue(req) == 0) {
        g.flags = PartPlaceFlagsFromPanel(g.flags);
      } else if (DIN_GetAnswerValue(req) == 1) {
        PartSettings& s = PART_Settings();
        s.realShape.store(s.realShape.load(std::memory_order_relaxed) ? 0 : 1, std::memory_order_relaxed);
      } else {
        return 0;
      }
      SwapTopBand(Band(ctx));
      return 0;
    default:
      return 2;
  }
}

}  // namespace

int CMD_PartPlaceNoAssign(const FuncTblRec* row, int flag, DinRequest* req) {
  auto start = [&](DDMContext*) {
    if (!FUNC_Begin(row)) return 0;
    g.placed = PartPlaceListFree(nullptr, g.placed, kCaller);
    g = NoAssignState{};
    g.placed = PartPlaceListResize(nullptr, nullptr, 0, kCaller);
    // The row buffer is the pick request's value record and goes with it.
    auto* buffer = g.placed ? static_cast<PlbRow*>(MemAlloc(nullptr, sizeof(PlbRow), kCaller)) : nullptr;
    if (buffer && DIN_PushStepRequest(row->funcNo, DIN_REQ_PART_TABLE, 0, kPromptPick, 0, buffer, kStepPick)) {
      ++g.depth;
      return 0;
    }
    g.placed = PartPlaceListFree(nullptr, g.placed, kCaller);
    FUNC_End(row);
    return 0;
  };
  return CmdCall(flag, req, start, [&](DDMContext* ctx) { return Answer(row, ctx, req); });
}
