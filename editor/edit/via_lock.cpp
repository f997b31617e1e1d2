// The via lock commands: set or clear the lock bit of the figure via picked
// with the mouse or of every figure via in a box, after a confirmation. The
// lock mode panel (87) chooses single or box; a click on it while the pick
// waits restarts the command in the other mode.
//
// NOTES ON THE DESIGN
// (1) The yes step works on every via holding the work mark or the
//     highlight. A box leaves the work mark on its vias, so a single pick
//     first clears the work mark everywhere: only the picked via changes.
// (2) Lock and unlock go to the other members as updates carrying the
//     record, after the release, so their copies hold the same bit: the
//     changed vias are followed by a batch of their own, committed after
//     the release (a via whose bit was so already is not told).
#include "editor/edit/via_lock.h"

#include <algorithm>

#include "core/display/paint.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_fig_told.h"
#include "editor/common/step_command.h"
#include "editor/edit/edit_commands.h"
#include "editor/edit/edit_panels.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_search.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {

constexpr uint32_t kWork = 2;
enum Step { kPick = 0, kConfirm = 1 };

struct LockState {
  int mode = 0;
  by_flag::Found picked;
};

// Set (1) or clear (0): the prompts of single and box.
constexpr PromptNo kPrompts[2][2] = {{PROMPT_VIA_UNLOCK, PROMPT_VIA_UNLOCK_BOX}, {PROMPT_VIA_LOCK, PROMPT_VIA_LOCK_BOX}};

struct LockRun {
  const FuncTblRec* row;
  int set;
  LockState& s;
  DDMContext* ctx;
  plat::Hwnd view;
  StepCmd& c;

  StepCmd& Req() { return c; }

  static int RecordMode() {
    MainWndState* st = MAIN_GetState();
    PanelRecord* p = st ? PANEL_Record(st, kViaLockPanelNo) : nullptr;
    return p ? edit_panel::Get(p, 0) : 0;
  }

  void Panel(int on) {
    MainWndState* st = MAIN_GetState();
    ViaLockPanel_Enable(st ? PANEL_Window(st, kViaLockPanelNo) : nullptr, on);
  }

  void PaintPicked() {
    const FigAt at = PdvFoundAt(s.picked);
    if (at.rec) DDM_PaintFigData(ctx, view, nullptr, at.page, at.rec, nullptr, 1);
  }
  void UnhighlightPicked() {
    if (QNFigRec* v = PdvFoundAt(s.picked).rec) {
      v->status &= ~kMarkHighlighted;
      PaintPicked();
    }
    s.picked = {};
  }

  // The box's vias highlighted (lock notices) or out of it (unlock
  // notices) and drawn again; the batch asks the members to redraw.
  void ShowBox(int on) {
    EditBatch batch;
    PdvSetSelectByFlag(batch, kWork, 0, on);
    PdvPaintByFlag(kWork, 0);
    batch.Commit(ctx);
  }

  // Marked vias out of the highlight (box: unlock notices) and drawn again.
  void Release() {
    if (s.mode == 0) {
      UnhighlightPicked();
    } else {
      ShowBox(0);
    }
  }

  void PushPick() { Req().Push(s.mode == 0 ? DIN_REQ_POINT : DIN_REQ_BOX, kPrompts[set][s.mode], kPick); }

  void Pick(DinRequest* req) {
    int32_t x = 0, y = 0;
    DIN_GetItemPoint(req, 1, &x, &y);
    Panel(1);
    if (s.mode == 0) {
      DIN_DropLastItem(req);
      PdvClearStatus(kWork);
      DataPH* page = nullptr;
      QNFigRec* v = PdvSearchAllLevels2(ctx, {x, y}, &page);
      s.picked = FigFound(page, v);
      if (!v) {
        SHELL_Port().MessageBeep(plat::MB_ICONHAND);
        return;
      }
      Panel(0);
      v->status |= kMarkHighlighted;
      PaintPicked();
    } else {
      int32_t x2 = 0, y2 = 0;
      DIN_GetItemPoint(req, 2, &x2, &y2);
      DIN_DropLastItem(req);
      DIN_DropLastItem(req);
      if (PdvSelectBox2(ctx, 1, 0, x, y, x2, y2, kWork) == 0) return;
      Panel(0);
      ShowBox(1);
    }
    Req().Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
  }

  void Confirmed(bool yes) {
    EditBatch changes(view);
    if (yes)
      by_flag::ForEachRecord<FigViaKind>([&](DataPH* p, int16_t, QNFigRec& v) {
        if (!(v.status & (kWork | kMarkHighlighted)) || FigIsDeleted(v)) return true;
        changes.Kind<FigToldKind>().Touch(ctx, view, p, &v, FigToldKind::Told{false, true});
        v.status = set ? v.status | kViaLocked : v.status & ~kViaLocked;
        return true;
      });
    Release();
    changes.Commit(ctx);
    Panel(1);
    Req().CloseTop();
  }

  // Before the command ends, from any step: a pending confirmation is
  // released.
  void Finish() {
    if (c.depth > 1) Release();
    if (s.mode == 0) UnhighlightPicked();
    Panel(1);
  }
};

LockRun RunOf(int set, StepCmd& c) { return LockRun{c.row, set, FUNC_RunState<LockState>(c.row), c.ctx, c.view, c}; }

// Single (mode 0) or box (1), as the panel says: the pick, then the
// confirmation. The engine may close the command at the pick.
StepCommand Lock(int set) {
  StepCommand d;
  d.steps = {{.step = kPick,
              .input =
                  [set](StepCmd& c, const StepAns& a) {
                    RunOf(set, c).Pick(a.req);
                    return StepNext::kStay;
                  },
              .back =
                  [](StepCmd& c, const StepAns& a) {
                    return a.mode == 1 ? StepDropPointOrEnd(c, a) : StepNext::kEnd;
                  },
              .panel =
                  [](StepCmd&, const StepAns& a) {
                    if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
                    const int v = a.Value();
                    return v == 0 || v == 1 ? StepNext::kRestart : StepNext::kStay;
                  },
              // The radios were off while a confirmation was open.
              .mayClose =
                  [set](StepCmd& c) {
                    RunOf(set, c).Panel(1);
                    return true;
                  }},
             {.step = kConfirm,
              .yes =
                  [set](StepCmd& c, const StepAns&) {
                    RunOf(set, c).Confirmed(true);
                    return StepNext::kStay;
                  },
              .no =
                  [set](StepCmd& c, const StepAns&) {
                    RunOf(set, c).Confirmed(false);
                    return StepNext::kStay;
                  },
              .back = [](StepCmd&, const StepAns&) { return StepNext::kEnd; },
              .terminate = StepStay,
              .panel = [](StepCmd&, const StepAns& a) { return a.kind == DIN_ANS_LINE ? StepNext::kPass : StepNext::kStay; },
              // Refused while the confirmation is open, whose radios stay off.
              .closable = 0}};
  d.begin = [](StepCmd& c) {
    plat::CallOnUiThread([] { PANEL_Show(kViaLockPanelNo); });
    FUNC_RunState<LockState>(c.row) = LockState{};
  };
  d.start = [set](StepCmd& c, int mode) {
    LockRun r = RunOf(set, c);
    r.s.mode = mode;
    if (mode != 0 && mode != 1) return StepNext::kEnd;
    r.PushPick();
    return StepNext::kStay;
  };
  d.mode = LockRun::RecordMode;
  d.finish = [set](StepCmd& c) { RunOf(set, c).Finish(); };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

template <int set>
int RunLock(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = Lock(set);
  return StepCommandCall(row, flag, req, d);
}

}  // namespace

int CMD_ViaLockSet(const FuncTblRec* row, int flag, DinRequest* req) { return RunLock<1>(row, flag, req); }
int CMD_ViaLockClear(const FuncTblRec* row, int flag, DinRequest* req) { return RunLock<0>(row, flag, req); }
