// Arc tapers on figure lines where they meet a figure via or a pin: one line
// and its partner picked in turn, or every line and partner in a box after a
// confirmation.
//
// NOTES ON THE DESIGN
// (1) The picked line is held by an edit batch (by page and index: the
//     taper's arcs go into the pages of its level, which may move the
//     line's page); its commit reports the line's change and lets it go.
// (2) The confirmation is a click request: only a click answers it, so
//     finish and back there are passed over.
// (3) After a taper the view is drawn again whole: the line's and the arcs'
//     edit-time paints overwrite the pad they lie on, where the drawing of
//     the design merges them with it. The arcs are reported registered as
//     they are stored.
#include <algorithm>
#include <cstdint>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/flash_find.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch.h"
#include "editor/artwork/arc_taper_family.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/figure/arc_taper.h"
#include "editor/figure/arc_taper_runs.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_select.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/pin_marked.h"
#include "editor/figure/pin_search.h"
#include "editor/shell/func_run_state.h"

namespace {

enum Step { kPick = 0, kPartner = 1 };

// What a run keeps between its steps (FUNC_RunState).
struct State {
  EditBatch line;  // single: the picked line, held until its partner is picked
  EditBatch box;   // box: the marked lines and vias, held until the answer
};
State& StateOf(const FigCmd& c) { return FUNC_RunState<State>(c.row); }

const ArcTaperCommand& Command(const FigCmd& c) { return *ArcTaperCommandOf(c.row->funcNo); }
bool Pins(const FigCmd& c) { return Command(c).partner == ArcTaperPartner::kPin; }

// ---- Single -------------------------------------------------------------------------

StepNext SingleStart(StepCmd& c) {
  c.Push(DIN_REQ_POINT, kArcTaperPromptBase, kPick);
  FigPanelShow(c.ctx, Command(c).panel);
  return StepNext::kStay;
}

// The picked line let go, its change (if any) reported.
void Release(FigCmd& c) {
  StateOf(c).line.Commit(c.ctx);
  StateOf(c).line = EditBatch(c.view);
}

void PickLine(FigCmd& c, DinRequest* req) {
  const FmtXY at = FigCursorPoint(req);
  DIN_DropLastItem(req);
  DataPH* page = nullptr;
  QNFigRec* rec = PdlCatchLine(c.ctx, 0, kPdlKindLines, at, 0, &page);
  if (!rec || PdlTaperBaseCheck(c.ctx, page, *rec) != 0 || !ArcTaperLinePasses(ArcTaperSettingsRead(), rec->tableNo)) {
    c.Beep(plat::MB_ICONERROR);
    return;
  }
  State& s = StateOf(c);
  s.line = EditBatch(c.view);
  s.line.Touch(c.ctx, page, rec, 0, EditBatch::Hold::kMarked);
  c.Push(DIN_REQ_POINT, Command(c).partnerPrompt, kPartner);
}

void PickPartner(FigCmd& c, DinRequest* req) {
  const FmtXY at = FigCursorPoint(req);
  DIN_DropLastItem(req);
  DataPH* partnerPage = nullptr;
  const QNFigRec* partner = Pins(c) ? PdpPinSearchPoint(c.ctx, at.x, at.y, &partnerPage)
                                    : PdvSearchAllLevels(c.ctx, at, &partnerPage);
  if (!partner) {
    c.Beep(plat::MB_ICONERROR);
    return;
  }
  const int32_t viaNo = ArcTaperSettingsRead().viaNo;
  EditBatch& held = StateOf(c).line;
  DataPH* linePage = nullptr;
  QNFigRec* line = held.Record(c.ctx, 0, &linePage);
  if (line && (viaNo == 0 || viaNo == partner->tableNo)) {
    const int16_t level = FigLineKind::Level(linePage);
    QNFigRec flash{};
    PDL_FigVia2Flash(&flash, partner, 1, level);
    const FmtXY centre{partner->p.pos.x, partner->p.pos.y};
    DataPH* listPage = nullptr;
    const QNFigRec* listed = Pins(c) ? PinArcTaperOnce(centre, dam_Get_key_of_DataPH(partnerPage, 4), level, &listPage)
                                     : PdvArcTaperOnce(centre, level, &listPage);
    if (listed) flash = *listed;
    int code = 0, stage = 0;
    // Given without its page: the batch reports the line's change.
    PdlArcTaperPrepare(nullptr, line, &flash, level, &code, &stage, 0);
    if (stage == 0) {
      held.RepaintWhole();
      held.AskRedraw();
    }
  }
  Release(c);
  c.CloseTop();
}

// The line, then its partner; finish and back at the partner let the line
// go, terminate waits there.
StepCommand Single() {
  StepCommand d;
  d.steps = {{.step = kPick,
              .input =
                  [](StepCmd& c, const StepAns& a) {
                    PickLine(c, a.req);
                    return StepNext::kStay;
                  },
              .closable = 1},
             {.step = kPartner,
              .input =
                  [](StepCmd& c, const StepAns& a) {
                    PickPartner(c, a.req);
                    return StepNext::kStay;
                  },
              .terminate = StepStay,
              .leave = [](StepCmd& c, const StepAns&) { Release(c); },
              .closable = 0,
              .finishBacks = true}};
  d.start = [](StepCmd& c, int) { return SingleStart(c); };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

// ---- Box ----------------------------------------------------------------------------

StepNext BoxStart(StepCmd& c) {
  c.Push(DIN_REQ_BOX, kArcTaperPromptBox, kPick);
  FigPanelShow(c.ctx, Command(c).panel);
  ArcTaperErrorLevelWarning(c.ctx, c.view);
  return StepNext::kStay;
}

// The lines and vias the box marked held by the batch: highlighted, each
// locked; pins, part of their parts, are highlighted by their marks.
void Hold(FigCmd& c) {
  EditBatch& held = StateOf(c).box = EditBatch(c.view);
  by_flag::ForEach<FigLineKind>(kArcTaperBoxMark, by_flag::Match::All, [&](DataPH* page, int16_t, QNFigRec& r) {
    held.Touch(c.ctx, page, &r, 0, EditBatch::Hold::kMarked);
  });
  if (Pins(c)) {
    PdpPinSetEditFlags(kArcTaperBoxMark, 0, 1);
    PdpPinPaintMarked(c.ctx, c.view, kArcTaperBoxMark);
  } else {
    by_flag::ForEach<FigViaKind>(kArcTaperBoxMark, by_flag::Match::All,
                                 [&](DataPH* page, int16_t, QNFigRec& r) { held.Touch(c.ctx, page, &r, 0); });
  }
}

// The box's mark taken off every line and partner: it must not pick them
// for the next command that marks by it.
void ClearMarks(FigCmd& c) {
  PdlClearStatus(kArcTaperBoxMark);
  Pins(c) ? PdpPinClearStatus(kArcTaperBoxMark) : PdvClearStatus(kArcTaperBoxMark);
}

void Box(FigCmd& c, DinRequest* req) {
  const FmtXY a = FigCursorPoint(req, 1), b = FigCursorPoint(req, 2);
  while (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
  if (PdlSelectBox(c.ctx, 1, 0, kPdlKindLines, kPdlHighlightSkip, a.x, a.y, b.x, b.y, kArcTaperBoxMark) == 0)
    return ClearMarks(c);
  const int32_t partners =
      Pins(c) ? PdpPinBoxMark(c.ctx, 1, ArcTaperBoxOf(a, b), kArcTaperBoxMark)
              : PdvSelectBox(c.ctx, 1, 0, a.x, a.y, b.x, b.y, kArcTaperBoxMark);
  if (partners == 0) return ClearMarks(c);
  Hold(c);
  c.Push(DIN_REQ_CLICK, kArcTaperPromptConfirm, kPartner);
}

// The answer: yes tapers the marked lines at the marked partners; either
// way the batch lets the lines and vias go (their changes reported) and the
// marks go. After tapers the view is drawn again whole (NOTES (3)).
void Confirm(FigCmd& c, bool yes) {
  int32_t made = 0, errors = 0;
  EditBatch& held = StateOf(c).box;
  if (yes) {
    if (Pins(c))
      PinArcTaperBuildAll(c.ctx, kArcTaperBoxMark, &made, &errors);
    else
      PdvArcTaperBuildAll(c.ctx, kArcTaperBoxMark, &made, &errors);
    held.RepaintWhole();
    held.AskRedraw();
  }
  if (Pins(c)) {
    PdpPinSetEditFlags(kArcTaperBoxMark, 0, 0);
    PdpPinPaintMarked(c.ctx, c.view, kArcTaperBoxMark);
  }
  held.Commit(c.ctx);
  held = EditBatch(c.view);
  ClearMarks(c);
  if (yes) ArcTaperResultBox(c.view, made, errors);
  c.CloseTop();
}

int SingleCall(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = Single();
  return StepCommandCall(row, flag, req, d);
}

int BoxCall(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = ArcTaperBoxCommand(
      {BoxStart, Box, Confirm, [](StepCmd&) {}, [](StepCmd& c) { ArcTaperErrorLevelWarning(c.ctx, c.view); }});
  return StepCommandCall(row, flag, req, d);
}

}  // namespace

int CMD_FigArcTaperVia(const FuncTblRec* row, int flag, DinRequest* req) { return SingleCall(row, flag, req); }
int CMD_FigArcTaperViaBox(const FuncTblRec* row, int flag, DinRequest* req) { return BoxCall(row, flag, req); }
int CMD_FigArcTaperPin(const FuncTblRec* row, int flag, DinRequest* req) { return SingleCall(row, flag, req); }
int CMD_FigArcTaperPinBox(const FuncTblRec* row, int flag, DinRequest* req) { return BoxCall(row, flag, req); }
