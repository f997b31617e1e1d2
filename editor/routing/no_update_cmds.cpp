// The number-update commands: picked signal vias, figure vias or part pins
// take a new defined-via number, signal vias or pins a new via number, and
// signal-line sections a new line number, after a confirmation.
//
// NOTES ON THE DESIGN
// (1) The panel's pick modes (1 single, 2 box, 3 chain, 4 whole net) are
//     the step base's modes: a mode change starts the panel's mode afresh.
//     Every mode but the chain shares one pair of steps.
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
  NoState& s = FUNC_RunState<NoState>(c.row);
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

  void Start(int mode) {
    s.mode = mode;
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, s.mode == 3 ? kPageCodeSigString : 0, 0, 0, 0, nullptr, nullptr,
                                    0);
    c.Push(s.mode == 2 ? DIN_REQ_BOX : DIN_REQ_POINT, Prompt(), kPick);
  }
  // Ends the sub-mode: the pick given back, the condition and the requests
  // gone.
  void Leave() {
    if (pick.Holding()) {
      pick.Release();
      Enable(1);
    }
    FreeFirst();
    DropCondition();
    c.CloseAll();
  }

  // ---- single, box and whole net ----
  void Pick(DinRequest* req) {
    const FmtXY a = FigCursorPoint(req, 1), b = s.mode == 2 ? FigCursorPoint(req, 2) : a;
    DIN_DropLastItem(req);
    if (s.mode == 2) DIN_DropLastItem(req);
    Refresh();
    if (pick.Catch(a, b)) {
      Enable(0);
      c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
    }
  }
  void Confirmed(bool yes) {
    if (yes) pick.Change();
    pick.Release();
    Enable(1);
    c.CloseTop();
  }
  // Back at the box's pick gives its first corner back, else ends.
  StepNext BackAtPick(DinRequest* req) {
    if (s.mode != 2 || DIN_GetItemCount(req) == 0) return StepNext::kEnd;
    DIN_DropLastItem(req);
    return StepNext::kStay;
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
  void ChainConfirmed(bool yes) {
    if (yes) pick.Change();
    pick.Release();
    FreeFirst();
    Enable(1);
    c.CloseTop();
    c.CloseTop();
  }
  // The first pick given back (it is not held: nothing is released for it).
  void DropFirst() {
    FreeFirst();
    Enable(1);
    c.CloseTop();
  }
  void Finish(CmdId id) {
    if (s.first) Enable(1);
    Leave();
    if (id == kDefVia) SigDefViaNoUpdate_NoRemoval(0, 0);
  }
};

constexpr int kChainMode = 3;

// The chain's steps (first pick, second pick, confirmation), then those of
// every other pick mode (pick, confirmation). A confirmation is answered by
// its click only; the chain's second pick and the other confirmations end
// the command on finish.
std::vector<StepDecl> NoSteps() {
  const auto confirmed = [](bool yes) {
    return StepWith<NoCmd>([yes](NoCmd& r, const StepAns& a) {
      if (a.step == kChainConfirm) r.ChainConfirmed(yes);
      else r.Confirmed(yes);
    });
  };
  return {
      {.step = kPick, .mode = kChainMode, .input = StepOn(&NoCmd::FirstPick), .closable = 1},
      {.step = kConfirm,
       .mode = kChainMode,
       .input = StepOn(&NoCmd::SecondPick),
       .back = StepOn(&NoCmd::DropFirst),
       .closable = 1},
      {.step = kChainConfirm,
       .mode = kChainMode,
       .yes = confirmed(true),
       .no = confirmed(false),
       .finish = StepStay,
       .back = StepStay,
       .terminate = StepStay,
       .closable = 0},
      {.step = kPick,
       .input = StepOn(&NoCmd::Pick),
       .back = StepAs<NoCmd>([](NoCmd& r, const StepAns& a) { return r.BackAtPick(a.req); }),
       .closable = 1},
      {.step = kConfirm,
       .yes = confirmed(true),
       .no = confirmed(false),
       .back = [](StepCmd&, const StepAns&) { return StepNext::kEnd; },
       .terminate = StepStay,
       .closable = 0},
  };
}

bool Known(CmdId id, int mode) { return mode == 1 || mode == 2 || (id == kLine && (mode == 3 || mode == 4)); }

StepCommand NoCommandSteps(CmdId id) {
  StepCommand d;
  d.steps = NoSteps();
  d.mode = [id] { return ModeOf(kCommands[id]); };
  d.begin = [id](StepCmd& c) {
    FUNC_RunState<NoState>(c.row).cmd = &kCommands[id];
    if (id == kDefVia) SigDefViaNoUpdate_NoRemoval(0, 1);
    FigPanelShow(c.ctx, kCommands[id].panel);
  };
  d.start = [id](StepCmd& c, int mode) {
    if (!Known(id, mode)) return StepNext::kEnd;
    NoCmd{c}.Start(mode);
    return StepNext::kStay;
  };
  d.finish = [id](StepCmd& c) { NoCmd{c}.Finish(id); };
  // A mode change reaches the chain at its first pick only.
  d.panelChange = [](StepCmd& c, const StepAns& a) {
    if (a.mode == kChainMode && a.step != kPick) return StepNext::kStay;
    NoCmd{c}.Leave();
    return StepNext::kRestart;
  };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

// A command that needs the other defined-via use begins, says why it
// cannot run and ends.
bool Refused(CmdId id, const FuncTblRec* row) {
  if (id == kLine) return false;
  const NoCommand& cmd = kCommands[id];
  return CmdWithDesign([&](DDMContext* ctx) {
           const bool uses = ctx && DDM_GetDefViaUse(ctx);
           if (uses == cmd.defVia) return 0;
           if (!FUNC_Begin(row)) return 1;
           SHELL_Port().ViewMessageBox(SHELL_Port().ViewWindow(),
                                       cmd.defVia ? "定義ＶＩＡ未使用モードであるため、実行ができません"
                                                  : "定義ＶＩＡ使用モードであるため、実行ができません",
                                       cmd.defVia ? "定義Ｖ番号更新" : "ＶＩＡ番号更新", plat::MB_OK);
           FUNC_End(row);
           return 1;
         }) != 0;
}

int Run(CmdId id, const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmds[] = {NoCommandSteps(kDefVia), NoCommandSteps(kDefFigVia), NoCommandSteps(kDefPin),
                                     NoCommandSteps(kLine),   NoCommandSteps(kVia),       NoCommandSteps(kPin)};
  if (flag == 0 && Refused(id, row)) return 0;
  return StepCommandCall(row, flag, req, cmds[id]);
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
