// The manual void command: the designer picks a plane, gathers the elements
// to void around by box or polygon, in one group or (with additional
// selection) several, confirms, and the void engine cuts the plane around
// them. The last void can be taken back until the next pick or the end.
//
// NOTES ON THE DESIGN
// (1) Request steps: 0 pick the plane (the first request, which stays); 1
//     gather (pushed on it); 2 confirm the void; 3 a chain begun and 4 a
//     polygon being drawn (each pushed on step 1); 5 confirm the operation
//     back. A chain runs on figure lines, or on signal lines when its first
//     pick meets no figure line. While a chain or a polygon is under way the
//     panel's mode buttons are off, so the mode cannot change under it.
// (2) Every way out of a gathering takes its marks back: the void run, No,
//     back, leaving the plane and the command's end, so the design's status
//     bits and work words read as before.
// (3) The undo record of the last void is kept in the run's state until the
//     next pick, a finish, an end or an operation back.
// (4) The engine reports the pages it changes. The picked plane is held in
//     the run's edit batch from the pick to the run or the let-go: the batch
//     tells its lock and, when it stands after the run, its unlock (a plane
//     the void replaced was told deleted, which ends its lock).
// (5) A polygon is kept twice: its points for the gathering, and as the
//     polygon request's rubber band so the view draws it as it grows.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/planes/plane_class.h"
#include "core/db/store/page_store.h"
#include "core/db/store/page_lists.h"
#include "core/display/display_context.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_plane.h"
#include "core/editops/sig_copy_catch.h"
#include "core/editops/sig_copy_route.h"
#include "core/select/select_obj.h"
#include "core/nets/sig_lin_nets.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/parts/smd_taper_marks.h"
#include "editor/common/area_entries.h"
#include "editor/common/cmd_requests.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/planes/manual_void_gather.h"
#include "editor/planes/plane_box_list.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/figure/fig_command.h"
#include "editor/planes/planes_commands.h"
#include "editor/planes/void_cmd_common.h"
#include "editor/planes/void_cmd_progress.h"
#include "editor/common/sig_rubbers.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"

namespace {

enum : int { kPick = 0, kGather = 1, kConfirm = 2, kChain = 3, kPolygon = 4, kBackConfirm = 5 };
constexpr char kTitle[] = "Manualボイド", kCaption[] = "手動ボイド";

// The manual-void settings of the plane class page.
struct ClassSettings {
  int32_t mode = kVoidSelectBox;
  bool addSelect = false;
  int32_t target = 0;  // 0 whole parts, 1 pins
};

// What a run keeps between its steps (FUNC_RunState). Its end lets go of
// the chain's first line and makes the last void final (note 3).
struct ManualVoidState {
  int depth = 0;
  int16_t plane = 0;  // page number of the picked plane
  int16_t level = 0;
  int32_t groups = 0;
  MvList list;
  std::vector<FmtXY> polygon;
  int16_t chainSerial = -1;  // the chain's first line
  int32_t chainIndex = 0;
  SelectObj* sigFirst = nullptr;  // the chain's first signal line
  VoidOpeBack* kept = nullptr;
  EditBatch held;  // the picked plane
};

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }
DataPH* Plane(ManualVoidState& mv) { return mv.plane > 0 ? dam_GetDataInPage(kKindPlanes, mv.plane) : nullptr; }

ClassSettings Settings() {
  DataPH* cls = PZB_Get_PzbClass();
  ClassSettings s;
  s.mode = PzbGetVoidSelectMode(cls);
  s.addSelect = PzbGetVoidAddSelect(cls) != 0;
  s.target = PzbGetVoidTarget(cls);
  return s;
}

VoidSettings Param() { return VoidPanels_Settings(VoidPanels_Read(true)); }

MvClasses Classes(DDMContext* ctx) {
  MvClasses c;
  const VoidSettings vs = Param();
  c.vias = vs.viaClearance >= 0 || vs.holeClearance >= 0;
  c.lines = vs.lineClearance >= 0;
  c.planes = vs.fillClearance >= 0;
  const bool pins = vs.pinClearance >= 0 || vs.holeClearance >= 0;
  const ClassSettings s = Settings();
  c.pins = pins && s.target == 1;
  c.parts = pins && s.target != 1;
  char name[33] = {};
  std::memcpy(name, vs.excludedNet, 32);
  c.planeNet = SigLin_GetNetnoFromName(ctx, name);
  c.sameNetBits = vs.exclusionBits;
  return c;
}

// The panel's selection-mode buttons.
void ModeButtons(bool on) {
  plat::Hwnd panel = PANEL_Window(MAIN_GetState(), kManualVoidPanelNo);
  if (!panel) return;
  for (int id : {int(kMvBox), int(kMvChain), int(kMvPolygon)}) PANEL_EnableControl(panel, id, on);
}

// Pushes the request of a chain or polygon under way with its rubber band;
// the buttons go off first, so a panel repaint never sees them on with the
// request up.
bool PushDrawing(CmdRequests& r, int prompt, int step, RubberList* band, FmtXY at) {
  ModeButtons(false);
  if (r.Push(DIN_REQ_POINT, prompt, step, 0, band, &at)) return true;
  ModeButtons(true);
  return false;
}

void Flush(ManualVoidState& mv, DDMContext* ctx) {
  if (mv.kept) mv.kept = DDM_ManualVoidOpeBackFlush(View(), ctx, mv.kept);
}

void DropSignalChain(ManualVoidState& mv, DDMContext* ctx) {
  if (mv.sigFirst) DDM_SelectObjFree(ctx, mv.sigFirst);
  mv.sigFirst = nullptr;
}

// A signal line within 3 pixels of the point on the plane's level, of
// another net than the plane's when its lines are spared.
SelectObj* CatchSignalLine(ManualVoidState& mv, DDMContext* ctx, int32_t x, int32_t y) {
  FmtXY tol{0, 0};
  if (DisplaySC* sc = DSP_GetDisplaySC(View(), nullptr, nullptr)) {
    tol = DSP_DWtoLWz(sc, 3, 3);
    DSP_ReleaseSC(View(), sc);
  }
  const MvClasses c = Classes(ctx);
  int16_t levelWord = mv.level;
  return ManualVoid_DDM_SigLineCopy_CatchLineLevel(ctx, x, y, tol.x, tol.y, mv.level, &levelWord,
                                                   (c.sameNetBits & 1) ? c.planeNet : -1, 0);
}

void PushElementRequest(CmdRequests& r) {
  const int mode = Settings().mode;
  if (mode == kVoidSelectBox) r.Push(DIN_REQ_BOX, PROMPT_VOID_BOX, kGather);
  else r.Push(DIN_REQ_POINT, mode == kVoidSelectPolygon ? PROMPT_VOID_POLYGON : PROMPT_VOID_CHAIN, kGather);
}

// Takes groups 1 to last back and repaints.
void TakeBack(ManualVoidState& mv, DDMContext* ctx, int32_t last) {
  for (int32_t k = 1; k <= last; ++k) ManualVoid_Unmark(ctx, k, mv.list);
  PdpRedrawMarkedParts();
  VIEW_Invalidate(nullptr, 1, 1);
}

// Drops the picked plane: every group back, the plane deselected, the last
// void made final, back at the plane pick.
void LeavePlane(ManualVoidState& mv, DDMContext* ctx, CmdRequests& r) {
  TakeBack(mv, ctx, std::max(mv.groups, int32_t(1)));
  mv.groups = 0;
  mv.polygon.clear();
  DropSignalChain(mv, ctx);
  ModeButtons(true);
  mv.held.TakeBack(ctx);
  mv.plane = 0;
  Flush(mv, ctx);
  r.CloseDownToFirst();
}

void End(ManualVoidState& mv, DDMContext* ctx, CmdRequests& r) {
  if (mv.plane) LeavePlane(mv, ctx, r);
  DropSignalChain(mv, ctx);
  Flush(mv, ctx);
  mv.list.Reset(0);
  PANEL_Hide();
  r.End();
}

// After a gathering: repaint, count the group, and ask unless more groups
// may follow. True when anything was gathered.
bool Gathered(ManualVoidState& mv, CmdRequests& r, int32_t n, bool pushConfirm) {
  if (mv.list.full()) {
    SHELL_Port().MessageBeep(plat::MB_ICONHAND);
    mv.list.ClearFull();
  }
  if (n <= 0) return false;
  VIEW_Invalidate(nullptr, 1, 1);
  const ClassSettings s = Settings();
  mv.groups = s.addSelect ? mv.groups + 1 : 1;
  if (!s.addSelect && pushConfirm) r.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
  return true;
}

void PickPlane(ManualVoidState& mv, DDMContext* ctx, CmdRequests& r, DinRequest* req) {
  Flush(mv, ctx);
  ManualVoid_ClearMarks(ctx);
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  DataPH* plane = PzbCatchEditable(ctx, x, y);
  mv.list.Reset(plane ? plane->pageNo : 0);
  if (!plane) {
    SHELL_Port().MessageBeep(plat::MB_OK);
    return;
  }
  // Highlighted only: a selected plane is left to an edit copy, which this
  // command has not, so it would vanish from the view while it is picked.
  mv.plane = dam_GetPageNo(plane);
  mv.held = EditBatch(View());
  mv.held.Kind<PlaneEditKind>().Touch(ctx, View(), mv.plane, PlaneEditKind::Hold::kPickedInView);
  mv.level = static_cast<int16_t>(dam_Get_key_of_DataPH(plane, 1));
  mv.groups = 0;
  mv.polygon.clear();
  PushElementRequest(r);
}

void GatherBox(ManualVoidState& mv, DDMContext* ctx, CmdRequests& r, DinRequest* req) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DIN_GetItemPoint(req, 1, &x1, &y1);
  DIN_GetItemPoint(req, 2, &x2, &y2);
  while (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
  const int32_t lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
  const FmtXY box[4] = {{lx, ly}, {hx, ly}, {hx, hy}, {lx, hy}};
  const MvClasses c = Classes(ctx);
  int32_t n = ManualVoid_GatherBox(ctx, box, mv.groups + 1, mv.level, c, mv.list);
  if (c.pins) n += ManualVoid_GatherPadLines(ctx, box, mv.groups + 1, mv.level, mv.list);
  Gathered(mv, r, n, true);
}

void PolygonPoint(ManualVoidState& mv, CmdRequests& r, DinRequest* req, bool first) {
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  if (first) {
    const FmtXY at{x, y};
    RubberList* band = SelPolyPointAdd(nullptr, x, y);
    if (band && PushDrawing(r, PROMPT_VOID_POLYGON, kPolygon, band, at)) mv.polygon.assign(1, at);
    return;
  }
  // The view reads the band under the stack's lock; a band that cannot grow
  // stays as it was and the point is dropped with it.
  DIN_LockStack();
  RubberList* grown = SelPolyPointAdd(req->rubber, x, y);
  if (grown) req->rubber = grown;
  DIN_UnlockStack();
  if (grown) mv.polygon.push_back({x, y});
}

// Back while drawing a polygon: the last point off, or with two or fewer
// the polygon dropped and the gathering request's modes free again.
void PolygonBack(ManualVoidState& mv, CmdRequests& r, DinRequest* req) {
  if (mv.polygon.size() > 2) {
    mv.polygon.pop_back();
    DIN_LockStack();
    if (RubberList* shrunk = SelPolyClose(req->rubber)) req->rubber = shrunk;
    DIN_UnlockStack();
    return;
  }
  mv.polygon.clear();
  r.CloseTop();
  ModeButtons(true);
}

// A chain pick: the first line begins the chain (a rubber band from it), the
// second gathers the lines joining them.
void ChainPick(ManualVoidState& mv, DDMContext* ctx, CmdRequests& r, DinRequest* req, bool first) {
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  const FmtXY at{x, y};
  if (!first && mv.sigFirst) {
    SelectObj* second = CatchSignalLine(mv, ctx, x, y);
    if (!second) return;
    FmtXY start{}, end{};
    int32_t status = 0;
    SelectObj* route = DDM_SigLineCopy_RouteCatch(ctx, mv.sigFirst, second, 0, 0, &start, &end, &status);
    DDM_SelectObjFree(ctx, second);
    const int32_t n = ManualVoid_GatherRoute(ctx, route, mv.groups + 1, mv.list);
    if (route) DDM_SelectObjFree(ctx, route);
    DropSignalChain(mv, ctx);
    r.CloseTop();  // back to the gathering request
    ModeButtons(true);
    Gathered(mv, r, n, true);
    return;
  }
  DataPH* page = nullptr;
  QNFigRec* line = PdlCatchLine(ctx, mv.level, kPdlKindBoth, {x, y}, 0, &page);
  if (first && (!line || !page)) {
    if ((mv.sigFirst = CatchSignalLine(mv, ctx, x, y)))
      PushDrawing(r, PROMPT_VOID_CHAIN, kChain, SigDeleteRubber(ctx, mv.sigFirst), at);
    return;
  }
  if (!line || !page) return;
  const by_flag::Found f = FigFound(page, line);
  if (first) {
    mv.chainSerial = f.serial, mv.chainIndex = f.index;
    PushDrawing(r, PROMPT_VOID_CHAIN, kChain, PdlMakeLayerChangeRubber(*line), at);
    return;
  }
  const int32_t n =
      ManualVoid_GatherChain(ctx, mv.chainSerial, mv.chainIndex, f.serial, f.index, mv.groups + 1, Classes(ctx), mv.list);
  mv.chainSerial = -1;
  r.CloseTop();  // back to the gathering request
  ModeButtons(true);
  Gathered(mv, r, n, true);
}

void ClosePolygon(ManualVoidState& mv, DDMContext* ctx, CmdRequests& r) {
  std::vector<FmtXY> polygon;
  polygon.swap(mv.polygon);
  r.CloseTop();  // back to the gathering request
  ModeButtons(true);
  if (polygon.size() < 3) return;  // discarded
  const MvClasses c = Classes(ctx);
  int32_t n = ManualVoid_GatherPolygon(ctx, polygon, mv.groups + 1, mv.level, c, mv.list);
  if (c.pins) n += ManualVoid_GatherPadLinesPolygon(ctx, polygon, mv.groups + 1, mv.level, mv.list);
  Gathered(mv, r, n, true);
}

void RunVoid(ManualVoidState& mv, DDMContext* ctx, CmdRequests& r) {
  VoidCmdProgress box(DOING_Start(View(), kTitle, 1));
  SHELL_Port().SetStatusText(plat::ToSjis("　Manualボイド実行中です・・・").c_str());
  const VoidSettings vs = Param();
  int error = 0;
  if (DataPH* p = Plane(mv)) mv.list.Items()->planePageNo = p->pageNo;
  mv.kept = VoidCmd_Engine().manualVoid(View(), ctx, mv.list.Items(), &vs, box.Port(), mv.list.padLines,
                                       mv.list.padPlanes, &error);
  DOING_End();
  SHELL_Port().MessageBeep(plat::MB_ICONHAND);
  mv.held.Kind<PlaneEditKind>().Told(0);
  mv.held.Commit(ctx);
  if (!mv.kept && error == kVoidTooManyPoints)
    VIEW_MessageBox(View(), "構成点数が指定を超えました.\n中止します.", kCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
  TakeBack(mv, ctx, Settings().addSelect ? mv.groups : 1);
  mv.groups = 0;
  mv.list.padLines = mv.list.padPlanes = 0;
  kAreaEntries.SelMarkSetAll(ctx, View(), 1);
  mv.plane = 0;
  r.CloseDownToFirst();
}

int Answer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  ManualVoidState& mv = FUNC_RunState<ManualVoidState>(row);
  CmdRequests r{row, mv.depth};
  const int step = req->step;
  const ClassSettings s = Settings();
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (FUNC_ResetZahyouModes() != 0) {
        while (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
        return 0;
      }
      if (step == kPick) PickPlane(mv, ctx, r, req);
      else if (step == kGather && DIN_GetType(req) == DIN_REQ_BOX) GatherBox(mv, ctx, r, req);
      else if (step == kGather && s.mode == kVoidSelectPolygon) PolygonPoint(mv, r, req, true);
      else if (step == kGather && s.mode == kVoidSelectChain) ChainPick(mv, ctx, r, req, true);
      else if (step == kChain) ChainPick(mv, ctx, r, req, false);
      else if (step == kPolygon) PolygonPoint(mv, r, req, false);
      else while (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
      return 0;
    case DIN_ANS_CLICK:
      if (step == kConfirm) {
        RunVoid(mv, ctx, r);
      } else if (step == kBackConfirm) {
        mv.kept = DDM_ManualVoidOpeBack(View(), ctx, mv.kept);
        // The plane given back repainted; the engine told the members.
        if (DataPH* p = mv.list.Items()->planePageNo ? DAM_GetPageHeader(DAM_GetPage(ctx->dam, mv.list.Items()->planePageNo)) : nullptr) {
          EditBatch back(View());
          if (back.Kind<PlaneEditKind>().Follow(ctx, dam_GetPageNo(p))) back.Kind<PlaneEditKind>().Told(0);
          back.Commit(ctx);
        }
        r.CloseTop();
      }
      return 0;
    case DIN_ANS_RCLICK:
      if (step == kConfirm) {
        if (!s.addSelect) {
          TakeBack(mv, ctx, 1);
          mv.groups = 0;
          mv.list.padLines = mv.list.padPlanes = 0;
        }
        r.CloseTop();
      } else if (step == kBackConfirm) {
        r.CloseTop();
      }
      return 0;
    case DIN_ANS_FINISH:
      if (FUNC_ResetZahyouModes() != 0) return 0;
      if (step == kPick) End(mv, ctx, r);
      else if (step == kGather && s.addSelect && mv.groups > 0) r.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
      else if (step == kPolygon) ClosePolygon(mv, ctx, r);
      return 0;
    case DIN_ANS_BACK:
      if (FUNC_ResetZahyouModes() != 0) return 0;
      if (step == kPick) {
        if (mv.kept) r.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kBackConfirm);
        else End(mv, ctx, r);
      } else if (step == kGather) {
        if (DIN_GetItemCount(req) > 0 && !s.addSelect) {
          DIN_DropLastItem(req);
        } else if (mv.groups > 0) {
          ManualVoid_Unmark(ctx, mv.groups, mv.list);
          PdpRedrawMarkedParts();
          VIEW_Invalidate(nullptr, 1, 1);
          --mv.groups;
        } else {
          LeavePlane(mv, ctx, r);
        }
      } else if (step == kChain) {
        mv.chainSerial = -1;
        DropSignalChain(mv, ctx);
        r.CloseTop();
        ModeButtons(true);
      } else if (step == kPolygon) {
        PolygonBack(mv, r, req);
      }
      return 0;
    case DIN_ANS_PANEL:
      if (step == kGather && DIN_GetAnswerValue(req) == kMvBox) {
        r.CloseTop();
        PushElementRequest(r);
      }
      return 0;  // the target buttons (kMvParts) are read at each gathering
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, step == kPick);
      return 0;
    case DIN_ANS_TERMINATE:
      End(mv, ctx, r);
      return 0;
    default:
      return 2;
  }
}

}  // namespace

int CMD_ManualVoid(const FuncTblRec* row, int flag, DinRequest* req) {
  return CmdCall(
      flag, req,
      [&](DDMContext* ctx) {
        if (!FUNC_Begin(row)) return 0;
        SHELL_Port().SetButtonBarDataKind(kPlaneDataKind);
        ManualVoidState& mv = FUNC_RunState<ManualVoidState>(row);
        CmdRequests{row, mv.depth}.Push(DIN_REQ_POINT, PROMPT_PLANE, kPick);
        FigPanelShow(ctx, kManualVoidPanelNo);  // the panel shows the design's settings
        return 0;
      },
      [&](DDMContext* ctx) { return Answer(row, ctx, req); });
}
