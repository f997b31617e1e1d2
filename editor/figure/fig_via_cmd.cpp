// The figure via commands: place vias of the active via number through the
// placement work list, and move, delete or copy one picked via together
// with the free flashes standing exactly at its centre.
//
// NOTES ON THE DESIGN
// (1) The picked via is kept as its page number and index; the flashes as
//     the flash search's pick list, which names pages the same way.
// (2) The flashes that follow a via are not reported to the other members:
//     their pages have no message of their own.
// (3) Each edit goes through its batch: the pick touches the via (marks,
//     lock), so that every way out of the waiting step gives it back; the
//     move shifts it and commits, the delete's confirmation deletes it and
//     commits, a copy gives its source back and commits a batch of the
//     copies. The flashes are no records of the batch: an edit that carries
//     any repaints the whole view.
#include "core/base/heap/heap.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/editops/edit_batch.h"
#include "editor/common/edit_strings.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_rubber.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_via_records.h"
#include "editor/figure/fig_via_rubber.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/fig_work_list.h"
#include "editor/figure/figure_commands.h"
#include "editor/figure/flash_search.h"
#include "core/db/store/page_lists.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"

namespace {

enum Step { kPick = 0, kSecond = 1, kCount = 2 };
enum Edit { kMove, kDelete, kCopy, kEdits };

// ---- Placement --------------------------------------------------------------

// What a placement run keeps between its steps (FUNC_RunState).
struct PlaceState {
  int32_t count = 0;  // vias in the work list
};

PlaceState& PlaceOf(const FigCmd& c) { return FUNC_RunState<PlaceState>(c.row); }

int PlaceEnd(FigCmd& c) {
  if (PlaceOf(c).count > 0) {
    FigWorkCommit(c);
    FigWorkErase();
  }
  PdlWorkFree(c.view);
  PlaceOf(c).count = 0;
  return c.End(false);
}

int PlaceStart(FigCmd& c) {
  PlaceOf(c).count = 0;
  if (!PdlWorkAlloc(c.view)) {
    FUNC_End(c.row);
    return 0;
  }
  PdlWorkReset();
  FmtXY at{};
  if (const DinRequest* waiting = DIN_TopRequest()) at = {waiting->rubberCursorX, waiting->rubberCursorY};
  c.Push(DIN_REQ_POINT, PROMPT_CENTRE, kPick, 1, PdlMakeViaRubber(at.x, at.y), &at);
  return 0;
}

int PlaceAnswer(FigCmd& c, DinRequest* req) {
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT: {
      const FmtXY p = FigSnapPoint(req);
      DIN_DropLastItem(req);
      if (PdlWorkAddActiveVia(0, -1, -1, p))
        ++PlaceOf(c).count;
      else
        c.Beep(plat::MB_ICONERROR);
      return 0;
    }
    case DIN_ANS_BACK:
      if (FigModesWereOn()) return 0;
      if (PlaceOf(c).count <= 0) return PlaceEnd(c);
      PdlWorkRollback(nullptr);
      --PlaceOf(c).count;
      return 0;
    case DIN_ANS_FINISH:
      if (FigModesWereOn()) return 0;
      return PlaceEnd(c);
    case DIN_ANS_TERMINATE:
      FigModesWereOn();
      return PlaceEnd(c);
    case DIN_ANS_CLOSE: DIN_SetCloseReply(req, 1); return 0;
    case DIN_ANS_PANEL: return 0;
    case DIN_ANS_VIA:
      FigCmd::SetRubber(req, PdlMakeViaRubber(0, 0));
      FigCmd::SetRubberPoint(req, {0, 0});
      return 2;
    default: return 2;
  }
}

// ---- Move, delete, copy ----------------------------------------------------------

// What a run of the move, delete or copy keeps between its steps
// (FUNC_RunState); the flash list is freed with it.
struct EditState {
  by_flag::Found picked;
  FlashPickList* flashes = nullptr;
  FmtXY from{}, to{};
  EditBatch batch;  // the edit while the via is picked
  EditState() = default;
  EditState(const EditState&) = delete;
  EditState& operator=(const EditState&) = delete;
  ~EditState() {
    if (flashes) MemFree(nullptr, flashes, "FigViaFlashes");
  }
};

struct ViaRun {
  FigCmd& c;
  Edit op;
  EditState& s;

  FigAt Picked() const { return s.picked.serial < 0 ? FigAt{nullptr, nullptr} : PdvFoundAt(s.picked); }

  void FreeFlashes() {
    if (s.flashes) MemFree(nullptr, s.flashes, "FigViaFlashes");
    s.flashes = nullptr;
  }

  // The via under the cursor point of the request's first item, marked and
  // announced taken with its flashes; a beep when none.
  bool Pick(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    DataPH* page = nullptr;
    QNFigRec* via = nullptr;
    if (op != kCopy)
      via = PdvSearchAllLevels(c.ctx, at, &page);
    else if (ENV_GetLockCopyON(c.ctx))
      via = PdvSearchAllLevels4(c.ctx, at, &page);
    else
      via = PdvSearchAllLevels3(c.ctx, at, &page);
    if (!via) {
      c.Beep(plat::MB_ICONINFORMATION);
      return false;
    }
    s.picked = FigFound(page, via);
    const int select = op == kMove;
    s.batch = EditBatch(c.view);
    s.batch.Touch(c.ctx, page, via, select);
    FreeFlashes();
    s.flashes = PdfCollectAt(kKindEditListByLevel, 0, 0, 1, {via->p.pos.x, via->p.pos.y});
    if (s.flashes && s.flashes->count > 0) s.batch.RepaintWhole();
    PdfListSetSelect(s.flashes, select, 1);
    PdfListDraw(s.flashes, select ? 0 : 1);
    return true;
  }

  // The via and its flashes free again, shown.
  void Release() {
    PdfListSetSelect(s.flashes, 0, 0);
    PdfListDraw(s.flashes, op == kMove ? 0 : 1);
    s.batch.TakeBack(c.ctx);
    FreeFlashes();
    s.picked = {};
  }

  // Back to the pick step (the batch repainted what the step changed).
  void BackToPick() {
    s.picked = {};
    FreeFlashes();
    while (c.depth > 1) c.CloseTop();
  }

  int EndCommand() {
    if (c.depth > 1) Release();
    FreeFlashes();
    return c.End(false);
  }

  void Moved(DinRequest* req) {
    const FmtXY to = FigSnapPoint(req);
    DIN_DropLastItem(req);
    if (QNFigRec* rec = s.batch.Change(c.ctx, 0))
      PdlShiftElement(c.ctx, s.batch, rec, {rec->p.pos.x, rec->p.pos.y}, to);
    PdfListMoveTo(s.flashes, to.x, to.y);
    PdfListSetSelect(s.flashes, 0, 0);
    PdfListDraw(s.flashes, 0);
    s.batch.Commit(c.ctx);
    BackToPick();
  }

  void Deleted() {
    s.batch.Delete(c.ctx, 0);
    PdfListDelete(s.flashes);
    PdfListSetSelect(s.flashes, 0, 0);
    PdfListDraw(s.flashes, 0);
    s.batch.Commit(c.ctx);
    BackToPick();
  }

  void Copied(DinRequest* req) {
    const auto* io = static_cast<const IntegerIORec*>(req->items);
    const int32_t n = io ? io->value : 0;
    const FigAt at = Picked();
    PdfListSetSelect(s.flashes, 0, 0);
    PdfListDraw(s.flashes, 1);
    const bool flashes = s.flashes && s.flashes->count > 0;
    s.batch.TakeBack(c.ctx);
    s.batch = EditBatch(c.view);
    int m = 0;
    if (at.rec && n > 0) {
      const FmtXY size = PDV_GetViaMaxSize(c.ctx, at.rec->tableNo);
      const FmtXY centre{at.rec->p.pos.x, at.rec->p.pos.y};
      const MinMaxRect box{centre.x - size.x / 2, centre.y - size.y / 2, centre.x + size.x / 2,
                           centre.y + size.y / 2};
      m = RectRepeatCheck(box, s.from, s.to, 1, n);
      if (m > 0) PdlCopyElement(c.ctx, c.view, at.page, at.rec, s.from, s.to, m, &s.batch);
      if (m != n) VIEW_MessageBox(c.view, EDIT_LoadString(2400), EDIT_LoadString(2401), plat::MB_OK);
    }
    if (m > 0 && s.flashes)
      if (FlashPickList* grown = PdfListCopy(s.flashes, s.from.x, s.from.y, s.to.x, s.to.y, m)) s.flashes = grown;
    PdfListDraw(s.flashes, 0);
    if (flashes) s.batch.RepaintWhole();
    s.batch.Commit(c.ctx);
    BackToPick();
  }

  int Input(DinRequest* req, int step) {
    if (step == kPick) {
      const FmtXY at = FigCursorPoint(req);
      if (!Pick(req)) return 0;
      if (op == kMove)
        c.Push(DIN_REQ_POINT, PROMPT_MOVE_TO, kSecond, 0, PdlMakeRubber(c.ctx, *Picked().rec, at.x, at.y), &at);
      else if (op == kDelete)
        c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kSecond);
      else
        c.Push(DIN_REQ_FROM_TO, PROMPT_COPY_FROM_TO, kSecond, 0, nullptr, &at);
      return 0;
    }
    if (op == kMove && step == kSecond) {
      Moved(req);
    } else if (op == kCopy && step == kSecond) {
      s.from = FigSnapPoint(req, 1);
      s.to = FigSnapPoint(req, 2);
      DIN_DropLastItem(req);
      DIN_DropLastItem(req);
      c.Push(DIN_REQ_INTEGER, PROMPT_ENTER_COPY_COUNT, kCount, 0, nullptr, nullptr, IntegerIO(0, 1, 999, 0));
    } else if (op == kCopy && step == kCount) {
      Copied(req);
    }
    return 0;
  }

  int FinishOrBack(DinRequest* req, int step, bool back) {
    if (FigModesWereOn()) return 0;
    if (step == kPick) return EndCommand();
    if (step == kCount) {
      c.CloseTop();
      return 0;
    }
    if (back && op == kCopy && DIN_GetItemCount(req) > 0) {
      DIN_DropLastItem(req);
      return 0;
    }
    Release();
    BackToPick();
    return 0;
  }

  int Answer(DinRequest* req) {
    const int step = req->step;
    switch (DIN_GetAnswerKind(req)) {
      case DIN_ANS_INPUT: return Input(req, step);
      case DIN_ANS_CLICK:
        if (op == kDelete && step == kSecond) Deleted();
        return 0;
      case DIN_ANS_RCLICK:
        if (op == kDelete && step == kSecond) {
          Release();
          BackToPick();
        }
        return 0;
      case DIN_ANS_FINISH: return FinishOrBack(req, step, false);
      case DIN_ANS_BACK: return FinishOrBack(req, step, true);
      case DIN_ANS_CLOSE: DIN_SetCloseReply(req, step == kPick ? 1 : 0); return 0;
      case DIN_ANS_TERMINATE:
        FigModesWereOn();
        return EndCommand();
      case DIN_ANS_PANEL: return 0;
      default: return 2;
    }
  }
};

EditState& StateOf(const FigCmd& c) { return FUNC_RunState<EditState>(c.row); }

int RunEdit(Edit op, const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(
      row, flag, req,
      [](FigCmd& c) {
        c.Push(DIN_REQ_POINT, PROMPT_VIA, kPick);
        return 0;
      },
      [op](FigCmd& c, DinRequest* r) { return ViaRun{c, op, StateOf(c)}.Answer(r); });
}

}  // namespace

int CMD_FigViaPlace(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(row, flag, req, PlaceStart, PlaceAnswer);
}
int CMD_FigViaMove(const FuncTblRec* row, int flag, DinRequest* req) { return RunEdit(kMove, row, flag, req); }
int CMD_FigViaDelete(const FuncTblRec* row, int flag, DinRequest* req) { return RunEdit(kDelete, row, flag, req); }
int CMD_FigViaCopy(const FuncTblRec* row, int flag, DinRequest* req) { return RunEdit(kCopy, row, flag, req); }
