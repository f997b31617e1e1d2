// The plane move, delete and copy commands.
//
// NOTES ON THE DESIGN
// (1) Each command remembers the picked plane by page number and looks the
//     page up again whenever it reports it: registration may put the plane
//     on another page image.
// (2) Back at the plane prompt loads the changed plane again from its page
//     before the step back: the plane edit work holds whatever plane was
//     picked last (perhaps picked and given up since), and the step back
//     must act on the plane it changed, never write another plane over it.
// (3) A step back is reported like the change it reverses (the move's as an
//     update of the plane, the delete's as the plane registered again, each
//     with the end of changes), so the other designers see the plane where
//     it is again. The copy's step back is refused in concurrent design: the
//     copies it deletes would not be announced.
// (4) The picked plane is held in the run's edit batch from the pick to the
//     change or the let-go: the batch marks, reports and repaints it, and a
//     step back goes through a batch of its own that follows the plane. A
//     plane deleted is reported deleted when it is deleted, which ends its
//     lock; nothing is reported of a plane no longer held.
#include "editor/planes/plane_move_cmd.h"

#include "core/db/pages/environ_access.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_plane.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_command.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_edit_undo.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_marked.h"
#include "editor/planes/plane_register.h"
#include "editor/planes/plane_whole_ops.h"
#include "editor/planes/planes_commands.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

enum Step { kPick = 0, kSecond = 1, kCount = 2 };

// What a run keeps between its steps: its run's (FUNC_RunState).
struct PlaneCmdState {
  bool changed = false;  // a move, delete or copy that back can take back
  FmtXY from{}, to{};
  EditBatch batch;  // the picked plane, from the pick to its change or let-go
};
PlaneCmdState& StateOf(const FigCmd& c) { return FUNC_RunState<PlaneCmdState>(c.row); }

DataPH* PlanePage(int32_t page) {
  return page > 0 ? dam_GetDataInPage(kKindPlanes, static_cast<int16_t>(page)) : nullptr;
}

struct Run {
  FigCmd& c;
  PlaneCmdState& s;

  PlaneEditKind& Held() const { return s.batch.Kind<PlaneEditKind>(); }
  // The plane under edit released from the work (the batch repaints it).
  static void Release() { PzbEditRelease(PzbEditGet().page, 0); }
  // The picked plane let go as it was (reported unlocked, unmarked and
  // repainted) and released; nothing when none is held.
  void LetGo() const {
    s.batch.TakeBack(c.ctx);
    Release();
  }
  // The plane's change ended: reported, unmarked, repainted; released.
  void Done() const {
    s.batch.Commit(c.ctx);
    Release();
  }
  // The plane under edit given up, and back to the request before.
  void GiveUp() const {
    LetGo();
    c.CloseTop();
  }
  // The from and to points of a two-point request.
  void TakePoints(DinRequest* req) const {
    s.from = FigSnapPoint(req, 1);
    s.to = FigSnapPoint(req, 2);
    DIN_DropLastItem(req);
    DIN_DropLastItem(req);
  }
  void Beep() const { c.Beep(plat::MB_ICONHAND); }

  int Start(int prompt) {
    s = PlaneCmdState{};
    if (!PzbEditWorkAlloc(c.view)) {
      FUNC_End(c.row);
      return 0;
    }
    c.Push(DIN_REQ_POINT, prompt, kPick);
    return 0;
  }
  int End() {
    PzbEditWorkFree(c.view, FUNC_GetName(c.row));
    return c.End(false);
  }

  // The plane under the cursor loaded into the work and the next request
  // (type, prompt) pushed from the cursor point; without a plane, a beep
  // when asked for.
  void PickThenAsk(DinRequest* req, bool anyLevel, bool beep, int type, int prompt) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    const int32_t page = PzbEditLoadCaught(c.ctx, at.x, at.y, anyLevel);
    if (page < 1) {
      if (beep) Beep();
      return;
    }
    s.batch = EditBatch(c.view);
    Held().Touch(c.ctx, c.view, static_cast<int16_t>(page), PlaneEditKind::Hold::kPicked);
    c.Push(type, prompt, kSecond, 0, nullptr, &at);
  }

  // The last change taken back and registered (mode); its page number, 0
  // when there was nothing to take back or it was refused (a beep).
  int32_t TakeBack(int16_t mode) const {
    PzbEditWork& w = PzbEditGet();
    const int32_t page = w.undo.code != 0 ? w.undo.page : 0;
    DataPH* p = PlanePage(page);
    if (!p || !PzbEditLoad(page, p)) {
      Beep();
      return 0;
    }
    const int32_t used = PzbEditUndo();
    const bool ok = used > 0 && PzbEditRegister(used, nullptr, mode);
    PzbEditRelease(PzbEditGet().page, 0);
    if (!ok) {
      Beep();
      return 0;
    }
    return used;
  }
  // The change taken back, then the plane announced as it is again and
  // repainted, through a batch that follows it.
  void TakeBackReported(int16_t mode) const {
    PzbEditWork& w = PzbEditGet();
    EditBatch back(c.view);
    if (w.undo.code != 0) back.Kind<PlaneEditKind>().Follow(c.ctx, static_cast<int16_t>(w.undo.page));
    TakeBack(mode);
    back.Commit(c.ctx);
  }
};

// ---- move ----

void MovePoints(Run& r, DinRequest* req) {
  r.TakePoints(req);
  const FmtXY delta{r.s.to.x - r.s.from.x, r.s.to.y - r.s.from.y};
  if (!PzbEditShiftFits(delta.x, delta.y)) {
    r.Beep();
    return;
  }
  if (!r.Held().ReportBefore(0)) return;
  PzbEditShift(kPzbUndoShift, delta);
  r.s.changed = true;
  if (!PzbEditRegister(0, nullptr, kPzbRegisterMoved)) PzbEditUndo();
  r.Done();
  r.c.CloseTop();
}

int MoveAnswer(FigCmd& c, DinRequest* req) {
  Run r{c, StateOf(c)};
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (step == kPick)
        r.PickThenAsk(req, false, true, DIN_REQ_FROM_TO, PROMPT_MOVE_FROM_TO);
      else
        MovePoints(r, req);
      return 0;
    case DIN_ANS_BACK:
      if (FigModesWereOn()) return 0;
      if (step == kSecond) {
        r.GiveUp();
        return 0;
      }
      if (!r.s.changed) return r.End();
      r.TakeBackReported(kPzbRegisterMoved);
      r.s.changed = false;
      return 0;
    case DIN_ANS_FINISH:
    case DIN_ANS_TERMINATE: {
      const bool terminate = DIN_GetAnswerKind(req) == DIN_ANS_TERMINATE;
      if (!terminate && FigModesWereOn()) return 0;
      r.LetGo();
      if (step == kPick || terminate) return r.End();
      c.CloseTop();
      return 0;
    }
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, 1);
      return 0;
    case DIN_ANS_PANEL:
      return 0;
    default:
      return 2;
  }
}

// ---- delete ----

void DeleteYes(Run& r) {
  PzbEditMarkDeleted(kPzbUndoMarkDeleted);
  if (!PzbEditRegister(0, nullptr, kPzbRegisterNoCheck)) {
    // Not stored: the plane stays as it was and is given up.
    PzbEditUndo();
    r.Beep();
  } else {
    r.s.changed = true;
    r.Held().Changed(0);  // the plane as deleted goes to the members before its delete
  }
  r.Done();
  r.c.CloseTop();
}


// The end at the plane prompt: a plane deleted was reported so as it was
// deleted; one still held is let go.
int DeleteAnswerEnd(Run& r) {
  r.LetGo();
  return r.End();
}

int DeleteAnswer(FigCmd& c, DinRequest* req) {
  Run r{c, StateOf(c)};
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (step == kPick) r.PickThenAsk(req, false, true, DIN_REQ_CLICK, PROMPT_CONFIRM);
      return 0;
    case DIN_ANS_CLICK:
      if (step == kSecond) DeleteYes(r);
      return 0;
    case DIN_ANS_RCLICK:
      if (step == kSecond) r.GiveUp();
      return 0;
    case DIN_ANS_BACK:
      if (FigModesWereOn()) return 0;
      if (step == kSecond) {
        r.GiveUp();
        return 0;
      }
      if (!r.s.changed) return DeleteAnswerEnd(r);
      r.TakeBackReported(kPzbRegisterNoCheck);
      r.s.changed = false;
      return 0;
    case DIN_ANS_FINISH:
      if (FigModesWereOn()) return 0;
      if (step == kSecond) {
        r.GiveUp();
        return 0;
      }
      return DeleteAnswerEnd(r);
    case DIN_ANS_TERMINATE:
      return step == kPick ? DeleteAnswerEnd(r) : 0;
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, step == kPick ? 1 : 0);
      return 0;
    case DIN_ANS_PANEL:
      return 0;
    default:
      return 2;
  }
}

// ---- copy ----

void CopyCount(Run& r, DinRequest* req) {
  const auto* io = static_cast<const IntegerIORec*>(req->items);
  const int32_t count = io ? io->value : 0;
  const FmtXY from = r.s.from, to = r.s.to;
  const int32_t n = PzbEditRepeatCheck(from.x, from.y, to.x, to.y, count);
  if (n != count) VIEW_MessageBox(r.c.view, "作業エリアを超えました。強制終了します。", "複写", plat::MB_OK);
  // The source is let go before the copies are stored and announced.
  r.s.batch.Commit(r.c.ctx);
  const int stored = PzbEditRepeatCopy(kPzbUndoRepeatCopy, FmtXY{to.x - from.x, to.y - from.y}, n);
  EditBatch copies(r.c.view);
  for (int16_t page : PzbEditGet().undo.pages) copies.Kind<PlaneEditKind>().New(r.c.ctx, page);
  copies.Commit(r.c.ctx);
  if (!stored) {
    r.Beep();
    return;
  }
  r.s.changed = n > 0;
  Run::Release();
  r.c.CloseTop();
  r.c.CloseTop();
}

void CopyBackAtPick(Run& r) {
  if (ENGENV_ConcurrentMode()) {
    VIEW_MessageBox(r.c.view, "並行設計中はオペレーションバックできません", "並行設計", plat::MB_OK);
  } else {
    // The copies go again, told deleted and repainted through a batch that
    // follows them.
    EditBatch back(r.c.view);
    for (int16_t page : PzbEditGet().undo.pages) back.Kind<PlaneEditKind>().Follow(r.c.ctx, page);
    r.TakeBack(kPzbRegisterNoCheck);
    back.Commit(r.c.ctx);
  }
  r.s.changed = false;
}

int CopyAnswer(FigCmd& c, DinRequest* req) {
  Run r{c, StateOf(c)};
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (step == kPick) {
        // Planes on locked levels are copied unless the design says not to.
        r.PickThenAsk(req, ENV_GetLockCopyON(c.ctx) == 0, false, DIN_REQ_FROM_TO, PROMPT_COPY_FROM_TO);
      } else if (step == kSecond) {
        r.TakePoints(req);
        c.Push(DIN_REQ_INTEGER, PROMPT_ENTER_COPY_COUNT, kCount, 0, nullptr, nullptr, IntegerIO(0, 1, 999, 0));
      } else {
        CopyCount(r, req);
      }
      return 0;
    case DIN_ANS_BACK:
      if (FigModesWereOn()) return 0;
      if (step == kCount) {
        c.CloseTop();
      } else if (step == kSecond) {
        r.GiveUp();
      } else if (r.s.changed) {
        CopyBackAtPick(r);
      } else {
        r.LetGo();
        return r.End();
      }
      return 0;
    case DIN_ANS_FINISH:
    case DIN_ANS_TERMINATE:
      if (DIN_GetAnswerKind(req) == DIN_ANS_FINISH && FigModesWereOn()) return 0;
      r.LetGo();
      return r.End();
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, 1);
      return 0;
    case DIN_ANS_PANEL:
      return 0;
    default:
      return 2;
  }
}

}  // namespace

int PzbEditShiftFits(int32_t dx, int32_t dy) {
  const PzbEditWork& w = PzbEditGet();
  const PzbRec* r = PzbEditRecs();
  if (!w.copy || !w.links || !r || w.page < 0) return 0;
  const int32_t* a = w.copy->area;
  FmtXY corners[4];
  RectCornersMake(MinMaxRect{a[0], a[1], a[2], a[3]}, corners);
  for (const FmtXY& k : corners)
    if (!WorkAreaCheckShifted(k.x, k.y, 1, dx, dy)) return 0;
  int32_t ox = 0, oy = 0;
  int32_t i = 0;
  for (int32_t k = 0; k < w.copy->cnt && i >= 0 && i < kPzbEditRecords; ++k, i = w.links[i].next) {
    if (PzbIsHead(r[i].head.kind)) {
      ox = r[i].head.ox, oy = r[i].head.oy;
    } else if (PzbIsPoint(r[i].pt.kind) &&
               !WorkAreaCheckShifted(static_cast<int32_t>(int64_t{ox} + r[i].pt.x),
                                     static_cast<int32_t>(int64_t{oy} + r[i].pt.y), 1, dx, dy)) {
      return 0;
    }
  }
  return 1;
}

int CMD_PlaneMove(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(
      row, flag, req, [](FigCmd& c) { return Run{c, StateOf(c)}.Start(PROMPT_PLANE); }, MoveAnswer,
      kPlaneDataKind);
}

int CMD_PlaneDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(
      row, flag, req, [](FigCmd& c) { return Run{c, StateOf(c)}.Start(PROMPT_PLANE); }, DeleteAnswer,
      kPlaneDataKind);
}

int CMD_PlaneCopy(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(
      row, flag, req, [](FigCmd& c) { return Run{c, StateOf(c)}.Start(PROMPT_PLANE); }, CopyAnswer,
      kPlaneDataKind);
}
