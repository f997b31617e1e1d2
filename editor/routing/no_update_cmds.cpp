// The number-update commands: picked signal vias, figure vias or part pins
// take a new defined-via number, signal vias or pins a new via number, and
// signal-line sections a new line number, after a confirmation.
//
// NOTES ON THE DESIGN
// (1) Each command runs the step function of its panel's pick mode; the
//     thirteen step functions are rows of one table. A step function gives
//     an out code: the mode changed (start the panel's mode afresh), the
//     command ends, or nothing further.
// (2) Steps: 1 waits for a pick, 2 for the confirmation (chain: for the
//     second pick), 3 for the chain's confirmation. While a pick waits for
//     its confirmation the panel is off, so the numbers cannot change
//     under it.
// (3) Finish, back or a mode change that should reach a waiting
//     confirmation releases the pick first, so nothing stays locked.
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/sig_status.h"
#include "core/select/chain_catch.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"
#include "editor/common/cmd_requests.h"
#include "editor/figure/fig_command.h"
#include "editor/routing/no_update_picks.h"
#include "editor/routing/routing_commands.h"
#include "editor/common/sig_rubbers.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

enum Out { kOutNone = 0, kOutSwitch = 1, kOutEnd = 2, kOutWait = 3 };
enum Step { kPick = 1, kConfirm = 2, kChainConfirm = 3 };

enum CmdId { kDefVia, kDefFigVia, kDefPin, kLine, kVia, kPin };

const NoCommand kCommands[] = {
    {kSigDefViaNoPanelNo, NoTarget::kSigVia, true, SigDefViaNoPanel_GetTarget, SigDefViaNoPanel_GetBefore,
     SigDefViaNoPanel_GetAfter, SigDefViaNoPanel_Enable},
    {kSigDefViaNoPanelNo, NoTarget::kFigVia, true, SigDefViaNoPanel_GetTarget, SigDefViaNoPanel_GetBefore,
     SigDefViaNoPanel_GetAfter, SigDefViaNoPanel_Enable},
    {kSigDefViaNoPanelNo, NoTarget::kPin, true, SigDefViaNoPanel_GetTarget, SigDefViaNoPanel_GetBefore,
     SigDefViaNoPanel_GetAfter, SigDefViaNoPanel_Enable},
    {kSigLineNoPanelNo, NoTarget::kLine, false, SigLineNoPanel_GetTarget, SigLineNoPanel_GetBefore,
     SigLineNoPanel_GetAfter, SigLineNoPanel_Enable},
    {kSigViaNoPanelNo, NoTarget::kSigVia, false, SigViaNoPanel_GetTarget, SigViaNoPanel_GetBefore,
     SigViaNoPanel_GetAfter, SigViaNoPanel_Enable},
    {kSigViaNoPanelNo, NoTarget::kPin, false, SigViaNoPanel_GetTarget, SigViaNoPanel_GetBefore,
     SigViaNoPanel_GetAfter, SigViaNoPanel_Enable},
};

int32_t ModeOf(const NoCommand& cmd) {
  const SigNoUpdateSettings* s = SigNoUpdate_Settings();
  const SigNoUpdateGroup& g = cmd.panel == kSigViaNoPanelNo    ? s->via
                              : cmd.panel == kSigLineNoPanelNo ? s->line
                                                               : s->defVia;
  return SigLoad(g.mode);
}

struct NoCmd {
  FigCmd& c;
  NoState& s;
  NoPick pick{c, s};

  const NoCommand& Cmd() const { return *s.cmd; }
  void Enable(int on) const { Cmd().enable(PANEL_Window(MAIN_GetState(), Cmd().panel), on); }
  int Prompt() const {
    return Cmd().target == NoTarget::kPin ? PROMPT_PIN : Cmd().target == NoTarget::kLine ? PROMPT_LINE : PROMPT_VIA;
  }
  // The condition with the target number (figure vias and signal vias of the
  // defined-via commands compare defined-via numbers); chains take strings.
  void Refresh() {
    // The whole-net pick takes any line; the net's lines are filtered.
    const int32_t target = s.mode == 4 ? 0 : pick.TargetNo();
    DDM_SetSelCondition(c.ctx, s.cond, nullptr, s.mode == 3 ? kPageCodeSigString : 0, 0, target, 0, nullptr,
                        nullptr, target && Cmd().defVia ? 1 : 0);
  }
  void FreeFirst() {
    if (s.first) DDM_SelectObjFree(c.ctx, s.first);
    s.first = nullptr;
  }
  void DropCondition() {
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
  }

  int Start() {
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, s.mode == 3 ? kPageCodeSigString : 0, 0, 0, 0, nullptr, nullptr,
                                    0);
    c.Push(s.mode == 2 ? DIN_REQ_BOX : DIN_REQ_POINT, Prompt(), kPick);
    return kOutWait;
  }
  // Ends the sub-mode: the pick given back, the condition and the requests
  // gone.
  int Leave(int out) {
    if (pick.Holding()) {
      pick.Release();
      Enable(1);
    }
    FreeFirst();
    DropCondition();
    c.CloseAll();
    return out;
  }

  // ---- single, box and whole net ----
  int Step(DinRequest* req, int* out) {
    const int step = req->step;
    *out = kOutWait;
    switch (DIN_GetAnswerKind(req)) {
      case DIN_ANS_INPUT: {
        if (step != kPick) return 0;
        const FmtXY a = FigCursorPoint(req, 1), b = s.mode == 2 ? FigCursorPoint(req, 2) : a;
        DIN_DropLastItem(req);
        if (s.mode == 2) DIN_DropLastItem(req);
        Refresh();
        if (pick.Catch(a, b)) {
          Enable(0);
          c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
        }
        return 0;
      }
      case DIN_ANS_CLICK:
      case DIN_ANS_RCLICK:
        if (step != kConfirm) return 0;
        if (DIN_GetAnswerKind(req) == DIN_ANS_CLICK) pick.Change();
        pick.Release();
        Enable(1);
        c.CloseTop();
        return 0;
      case DIN_ANS_FINISH:
      case DIN_ANS_BACK:
        if (step == kPick && FigModesWereOn()) return 0;
        if (step == kPick && DIN_GetAnswerKind(req) == DIN_ANS_BACK && s.mode == 2 && DIN_GetItemCount(req) > 0) {
          DIN_DropLastItem(req);
          return 0;
        }
        *out = Leave(kOutEnd);
        return 0;
      case DIN_ANS_PANEL: *out = Leave(kOutSwitch); return 0;
      case DIN_ANS_CLOSE: DIN_SetCloseReply(req, step == kPick ? 1 : 0); return 0;
      case DIN_ANS_TERMINATE:
        if (step != kPick) return 0;
        FigModesWereOn();
        *out = Leave(kOutEnd);
        return 0;
      default: return 2;
    }
  }

  // ---- chain ----
  SelectObj* CatchLine(DinRequest* req, int32_t* locked, FmtXY* point = nullptr) {
    const FmtXY at = FigCursorPoint(req, 1);
    DIN_DropLastItem(req);
    if (point) *point = at;
    const FmtXY tol = pick.Tolerance();
    return DDM_NetLineOrRatsCatchRetLock(c.ctx, s.cond, at.x, at.y, tol.x, tol.y, locked);
  }
  static bool Empty(const SelectObj* sel) { return !sel || sel->grpNum < 1 || !sel->grp[0] || sel->grp[0]->count < 1; }
  int32_t NetOf(const SelectObj* sel) {
    int32_t net = 0, word = 0;
    DDM_NetSelDataNetno(c.ctx, sel, 0, 0, &net, &word, nullptr, nullptr);
    return net;
  }
  void FirstPick(DinRequest* req) {
    Refresh();
    int32_t locked = 0;
    FmtXY at{};
    SelectObj* first = CatchLine(req, &locked, &at);
    if (!first) {
      if (locked)
        pick.Message("ロックされています", "ライン番号更新");
      else
        c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    if (Empty(first)) {
      DDM_SelectObjFree(c.ctx, first);
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    Enable(0);
    s.first = first;
    s.chainNet = NetOf(first);
    c.Push(DIN_REQ_POINT, PROMPT_LINE, kConfirm, 0, SigDeleteRubber(c.ctx, first), &at);
  }
  void SecondPick(DinRequest* req) {
    int32_t locked = 0;
    SelectObj* second = CatchLine(req, &locked);
    SelectObj* chain = nullptr;
    if (!Empty(second) && NetOf(second) == s.chainNet) {
      FmtXY from{}, to{};
      int32_t status = 0;
      chain = DDM_SigChaineDataCatch2(c.ctx, s.first, second, &from, &to, &status);
      if (Empty(chain) || !CarriesTarget(chain)) {
        if (chain) DDM_SelectObjFree(c.ctx, chain);
        chain = nullptr;
      }
    }
    if (second) DDM_SelectObjFree(c.ctx, second);
    if (!chain) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    pick.HoldSignal(chain);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kChainConfirm);
  }
  // With a target line number, every entry of the chain must carry it.
  bool CarriesTarget(const SelectObj* chain) {
    const int32_t target = pick.TargetNo();
    if (!target) return true;
    for (int32_t g = 0; g < chain->grpNum; ++g)
      for (int32_t i = 0; chain->grp[g] && i < chain->grp[g]->count; ++i)
        if (DDM_GetSelStringLineNo(c.ctx, chain, g, i) != target) return false;
    return true;
  }
  int Chain(DinRequest* req, int* out) {
    const int step = req->step;
    *out = kOutWait;
    switch (DIN_GetAnswerKind(req)) {
      case DIN_ANS_INPUT:
        if (step == kPick) FirstPick(req);
        if (step == kConfirm) SecondPick(req);
        return 0;
      case DIN_ANS_CLICK:
      case DIN_ANS_RCLICK:
        if (step != kChainConfirm) return 0;
        if (DIN_GetAnswerKind(req) == DIN_ANS_CLICK) pick.Change();
        pick.Release();
        FreeFirst();
        Enable(1);
        c.CloseTop();
        c.CloseTop();
        return 0;
      case DIN_ANS_BACK:
        if (step == kConfirm) {
          FreeFirst();
          Enable(1);
          c.CloseTop();
          return 0;
        }
        [[fallthrough]];
      case DIN_ANS_FINISH:
      case DIN_ANS_TERMINATE:
        if (step == kChainConfirm) return 0;
        if (DIN_GetAnswerKind(req) != DIN_ANS_TERMINATE && step == kPick && FigModesWereOn()) return 0;
        // The first pick is not held: nothing is released for it.
        if (DIN_GetAnswerKind(req) == DIN_ANS_TERMINATE) FigModesWereOn();
        if (s.first) Enable(1);
        *out = Leave(kOutEnd);
        return 0;
      case DIN_ANS_PANEL:
        if (step != kPick) return 0;
        *out = Leave(kOutSwitch);
        return 0;
      case DIN_ANS_CLOSE: DIN_SetCloseReply(req, step == kChainConfirm ? 0 : 1); return 0;
      default: return 2;
    }
  }
};

// The step functions, one per command and pick mode: every mode but the
// chain follows one skeleton.
using StepFn = int (*)(NoCmd&, int flag, DinRequest* req, int* out);
int Skeleton(NoCmd& n, int flag, DinRequest* req, int* out) {
  if (flag == 0) return *out = n.Start(), 0;
  return n.Step(req, out);
}
int ChainStep(NoCmd& n, int flag, DinRequest* req, int* out) {
  if (flag == 0) return *out = n.Start(), 0;
  return n.Chain(req, out);
}
struct StepRow {
  CmdId cmd;
  int32_t mode;
  StepFn fn;
};
// DefViaNoUpdateVia_Single/_Box, DefViaNoUpdateFigVia_Single/_Box,
// DefViaNoUpdatePin_Single/_Box, LineNoUpdate_Single/_Box/_Chain/_Net,
// ViaNoUpdateVia_Single/_Box, ViaNoUpdatePin_Single/_Box.
constexpr StepRow kSteps[] = {
    {kDefVia, 1, Skeleton}, {kDefVia, 2, Skeleton}, {kDefFigVia, 1, Skeleton}, {kDefFigVia, 2, Skeleton},
    {kDefPin, 1, Skeleton}, {kDefPin, 2, Skeleton}, {kLine, 1, Skeleton},      {kLine, 2, Skeleton},
    {kLine, 3, ChainStep},  {kLine, 4, Skeleton},   {kVia, 1, Skeleton},       {kVia, 2, Skeleton},
    {kPin, 1, Skeleton},    {kPin, 2, Skeleton},
};

StepFn StepOf(CmdId cmd, int32_t mode) {
  for (const StepRow& r : kSteps)
    if (r.cmd == cmd && r.mode == mode) return r.fn;
  return nullptr;
}

// Runs the mode's step function and every restart a mode change asks for.
int Dispatch(CmdId id, NoState& s, FigCmd& c, int flag, DinRequest* req) {
  NoCmd n{c, s};
  int out = kOutWait;
  StepFn fn = StepOf(id, s.mode);
  int result = fn ? fn(n, flag, req, &out) : (out = kOutEnd, 0);
  while (out == kOutSwitch) {
    s.mode = ModeOf(*s.cmd);
    fn = StepOf(id, s.mode);
    result = fn ? fn(n, 0, nullptr, &out) : (out = kOutEnd, 0);
  }
  if (out == kOutEnd) {
    n.Leave(kOutEnd);
    c.End(true);
    if (id == kDefVia) SigDefViaNoUpdate_NoRemoval(0, 0);
  }
  return result;
}

int Run(CmdId id, const FuncTblRec* row, int flag, DinRequest* req) {
  const NoCommand& cmd = kCommands[id];
  return CmdCall(
      flag, req,
      [&](DDMContext* ctx) {
        if (id != kLine) {
          const bool uses = ctx && DDM_GetDefViaUse(ctx);
          if (uses != cmd.defVia) {
            if (!FUNC_Begin(row)) return 0;
            SHELL_Port().ViewMessageBox(SHELL_Port().ViewWindow(),
                                        cmd.defVia ? "定義ＶＩＡ未使用モードであるため、実行ができません"
                                                   : "定義ＶＩＡ使用モードであるため、実行ができません",
                                        cmd.defVia ? "定義Ｖ番号更新" : "ＶＩＡ番号更新", plat::MB_OK);
            FUNC_End(row);
            return 0;
          }
        }
        if (!FUNC_Begin(row)) return 0;
        // What a run keeps between its steps: its run's (FUNC_RunState).
        NoState& s = FUNC_RunState<NoState>(row);
        s.cmd = &cmd;
        if (id == kDefVia) SigDefViaNoUpdate_NoRemoval(0, 1);
        SHELL_Port().SetButtonBarDataKind(BAR_DATA_LINES);
        FigPanelShow(ctx, cmd.panel);
        s.mode = ModeOf(cmd);
        if (ctx) FUNC_CursorJump(ctx);
        FigCmd c{row, s.depth, ctx, SHELL_Port().ViewWindow()};
        return Dispatch(id, s, c, 0, req);
      },
      [&](DDMContext* ctx) {
        NoState& s = FUNC_RunState<NoState>(row);
        FigCmd c{row, s.depth, ctx, SHELL_Port().ViewWindow()};
        return Dispatch(id, s, c, 1, req);
      });
}

}  // namespace

int CMD_DefViaNoUpdateVia(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kDefVia, row, flag, req); }
int CMD_DefViaNoUpdateFigVia(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run(kDefFigVia, row, flag, req);
}
int CMD_DefViaNoUpdatePin(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kDefPin, row, flag, req); }
int CMD_LineNoUpdate(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kLine, row, flag, req); }
int CMD_ViaNoUpdateVia(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kVia, row, flag, req); }
int CMD_ViaNoUpdatePin(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kPin, row, flag, req); }
