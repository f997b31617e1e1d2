// The SMD arc taper commands (see smd_taper_cmd.h).
//
// NOTES ON THE DESIGN
// (1) A command runs one of two workers, chosen by the SMD taper panel's mode
//     (0 SINGLE, 2 BOX); a worker gives an outcome: wait for the next answer,
//     restart in the panel's new mode, or end. One state block serves every
//     command (one runs at a time).
// (2) SINGLE: step 0 waits for the trace, step 1 for its pad; a taper made
//     (or failed silently) goes back to step 0. BOX: step 0 waits for the
//     box, step 1 for the confirmation.
// (3) Pad marks live from a pad search to the end of the step or the run;
//     whatever leaves a step takes them off again.
// (4) The taper makers store each piece and tell the members of it as they
//     go, and the pad marks show what they mark by themselves; a step ends
//     as a run through the edit batch (DesignRunKind): the members' redraw
//     request, or the whole view drawn again where marks went by painting
//     records alone. A picked figure trace is held by an edit batch of its
//     own (the marking's one lock) until the taper is made or given up.
#include "editor/artwork/smd_taper_cmd.h"

#include <algorithm>
#include <climits>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/member_client.h"
#include "core/db/store/page_lists.h"
#include "core/editops/design_run_kind.h"
#include "core/editops/edit_batch.h"
#include "core/editops/sig_taper_append.h"
#include "core/editops/taper_box_append.h"
#include "core/editops/taper_box_catch.h"
#include "core/editops/taper_box_lines.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/nets/sig_net_display.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sel_data_net.h"
#include "core/nets/sig_taper_marks.h"
#include "core/select/net_line_catch.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "editor/artwork/arc_taper_family.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/artwork/smd_taper_line.h"
#include "editor/parts/smd_taper_marks.h"
#include "editor/artwork/smd_taper_plane.h"
#include "editor/common/cmd_requests.h"
#include "editor/edit/taper_panels.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/figure/fig_select.h"
#include "editor/figure/taper_arc_panels.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/progress_msg.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

enum Pad { kLinePad, kPlanePad };
enum Step { kFirst = 0, kSecond = 1 };
// The running modes: the panel's choice (0 single, 2 box) one up, as the
// steps' mode 0 stands for every mode.
enum RunMode { kSingleMode = 1, kBoxMode = 3 };

constexpr uint32_t kBoxMark = 2;
constexpr char kProgressLine[] = "　　テーパー処理中です　.....（お待ちください ）";
constexpr char kProgressPlane[] = "　テーパー処理中です　.....（お待ちください ）";

// What a run keeps between its steps (FUNC_RunState).
struct SmdState {
  Pad pad = kLinePad;
  bool signal = false;
  int32_t mode = 0;
  // SINGLE, figure: the picked line, held until its taper is made or given up.
  EditBatch trace;
  // SINGLE, signal: the catch and its temporary display; BOX, signal: the
  // temporary display of the caught lines.
  SelCondition* cond = nullptr;
  SelectObj* sel = nullptr;
  SigDispTmp* disp = nullptr;
  bool padMarked = false;
};

plat::Hwnd Panel() { return PANEL_Window(MAIN_GetState(), kSmdTaperPanelNo); }

// The SMD taper panel's values.
struct Settings {
  int32_t mode = 0;
  double lengthMm = 0;
  int32_t width = 0;
};
Settings SettingsNow() {
  Settings s;
  if (const PanelRecord* r = PANEL_Record(MAIN_GetState(), kSmdTaperPanelNo)) {
    s.mode = PanelGet(r, taper_values::kSelectionMode);
    s.lengthMm = PanelGet(r, taper_values::kTaperLength);
    s.width = PanelGet(r, taper_values::kTaperWidth);
  }
  return s;
}

struct Smd {
  FigCmd& c;
  SmdState& s;

  void EnableModes(int on) { SingleBoxPanel_Enable2(Panel(), on); }
  // A step ends (note 4): the members asked to redraw, or the whole view
  // drawn again.
  void AskRedraw() { DesignRun_End(c.ctx, nullptr, true); }
  void RepaintView() { DesignRun_End(c.ctx, c.view, false); }
  void Message(const char* text) { VIEW_MessageBox(c.view, text, kSmdTaperCaption, plat::MB_OK); }
  static bool Caught(const SelectObj* sel) { return sel && sel->grpNum > 0 && sel->grp[0] && sel->grp[0]->count > 0; }

  // ---- pad marks ----
  // all: every pad and part mark off and the parts repainted; else the pin
  // marks of the marked parts only (the parts' marks go when the step ends).
  void MarksOff(bool all) {
    if (!s.padMarked) return;
    if (!all) return PdpMarkedPartsClearPins(kSmdPinMark);
    s.padMarked = false;
    PdpRedrawMarkedParts();
    RepaintView();
  }

  // ---- the SINGLE trace ----
  QNFigRec* PickedLine(DataPH** page) { return s.trace.Record(c.ctx, 0, page); }
  void EndSigDisplay() {
    if (s.disp) {
      if (s.sel) DDM_SigLine_WorkDataSelFlgSet(c.ctx, s.disp, s.sel, 0);
      DDM_SigLine_DispTmp(c.ctx, c.view, s.disp, 1);
      DDM_Sig_DispTmpEnd(c.ctx, s.disp);
      s.disp = nullptr;
    }
    if (s.sel) {
      DDM_SigString_Hidden(c.ctx, c.view, s.sel, 0, 1);
      DDM_SelectObjFree(c.ctx, s.sel);
      s.sel = nullptr;
    }
  }
  // The trace given back: highlight off (figure) or the temporary display
  // ended (signal).
  void ReleaseTrace() {
    if (s.signal) {
      EndSigDisplay();
    } else {
      s.trace.Commit(c.ctx);
      s.trace = EditBatch(c.view);
    }
  }
  void FreeCondition() {
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
  }

  void StartSingle() {
    c.Push(DIN_REQ_POINT, PROMPT_BASE_LINE, kFirst);
    TaperPanel_EnableWidth(Panel(), 1);
    if (s.signal && !s.cond) s.cond = DDM_CleateSelCondition(c.ctx, nullptr, kPageCodeSigString, 0, 0, 0, nullptr, nullptr, 0);
  }
  void PickTrace(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    EnableModes(1);
    if (s.signal) {
      const FmtXY tol = RouteTolerance(c);
      SelectObj* sel = DDM_NetLineOrRatsCatch2_WithLock(c.ctx, s.cond, at.x, at.y, tol.x, tol.y);
      if (!Caught(sel)) {
        if (sel) DDM_SelectObjFree(c.ctx, sel);
        return;
      }
      s.sel = sel;
      DDM_SigString_Hidden(c.ctx, c.view, sel, 1, 1);
      if ((s.disp = DDM_Sig_DispTmpStart(c.ctx))) {
        if (SigDispTmp* grown = DDM_SigLine_DispTmpChange(c.ctx, s.disp, sel)) s.disp = grown;
        DDM_SigLine_WorkDataSelFlgSet(c.ctx, s.disp, sel, 1);
        DDM_SigLine_DispTmp(c.ctx, c.view, s.disp, 0);
      }
    } else {
      DataPH* page = nullptr;
      QNFigRec* rec = PdlCatchLine(c.ctx, 0, kPdlKindBoth, at, 0, &page);
      if (!rec) {
        c.Beep(plat::MB_ICONERROR);
        return;
      }
      s.trace = EditBatch(c.view);
      s.trace.Touch(c.ctx, page, rec, 0, EditBatch::Hold::kMarked);
      AskRedraw();
    }
    EnableModes(0);
    c.Push(DIN_REQ_POINT, s.pad == kLinePad ? PROMPT_TAPER_SMD_LINE : PROMPT_TAPER_SMD_PLANE, kSecond);
  }
  // The working copy of the picked trace; false when it is gone.
  bool TraceCopy(SmdTrace* t) {
    if (!s.signal) {
      DataPH* page = nullptr;
      const QNFigRec* rec = PickedLine(&page);
      if (!rec) return false;
      *t = SmdFigTrace(*rec, static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)));
      return true;
    }
    if (!Caught(s.sel)) return false;
    const SelectGrpData& e = s.sel->grp[0]->data[0];
    void* page = DAM_GetPage(c.ctx->dam, e.pageNo);
    void* string = page ? DDM_GetSigStringData(c.ctx, page, e.index) : nullptr;
    if (!string) return false;
    QNFigRec rec{};
    if (!DDM_SigTaper1SigLineToQNLine(c.ctx, string, e.index, e.pointIndex, &rec)) return false;
    rec.lgNet = DDM_Get_SelDataNetNo(c.ctx, s.sel, 0, 0);
    *t = SmdSigTrace(rec, static_cast<const SigStringData*>(string), e.pointIndex);
    SmdOrientTrace(t);
    return true;
  }
  void PickPad(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    SmdTrace t;
    if (!TraceCopy(&t)) return;
    const Settings set = SettingsNow();
    SmdLinePad linePad;
    SmdPlaneHit planeHit;
    const bool found = s.pad == kLinePad ? SmdLinePadAtPoint(1, t.level, at, &linePad) == 1
                                         : SmdPlanePadAtPoint(1, t.level, at, t, &planeHit);
    if (!found) {
      c.Beep(plat::MB_ICONERROR);
      return;
    }
    s.padMarked = true;
    PdpMarkedPartsClearPins(kSmdPinMark);
    RepaintView();
    const int32_t w = t.width;
    FmtXY cross{};
    int end = 0, side = -1;
    int32_t sideLength = planeHit.sideLength;
    if (s.pad == kLinePad) {
      side = SmdPadSideCross(t, linePad.rect, &cross, &end);
      if (side < 0 ||
          SmdPadEdgeSpan(t, linePad.rect, side, linePad.halfWidth, linePad.endShape, &cross, &sideLength) < 0) {
        PdpMarkedPartsClearPins(kSmdPinMark);
        RepaintView();
        return;
      }
    }
    int32_t u = set.width ? set.width : sideLength;
    if (u < w + w / 4) return Message(kSmdTaperTooNarrow);
    if (sideLength < w) return Message(kSmdTaperTraceTooWide);
    if (sideLength < set.width) u = sideLength;
    int32_t length = static_cast<int32_t>(set.lengthMm * kUnitsPerMm);
    if (s.signal) EndSigDisplay();
    int code = 0;
    if (s.pad == kLinePad) {
      SmdTaperMake(t, cross, t.level, end, side, length, u, s.signal ? 1 : 0, &code);
    } else {
      if (length == 0) length = u;
      SmdPlaneStrokeFan(t, planeHit, u / 2, length, t.level, s.signal ? 1 : 0, &code);
    }
    AskRedraw();
    EnableModes(1);
    ReleaseTrace();
    AskRedraw();
    c.CloseTop();
  }
  // Finish or back at step 1, and the end of the command there.
  void LeaveSecond(bool finish) {
    ReleaseTrace();
    EnableModes(1);
    MarksOff(finish);
  }
  // ---- BOX ----
  void StartBox() {
    c.Push(DIN_REQ_BOX, PROMPT_TAPER_CREATE_BOX, kFirst);
    ArcTaperErrorLevelWarning(c.ctx, c.view);
  }
  void EndBoxDisplay() {
    if (!s.disp) return;
    DDM_SigTaperBoxSelLine_DispStsSet(c.ctx, EditSink_Members(), s.disp, 0);
    DDM_SigTaperBoxSelLine_CripStsClear(c.ctx, s.disp);
    DDM_SigLine_DispTmp(c.ctx, c.view, s.disp, 1);
    DDM_SigLine_DispTmp(c.ctx, c.view, s.disp, 0);
    DDM_Sig_DispTmpEnd(c.ctx, s.disp);
    s.disp = nullptr;
  }
  void CatchBox(DinRequest* req) {
    const FmtXY p = FigSnapPoint(req, 1), q = FigSnapPoint(req, 2);
    DIN_DropLastItem(req);
    DIN_DropLastItem(req);
    EnableModes(1);
    const int32_t x1 = std::min(p.x, q.x), y1 = std::min(p.y, q.y), x2 = std::max(p.x, q.x), y2 = std::max(p.y, q.y);
    if (s.signal) {
      const FmtXY tol = RouteTolerance(c);
      if (DDM_SigData_BoxCatch_Line_WithLock(c.ctx, PanelValues{}, x1, y1, x2, y2, tol.x, tol.y, 0) < 1) return;
    } else if (PdlSelectBox(c.ctx, 1, 0, kPdlKindBoth, kPdlHighlightSkip, x1, y1, x2, y2, kBoxMark) < 1) {
      return;
    }
    EnableModes(0);
    int32_t half = 0;
    const int32_t pads = s.pad == kLinePad ? SmdLinePadsInBox(1, 0, {x1, y1}, {x2, y2}, kSmdPartMark, &half)
                                           : (PdpRedrawMarkedParts(), SmdPlanePadsInBox({x1, y1}, {x2, y2}));
    if (pads < 1) {
      ClearCaught();
      c.Beep(plat::MB_ICONERROR);
      return;
    }
    s.padMarked = true;
    if (s.signal) {
      if ((s.disp = DDM_Sig_DispTmpStart(c.ctx))) {
        if (SigDispTmp* grown = DDM_SigTaperBoxSelLine_DispTmpChange(c.ctx, s.disp)) s.disp = grown;
        DDM_SigTaperBoxSelLine_DispStsSet(c.ctx, EditSink_Members(), s.disp, 1);
        DDM_SigLine_DispTmp(c.ctx, c.view, s.disp, 0);
      }
    } else {
      PdlSetSelectByFlag(c.ctx, kBoxMark, 0, 1, 0);
      PdlPaintByFlag(c.ctx, c.view, kBoxMark, 1, 0);
    }
    RepaintView();
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kSecond);
  }
  // The box's catch given back without a run.
  void ClearCaught() {
    if (s.signal) DDM_SigData_WorkBitClear(c.ctx, kPageCodeSigString);
    else PdlClearStatusAndWork(kBoxMark);
  }
  void Run() {
    SmdTaperSettings set = SmdTaperSettingsNow(SettingsNow().lengthMm, SettingsNow().width);
    int32_t made = 0, errors = 0;
    if (s.signal) {
      if (!s.disp) return;
      void* popup = ProgressMsg_Open(c.view);
      ProgressMsg_SetText(c.view, popup, s.pad == kLinePad ? kProgressLine : kProgressPlane);
      if (s.pad == kLinePad) SmdLineTaperRun(c.ctx, true, set, &made, &errors);
      else SmdPlaneTaperRun(c.ctx, true, set, &made, &errors);
      ProgressMsg_Close(c.view, popup);
    } else if (s.pad == kLinePad) {
      SmdLineTaperRun(c.ctx, false, set, &made, &errors);
    } else {
      SmdPlaneTaperRun(c.ctx, false, set, &made, &errors);
    }
    ArcTaperResultBox(c.view, made, errors);
  }
  // The confirmation answered: yes runs the tapers; either way the catch,
  // the display and the pad marks are released.
  void Confirm(bool yes) {
    if (yes) Run();
    if (s.signal) {
      EndBoxDisplay();
      DDM_SigData_WorkBitClear(c.ctx, kPageCodeSigString);
    } else {
      PdlSetSelectByFlag(c.ctx, kBoxMark, 0, 0, 0);
      PdlPaintByFlag(c.ctx, c.view, kBoxMark, 1, 0);
      PdlClearStatusAndWork(kBoxMark);
      AskRedraw();
    }
    EnableModes(1);
    MarksOff(true);
  }
};

Smd Of(StepCmd& c) { return Smd{c, FUNC_RunState<SmdState>(c.row)}; }

template <void (Smd::*Step)(DinRequest*)>
StepNext Input(StepCmd& c, const StepAns& a) {
  Smd m = Of(c);
  (m.*Step)(a.req);
  return StepNext::kStay;
}

// The engine may close the command where the step says; the single and box
// choice is on again for whoever comes next.
std::function<bool(StepCmd&)> MayClose(bool may) {
  return [may](StepCmd& c) {
    Of(c).EnableModes(1);
    return may;
  };
}

// The panel's single and box buttons (0, 2) restart in the mode chosen, what
// the step holds given back first; in a box another value warns about the
// error-output level. The choice is on again either way.
StepHook Panel(bool box, std::function<void(Smd&)> giveBack) {
  return [box, giveBack](StepCmd& c, const StepAns& a) {
    if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
    Smd m = Of(c);
    const int mode = a.Value();
    StepNext next = StepNext::kStay;
    if (mode == 0 || mode == 2) {
      if (giveBack) giveBack(m);
      next = StepNext::kRestart;
    } else if (box) {
      ArcTaperErrorLevelWarning(c.ctx, c.view);
    }
    m.EnableModes(1);
    return next;
  };
}

// Single (mode 0): the trace, then the pad; finish and back at the pad give
// the trace back (finish lets every pad mark go, back the pin marks only).
// Box (mode 2): the box, then the confirmation; finish and back there
// decline it and end the command.
StepCommand SmdTaper(Pad pad, bool signal) {
  const auto endSingle = [](StepCmd& c, const StepAns&) {
    Smd m = Of(c);
    m.MarksOff(true);
    TaperPanel_EnableWidth(Panel(), 0);
  };
  const StepHook backAtPad = [](StepCmd& c, const StepAns& a) {
    Of(c).LeaveSecond(a.kind == DIN_ANS_FINISH);
    c.CloseTop();
    return StepNext::kStay;
  };
  const auto decline = [](StepCmd& c, const StepAns&) { Of(c).Confirm(false); };
  const StepHook answered = [](StepCmd& c, const StepAns& a) {
    Of(c).Confirm(a.kind == DIN_ANS_CLICK);
    c.CloseTop();
    return StepNext::kStay;
  };
  StepCommand d;
  d.steps = {
      {.step = kFirst, .mode = kSingleMode, .input = Input<&Smd::PickTrace>, .panel = Panel(false, nullptr), .leave = endSingle,
       .mayClose = MayClose(true)},
      {.step = kSecond,
       .mode = kSingleMode,
       .input = Input<&Smd::PickPad>,
       .back = backAtPad,
       .terminate =
           [](StepCmd& c, const StepAns&) {
             Of(c).LeaveSecond(true);
             TaperPanel_EnableWidth(Panel(), 0);
             return StepNext::kEnd;
           },
       .panel = Panel(false, [](Smd& m) { m.LeaveSecond(false); }),
       .mayClose = MayClose(true),
       .finishBacks = true},
      {.step = kFirst,
       .mode = kBoxMode,
       .input = Input<&Smd::CatchBox>,
       .back = StepDropPointOrEnd,
       .panel = Panel(true, nullptr),
       .mayClose = MayClose(true)},
      {.step = kSecond,
       .mode = kBoxMode,
       .yes = answered,
       .no = answered,
       .back = [](StepCmd&, const StepAns&) { return StepNext::kEnd; },
       .panel = Panel(true, [](Smd& m) { m.Confirm(false); }),
       .leave = decline,
       .mayClose = MayClose(false)},
  };
  d.begin = [pad, signal](StepCmd& c) {
    SmdState& s = FUNC_RunState<SmdState>(c.row);
    s.pad = pad;
    s.signal = signal;
    FigPanelShow(c.ctx, kSmdTaperPanelNo);
    TaperPanel_EnableNumbers(Panel(), 0);
  };
  d.start = [](StepCmd& c, int mode) {
    Smd m = Of(c);
    m.s.mode = mode - 1;
    if (mode == kSingleMode) m.StartSingle();
    else if (mode == kBoxMode) m.StartBox();
    else return StepNext::kEnd;
    return StepNext::kStay;
  };
  d.mode = [] { return SettingsNow().mode + 1; };
  d.finish = [](StepCmd& c) {
    Smd m = Of(c);
    m.FreeCondition();
    TaperPanel_EnableNumbers(Panel(), 1);
    m.EnableModes(1);  // a box without a pad turned the choice off; the next command needs it
  };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

template <Pad pad, bool signal>
int Run(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = SmdTaper(pad, signal);
  return StepCommandCall(row, flag, req, d);
}

}  // namespace

int CMD_FigArcTaperSmdLine(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run<kLinePad, false>(row, flag, req);
}
int CMD_SigArcTaperSmdLine(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run<kLinePad, true>(row, flag, req);
}
int CMD_FigArcTaperSmdPlane(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run<kPlanePad, false>(row, flag, req);
}
int CMD_SigArcTaperSmdPlane(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run<kPlanePad, true>(row, flag, req);
}
