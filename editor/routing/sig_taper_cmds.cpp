// The signal taper commands: tapers made where a narrower line meets a wider
// one, a pin or a signal via, picked one by one or caught in a box, and
// tapers deleted one by one or by box.
//
// NOTES ON THE DESIGN
// (1) Each command runs one of two sub-commands, chosen by the taper panels'
//     mode word, on the steps the figure taper commands share
//     (editor/edit/taper_steps.h). Each run keeps its own state block
//     (FUNC_RunState).
// (2) Steps: 0 waits for the first pick or the box; 1 for the partner
//     (single creation) or the confirmation (box creation, deletion). A
//     completed operation goes back to step 0 of the same sub-command.
// (3) Finish or back while a confirmation waits is taken as "no": the marks
//     and the lock reports are released, both requests closed and the
//     command ends, so nothing stays marked or locked for the others.
// (4) What a step holds is in its run's edit batch (signal kind): the base
//     line (locked, at its release sent with its record), the tapers or vias
//     a catch flagged (shown in use by their marker). The confirmation's
//     answer or the base's release ends it; a taper deletion ends it with
//     the members told the flagged tapers went and the whole view repainted.
#include <algorithm>
#include <functional>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_line.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/sig_taper_append.h"
#include "core/editops/sig_taper_catch.h"
#include "core/editops/taper_box_append.h"
#include "core/editops/taper_box_catch.h"
#include "core/editops/taper_box_lines.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/nets/sig_flash.h"
#include "core/nets/sig_net_display.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_taper_marks.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/select/via_catch.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/pin_marked.h"
#include "editor/figure/pin_search.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_taper_panels.h"
#include "editor/edit/taper_steps.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

enum Kind { kLine, kPin, kVia, kDel };
constexpr int kFirst = kTaperFirst, kSecond = kTaperSecond;

constexpr uint32_t kPinMark = 2;

// What a run keeps between its steps: its run's (FUNC_RunState).
struct TaperState {
  Kind kind = kLine;
  bool shown = false;  // the design has nets: the panel shown, the command runs
  SelCondition* base = nullptr;     // signal strings, the base pick
  SelCondition* partner = nullptr;  // the partner, restricted to the base's net
  SelectObj* sel = nullptr;         // the base line
  SigDispTmp* disp = nullptr;       // the base line or the box's lines, shown picked
  int32_t net = 0;
  int16_t level = 0;
  FmtXY a{}, b{};  // the base segment's ends
  bool marked = false;  // box: lines shown and pins or vias marked; delete: tapers marked
  EditBatch batch;      // the base line, or the flagged tapers or vias
};
int PanelOf(Kind k) { return k == kDel ? kSigTaperDelPanelNo : kSigTaperPanelNo; }
plat::Hwnd PanelWindow(Kind k) { return PANEL_Window(MAIN_GetState(), PanelOf(k)); }

class Taper : public TaperSteps {
 public:
  Taper(FigCmd& cmd, TaperState& state) : c(cmd), s(state), pv(SigTaper_Settings()) {}

  FigCmd& c;
  TaperState& s;
  PanelValues pv;

  void EnableModes(int on) override {
    if (s.kind == kDel)
      SigTaperDelPanel_EnableModes(PanelWindow(s.kind), on);
    else
      SigTaperPanel_EnableModes(PanelWindow(s.kind), on);
  }
  void FreeConditions() {
    if (s.base) DDM_DelSelCondition(c.ctx, s.base);
    if (s.partner) DDM_DelSelCondition(c.ctx, s.partner);
    s.base = s.partner = nullptr;
  }
  void FreeSel(SelectObj*& sel) {
    if (sel) DDM_SelectObjFree(c.ctx, sel);
    sel = nullptr;
  }
  static bool Caught(const SelectObj* sel) { return sel && sel->grpNum > 0 && sel->grp[0] && sel->grp[0]->count > 0; }

  // ---- single creation ----
  StepNext StartSingle() {
    s.base = DDM_CleateSelCondition(c.ctx, nullptr, kPageCodeSigString, 0, 0, 0, nullptr, nullptr, 0);
    s.partner = DDM_CleateSelCondition(c.ctx, nullptr, s.kind == kVia ? kPageCodeSigVia : kPageCodeSigString, 0, 0,
                                       0, nullptr, nullptr, 0);
    c.Push(DIN_REQ_POINT, PROMPT_BASE_LINE, kFirst);
    return StepNext::kStay;
  }
  void PickFirst(DinRequest* req) override {
    const FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    EnableModes(1);
    // The pin and via tapers take base lines of the panel's line number.
    if (s.kind != kLine)
      DDM_SetSelCondition(c.ctx, s.base, nullptr, kPageCodeSigString, 0, pv.lineNo > 0 ? pv.lineNo : 0, 0, nullptr,
                          nullptr, 0);
    const FmtXY tol = RouteTolerance(c);
    SelectObj* sel = DDM_NetLineOrRatsCatch2_WithLock(c.ctx, s.base, at.x, at.y, tol.x, tol.y);
    if (!Caught(sel)) {
      FreeSel(sel);
      return;
    }
    EnableModes(0);
    s.sel = sel;
    s.batch = EditBatch(c.view);
    s.batch.Kind<SigEditKind>().Hold(c.ctx, c.view, sel, SigMarks{}, SigSend::kRecords);
    DDM_SigString_Hidden(c.ctx, c.view, sel, 1, 1);
    if ((s.disp = DDM_Sig_DispTmpStart(c.ctx))) {
      if (SigDispTmp* grown = DDM_SigLine_DispTmpChange(c.ctx, s.disp, sel)) s.disp = grown;
      DDM_SigLine_WorkDataSelFlgSet(c.ctx, s.disp, sel, 1);
      DDM_SigLine_DispTmp(c.ctx, c.view, s.disp, 0);
    }
    int32_t netWord = 0;
    DDM_NetSelDataNetno(c.ctx, sel, 0, 0, &s.net, &netWord, nullptr, nullptr);
    s.level = DDM_GetSelLineLevel(c.ctx, sel, 0, 0);
    DDM_SetSelCondition(c.ctx, s.partner, nullptr, s.kind == kVia ? kPageCodeSigVia : kPageCodeSigString,
                        s.kind == kLine ? s.level : 0, 0, s.net, nullptr, nullptr, 0);
    DDM_GetSelSigLinPoint3(c.ctx, sel, 0, 0, &s.a, &s.b);
    c.Push(DIN_REQ_POINT,
           s.kind == kLine  ? PROMPT_TAPER_LINE
           : s.kind == kPin ? PROMPT_TAPER_PIN
                            : PROMPT_TAPER_VIA,
           kSecond);
  }
  // The base line given back: shown as it was, released to the others.
  void ReleaseBase() {
    EnableModes(1);
    if (s.disp) {
      if (s.sel) DDM_SigLine_WorkDataSelFlgSet(c.ctx, s.disp, s.sel, 0);
      DDM_SigLine_DispTmp(c.ctx, c.view, s.disp, 1);
      DDM_Sig_DispTmpEnd(c.ctx, s.disp);
      s.disp = nullptr;
    }
    if (s.sel) {
      DDM_SigString_Hidden(c.ctx, c.view, s.sel, 0, 1);
      s.batch.Commit(c.ctx);
    }
    FreeSel(s.sel);
  }
  // The partner under the point as a flash record; false when the click
  // gives none (it is then ignored).
  bool Partner(FmtXY at, QNFigRec* flash) {
    const FmtXY tol = RouteTolerance(c);
    if (s.kind == kLine) {
      SelectObj* p = DDM_NetLineOrRatsCatch2(c.ctx, s.partner, at.x, at.y, tol.x, tol.y);
      bool ok = Caught(p) && Wider(p);
      if (ok) {
        FmtXY q1{}, q2{};
        DDM_GetSelSigLinPoint3(c.ctx, p, 0, 0, &q1, &q2);
        const auto same = [](FmtXY u, FmtXY v) { return u.x == v.x && u.y == v.y; };
        int end = -1;  // 1: the partner's start, 0: its end
        if (same(s.a, q1))
          end = 1;
        else if (same(s.a, q2))
          end = 0;
        else if (same(s.b, q1))
          end = 1;
        else if (same(s.b, q2))
          end = 0;
        ok = end >= 0;
        if (ok) DDM_SigTaper_SigLin2Flash(flash, c.ctx, p, end);
      }
      FreeSel(p);
      return ok;
    }
    if (s.kind == kPin) {
      void* page = nullptr;
      const QNFigRec* pin = DDM_SigTaperPinCatch(c.ctx, pv, s.net, s.level, at, &page);
      if (!pin) {
        c.Beep(plat::MB_ICONERROR);
        return false;
      }
      PDL_FigVia2Flash(flash, pin, 1, s.level);
      return true;
    }
    int32_t locked = 0;
    SelectObj* v = DDM_SigDispViaNotLockCatch(c.ctx, s.partner, at.x, at.y, &locked);
    const bool ok = Caught(v) && TaperViaFilterPasses(c.ctx, pv, DDM_GetSelViaViano(c.ctx, v, 0, 0));
    if (ok) PDL_SigVia2Flash(flash, c.ctx, v, s.level);
    FreeSel(v);
    return ok;
  }
  // Whether the base line is strictly narrower than the partner.
  bool Wider(const SelectObj* p) {
    void* lines = DDM_Open_LineLineTable(c.ctx);
    if (!lines) return false;
    const int32_t base = TLL_Get_ZLinWidth(lines, DDM_GetSelLineLineNo(c.ctx, s.sel, 0, 0));
    const int32_t other = TLL_Get_ZLinWidth(lines, DDM_GetSelLineLineNo(c.ctx, p, 0, 0));
    return base < other;
  }
  void PickSecond(DinRequest* req) override {
    const FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    QNFigRec flash{};
    if (!Partner(at, &flash)) return;
    DDM_SigTaperAppendSingle(c.ctx, c.view, pv, s.sel, &flash, s.net);
    ReleaseBase();
    c.CloseTop();
  }
  // ---- box creation and deletion ----
  StepNext StartBox() {
    c.Push(DIN_REQ_BOX, s.kind == kDel ? PROMPT_TAPER_DELETE_BOX : PROMPT_TAPER_CREATE_BOX, kFirst);
    return StepNext::kStay;
  }
  StepNext StartDelSingle() {
    c.Push(DIN_REQ_POINT, PROMPT_TAPER_DELETE, kFirst);
    return StepNext::kStay;
  }
  // Catches what the box or point gives; true when there is something to
  // confirm, marked.
  bool Catch(DinRequest* req) override {
    s.marked = CatchMarks(req);
    return s.marked;
  }
  bool CatchMarks(DinRequest* req) {
    const bool box = DIN_GetType(req) == DIN_REQ_BOX;
    const FmtXY p = FigSnapPoint(req, 1), q = box ? FigSnapPoint(req, 2) : p;
    DIN_DropLastItem(req);
    if (box) DIN_DropLastItem(req);
    EnableModes(1);
    const int32_t x1 = std::min(p.x, q.x), y1 = std::min(p.y, q.y), x2 = std::max(p.x, q.x), y2 = std::max(p.y, q.y);
    const FmtXY tol = RouteTolerance(c);
    if (s.kind == kDel) {
      const int caught = box ? DDM_SigTaperCatchBox_Flag(c.ctx, tol.x, tol.y, x1, y1, x2, y2) > 0
                             : DDM_SigTaperCatch_Flag(c.ctx, tol.x, tol.y, p.x, p.y) == 1;
      if (!caught) return false;
      s.batch = EditBatch(c.view);
      s.batch.Kind<SigEditKind>().HoldFlagged(c.ctx, c.view, SigEditKind::Flagged::kTapers);
      return true;
    }
    const int32_t lineNo = s.kind == kLine ? 0 : pv.lineNo;
    if (DDM_SigData_BoxCatch_Line_WithLock(c.ctx, pv, x1, y1, x2, y2, tol.x, tol.y, lineNo) < 1) return false;
    // Lines without a pin or via to taper into: nothing is shown and the
    // lines' catch marks go again.
    if (s.kind == kPin) {
      const bool def = pv.numberingKind != 0;
      const int32_t no = def ? pv.defViaNo : pv.viaNo;
      if (PdpPinBoxMarkLevel(c.ctx, 1, MinMaxRect{x1, y1, x2, y2}, kPinMark, def ? 1 : 0, no < 1 ? 0 : no) < 1) {
        DDM_SigData_WorkBitClear(c.ctx, kPageCodeSigString);
        return false;
      }
      PdpPinSetEditFlags(kPinMark, 1, 0);
      PdpPinPaintMarked(c.ctx, c.view, kPinMark);
    } else if (s.kind == kVia) {
      if (DDM_SigData_BoxCatch_Via(c.ctx, pv, x1, y1, x2, y2) < 1) {
        DDM_SigData_WorkBitClear(c.ctx, kPageCodeSigString);
        return false;
      }
      s.batch = EditBatch(c.view);
      s.batch.Kind<SigEditKind>().HoldFlagged(c.ctx, c.view, SigEditKind::Flagged::kVias);
    }
    if ((s.disp = DDM_Sig_DispTmpStart(c.ctx))) {
      if (SigDispTmp* grown = DDM_SigTaperBoxSelLine_DispTmpChange(c.ctx, s.disp)) s.disp = grown;
      DDM_SigTaperBoxSelLine_DispStsSet(c.ctx, EditSink_Members(), s.disp, 1);
      DDM_SigLine_DispTmp(c.ctx, c.view, s.disp, 0);
    }
    return true;
  }
  // The confirmation answered: yes makes or deletes the tapers; either way
  // every mark is released.
  void Confirm(bool yes) override {
    if (!s.marked) return;
    s.marked = false;
    if (s.kind == kDel) {
      if (yes) {
        SigEditKind& sig = s.batch.Kind<SigEditKind>();
        sig.UnmarkErasing(c.ctx, 0);
        DDM_SigTaperDelete(c.ctx, c.view, 1);
        sig.Gone(0);
        s.batch.RepaintWhole();
      }
      s.batch.Commit(c.ctx);
      return;
    }
    if (yes) {
      if (s.kind == kLine) DDM_SigTaperAppendBoxLine(c.ctx, c.view, pv);
      if (s.kind == kPin) DDM_SigTaperAppendBoxPin(c.ctx, c.view, pv, kPinMark);
      if (s.kind == kVia) DDM_SigTaperAppendBoxVia(c.ctx, c.view, pv);
    }
    if (s.disp) {
      if (s.kind == kPin) DDM_SigTaperBoxSelLine_CripStsClear(c.ctx, s.disp);
      DDM_SigTaperBoxSelLine_DispStsSet(c.ctx, EditSink_Members(), s.disp, 0);
      DDM_SigLine_DispTmp(c.ctx, c.view, s.disp, 0);
      DDM_Sig_DispTmpEnd(c.ctx, s.disp);
      s.disp = nullptr;
    }
    if (s.kind == kPin) {
      PdpPinSetEditFlags(kPinMark, 0, 0);
      PdpPinPaintMarked(c.ctx, c.view, kPinMark);
      PdpPinClearStatus(kPinMark);
    } else if (s.kind == kVia) {
      s.batch.Commit(c.ctx);
    }
    DDM_SigData_WorkBitClear(c.ctx, kPageCodeSigString);
    DDM_SigData_WorkBitClear(c.ctx, kPageCodeSigVia);
  }
  void GiveBack() override { ReleaseBase(); }

  void Switched() override { FreeConditions(); }

  StepNext Start(int mode) {
    if (mode == kTaperBoxMode) return StartBox();
    if (mode != kTaperSingleMode) return StepNext::kEnd;
    return s.kind == kDel ? StartDelSingle() : StartSingle();
  }
  // The end: the panel's controls as they were, the conditions freed, the
  // panel hidden (none was shown for a design without nets).
  void End() {
    if (!s.shown) return;
    if (s.kind == kLine) SigTaperPanel_EnableViaLine(PanelWindow(s.kind), 1);
    FreeConditions();
    StepPanelHide();
  }
};

bool HasNets(DDMContext* ctx) {
  SelCondition* all = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = DDM_GetNetGroups(ctx, all);
  const bool any = nets != nullptr;
  if (nets) DDM_SelectObjFree(ctx, nets);
  if (all) DDM_DelSelCondition(ctx, all);
  return any;
}

void WithTaper(StepCmd& c, const std::function<void(TaperSteps&)>& use) {
  Taper t{c, FUNC_RunState<TaperState>(c.row)};
  use(t);
}

StepCommand TaperCommand(Kind kind) {
  StepCommand d;
  d.steps = TaperCommandSteps(kind == kDel, WithTaper);
  d.mode = [] { return TaperModeOf(SigTaper_Settings().boxMode); };
  d.begin = [kind](StepCmd& c) {
    TaperState& s = FUNC_RunState<TaperState>(c.row);
    s.kind = kind;
    s.shown = c.ctx && HasNets(c.ctx);
    if (!s.shown) return;
    FigPanelShow(c.ctx, PanelOf(kind));
    if (kind == kLine) SigTaperPanel_EnableViaLine(PanelWindow(kind), 0);
  };
  d.start = [](StepCmd& c, int mode) {
    Taper t{c, FUNC_RunState<TaperState>(c.row)};
    return t.s.shown ? t.Start(mode) : StepNext::kEnd;
  };
  d.finish = [](StepCmd& c) { Taper{c, FUNC_RunState<TaperState>(c.row)}.End(); };
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_SIGNALS;
  return d;
}

int Run(Kind kind, const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand kCommands[] = {TaperCommand(kLine), TaperCommand(kPin), TaperCommand(kVia),
                                          TaperCommand(kDel)};
  return StepCommandCall(row, flag, req, kCommands[kind]);
}

}  // namespace

int CMD_SigTaperLineCreate(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kLine, row, flag, req); }
int CMD_SigTaperPinCreate(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kPin, row, flag, req); }
int CMD_SigTaperViaCreate(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kVia, row, flag, req); }
int CMD_SigTaperDelete(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kDel, row, flag, req); }
