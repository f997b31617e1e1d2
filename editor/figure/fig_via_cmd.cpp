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

StepCommand ViaPlace() {
  StepCommand d;
  d.steps = {{.step = kPick,
              .input =
                  [](StepCmd& c, const StepAns& a) {
                    const FmtXY p = FigSnapPoint(a.req);
                    DIN_DropLastItem(a.req);
                    if (PdlWorkAddActiveVia(0, -1, -1, p))
                      ++PlaceOf(c).count;
                    else
                      c.Beep(plat::MB_ICONERROR);
                    return StepNext::kStay;
                  },
              // Back takes the last via placed out of the work list first.
              .back =
                  [](StepCmd& c, const StepAns&) {
                    if (PlaceOf(c).count <= 0) return StepNext::kEnd;
                    PdlWorkRollback(nullptr);
                    --PlaceOf(c).count;
                    return StepNext::kStay;
                  },
              .closable = 1}};
  d.start = [](StepCmd& c, int) {
    PlaceOf(c).count = 0;
    if (!PdlWorkAlloc(c.view)) {
      FUNC_End(c.row);
      return StepNext::kStay;
    }
    PdlWorkReset();
    FmtXY at{};
    if (const DinRequest* waiting = DIN_TopRequest()) at = {waiting->rubberCursorX, waiting->rubberCursorY};
    c.Push(DIN_REQ_POINT, PROMPT_CENTRE, kPick, 1, PdlMakeViaRubber(at.x, at.y), &at);
    return StepNext::kStay;
  };
  // The vias placed registered.
  d.finish = [](StepCmd& c) {
    if (PlaceOf(c).count > 0) {
      FigWorkCommit(c);
      FigWorkErase();
    }
    PdlWorkFree(c.view);
    PlaceOf(c).count = 0;
  };
  // The active via changed: the rubber shows the new one.
  d.other = [](StepCmd&, const StepAns& a) {
    if (a.kind == DIN_ANS_VIA) {
      StepCmd::SetRubber(a.req, PdlMakeViaRubber(0, 0));
      StepCmd::SetRubberPoint(a.req, {0, 0});
    }
    return StepNext::kPass;
  };
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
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

  void Input(DinRequest* req, int step) {
    if (step == kPick) {
      const FmtXY at = FigCursorPoint(req);
      if (!Pick(req)) return;
      if (op == kMove)
        c.Push(DIN_REQ_POINT, PROMPT_MOVE_TO, kSecond, 0, PdlMakeRubber(c.ctx, *Picked().rec, at.x, at.y), &at);
      else if (op == kDelete)
        c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kSecond);
      else
        c.Push(DIN_REQ_FROM_TO, PROMPT_COPY_FROM_TO, kSecond, 0, nullptr, &at);
      return;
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
  }
};

EditState& StateOf(const FigCmd& c) { return FUNC_RunState<EditState>(c.row); }

StepCommand ViaEdit(Edit op) {
  StepCommand d;
  const StepHook input = [op](StepCmd& c, const StepAns& a) {
    ViaRun{c, op, StateOf(c)}.Input(a.req, a.step);
    return StepNext::kStay;
  };
  const auto release = [op](StepCmd& c, const StepAns&) { ViaRun{c, op, StateOf(c)}.Release(); };
  StepDecl second{.step = kSecond, .input = input, .leave = release, .finishBacks = true};
  if (op == kDelete)
    second.yes = [op](StepCmd& c, const StepAns&) {
      ViaRun{c, op, StateOf(c)}.Deleted();
      return StepNext::kStay;
    };
  // Back drops a copy's from point first.
  if (op == kCopy)
    second.back = [op](StepCmd& c, const StepAns& a) {
      ViaRun r{c, op, StateOf(c)};
      if (DIN_GetItemCount(a.req) > 0 && a.kind == DIN_ANS_BACK) {
        DIN_DropLastItem(a.req);
      } else {
        r.Release();
        r.BackToPick();
      }
      return StepNext::kStay;
    };
  d.steps = {{.step = kPick, .input = input},
             second,
             {.step = kCount,
              .input = input,
              .back =
                  [](StepCmd& c, const StepAns&) {
                    c.CloseTop();
                    return StepNext::kStay;
                  },
              .leave = release,
              .finishBacks = true}};
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, PROMPT_VIA, kPick);
    return StepNext::kStay;
  };
  d.finish = [op](StepCmd& c) { ViaRun{c, op, StateOf(c)}.FreeFlashes(); };
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

int CMD_FigViaPlace(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ViaPlace();
  return StepCommandCall(row, flag, req, cmd);
}
int CMD_FigViaMove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ViaEdit(kMove);
  return StepCommandCall(row, flag, req, cmd);
}
int CMD_FigViaDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ViaEdit(kDelete);
  return StepCommandCall(row, flag, req, cmd);
}
int CMD_FigViaCopy(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ViaEdit(kCopy);
  return StepCommandCall(row, flag, req, cmd);
}
