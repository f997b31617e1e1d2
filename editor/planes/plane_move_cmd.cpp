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
  PzbEditWork* work = nullptr;  // the run's plane edit work
  bool changed = false;  // a move, delete or copy that back can take back
  FmtXY from{}, to{};
  EditBatch batch;  // the picked plane, from the pick to its change or let-go
};
PlaneCmdState& StateOf(const FigCmd& c) { return FUNC_RunState<PlaneCmdState>(c.row); }

DataPH* PlanePage(int32_t page) {
  return page > 0 ? dam_GetDataInPage(kKindPlanes, static_cast<int16_t>(page)) : nullptr;
}

struct Run {
  explicit Run(StepCmd& cmd) : c(cmd), s(StateOf(cmd)) {}
  StepCmd& c;
  PlaneCmdState& s;

  PlaneEditKind& Held() const { return s.batch.Kind<PlaneEditKind>(); }
  // The plane under edit released from the work (the batch repaints it).
  void Release() const {
    if (s.work) PzbEditRelease(s.work->page, 0);
  }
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
    const PzbEditWork& w = *s.work;
    const int32_t page = w.undo.code != 0 ? w.undo.page : 0;
    DataPH* p = PlanePage(page);
    if (!p || !PzbEditLoad(page, p)) {
      Beep();
      return 0;
    }
    const int32_t used = PzbEditUndo(*s.work);
    const bool ok = used > 0 && PzbEditRegister(used, nullptr, mode);
    Release();
    if (!ok) {
      Beep();
      return 0;
    }
    return used;
  }
  // The change taken back, then the plane announced as it is again and
  // repainted, through a batch that follows it.
  void TakeBackReported(int16_t mode) const {
    const PzbEditWork& w = *s.work;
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
  if (!PzbEditShiftFits(*r.s.work, delta.x, delta.y)) {
    r.Beep();
    return;
  }
  if (!r.Held().ReportBefore(0)) return;
  PzbEditShift(*r.s.work, kPzbUndoShift, delta);
  r.s.changed = true;
  if (!PzbEditRegister(0, nullptr, kPzbRegisterMoved)) PzbEditUndo(*r.s.work);
  r.Done();
  r.c.CloseTop();
}


// ---- delete ----

void DeleteYes(Run& r) {
  PzbEditMarkDeleted(*r.s.work, kPzbUndoMarkDeleted);
  if (!PzbEditRegister(0, nullptr, kPzbRegisterNoCheck)) {
    // Not stored: the plane stays as it was and is given up.
    PzbEditUndo(*r.s.work);
    r.Beep();
  } else {
    r.s.changed = true;
    r.Held().Changed(0);  // the plane as deleted goes to the members before its delete
  }
  r.Done();
  r.c.CloseTop();
}




// ---- copy ----

void CopyCount(Run& r, DinRequest* req) {
  const auto* io = static_cast<const IntegerIORec*>(req->items);
  const int32_t count = io ? io->value : 0;
  const FmtXY from = r.s.from, to = r.s.to;
  const int32_t n = PzbEditRepeatCheck(*r.s.work, from.x, from.y, to.x, to.y, count);
  if (n != count) VIEW_MessageBox(r.c.view, "作業エリアを超えました。強制終了します。", "複写", plat::MB_OK);
  // The source is let go before the copies are stored and announced.
  r.s.batch.Commit(r.c.ctx);
  const int stored = PzbEditRepeatCopy(*r.s.work, kPzbUndoRepeatCopy, FmtXY{to.x - from.x, to.y - from.y}, n);
  EditBatch copies(r.c.view);
  for (int16_t page : r.s.work->undo.pages) copies.Kind<PlaneEditKind>().New(r.c.ctx, page);
  copies.Commit(r.c.ctx);
  if (!stored) {
    r.Beep();
    return;
  }
  r.s.changed = n > 0;
  r.Release();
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
    for (int16_t page : r.s.work->undo.pages) back.Kind<PlaneEditKind>().Follow(r.c.ctx, page);
    r.TakeBack(kPzbRegisterNoCheck);
    back.Commit(r.c.ctx);
  }
  r.s.changed = false;
}

// ---- the commands ----

const StepHook kGiveUp = StepWith<Run>([](Run& r, const StepAns&) { r.GiveUp(); });

// Back at the pick takes the last change back (mode), or ends without one.
template <int16_t kMode>
StepNext BackAtPick(StepCmd& c, const StepAns&) {
  Run r{c};
  if (!r.s.changed) return StepNext::kEnd;
  r.TakeBackReported(kMode);
  r.s.changed = false;
  return StepNext::kStay;
}

// The three commands pick a plane first; every end lets a held plane go (a
// plane deleted was reported so as it was deleted) and frees the work.
StepCommand PlaneCommand(StepDecl pick, std::vector<StepDecl> next) {
  StepCommand d;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kPlaneDataKind;
  d.start = [](StepCmd& c, int) {
    PlaneCmdState& s = StateOf(c);
    s = PlaneCmdState{};
    s.work = PzbEditWorkTake(c.view);
    if (!s.work) return StepNext::kEnd;
    c.Push(DIN_REQ_POINT, PROMPT_PLANE, kPick);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    Run{c}.LetGo();
    PzbEditWorkFree(c.view, FUNC_GetName(c.row));
  };
  pick.step = kPick;
  pick.closable = 1;
  d.steps = std::move(next);
  d.steps.insert(d.steps.begin(), pick);
  return d;
}

StepCommand MoveCommand() {
  return PlaneCommand(
      {.input = StepWith<Run>([](Run& r, const StepAns& a) {
         r.PickThenAsk(a.req, false, true, DIN_REQ_FROM_TO, PROMPT_MOVE_FROM_TO);
       }),
       .back = BackAtPick<kPzbRegisterMoved>},
      {{.step = kSecond,
        .input = StepWith<Run>([](Run& r, const StepAns& a) { MovePoints(r, a.req); }),
        .finish = kGiveUp,
        .back = kGiveUp,
        .closable = 1}});
}

StepCommand DeleteCommand() {
  return PlaneCommand(
      {.input = StepWith<Run>([](Run& r, const StepAns& a) { r.PickThenAsk(a.req, false, true, DIN_REQ_CLICK, PROMPT_CONFIRM); }),
       .back = BackAtPick<kPzbRegisterNoCheck>},
      {{.step = kSecond,
        .yes = StepWith<Run>([](Run& r, const StepAns&) { DeleteYes(r); }),
        .no = kGiveUp,
        .finish = kGiveUp,
        .back = kGiveUp,
        .terminate = StepStay,
        .closable = 0}});
}

// The copy may be finished and closed at any step.
StepCommand CopyCommand() {
  return PlaneCommand(
      {.input = StepWith<Run>([](Run& r, const StepAns& a) {
         // Planes on locked levels are copied unless the design says not to.
         r.PickThenAsk(a.req, ENV_GetLockCopyON(r.c.ctx) == 0, false, DIN_REQ_FROM_TO, PROMPT_COPY_FROM_TO);
       }),
       .back = [](StepCmd& c, const StepAns&) {
         Run r{c};
         if (!r.s.changed) return StepNext::kEnd;
         CopyBackAtPick(r);
         return StepNext::kStay;
       }},
      {{.step = kSecond,
        .input = StepWith<Run>([](Run& r, const StepAns& a) {
          r.TakePoints(a.req);
          r.c.Push(DIN_REQ_INTEGER, PROMPT_ENTER_COPY_COUNT, kCount, 0, nullptr, nullptr, IntegerIO(0, 1, 999, 0));
        }),
        .back = kGiveUp,
        .closable = 1},
       {.step = kCount,
        .input = StepWith<Run>([](Run& r, const StepAns& a) { CopyCount(r, a.req); }),
        .back = StepWith<Run>([](Run& r, const StepAns&) { r.c.CloseTop(); }),
        .closable = 1}});
}

}  // namespace

int PzbEditShiftFits(const PzbEditWork& w, int32_t dx, int32_t dy) {
  const PzbRec* r = PzbEditRecsOf(w);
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
  static const StepCommand cmd = MoveCommand();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_PlaneDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = DeleteCommand();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_PlaneCopy(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = CopyCommand();
  return StepCommandCall(row, flag, req, cmd);
}
