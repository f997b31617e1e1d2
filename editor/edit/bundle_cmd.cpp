// The bundle-line commands: move a bundle of parallel figure lines with its
// vias, stretching the pieces that join it, or delete one corner in every
// line of the bundle.
//
// NOTES ON THE DESIGN
// (1) The bundle's structure comes from the bundle operations
//     (editor/edit/bundle_ops.h); the commands pick, highlight, confirm and
//     take back.
// (2) A move or corner delete records its way back (by the marks it leaves
//     on the lines and vias) in the run's edit batch and ends it with a kept
//     commit; "Y" to the take-back question is that batch's take back.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_inverse.h"
#include "editor/edit/bundle_ops.h"
#include "editor/edit/bundle_reports.h"
#include "editor/common/cmd_requests.h"
#include "editor/common/step_command.h"
#include "editor/edit/edit_commands.h"
#include "editor/edit/edit_panels.h"
#include "editor/common/edit_strings.h"
#include "editor/edit/sel_mark.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {

// Chosen once per command as the template argument of RunBundle; it decides the panel, the first
// prompt, which marks are cleared and what follows a successful pick (two move points, or a route
// and a yes/no question).
enum BundleKind { kBundleMove = 0, kBundleCorner = 1 };
// The values are the ones the panel's first setting holds; Mode() reads any other value as the
// box.
enum BundleMode { kModeBox = 1, kModePolygon = 2, kModeChain = 3 };
// The picking steps come first on purpose: Input tests step <= kPolygon to tell a new pick from
// the later steps, so a new picking step must stay below kFromTo.
enum Step { kFirst = 1, kChain = 2, kPolygon = 3, kFromTo = 4, kConfirm = 6, kTakeBack = 7 };

// Bits of the status word of lines, and for kPicked of vias too. They are the only link between
// the steps: picking sets them, and showing, moving and taking back find their lines by mask, so a
// mark cleared too early loses the lines for the take back.
constexpr uint32_t kPicked = 2, kCornerDone = 16, kJoinA = 32, kJoinB = 64, kCornerWork = 128;
constexpr int kModeControls[] = {1710, 1711, 1712};

// What a run keeps between its steps: its run's (FUNC_RunState).
struct BundleState {
  // True from a successful edit until the take-back question is asked or a new pick begins; while
  // it is set, going back at the first step asks instead of ending the command.
  bool done = false;
  void* endObject = nullptr;
  void* route = nullptr;
  PdlChainItem* picks = nullptr;
  int32_t pickCount = 0;
  std::vector<FmtXY> points;
  EditBatch batch;  // the last move or corner delete, kept for its take back
  BundleState() = default;
  BundleState(const BundleState&) = delete;
  BundleState& operator=(const BundleState&) = delete;
  // A run ended by the engine rather than by its own end gives its pick list back here.
  ~BundleState() { PdlChainFree(picks); }
};

// The strings lie in a row after EDS_BUNDLE_SHORT_LINE: 0 to 2 are message texts, 3 is the caption
// used with 0 and 1, and 4 the caption used with 2.
const char* Text(int which) { return EDIT_LoadString(EDS_BUNDLE_SHORT_LINE + which); }

// Lines and vias holding the mask: shown (highlighted), selected or released.
enum Show { kShow, kSelect, kRelease };
// Select and show are separate flags of one call, so kRelease, which is neither, passes 0 for both
// and clears them. The paint comes after the change so that the lines are drawn in their new
// state.
void Lines(DDMContext* ctx, plat::Hwnd view, uint32_t mask, Show how) {
  PdlSetSelectByFlag(ctx, mask, how == kSelect, how == kShow, 0);
  PdlPaintByFlag(ctx, view, mask, 0, 0);
}
// The vias' select state changes through a batch, so it needs its own commit. This batch is local
// and separate from the run's kept one, which therefore still holds only the edit itself.
void Vias(DDMContext* ctx, plat::Hwnd, Show how) {
  EditBatch batch;
  PdvSetSelectByFlag(batch, kPicked, how == kSelect, how == kShow);
  PdvPaintByFlag(kPicked, 0);
  batch.Commit(ctx);
}

// A bundle move of (dx, dy) taken back: the picked lines and vias moved
// back, the stretched lines given their ends back.
void MoveBack(DDMContext* ctx, plat::Hwnd view, int32_t dx, int32_t dy) {
  // Runs from the kept batch, after the step that made the move has returned, so it relies on the
  // marks still being on the lines. The steps undo Move in reverse: vias, then picked lines, then
  // the stretched ends. It takes the same dx and dy as the move; the argument 1 in place of 0
  // marks the way back.
  Lines(ctx, view, kPicked | kJoinA | kJoinB | kCornerDone, kSelect);
  Vias(ctx, view, kSelect);
  PdvMoveByFlag(kPicked, dx, dy, 1);
  PdlMoveByFlag(ctx, kPicked, dx, dy, 1, 0, 0);
  if (gBundleOps.moveRubberLineBack) {
    gBundleOps.moveRubberLineBack(ctx, dx, dy);
    BundleReportStretchBack(kPicked);
  }
  Lines(ctx, view, kPicked | kJoinA | kJoinB | kCornerDone, kRelease);
  Vias(ctx, view, kRelease);
}

// A bundle corner delete taken back: the lines it stored go, the deleted
// ones come back.
void CornerDeleteBack(DDMContext* ctx, plat::Hwnd view) {
  // kCornerDone marks the lines the delete stored and kPicked the ones it replaced. That is why
  // the first are selected before the hook runs and the second released after it.
  Lines(ctx, view, kCornerDone, kSelect);
  if (gBundleOps.cornerDeleteBack) {
    gBundleOps.cornerDeleteBack(ctx, kPicked);
    BundleReportCornerDeleteBack(kPicked);
  }
  Lines(ctx, view, kPicked, kRelease);
}

// One call's view of a run: RunOf builds it anew for each call, and only s, a reference to the
// run's state, lasts between steps. Anything a later step needs has to go into BundleState.
struct Bundle {
  const FuncTblRec* row;
  BundleKind kind;
  BundleState& s;
  DDMContext* ctx;
  plat::Hwnd view;

  // Built anew on each use, because the number of open requests changes with every push and close.
  CmdRequests Req() { return CmdRequests{row, CmdOpenRequests(row)}; }
  int PanelNo() const { return kind == kBundleMove ? 76 : 77; }
  int FirstPrompt() const { return kind == kBundleMove ? PROMPT_LINE_MOVE : PROMPT_CORNER_DELETE_LINE; }

  // Falls back to the box when there is no main window state or panel record, so a pick can start
  // in any case.
  int Mode() {
    MainWndState* st = MAIN_GetState();
    PanelRecord* p = st ? PANEL_Record(st, PanelNo()) : nullptr;
    const int32_t m = p ? edit_panel::Get(p, 0) : 0;
    return m == kModePolygon || m == kModeChain ? m : kModeBox;
  }
  // Off from the start of a pick until it fails or the edit is over, so the mode cannot change
  // under a half-made selection.
  void Radios(int on) {
    MainWndState* st = MAIN_GetState();
    const plat::Hwnd panel = st ? PANEL_Window(st, PanelNo()) : nullptr;
    if (gSelPanelEnableControl)
      for (int id : kModeControls) gSelPanelEnableControl(panel, id, on);
  }
  // Uses nothing but kind, which lets the two functions at the end of the file call it with null
  // row, context and view. The join marks belong to the move, so the corner delete leaves them
  // alone.
  void ClearMarks() {
    PdlClearStatus(kind == kBundleMove ? kPicked | kCornerDone | kJoinA | kJoinB | kCornerWork
                                       : kPicked | kCornerDone | kCornerWork);
    PdvClearStatus(kPicked);
  }
  // Drops what the last pick built but leaves done and batch as they are: the kept edit does not
  // depend on these objects.
  void FreeWork() {
    if (gBundleOps.freeObject) {
      if (s.endObject) gBundleOps.freeObject(s.endObject);
      if (s.route) gBundleOps.freeObject(s.route);
    }
    s.endObject = s.route = nullptr;
    PdlChainFree(s.picks);
    s.pickCount = 0;
    s.points.clear();
  }

  // The box request gathers two points before it answers; the polygon and chain modes start from a
  // single point.
  void PushFirst() {
    Req().Push(Mode() == kModeBox ? DIN_REQ_BOX : DIN_REQ_POINT, FirstPrompt(), kFirst);
  }
  bool Nested() const { return CmdOpenRequests(row) > 1; }

  // Work and marks go before the request is ended. Highlighting is not undone here, so a step that
  // has shown lines must release them first, while their marks still exist.
  int End() {
    FreeWork();
    Radios(1);
    plat::CallOnUiThread([] { PANEL_Hide(); });
    ClearMarks();
    Req().End();
    return 0;
  }

  // The selection failed: radios on; a nested selection request closes.
  void Failed() {
    Radios(1);
    Req().CloseDownToFirst();
  }

  // Reached with the bundle marked and its end object made. A move can ask for its two points at
  // once; a corner delete must first find the route, and without one the pick fails. Callers
  // return straight after this either way.
  void Ready() {
    if (kind == kBundleMove) {
      Lines(ctx, view, kPicked, kShow);
      Vias(ctx, view, kShow);
      Req().Push(DIN_REQ_FROM_TO, PROMPT_MOVE_FROM_TO, kFromTo);
      return;
    }
    int error = 0;
    s.route = gBundleOps.catchRouteLine ? gBundleOps.catchRouteLine(ctx, view, kPicked, &error) : nullptr;
    if (s.route) {
      Lines(ctx, view, kPicked, kShow);
      Req().Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
      return;
    }
    // Only these two codes have a message; with any other the selection closes silently.
    if (error == -4 || error == -1)
      VIEW_MessageBox(view, Text(error == -4 ? 0 : 1), Text(3), plat::MB_OK);
    Failed();
  }

  // fromArea is 1 for a box or polygon pick and 0 for a chain. A hook that is not set counts as a
  // failure, as it does for the other picking hooks.
  bool MakeEnd(int fromArea) {
    s.endObject = gBundleOps.makeEndObject ? gBundleOps.makeEndObject(ctx, view, fromArea, kPicked) : nullptr;
    return s.endObject != nullptr;
  }
  bool CatchPolygon(const std::vector<FmtXY>& pts) {
    return gBundleOps.catchLineInPolygon &&
           gBundleOps.catchLineInPolygon(ctx, view, kPicked, static_cast<int32_t>(pts.size()), pts.data()) > 0;
  }

  // Clearing the marks here also gives up the last edit's way back, since MoveBack and
  // CornerDeleteBack find their lines by them; Input has already reset done for that reason. A
  // failed pick may leave marks behind, and the next call clears them here.
  int First(DinRequest* req) {
    FreeWork();
    ClearMarks();
    Radios(0);
    int32_t x = 0, y = 0;
    DIN_GetItemPoint(req, 1, &x, &y);
    switch (Mode()) {
      case kModeBox: {
        int32_t x2 = 0, y2 = 0;
        DIN_GetItemPoint(req, 2, &x2, &y2);
        // A box answer carries two items, so both are dropped and the request stays empty for
        // another try.
        DIN_DropLastItem(req);
        DIN_DropLastItem(req);
        // The corners may come in any order: (50,10) and (20,40) give lx 20, hx 50, ly 10, hy 40,
        // and so the polygon (20,10), (50,10), (50,40), (20,40).
        const int32_t lx = std::min(x, x2), hx = std::max(x, x2), ly = std::min(y, y2), hy = std::max(y, y2);
        const std::vector<FmtXY> box{{lx, ly}, {hx, ly}, {hx, hy}, {lx, hy}};
        if (CatchPolygon(box) && MakeEnd(1)) return Ready(), 0;
        break;
      }
      case kModePolygon: {
        DIN_DropLastItem(req);
        const FmtXY at{x, y};
        s.points = {at};
        // If the request cannot be pushed, the radios come on again below and the first request
        // stays open for a new start.
        if (Req().Push(DIN_REQ_POINT, FirstPrompt(), kPolygon, 0, SelPolyPointAdd(nullptr, x, y), &at)) return 0;
        break;
      }
      default: {
        DIN_DropLastItem(req);
        DataPH* page = nullptr;
        QNFigRec* r = PdlCatchLine(ctx, 0, kPdlKindBoth, {x, y}, 0, &page);
        const by_flag::Found f = FigFound(page, r);
        PdlChainItem* list = r ? PdlChainPut(nullptr, 0, f) : nullptr;
        if (list) {
          s.picks = list;
          s.pickCount = 1;
          // Marked only once the list entry exists, so that running out of memory leaves the line
          // unmarked.
          r->status |= kPicked;
          const FmtXY at{x, y};
          Req().Push(DIN_REQ_POINT, FirstPrompt(), kChain, 0, PdlMakeLayerChangeRubber(*r), &at);
          return 0;
        }
        break;
      }
    }
    Radios(1);
    return 0;
  }

  // The second click of a chain pick names its other end; the hook then completes the chain
  // between them. Any failure closes this request and returns to the first one.
  int Second(DinRequest* req) {
    int32_t x = 0, y = 0;
    DIN_GetItemPoint(req, 1, &x, &y);
    DIN_DropLastItem(req);
    DataPH* page = nullptr;
    const by_flag::Found f = FigFound(page, PdlCatchLine(ctx, 0, kPdlKindBoth, {x, y}, 0, &page));
    bool ok = f.serial >= 0 && s.picks;
    // A second click on the same piece (same serial and index) is not added again: the count stays
    // 1 and the chain hook gets that single piece.
    if (ok && (f.serial != s.picks[0].at.serial || f.index != s.picks[0].at.index)) {
      // The result goes to a separate pointer, so that when the list cannot grow s.picks still
      // holds the old one for FreeWork.
      PdlChainItem* grown = PdlChainPut(s.picks, s.pickCount, f);
      ok = grown != nullptr;
      if (ok) s.picks = grown, ++s.pickCount;
    }
    // Count and list are passed by address because the hook may replace both.
    ok = ok && gBundleOps.catchChainViaLine &&
         gBundleOps.catchChainViaLine(ctx, view, kPicked, kind == kBundleMove, &s.pickCount, &s.picks);
    ok = ok && MakeEnd(0);
    if (ok) return Ready(), 0;
    Radios(1);
    Req().CloseTop();
    return 0;
  }

  int PolygonPoint(DinRequest* req) {
    int32_t x = 0, y = 0;
    DIN_GetItemPoint(req, 1, &x, &y);
    DIN_DropLastItem(req);
    // The rubber list belongs to an open request, so it is read and replaced under the stack lock.
    DIN_LockStack();
    RubberList* grown = SelPolyPointAdd(req->rubber, x, y);
    if (grown) req->rubber = grown;
    DIN_UnlockStack();
    if (!grown) {  // no memory: the old list stays the request's
      Radios(1);
      Req().CloseTop();
      return 0;
    }
    // Added only after the rubber list has grown, so a point that could not be drawn is not in the
    // polygon either.
    s.points.push_back({x, y});
    return 0;
  }

  int PolygonFinish() {
    // With a single point there is no area to catch, and finishing then ends the command.
    if (s.points.size() < 2) return End();
    if (CatchPolygon(s.points) && MakeEnd(1)) return Ready(), 0;
    Radios(1);
    Req().CloseTop();
    return 0;
  }

  void ReleaseAll() {
    Vias(ctx, view, kRelease);
    Lines(ctx, view, kPicked | kJoinA | kJoinB, kRelease);
  }

  // Checks first, changes after: vias, then the joining pieces, then the taper check, and only
  // then the stretch and the move. A hook that is not set stops the move like a failed check. Each
  // way out turns the radios on and returns to the first request, ready for another bundle.
  int Move(DinRequest* req) {
    FmtXY from{}, to{};
    DIN_GetItemSnapPoint(req, 1, &from.x, &from.y);
    DIN_GetItemSnapPoint(req, 2, &to.x, &to.y);
    DIN_DropLastItem(req);
    DIN_DropLastItem(req);
    // From (100,200) to (130,180) gives dx 30 and dy -20; MoveBack later gets the same pair.
    const int32_t dx = to.x - from.x, dy = to.y - from.y;
    int error = 0;
    if (!gBundleOps.checkMoveVia || !gBundleOps.checkMoveVia(ctx, s.endObject, kPicked, dx, dy, &error)) {
      Lines(ctx, view, kPicked, kRelease);
      Vias(ctx, view, kRelease);
      if (error == -5) VIEW_MessageBox(view, Text(2), Text(4), plat::MB_OK);
    } else if (!gBundleOps.checkRubberLine || !gBundleOps.checkRubberLine(ctx, s.endObject, kPicked, dx, dy)) {
      Lines(ctx, view, kPicked, kRelease);
      Vias(ctx, view, kRelease);
    } else {
      Lines(ctx, view, kPicked | kJoinA | kJoinB, kSelect);
      Vias(ctx, view, kSelect);
      if (gBundleOps.lineTaperCheck && gBundleOps.lineTaperCheck(ctx, s.endObject, kPicked, 1) &&
          gBundleOps.moveRubberLine) {
        // The stretch goes first because it can fail; the picked lines and vias move only once it
        // has succeeded, so a failure has only the stretch to take back.
        if (gBundleOps.moveRubberLine(ctx, s.endObject, kPicked, dx, dy)) {
          BundleReportStretch(kPicked);
          PdlMoveByFlag(ctx, kPicked, dx, dy, 0, 0, 0);
          PdvMoveByFlag(kPicked, dx, dy, 0);
          // ReleaseAll below does not cover kCornerDone, so these lines are released here.
          Lines(ctx, view, kCornerDone, kRelease);
          // Captures values, not this: the Bundle is gone by the time the take back runs.
          Kept([v = view, dx, dy](DDMContext* c) { MoveBack(c, v, dx, dy); });
          s.done = true;
        } else if (gBundleOps.moveRubberLineBack) {
          // A stretch stopped half way is taken back whole.
          gBundleOps.moveRubberLineBack(ctx, dx, dy);
        }
      }
      ReleaseAll();
    }
    Radios(1);
    Req().CloseDownToFirst();
    return 0;
  }

  // No only removes the highlight. Yes runs the taper check before the delete, so a refusal there
  // changes no line.
  int Confirmed(bool yes) {
    Radios(1);
    if (yes) {
      Lines(ctx, view, kPicked, kSelect);
      // Kept in a variable because the failure branch needs it as well: the way back is run only
      // if the delete was really tried.
      const bool mayDelete = gBundleOps.lineTaperCheck && gBundleOps.lineTaperCheck(ctx, s.endObject, kPicked, 0) &&
                             gBundleOps.cornerDelete;
      if (mayDelete && gBundleOps.cornerDelete(ctx, s.route, kPicked)) {
        BundleReportCornerDelete(kPicked);
        Lines(ctx, view, kCornerDone, kRelease);
        Kept([v = view](DDMContext* c) { CornerDeleteBack(c, v); });
        s.done = true;
      } else {
        // Lines stored before a failure go again.
        if (mayDelete && gBundleOps.cornerDeleteBack) gBundleOps.cornerDeleteBack(ctx, kPicked);
        Lines(ctx, view, kPicked, kRelease);
      }
    } else {
      Lines(ctx, view, kPicked, kRelease);
    }
    Req().CloseDownToFirst();
    return 0;
  }

  // The edit just made, kept with its way back for the take back.
  void Kept(EditInverseKind::Reverse back) {
    // A fresh batch drops the way back of the edit before, so only the latest edit can be taken
    // back.
    s.batch = EditBatch();
    s.batch.Kind<EditInverseKind>().Record(std::move(back));
    s.batch.CommitKept(ctx);
  }

  // Back has already reset done when it asked, so after a No the question does not come again for
  // this edit.
  int TakeBack(bool yes) {
    if (yes) s.batch.TakeBack(ctx);
    Req().CloseTop();
    return 0;
  }

  int Back(DinRequest* req, int step) {
    // When this call reports that it reset something, the key press is used up and the step stays
    // as it is.
    if (FUNC_ResetZahyouModes()) return 0;
    switch (step) {
      case kFirst:
        // Tested before the item count, so after an edit the first press asks about the take back
        // and only a later one ends the command.
        if (s.done) {
          Req().Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kTakeBack);
          s.done = false;
        } else if (DIN_GetItemCount(req) == 0) {
          return End();
        } else {
          DIN_DropLastItem(req);
        }
        return 0;
      case kChain:
        Radios(1);
        Req().CloseTop();
        return 0;
      case kPolygon:
        // Each press takes off one point down to the first: with three points, two presses leave
        // one and the third closes the polygon.
        if (s.points.size() >= 2) {
          s.points.pop_back();
          DIN_LockStack();
          if (RubberList* shrunk = SelPolyClose(req->rubber)) req->rubber = shrunk;
          DIN_UnlockStack();
        } else {
          Radios(1);
          s.points.clear();
          Req().CloseTop();
        }
        return 0;
      case kFromTo:
        // One press leaves the whole selection, even when the first move point was already given.
        if (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
        Lines(ctx, view, kPicked, kRelease);
        Vias(ctx, view, kRelease);
        Radios(1);
        Req().CloseDownToFirst();
        return 0;
      default: return 0;
    }
  }

  int Finish(DinRequest* req, int step) {
    if (FUNC_ResetZahyouModes()) return 0;
    switch (step) {
      case kFirst:
        if (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
        return End();
      case kChain: return End();
      case kPolygon: return PolygonFinish();
      case kFromTo:
        if (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
        // Has to come before End, which clears the marks ReleaseAll finds the lines and vias by.
        ReleaseAll();
        return End();
      default: return 0;
    }
  }

  // The engine may close the command only where little is lost: not with a polygon of two or more
  // points, and not while a yes/no question is open.
  bool MayClose(int step) const {
    return step == kFirst || step == kChain || (step == kPolygon && s.points.size() < 2) ||
           (kind == kBundleMove && step == kFromTo);
  }

  int Input(DinRequest* req, int step) {
    // A new pick clears the marks of the last edit, so its take back must no longer be offered.
    if (step <= kPolygon) s.done = false;
    if (step == kFirst) return First(req);
    if (step == kChain) return Second(req);
    if (step == kPolygon) return PolygonPoint(req);
    if (step == kFromTo) return Move(req);
    return 0;
  }

  // The functions hold this, so the result is good only as long as this Bundle lives; RunBundle
  // uses it up within one call.
  StepRunAnswers Answers() {
    StepRunAnswers a;
    a.input = [this](int step, DinRequest* req) { Input(req, step); };
    a.click = [this](int step, bool yes) {
      if (step == kConfirm) Confirmed(yes);
      if (step == kTakeBack) TakeBack(yes);
    };
    a.back = [this](int step, DinRequest* req) { Back(req, step); };
    a.finish = [this](int step, DinRequest* req) { Finish(req, step); };
    a.panel = [this](int) {
      // The first request is closed and pushed again because its kind, box or point, depends on
      // the mode just chosen.
      Req().CloseTop();
      PushFirst();
    };
    // The end from outside comes only where the engine may close the command.
    a.terminate = [this](int step, DinRequest* req) {
      if (!MayClose(step)) return;
      if (step == kPolygon) End();
      else Finish(req, step);
    };
    return a;
  }

  // Once the run has begun.
  int Start() {
    SHELL_Port().SetButtonBarDataKind(BAR_DATA_PARTS);
    const int n = PanelNo();
    plat::CallOnUiThread([n] { PANEL_Show(n); });
    Radios(1);
    PushFirst();
    return 0;
  }
};

Bundle RunOf(BundleKind kind, StepCmd& c) {
  return Bundle{c.row, kind, FUNC_RunState<BundleState>(c.row), c.ctx, c.view};
}

template <BundleKind kind>
int RunBundle(const FuncTblRec* row, int flag, DinRequest* req) {
  // Each kind has its own instance of this template and so its own static table. The kind is a
  // template argument because these functions capture nothing and could not carry it otherwise.
  static const StepCommand d = StepRunCommand(
      {kFirst, kChain, kPolygon, kFromTo, kConfirm, kTakeBack},
      [](StepCmd& c, int step) { return RunOf(kind, c).MayClose(step); }, [](StepCmd& c) { RunOf(kind, c).Start(); },
      [](StepCmd& c, DinRequest*, const std::function<void(const StepRunAnswers&)>& use) {
        // Kept in a local so that it outlives the call of use, whose answers point back into it.
        Bundle b = RunOf(kind, c);
        use(b.Answers());
      });
  return StepCommandCall(row, flag, req, d);
}

}  // namespace

void BundleMoveMarksClear() {
  // An empty state only to fill the reference; with null row, context and view, ClearMarks is the
  // one method that may be called here.
  BundleState none;
  Bundle{nullptr, kBundleMove, none, nullptr, nullptr}.ClearMarks();
}
void BundleCornerMarksClear() {
  BundleState none;
  Bundle{nullptr, kBundleCorner, none, nullptr, nullptr}.ClearMarks();
}

int CMD_BundleMove(const FuncTblRec* row, int flag, DinRequest* req) { return RunBundle<kBundleMove>(row, flag, req); }
int CMD_BundleCornerDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  return RunBundle<kBundleCorner>(row, flag, req);
}
