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
#include "editor/common/step_command.h"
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
bool PushDrawing(StepCmd& r, int prompt, int step, RubberList* band, FmtXY at) {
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

void PushElementRequest(StepCmd& r) {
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
void LeavePlane(ManualVoidState& mv, DDMContext* ctx, StepCmd& r) {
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


// After a gathering: repaint, count the group, and ask unless more groups
// may follow. True when anything was gathered.
bool Gathered(ManualVoidState& mv, StepCmd& r, int32_t n, bool pushConfirm) {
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

void PickPlane(ManualVoidState& mv, DDMContext* ctx, StepCmd& r, DinRequest* req) {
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

void GatherBox(ManualVoidState& mv, DDMContext* ctx, StepCmd& r, DinRequest* req) {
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

void PolygonPoint(ManualVoidState& mv, StepCmd& r, DinRequest* req, bool first) {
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
void PolygonBack(ManualVoidState& mv, StepCmd& r, DinRequest* req) {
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
void ChainPick(ManualVoidState& mv, DDMContext* ctx, StepCmd& r, DinRequest* req, bool first) {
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

void ClosePolygon(ManualVoidState& mv, DDMContext* ctx, StepCmd& r) {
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

void RunVoid(ManualVoidState& mv, DDMContext* ctx, StepCmd& r) {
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

ManualVoidState& StateOf(const StepCmd& c) { return FUNC_RunState<ManualVoidState>(c.row); }

void DropItems(DinRequest* req) {
  while (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
}

// An input that only switched a coordinate-input mode off drops its points
// and does nothing more.
template <typename Body>
StepHook Input(Body body) {
  return [body](StepCmd& c, const StepAns& a) {
    if (StepModesWereOn()) DropItems(a.req);
    else body(StateOf(c), c, a.req);
    return StepNext::kStay;
  };
}

void GatherInput(ManualVoidState& mv, StepCmd& c, DinRequest* req) {
  const int mode = Settings().mode;
  if (DIN_GetType(req) == DIN_REQ_BOX) GatherBox(mv, c.ctx, c, req);
  else if (mode == kVoidSelectPolygon) PolygonPoint(mv, c, req, true);
  else if (mode == kVoidSelectChain) ChainPick(mv, c.ctx, c, req, true);
  else DropItems(req);
}

// Back at the gathering: a box corner, else the last group, else the plane.
StepNext GatherBack(StepCmd& c, const StepAns& a) {
  ManualVoidState& mv = StateOf(c);
  if (DIN_GetItemCount(a.req) > 0 && !Settings().addSelect) {
    DIN_DropLastItem(a.req);
  } else if (mv.groups > 0) {
    ManualVoid_Unmark(c.ctx, mv.groups, mv.list);
    PdpRedrawMarkedParts();
    VIEW_Invalidate(nullptr, 1, 1);
    --mv.groups;
  } else {
    LeavePlane(mv, c.ctx, c);
  }
  return StepNext::kStay;
}

// No to the void: the last group back unless groups are added up.
StepNext VoidDeclined(StepCmd& c, const StepAns&) {
  ManualVoidState& mv = StateOf(c);
  if (!Settings().addSelect) {
    TakeBack(mv, c.ctx, 1);
    mv.groups = 0;
    mv.list.padLines = mv.list.padPlanes = 0;
  }
  c.CloseTop();
  return StepNext::kStay;
}

StepNext OpeBack(StepCmd& c, const StepAns&) {
  ManualVoidState& mv = StateOf(c);
  mv.kept = DDM_ManualVoidOpeBack(View(), c.ctx, mv.kept);
  // The plane given back repainted; the engine told the members.
  if (DataPH* p = mv.list.Items()->planePageNo ? DAM_GetPageHeader(DAM_GetPage(c.ctx->dam, mv.list.Items()->planePageNo))
                                               : nullptr) {
    EditBatch back(View());
    if (back.Kind<PlaneEditKind>().Follow(c.ctx, dam_GetPageNo(p))) back.Kind<PlaneEditKind>().Told(0);
    back.Commit(c.ctx);
  }
  c.CloseTop();
  return StepNext::kStay;
}

StepCommand ManualVoidCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kPlaneDataKind;
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, PROMPT_PLANE, kPick);
    FigPanelShow(c.ctx, kManualVoidPanelNo);  // the panel shows the design's settings
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    ManualVoidState& mv = StateOf(c);
    if (mv.plane) LeavePlane(mv, c.ctx, c);
    DropSignalChain(mv, c.ctx);
    Flush(mv, c.ctx);
    mv.list.Reset(0);
  };
  // Only the plane pick may be closed; a terminate ends the command at any
  // step, finish and back leave a question waiting.
  d.steps = {
      // Back offers the last void back before it ends.
      {.step = kPick,
       .input = Input([](ManualVoidState& mv, StepCmd& c, DinRequest* req) { PickPlane(mv, c.ctx, c, req); }),
       .back = [](StepCmd& c, const StepAns&) {
         if (!StateOf(c).kept) return StepNext::kEnd;
         c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kBackConfirm);
         return StepNext::kStay;
       },
       .closable = 1},
      // Finish asks for the void once groups are added up; the box button
      // asks again in the panel's mode (the others are read at each gathering).
      {.step = kGather,
       .input = Input(GatherInput),
       .finish = [](StepCmd& c, const StepAns&) {
         if (Settings().addSelect && StateOf(c).groups > 0) c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
         return StepNext::kStay;
       },
       .back = GatherBack,
       .panel = [](StepCmd& c, const StepAns& a) {
         if (a.kind == DIN_ANS_PANEL && a.Value() == kMvBox) {
           c.CloseTop();
           PushElementRequest(c);
         }
         return StepNext::kStay;
       },
       .closable = 0},
      StepQuestion(kConfirm,
                   [](StepCmd& c, const StepAns&) {
                     RunVoid(StateOf(c), c.ctx, c);
                     return StepNext::kStay;
                   },
                   VoidDeclined),
      {.step = kChain,
       .input = Input([](ManualVoidState& mv, StepCmd& c, DinRequest* req) { ChainPick(mv, c.ctx, c, req, false); }),
       .finish = StepStay,
       .back = [](StepCmd& c, const StepAns&) {
         ManualVoidState& mv = StateOf(c);
         mv.chainSerial = -1;
         DropSignalChain(mv, c.ctx);
         c.CloseTop();
         ModeButtons(true);
         return StepNext::kStay;
       },
       .closable = 0},
      {.step = kPolygon,
       .input = Input([](ManualVoidState& mv, StepCmd& c, DinRequest* req) { PolygonPoint(mv, c, req, false); }),
       .finish = [](StepCmd& c, const StepAns&) {
         ClosePolygon(StateOf(c), c.ctx, c);
         return StepNext::kStay;
       },
       .back = [](StepCmd& c, const StepAns& a) {
         PolygonBack(StateOf(c), c, a.req);
         return StepNext::kStay;
       },
       .closable = 0},
      StepQuestion(kBackConfirm, OpeBack),
  };
  return d;
}

}  // namespace

int CMD_ManualVoid(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ManualVoidCommand();
  return StepCommandCall(row, flag, req, cmd);
}
