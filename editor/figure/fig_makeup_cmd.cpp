// The make-up of a figure line: the designer picks the line near the end to
// start from, clicks the corners of a new path (changing level with a via on
// the way) and closes it on the line's other end. The path is built in the
// placement work list and replaces the picked line when the next line is
// picked or the command ends; until then back reopens it.
//
// NOTES ON THE DESIGN
// (1) The picked line is held by the run's edit batch from its pick to its
//     release (the batch gives it back) or its replacement (the batch deletes
//     it and commits); the batch names it by page and index, as pages move
//     when the decision inserts the path.
// (2) The number of elements the path holds is the work list's own count,
//     so that a bent pair taken back as one step keeps it right.
// (3) The taper preview follows the path's first and last segments: bit 1
//     shows the start end's taper, bit 2 the far end's.
// (4) The command is asked to close only at the line prompt; an end from
//     outside at the corner prompt still releases the line and the work list.
#include <mutex>

#include "core/base/geometry/angle_lock.h"
#include "core/editops/edit_batch.h"
#include "core/editops/fig_taper_corners.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/editops/route_taper_preview.h"
#include "core/editops/sig_place_buffer.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_active_level.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/figure/fig_place_cmd.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_shapes.h"
#include "editor/figure/fig_via_pads.h"
#include "editor/figure/fig_via_records.h"
#include "editor/figure/fig_work_list.h"
#include "editor/figure/figure_commands.h"
#include "editor/figure/level_choice_model.h"
#include "editor/figure/level_design_panel.h"
#include "editor/common/route_switches.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/view_zoom_area.h"
#include "platform/ui_thread.h"

namespace {

enum Step { kPick = 0, kCorner = 1 };
constexpr uint32_t kShowsStart = 1, kShowsFar = 2;

// What a run keeps between its steps (FUNC_RunState).
struct MakeupState {
  EditBatch line;  // holds the picked line
  int endCode = 1;  // 1: the path starts at the line's start
  FmtXY current{}, far{};
  bool picked = false, via = false, pending = false;
  SigPlaceTmp* preview = nullptr;
  uint32_t shows = 0;
  int lastKind = 0;
};
MakeupState& StateOf(const FigCmd& c) { return FUNC_RunState<MakeupState>(c.row); }

FigPanelValues Panel() {
  MainWndState* st = MAIN_GetState();
  PanelRecord* rec = st ? PANEL_Record(st, kFigValuesPanelNo) : nullptr;
  return rec ? FigPanelValuesGet(rec) : FigPanelValues{};
}

void SetActiveLevel(DDMContext* ctx, int16_t level) {
  if (DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr) TLV_SetActiveLevel(t, level);
}

int32_t WorkCount() {
  std::lock_guard hold(PdlWorkLock());
  return PdlWorkGet().page ? PdlWorkCount(PdlWorkGet()) : 0;
}

bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

struct MakeupRun {
  FigCmd& c;
  MakeupState& s = StateOf(c);

  FigAt Line() const {
    FigAt at{nullptr, nullptr};
    at.rec = s.line.Record(c.ctx, 0, &at.page);
    return at;
  }

  void Zoom() const {
    const FigAt at = Line();
    if (!s.picked || !at.rec) return;
    const auto e = at.rec->u.ends;
    plat::CallOnUiThread([&] { ViewZoomToArea(e.x1, e.y1, e.x2, e.y2, 1.25); });
  }

  // The corner request's rubber: from the current point to the cursor and on
  // to the far end.
  void Rubber(DinRequest* req) const {
    const FigPanelValues v = Panel();
    FigCmd::SetRubber(req, PdlMakeMakeupEndRubber(c.ctx, nullptr, v.clearanceOn, v.clearanceValue, s.far.x, s.far.y));
  }

  // The corner request over the current point, the cursor at 'cursor'.
  void PushCorner(FmtXY cursor) {
    const FigPanelValues v = Panel();
    if (!c.Push(DIN_REQ_POINT_LOCK, PROMPT_ADD_CORNER, kCorner, 1,
                PdlMakeMakeupEndRubber(c.ctx, nullptr, v.clearanceOn, v.clearanceValue, s.far.x, s.far.y), &cursor))
      return;
    if (DinRequest* top = DIN_TopRequest()) {
      DIN_LockStack();
      top->baseX = s.current.x;
      top->baseY = s.current.y;
      DIN_UnlockStack();
    }
  }

  void ShowPreview() const {
    if (s.preview) DDM_SigLine_DispTmp(c.ctx, c.view, reinterpret_cast<const SigDispTmp*>(s.preview), 0);
  }

  // The taper preview of the start end (first) or the far end along the
  // segment a-b: its status (negative: the segment is refused).
  int Preview(bool first, FmtXY a, FmtXY b) {
    const FigAt at = Line();
    int status = 0;
    s.preview = DDM_Makeup_FigTDUpdate(c.ctx, at.rec, s.endCode, first ? 1 : 0, FigActiveLevel(c.ctx), TLL_ActiveLineNoOf(c.ctx),
                                       a.x, a.y, b.x, b.y, s.preview, &status);
    if (status > 0) {
      s.shows |= first ? kShowsStart : kShowsFar;
      ShowPreview();
    }
    return status;
  }

  void DropPreview(uint32_t bit) {
    if (!(s.shows & bit)) return;
    s.shows &= ~bit;
    s.preview = DDM_SigLineWorkData_LastTaperDelete(c.ctx, c.view, s.preview, 1);
  }

  void EndPreview() {
    if (s.preview) DDM_SigPlace_TmpEnd(c.ctx, s.preview);
    s.preview = nullptr;
    s.shows = 0;
  }

  // The last step taken back; its start (a via's centre) goes out. A via
  // taken back brings the level of the line now last.
  void RollBack(FmtXY* start) {
    const int16_t kind = PdlWorkRollback(start);
    if (kind == 1) {
      s.via = false;
      if (const int16_t level = PdlWorkPrevLineLevel()) SetActiveLevel(c.ctx, level);
      BTNBAR_FillLevelList();
    }
  }

  // The path registered in place of the picked line, which is deleted as
  // it is held and the edit committed.
  void Decide() {
    if (!s.pending) return;
    const FigAt at = Line();
    if (at.rec) {
      PdlWorkMakeupCommit(c.ctx, s.line, at.rec, s.endCode, s.far.x, s.far.y);
      PdlDeleteElement(c.ctx, c.view, s.line, 0);
    }
    s.line.Commit(c.ctx);
    s.pending = false;
  }

  // Closed on the far end: the line prompt again, the path pending.
  void Closed() {
    c.CloseTop();
    s.pending = true;
  }

  // A closing step was added: the far end's preview; refused, the closing
  // is taken back and the corner prompt asked again.
  bool CloseWith(FmtXY lastFrom) {
    Closed();
    if (Preview(false, lastFrom, s.far) >= 0) return true;
    FmtXY start{};
    PdlWorkRollback(&start);
    if (const int16_t level = PdlWorkPrevLineLevel()) SetActiveLevel(c.ctx, level);
    s.pending = false;
    PushCorner(s.current);
    return false;
  }

  // ---- Step 0 -----------------------------------------------------------------

  void Pick(DinRequest* req) {
    if (s.pending) {
      Decide();
      FigWorkErase();
      PdlWorkReset();
      EndPreview();
    }
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    if (Panel().designatedLevelCount < 1) {
      VIEW_MessageBox(c.view, "配線レベルの指定がありません", "警　告", plat::MB_OK);
      return;
    }
    DataPH* page = nullptr;
    QNFigRec* rec = PdlCatchLine(c.ctx, 0, 0, at, 0, &page);
    if (!rec) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    // Held as picked (the hold and the mark) and shown selected.
    s.line = EditBatch(c.view);
    s.line.Touch(c.ctx, page, rec, 1);
    const FmtXY a{rec->u.ends.x1, rec->u.ends.y1}, b{rec->u.ends.x2, rec->u.ends.y2};
    const int64_t da = int64_t(at.x - a.x) * (at.x - a.x) + int64_t(at.y - a.y) * (at.y - a.y);
    const int64_t db = int64_t(at.x - b.x) * (at.x - b.x) + int64_t(at.y - b.y) * (at.y - b.y);
    s.endCode = da < db ? 1 : 2;  // a tie takes the end
    s.current = s.endCode == 1 ? a : b;
    s.far = s.endCode == 1 ? b : a;
    s.picked = true;
    s.via = false;
    if (Panel().autoScale) Zoom();
    PushCorner(at);
  }

  // ---- Step 1 -----------------------------------------------------------------

  // The next level after a second click on the current point; false when
  // the user cancelled the choice.
  bool NextLevel(FmtXY raw) {
    const int32_t n = Panel().designatedLevelCount;
    if (n > 2) return LevelChoice_Run(c.view, raw.x, raw.y) != 0;
    if (n == 2) SigSetRouteLevel(c.ctx, FigActiveLevel(c.ctx));
    return true;
  }

  void ChangeLevel(DinRequest* req, FmtXY raw) {
    if (WorkCount() > 0 && s.via) {
      c.Beep(plat::MB_ICONERROR);
      return;
    }
    const int16_t old = FigActiveLevel(c.ctx);
    if (!NextLevel(raw)) return;
    if (WorkCount() == 0) {
      BTNBAR_FillLevelList();
      return;
    }
    if (!PdvActiveViaJoins(old, FigActiveLevel(c.ctx), s.current)) {
      c.Beep(plat::MB_ICONERROR);
      VIEW_MessageBox(c.view, "フラッシュの設定がないので接続できません。", "警　告", plat::MB_OK);
      SetActiveLevel(c.ctx, old);
      BTNBAR_FillLevelList();
      return;
    }
    const FigAt at = Line();
    if (at.rec && PdlWorkAddActiveVia(0, at.rec->phNet, at.rec->lgNet, s.current)) {
      BTNBAR_FillLevelList();
      s.via = true;
    } else {
      c.Beep(plat::MB_ICONERROR);
    }
    Rubber(req);
  }

  // One segment (or a bent pair through 'bend') from the current point; the
  // first segment's start taper previewed. False when refused.
  bool Segment(FmtXY to, const FmtXY* bend) {
    const FigAt at = Line();
    const int32_t l1 = at.rec ? at.rec->phNet : 0, l2 = at.rec ? at.rec->lgNet : 0;
    const int16_t level = FigActiveLevel(c.ctx);
    const bool first = WorkCount() == 0;
    const int32_t before = WorkCount();
    const int ok = bend ? PdlWorkAddBentLine(0, level, TLL_ActiveLineNoOf(c.ctx), l1, l2, s.current, bend, to)
                        : PdlWorkAddLine(0, level, TLL_ActiveLineNoOf(c.ctx), l1, l2, s.current, to, 0);
    if (!ok) {
      if (WorkCount() > before) PdlWorkRollback(nullptr);  // a bend whose second line was refused
      c.Beep(plat::MB_ICONERROR);
      return false;
    }
    if (first && Preview(true, s.current, bend ? *bend : to) < 0) {
      PdlWorkRollback(nullptr);
      if (const int16_t l = PdlWorkPrevLineLevel()) SetActiveLevel(c.ctx, l);
      return false;
    }
    return true;
  }

  void Corner(DinRequest* req) {
    const FmtXY p = FigSnapPoint(req);
    FmtXY lock{}, raw{};
    DIN_GetItemLockPoint(req, 1, &lock.x, &lock.y);
    DIN_GetItemRawPoint(req, 1, &raw.x, &raw.y);
    DIN_DropLastItem(req);
    if (Same(p, s.current)) {
      ChangeLevel(req, raw);
      return;
    }
    const bool bent = Panel().autoLock && !Same(lock, p);
    if (!Segment(p, bent ? &lock : nullptr)) {
      Rubber(req);
      return;
    }
    const FmtXY lastFrom = bent ? lock : s.current;
    if (!Same(p, s.far)) {
      s.via = false;
      s.current = p;
      FigCmd::SetRubberPoint(req, p);
      Rubber(req);
      return;
    }
    s.via = false;
    CloseWith(lastFrom);
  }

  // Finish at the corner prompt: the path closed on the far end by itself.
  void CloseOnFar() {
    const FmtXY bend = Panel().autoLock ? MP_RoundAutoLock(s.current.x, s.current.y, s.far.x, s.far.y) : s.far;
    const bool bent = !Same(bend, s.far) && !Same(bend, s.current);
    if (!Segment(s.far, bent ? &bend : nullptr)) return;
    if (CloseWith(bent ? bend : s.current)) s.picked = false;
  }

  // The line released at the corner prompt with no path: the line prompt.
  void Release() {
    if (WorkCount() > 0) RollBack(nullptr);
    if (const int16_t level = PdlWorkPrevLineLevel()) SetActiveLevel(c.ctx, level);
    s.picked = false;
    s.line.TakeBack(c.ctx);
    FigWorkErase();
    c.CloseTop();
  }

  void BackAtCorner(DinRequest* req) {
    if (WorkCount() == 0) {
      Release();
      return;
    }
    FmtXY start{};
    RollBack(&start);
    s.current = start;
    FigCmd::SetRubberPoint(req, start);
    Rubber(req);
    if (WorkCount() < 1 && (s.shows & kShowsStart)) {
      DropPreview(kShowsStart);
      EndPreview();
    }
  }

  // Back at the line prompt with a pending path: the closing taken back.
  void Reopen() {
    if (WorkCount() > 0) {
      FmtXY start{};
      RollBack(&start);
      s.current = start;
    }
    s.pending = false;
    DropPreview(kShowsFar);
    if (WorkCount() < 1) DropPreview(kShowsStart);
    if (s.lastKind == DIN_ANS_FINISH) SigToggleAutoLock(MAIN_GetState());
    s.picked = true;
    PushCorner(s.current);
  }

  void Quit() {
    Decide();
    EndPreview();
    FigWorkErase();
    PdlWorkFree(c.view);
    SETBAR_EnableLock(0);
  }

  void Hold(DinRequest* req) {
    const FigAt at = Line();
    const FmtXY from = s.current;
    if (!at.rec || !PdlWorkAddLine(0, FigLineKind::Level(at.page), at.rec->tableNo, at.rec->phNet, at.rec->lgNet,
                                   s.current, s.far, 0)) {
      c.Beep(plat::MB_ICONERROR);
      Rubber(req);
      return;
    }
    CloseWith(from);
  }
};

// The input, finish and back answers are remembered: a back after a finish
// gives the auto lock its switch back.
StepHook Tracked(std::function<void(MakeupRun&, DinRequest*)> body) {
  return [body](StepCmd& c, const StepAns& a) {
    MakeupRun r{c};
    body(r, a.req);
    r.s.lastKind = a.kind;
    return StepNext::kStay;
  };
}

StepNext MakeupPanel(StepCmd& c, const StepAns& a) {
  MakeupRun r{c};
  if (a.kind == DIN_ANS_LINE) {
    if (a.step == kCorner) r.Rubber(a.req);
    return StepNext::kStay;
  }
  const int control = a.Value();
  if (control == kLevelHoldButton && a.step == kCorner) r.Hold(a.req);
  if (control == kLevelAutoScale) r.Zoom();
  if (control == kLevelAutoLock) SETBAR_EnableLock(Panel().autoLock);
  if ((control == kLevelClearanceValue || control == kLevelClearanceOn) && a.step == kCorner) r.Rubber(a.req);
  return StepNext::kStay;
}

StepCommand Makeup() {
  StepCommand d;
  d.steps = {
      {.step = kPick,
       .input = Tracked([](MakeupRun& r, DinRequest* req) { r.Pick(req); }),
       // Back reopens a decided path first.
       .back =
           [](StepCmd& c, const StepAns& a) {
             MakeupRun r{c};
             if (!r.s.pending) return StepNext::kEnd;
             r.Reopen();
             r.s.lastKind = a.kind;
             return StepNext::kStay;
           },
       .panel = MakeupPanel},
      {.step = kCorner,
       .input = Tracked([](MakeupRun& r, DinRequest* req) { r.Corner(req); }),
       .finish = Tracked([](MakeupRun& r, DinRequest*) { r.CloseOnFar(); }),
       .back = Tracked([](MakeupRun& r, DinRequest* req) { r.BackAtCorner(req); }),
       .panel = MakeupPanel,
       .leave = [](StepCmd& c, const StepAns&) { MakeupRun{c}.Release(); }},  // see note (4)
  };
  d.start = [](StepCmd& c, int) {
    if (!PdlWorkAlloc(c.view)) {
      SETBAR_EnableLock(0);
      FUNC_End(c.row);
      return StepNext::kStay;
    }
    PdlWorkReset();
    c.Push(DIN_REQ_POINT, PROMPT_LINE, kPick);
    FigPanelShow(c.ctx, kMakeupLevelPanelNo);
    SETBAR_EnableLock(Panel().autoLock);
    return StepNext::kStay;
  };
  d.other = [](StepCmd& c, const StepAns& a) {
    if (a.kind != DIN_ANS_AUTOSCALE) return StepNext::kPass;
    MakeupRun{c}.Zoom();
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { MakeupRun{c}.Quit(); };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

int CMD_FigLineMakeup(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = Makeup();
  return StepCommandCall(row, flag, req, cmd);
}
