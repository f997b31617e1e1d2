// The figure taper commands: a taper (teardrop) where a figure line meets a
// figure via, a part pin or the end of a wider figure line, made for a
// picked base line or for every line in a box, and figure tapers deleted
// one by one or by box after a confirmation.
//
// NOTES ON THE DESIGN
// (1) Each command runs one of two sub-commands chosen by the taper panels'
//     mode word, on the steps the signal taper commands share
//     (editor/edit/taper_steps.h). Each run keeps its own state block.
// (2) The settings are read from the design's common settings page: the
//     taper panels write every change there before they answer the waiting
//     request, and the page is what the design keeps.
// (3) The base line is held by an edit batch (by page and index: a taper
//     inserted meanwhile may move pages, never a record to another slot);
//     its commit reports the line's change and lets it go.
// (4) The single and box buttons of the panel stay enabled while a command
//     waits for its first pick or box, and are off only while a second pick
//     or a confirmation waits, whatever the pick before it found.
#include <algorithm>
#include <functional>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/pds_taper.h"
#include "core/display/display_context.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_fig_taper.h"
#include "core/editops/fig_taper_append.h"
#include "core/editops/fig_taper_box_append.h"
#include "core/editops/fig_taper_catch.h"
#include "core/editops/fig_taper_pad_search.h"
#include "core/tables/line_table.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/edit/taper_steps.h"
#include "editor/edit/taper_panels.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_select.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/pin_marked.h"
#include "editor/figure/pin_search.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"

namespace {

enum Kind { kVia, kPin, kLine, kDel };
constexpr int kFirst = kTaperFirst, kSecond = kTaperSecond;

constexpr uint32_t kMark = 2;

// What a run keeps between its steps (FUNC_RunState).
struct FigTaperState {
  Kind kind = kVia;
  int mode = kTaperSingleMode;  // the panel's mode word one up
  EditBatch base;       // single: the picked base line, held
  EditBatch box;        // box creation: the marked lines and vias, held
  EditBatch caught;     // delete: the caught tapers, held
  bool marked = false;  // box: lines and pads marked; delete: tapers caught
};

int PanelOf(Kind k) { return k == kDel ? kTaperModePanelNo : kTaperPanelNo; }
plat::Hwnd PanelWindow(Kind k) { return PANEL_Window(MAIN_GetState(), PanelOf(k)); }

PdsTaper Settings(DDMContext* ctx) { return PdsTaperGet(ctx ? DDM_Open_PDSCommon(ctx) : nullptr); }

class Taper : public TaperSteps {
 public:
  Taper(FigCmd& cmd, FigTaperState& state) : c(cmd), s(state), pv(Settings(cmd.ctx)) {}

  FigCmd& c;
  FigTaperState& s;
  PdsTaper pv;

  void EnableModes(int on) override {
    if (s.kind == kDel)
      SingleBoxPanel_Enable(PanelWindow(s.kind), on);
    else
      SingleBoxPanel_Enable2(PanelWindow(s.kind), on);
  }
  void Beep() { c.Beep(plat::MB_ICONERROR); }
  // The pad filter of the box commands: the via number or the defined-via
  // number by the numbering kind, below 1 any.
  int32_t PadNumber() const {
    const int32_t no = pv.defViaFlag == 0 ? pv.viaNo : pv.defViaNo;
    return no < 1 ? 0 : no;
  }

  // ---- single creation ----
  // The single sub-command is two picks; the deletion catches in both modes.
  bool Single() const { return s.mode == kTaperSingleMode && s.kind != kDel; }
  StepNext StartSingle() {
    c.Push(DIN_REQ_POINT, PROMPT_BASE_LINE, kFirst);
    return StepNext::kStay;
  }
  void PickFirst(DinRequest* req) override {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    EnableModes(1);
    DataPH* page = nullptr;
    QNFigRec* line = PdlCatchLine(c.ctx, 0, kPdlKindBoth, at, 0, &page);
    if (!line || (s.kind != kLine && pv.lineNo > 0 && line->tableNo != pv.lineNo)) {
      Beep();
      return;
    }
    EnableModes(0);
    s.base = EditBatch(c.view);
    s.base.Touch(c.ctx, page, line, 0, EditBatch::Hold::kMarked);
    c.Push(DIN_REQ_POINT, s.kind == kVia ? PROMPT_TAPER_VIA : s.kind == kPin ? PROMPT_TAPER_PIN : PROMPT_TAPER_LINE, kSecond);
  }
  // The base line let go: its change (a taper made) reported, released to
  // the others, repainted.
  void ReleaseBase() {
    s.base.Commit(c.ctx);
    s.base = EditBatch(c.view);
    EnableModes(1);
  }
  // The pad the second pick gives as a flash on the base line's level;
  // false (with a beep where the pick found nothing) when there is none.
  bool Pad(FmtXY at, const FigAt& base, QNFigRec* flash) {
    const int16_t level = FigLineKind::Level(base.page);
    if (s.kind != kLine) {
      DataPH* page = nullptr;
      const QNFigRec* pad =
          s.kind == kVia
              ? DDM_FigTaperViaCatch(c.ctx, pv.smooth, pv.length, pv.defViaFlag, pv.viaNo, pv.defViaNo, pv.lineNo,
                                     pv.mode, 0, at, &page)
              : DDM_FigTaperPinCatch(c.ctx, pv.smooth, pv.length, pv.defViaFlag, pv.viaNo, pv.defViaNo, pv.lineNo,
                                     pv.mode, 0, at, &page);
      if (!pad) {
        Beep();
        return false;
      }
      PDL_FigVia2Flash(flash, pad, 1, level);
      return true;
    }
    DataPH* page = nullptr;
    const QNFigRec* wide = PdlCatchLine(c.ctx, level, kPdlKindBoth, at, 0, &page);
    if (!wide) {
      Beep();
      return false;
    }
    void* lines = DDM_Open_LineLineTable(c.ctx);
    if (!lines || TLL_Get_ZLinWidth(lines, base.rec->tableNo) >= TLL_Get_ZLinWidth(lines, wide->tableNo)) return false;
    const auto& b = base.rec->u.ends;
    const auto& w = wide->u.ends;
    const auto same = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return x1 == x2 && y1 == y2; };
    int atStart = -1;  // 1: the wider line's start, 0: its end
    if (same(b.x1, b.y1, w.x1, w.y1))
      atStart = 1;
    else if (same(b.x1, b.y1, w.x2, w.y2))
      atStart = 0;
    else if (same(b.x2, b.y2, w.x1, w.y1))
      atStart = 1;
    else if (same(b.x2, b.y2, w.x2, w.y2))
      atStart = 0;
    if (atStart < 0) return false;
    PDL_FigLine2Flash(flash, c.ctx, wide, 0, atStart);
    return true;
  }
  void PickSecond(DinRequest* req) override {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    FigAt base{};
    base.rec = s.base.Record(c.ctx, 0, &base.page);
    if (!base.rec) {
      ReleaseBase();
      c.CloseTop();
      return;
    }
    QNFigRec flash{};
    if (!Pad(at, base, &flash)) return;
    DDM_FigTaperAppendSingle(c.ctx, s.base, pv.smooth, pv.length, pv.defViaFlag, pv.viaNo, pv.defViaNo, pv.lineNo,
                             pv.mode, FigLineKind::Level(base.page), base.rec, &flash);
    s.base.AskRedraw();  // the taper was registered
    ReleaseBase();
    c.CloseTop();
  }
  // ---- box creation and the deletion ----
  StepNext StartConfirmed() {
    if (s.kind == kDel && s.mode == kTaperSingleMode)
      c.Push(DIN_REQ_POINT, PROMPT_TAPER_DELETE, kFirst);
    else
      c.Push(DIN_REQ_BOX, s.kind == kDel ? PROMPT_TAPER_DELETE_BOX : PROMPT_TAPER_CREATE_BOX, kFirst);
    return StepNext::kStay;
  }
  // The lines (and vias) the box marked held by the batch: highlighted,
  // each locked; pins, part of their parts, highlighted by their marks.
  void Hold() {
    by_flag::ForEach<FigLineKind>(kMark, by_flag::Match::All, [&](DataPH* page, int16_t, QNFigRec& r) {
      s.box.Touch(c.ctx, page, &r, 0, EditBatch::Hold::kMarked);
    });
    if (s.kind == kVia)
      by_flag::ForEach<FigViaKind>(kMark, by_flag::Match::All,
                                   [&](DataPH* page, int16_t, QNFigRec& r) { s.box.Touch(c.ctx, page, &r, 0); });
    else if (s.kind == kPin)
      ShowPins(1);
  }
  void ShowPins(int on) {
    PdpPinSetEditFlags(kMark, 0, on);
    PdpPinPaintMarked(c.ctx, c.view, kMark);
  }
  void ClearMarks() {
    PdlClearStatus(kMark);
    if (s.kind == kVia) PdvClearStatus(kMark);
    if (s.kind == kPin) PdpPinClearStatus(kMark);
  }
  // Marks what the box gives lines and pads to taper; true when there is
  // something to confirm.
  bool MarkBox(FmtXY a, FmtXY b) {
    const int32_t x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y), x2 = std::max(a.x, b.x), y2 = std::max(a.y, b.y);
    const int32_t lines =
        s.kind == kLine ? PdlSelectBox(c.ctx, 1, 0, kPdlKindBoth, kPdlHighlightSkip, x1, y1, x2, y2, kMark)
                        : PdlSelectBoxEx(c.ctx, 1, 0, kPdlKindBoth, kPdlHighlightSkip, x1, y1, x2, y2, kMark, pv.lineNo);
    int32_t pads = 1;
    s.box = EditBatch(c.view);  // the vias are told as the box marks them
    if (lines > 0 && s.kind == kVia)
      pads = PdvSelectBoxTzm(c.ctx, s.box, 1, 0, x1, y1, x2, y2, kMark, pv.defViaFlag != 0, PadNumber());
    else if (lines > 0 && s.kind == kPin)
      pads = PdpPinBoxMarkLevel(c.ctx, 1, MinMaxRect{x1, y1, x2, y2}, kMark, pv.defViaFlag != 0, PadNumber());
    if (lines < 1 || pads < 1) {
      ClearMarks();
      return false;
    }
    Hold();
    return true;
  }
  // Flags the tapers at the point or in the box and holds them; true when
  // any was caught.
  bool CatchTapers(DinRequest* req, FmtXY a, FmtXY b) {
    const PdlViewMapping m;
    const FmtXY tol = m.get() ? DSP_DWtoLWz(m.get(), 3, 3) : FmtXY{1, 1};
    const bool caught = DIN_GetType(req) == DIN_REQ_BOX
                            ? DDM_FigTaperCatchBox_Flag(c.ctx, tol.x, tol.y, a.x, a.y, b.x, b.y) > 0
                            : DDM_FigTaperCatch_Flag(c.ctx, tol.x, tol.y, a.x, a.y) == 1;
    if (!caught) return false;
    s.caught = EditBatch(c.view);
    s.caught.Kind<FigTaperFlagEditKind>().Hold(c.ctx, c.view);
    return true;
  }
  bool Catch(DinRequest* req) override {
    const bool box = DIN_GetType(req) == DIN_REQ_BOX;
    const FmtXY a = FigCursorPoint(req, 1), b = box ? FigCursorPoint(req, 2) : a;
    DIN_DropLastItem(req);
    if (box) DIN_DropLastItem(req);
    EnableModes(1);
    s.marked = s.kind == kDel ? CatchTapers(req, a, b) : MarkBox(a, b);
    return s.marked;
  }
  // The confirmation answered: yes makes or deletes the tapers; either way
  // every mark is released.
  void Confirm(bool yes) override {
    if (!s.marked) return;
    s.marked = false;
    if (s.kind == kDel) {
      if (yes) {
        FigTaperFlagEditKind& tapers = s.caught.Kind<FigTaperFlagEditKind>();
        tapers.UnmarkErasing(c.ctx);
        DDM_FigTaperDelete(c.ctx, 0, 1);
        tapers.Gone();
        s.caught.RepaintWhole();  // a deleted taper leaves pixels of the line and pad it joined
      }
      s.caught.Commit(c.ctx);
      s.caught = EditBatch(c.view);
      return;
    }
    if (yes) {
      if (s.kind == kVia)
        DDM_FigTaperAppendBoxVia(c.ctx, c.view, pv.smooth, pv.length, pv.defViaFlag, pv.viaNo, pv.defViaNo, pv.lineNo,
                                 pv.mode, kMark);
      else if (s.kind == kPin)
        DDM_FigTaperAppendBoxPin(c.ctx, c.view, pv.smooth, pv.length, pv.defViaFlag, pv.viaNo, pv.defViaNo, pv.lineNo,
                                 pv.mode, kMark);
      else
        DDM_FigTaperAppendBoxLine(c.ctx, c.view, pv.smooth, pv.length, pv.defViaFlag, pv.viaNo, pv.defViaNo,
                                  pv.lineNo, pv.mode, kMark);
      s.box.AskRedraw();  // the tapers were registered
    }
    if (s.kind == kPin) ShowPins(0);
    s.box.Commit(c.ctx);
    s.box = EditBatch(c.view);
    ClearMarks();
  }
  void GiveBack() override {
    if (Single()) ReleaseBase();
  }

  StepNext Start(int mode) {
    s.mode = mode;
    if (mode != kTaperSingleMode && mode != kTaperBoxMode) return StepNext::kEnd;
    return Single() ? StartSingle() : StartConfirmed();
  }
  // The end: the panel's number controls as they were, the panel hidden.
  void End() {
    if (s.kind == kLine) TaperPanel_EnableNumbers(PanelWindow(kLine), 1);
    StepPanelHide();
  }
};

void WithTaper(StepCmd& c, const std::function<void(TaperSteps&)>& use) {
  Taper t{c, FUNC_RunState<FigTaperState>(c.row)};
  use(t);
}

StepCommand TaperCommand(Kind kind) {
  StepCommand d;
  d.steps = TaperCommandSteps(kind == kDel, WithTaper);
  d.mode = [](StepCmd& c) { return TaperModeOf(Settings(c.ctx).mode); };
  d.begin = [kind](StepCmd& c) {
    FUNC_RunState<FigTaperState>(c.row).kind = kind;
    FigPanelShow(c.ctx, PanelOf(kind));
    if (kind == kLine) TaperPanel_EnableNumbers(PanelWindow(kind), 0);
  };
  d.start = [](StepCmd& c, int mode) { return Taper{c, FUNC_RunState<FigTaperState>(c.row)}.Start(mode); };
  d.finish = [](StepCmd& c) { Taper{c, FUNC_RunState<FigTaperState>(c.row)}.End(); };
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

int Run(Kind kind, const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand kCommands[] = {TaperCommand(kVia), TaperCommand(kPin), TaperCommand(kLine),
                                          TaperCommand(kDel)};
  return StepCommandCall(row, flag, req, kCommands[kind]);
}

}  // namespace

int CMD_FigTaperViaCreate(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kVia, row, flag, req); }
int CMD_FigTaperPinCreate(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kPin, row, flag, req); }
int CMD_FigTaperLineCreate(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kLine, row, flag, req); }
int CMD_FigTaperDelete(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kDel, row, flag, req); }
