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
#include "editor/common/cmd_requests.h"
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
enum Out { kStay = 1, kRestart = 2, kEnd = 3 };

struct LockState {
  int depth = 0;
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

  CmdRequests Req() { return CmdRequests{row, s.depth}; }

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

  int PushPick() { return Req().Push(s.mode == 0 ? DIN_REQ_POINT : DIN_REQ_BOX, kPrompts[set][s.mode], kPick), kStay; }

  int Pick(DinRequest* req) {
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
        return kStay;
      }
      Panel(0);
      v->status |= kMarkHighlighted;
      PaintPicked();
    } else {
      int32_t x2 = 0, y2 = 0;
      DIN_GetItemPoint(req, 2, &x2, &y2);
      DIN_DropLastItem(req);
      DIN_DropLastItem(req);
      if (PdvSelectBox2(ctx, 1, 0, x, y, x2, y2, kWork) == 0) return kStay;
      Panel(0);
      ShowBox(1);
    }
    Req().Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
    return kStay;
  }

  int Confirmed(bool yes) {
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
    return kStay;
  }

  // Ends the command from any step: a pending confirmation is released.
  int Finish() {
    if (s.depth > 1) Release();
    if (s.mode == 0) UnhighlightPicked();
    Panel(1);
    const int n = s.depth;
    s.depth = 0;
    DIN_CloseRequestsPrompt(n, nullptr);
    return kEnd;
  }

  int Answer(DinRequest* req, int* result) {
    const int step = req->step;
    switch (DIN_GetAnswerKind(req)) {
      case DIN_ANS_INPUT: return step == kPick ? Pick(req) : kStay;
      case DIN_ANS_CLICK:
      case DIN_ANS_RCLICK: return step == kConfirm ? Confirmed(DIN_GetAnswerKind(req) == DIN_ANS_CLICK) : kStay;
      case DIN_ANS_FINISH:
      case DIN_ANS_BACK:
        if (FUNC_ResetZahyouModes()) return kStay;
        if (DIN_GetAnswerKind(req) == DIN_ANS_BACK && step == kPick && s.mode == 1 && DIN_GetItemCount(req) > 0) {
          DIN_DropLastItem(req);
          return kStay;
        }
        return Finish();
      case DIN_ANS_PANEL: {
        const int v = DIN_GetAnswerValue(req);
        if (step != kPick || (v != 0 && v != 1)) return kStay;
        Req().CloseTop();
        return kRestart;
      }
      case DIN_ANS_CLOSE:
        // Refused while the confirmation is open, whose radios stay off.
        DIN_SetCloseReply(req, step == kPick ? 1 : 0);
        if (step == kPick) Panel(1);
        return kStay;
      case DIN_ANS_TERMINATE:
        FUNC_ResetZahyouModes();
        return step == kPick ? Finish() : kStay;
      default: *result = 2; return kStay;
    }
  }

  // The mode routines until one stays or ends the command.
  int Loop(DinRequest* req, bool start) {
    int result = 0;
    for (;;) {
      if (s.mode != 0 && s.mode != 1) return EndCommand();
      const int out = start ? PushPick() : Answer(req, &result);
      if (out == kStay) return result;
      if (out == kEnd) return EndCommand();
      s.mode = RecordMode();
      start = true;
    }
  }

  int EndCommand() {
    if (s.depth > 0) DIN_CloseRequestsPrompt(s.depth, nullptr);
    s.depth = 0;
    plat::CallOnUiThread([] { PANEL_Hide(); });
    FUNC_End(row);
    return 0;
  }

  // Within the run FUNC_Begin opened, whose state s is.
  int Start() {
    FUNC_CursorJump(ctx);
    plat::CallOnUiThread([] { PANEL_Show(kViaLockPanelNo); });
    s = LockState{};
    s.mode = RecordMode();
    return Loop(nullptr, true);
  }
};

int RunLock(int set, const FuncTblRec* row, int flag, DinRequest* req) {
  auto run = [&](DDMContext* ctx) {
    return LockRun{row, set, FUNC_RunState<LockState>(row), ctx, SHELL_Port().ViewWindow()};
  };
  return CmdCall(
      flag, req, [&](DDMContext* ctx) { return FUNC_Begin(row) ? run(ctx).Start() : 0; },
      [&](DDMContext* ctx) { return run(ctx).Loop(req, false); });
}

}  // namespace

int CMD_ViaLockSet(const FuncTblRec* row, int flag, DinRequest* req) { return RunLock(1, row, flag, req); }
int CMD_ViaLockClear(const FuncTblRec* row, int flag, DinRequest* req) { return RunLock(0, row, flag, req); }
