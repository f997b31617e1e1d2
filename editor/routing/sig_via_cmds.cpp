// Signal via delete and move, one via at a time with one step back, and the
// conversion of every net's signal data into figure data.
//
// NOTES ON THE DESIGN
// (1) A via joining lines on two or more levels changes layers: it is left
//     to the corner commands, both commands refuse it.
// (2) The delete's finish or back at its confirmation is a "no": the via is
//     unmarked and released to the other members before the command ends,
//     so it is never left in use or locked.
// (3) The move takes the via together with the rats ends and the line ends
//     on its pad: moving the via record alone would leave its lines behind.
// (4) Each edit goes through its batch (signal kind): the pick holds the via
//     (marks, locks); a "no" or a refused move ends the batch (unmarked,
//     sent with its release). A deletion keeps its batch open while the
//     command waits for the next pick, so that back takes it back (the via
//     restored by the delete's own reverse call, then sent with its
//     release); the next pick or the end commits it. A move ends its batch
//     at once (the via released); back then reverses the move in a batch
//     that follows the via without holding it, so no second release goes
//     out for it.
#include <algorithm>
#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/sig_cmove.h"
#include "core/editops/sig_cmove_rubber.h"
#include "core/editops/sig_via_delete.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_maintenance.h"
#include "core/nets/route_end_checks.h"
#include "core/nets/sig_net_display.h"
#include "core/nets/sig_to_fig.h"
#include "core/select/net_sel_inuse.h"
#include "core/select/net_sel_netno.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/select/via_catch.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"
#include "editor/figure/fig_command.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_strips.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr int kPick = 0, kSecond = 1;
constexpr uint32_t kPageCodeNetGroups = 0x3030;

void FreeSel(DDMContext* ctx, SelectObj*& sel) {
  if (sel) DDM_SelectObjFree(ctx, sel);
  sel = nullptr;
}

// The displayed via under the point that no other member holds.
SelectObj* CatchVia(DDMContext* ctx, SelCondition* cond, FmtXY at) {
  int32_t locked = 0;
  SelectObj* sel = DDM_SigDispViaNotLockCatch(ctx, cond, at.x, at.y, &locked);
  if (sel && DDM_GetSelectGrpNum(ctx, sel) > 0 && DDM_GetSelectGrpDataNum(ctx, sel, 0) > 0) return sel;
  FreeSel(ctx, sel);
  return nullptr;
}

// ---- delete --------------------------------------------------------------------

// What a run keeps between its steps: its run's (FUNC_RunState).
struct DelState {
  SelCondition* cond = nullptr;
  SelectObj* via = nullptr;
  SelectObj* oldRats = nullptr;
  SelectObj* newRats = nullptr;
  int deleted = 0;
  EditBatch batch;  // the via picked, or deleted and not yet given up
};

constexpr SigMarks kViaPicked{SigMarker::kNet, 1, 1, 1};
constexpr SigMarks kRatsShown{SigMarker::kNet, 0, 0, 1};

struct Delete {
  FigCmd& c;
  DelState& s = FUNC_RunState<DelState>(c.row);

  void FreeAll() {
    FreeSel(c.ctx, s.via);
    FreeSel(c.ctx, s.oldRats);
    FreeSel(c.ctx, s.newRats);
  }
  SigEditKind& Sig() { return s.batch.Kind<SigEditKind>(); }
  // The via unmarked and sent to the other members with its unlock.
  void GiveBack() { s.batch.Commit(c.ctx); }

  StepNext Start() {
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    s.deleted = 0;
    s.via = s.oldRats = s.newRats = nullptr;
    c.Push(DIN_REQ_POINT, PROMPT_SIG_VIA_DELETE, kPick);
    return StepNext::kStay;
  }

  void Pick(FmtXY at) {
    // An earlier deletion can no longer be taken back.
    s.batch.Commit(c.ctx);
    s.deleted = 0;
    FreeAll();
    s.via = CatchVia(c.ctx, s.cond, at);
    if (!s.via) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    s.batch = EditBatch(c.view);
    Sig().Hold(c.ctx, c.view, s.via, kViaPicked, SigSend::kRecords);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_DELETE, kSecond);
  }

  void Yes() {
    const int levels = DDM_SigLineExistCheck_InVia(c.ctx, s.via);
    if (levels < 2) {
      DDM_SigViaDelete(c.ctx, s.batch, s.via, 1);
      s.deleted = 1;
      if (levels == 0) {
        DDM_SigViaDel_RatsUpdate(c.view, c.ctx, s.batch, s.via, &s.oldRats, &s.newRats, 1);
        SigEditKind::ClearMarks(c.ctx, c.view, s.oldRats, kRatsShown);
        SigEditKind::ClearMarks(c.ctx, c.view, s.newRats, kRatsShown);
      }
      Sig().Unmark(c.ctx, 0);
    } else {
      c.Beep(plat::MB_ICONINFORMATION);
      SHELL_Port().ViewMessageBox(c.view, "このＶＩＡは信号線と接続しているため削除できません", "ＶＩＡ削除",
                                  plat::MB_ICONERROR);
      s.deleted = 0;
      GiveBack();
    }
    c.CloseTop();
  }

  void No() {
    GiveBack();
    FreeAll();
    s.deleted = 0;
    c.CloseTop();
  }

  void Undo() {
    DDM_SigViaDelete(c.ctx, s.batch, s.via, 0);
    DDM_SigViaDel_RatsUpdate(c.view, c.ctx, s.batch, s.via, &s.oldRats, &s.newRats, 0);
    s.batch.TakeBack(c.ctx);
    FreeAll();
    s.deleted = 0;
  }

  void Leave() {
    // A deletion still held ends with its redraw request; else the end asks
    // for one of its own.
    if (s.batch.Empty()) s.batch.Kind<SigEditKind>().Carried(true);
    s.batch.Commit(c.ctx);
    FreeAll();
    s.deleted = 0;
    DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
  }
};

// The point of the request, its item taken off.
FmtXY SnapAt(DinRequest* req) {
  const FmtXY at = FigSnapPoint(req);
  DIN_DropLastItem(req);
  return at;
}

StepCommand DeleteCommand() {
  // Finish or back at the question declines it and ends.
  const StepHook declineAndEnd = StepAs<Delete>([](Delete& r, const StepAns&) {
    r.No();
    return StepNext::kEnd;
  });
  StepCommand d;
  d.steps = {{.step = kPick,
              .input = StepWith<Delete>([](Delete& r, const StepAns& a) { r.Pick(SnapAt(a.req)); }),
              // Back takes the last deletion back, else ends.
              .back = StepAs<Delete>([](Delete& r, const StepAns&) {
                if (!r.s.deleted) return StepNext::kEnd;
                r.Undo();
                return StepNext::kStay;
              }),
              .closable = 1},
             {.step = kSecond,
              .yes = StepOn(&Delete::Yes),
              .no = StepOn(&Delete::No),
              .finish = declineAndEnd,
              .back = declineAndEnd,
              .closable = 0}};
  d.start = [](StepCmd& c, int) { return Delete{c}.Start(); };
  d.finish = [](StepCmd& c) { Delete{c}.Leave(); };
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

// ---- move ----------------------------------------------------------------------

// What a run keeps between its steps: its run's (FUNC_RunState).
struct MoveState {
  SelCondition* cond = nullptr;
  SelectObj* sel = nullptr;  // the via, then the rats ends and line ends on it
  FmtXY from{}, to{};
  int moved = 0;
  bool rtCheck = false;
  EditBatch batch;  // the via picked, or put back after a move
};

// The via and the line ends at its corner highlighted, drawn by the next
// repaint.
constexpr SigMarks kViaCaught{SigMarker::kCorner, 0, 1, 0};

// The text of a refused move, empty for a result without one (UTF-8).
std::string MoveRefusal(DDMContext* ctx, int result) {
  if (result == kCMoveTaperBroken) return "テーパーデータが更新できません。";
  if (result == -54) return "非導通フラッシュと接続";
  if (result == kCMoveTooShort) return "ライン長が指定値未満になるものがあります。";
  if (result >= -17 && result <= -13) return "ネット番号が違います。";
  if (result == -12 || result == -11) {
    char text[256] = {};
    SigRouteErrorText(ctx, result, text);
    return plat::FromSjis(text);
  }
  return {};
}

struct MoveVia {
  FigCmd& c;
  MoveState& s = FUNC_RunState<MoveState>(c.row);
  SigRouteSettings set = SigRouteSnapshot(*SigRoute_Settings());

  void RtClear() {
    if (s.rtCheck) SigClearRtDrcError();
  }
  void RtShow() {
    if (s.rtCheck) SigShowRtDrcMessage();
  }
  // The via and what moves with it unmarked and sent with their release.
  void GiveBack() { s.batch.Commit(c.ctx); }

  // What moves with the via: the rats ends at its centre and the line ends
  // in its pad on each level it has one.
  SelectObj* WithEnds(SelectObj* via) {
    const FmtXY at = DDM_GetSelViaPoint(c.ctx, via, 0, 0);
    int32_t net = 0, word = 0;
    DDM_NetSelDataNetno(c.ctx, via, 0, 0, &net, &word, nullptr, nullptr);
    SelectObj* list = DDM_SamePointRatsEndCatch(c.ctx, at.x, at.y, net, 0, 0, via);
    std::vector<int32_t> apertures(kAptNoTblEntries, 0);
    DDM_Get_AptNoTbl(c.ctx, 0, DDM_GetSelViaViano(c.ctx, via, 0, 0), apertures.data());
    DataPH* levels = DDM_Open_LevelTable(c.ctx);
    const int32_t last = std::min(levels ? TLV_Get_Level_UseNum(levels) : 0, kAptNoTblEntries - 1);
    for (int16_t n = 1; list && n <= last; ++n) {
      if (apertures[n] <= 0) continue;
      int32_t status = 0;
      list = DDM_SamePadStringPointCatch(c.ctx, at.x, at.y, net, n, apertures[n], 0, 0, list, &status);
    }
    return list;
  }

  StepNext Start() {
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    s.sel = nullptr;
    s.moved = 0;
    s.rtCheck = set.routeMode >= kSigRouteModeDrc;
    RtClear();
    c.Push(DIN_REQ_POINT, PROMPT_SIG_VIA_MOVE, kPick);
    return StepNext::kStay;
  }

  void Pick(FmtXY at) {
    s.moved = 0;
    FreeSel(c.ctx, s.sel);
    SelectObj* via = CatchVia(c.ctx, s.cond, at);
    if (!via) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    if (DDM_SigLineExistCheck_InVia(c.ctx, via) > 1) {
      FreeSel(c.ctx, via);
      c.Beep(plat::MB_ICONINFORMATION);
      SHELL_Port().ViewMessageBox(c.view,
                                  "このＶＩＡは信号線と接続しているため移動できません\n\n"
                                  "信号線コーナー移動アプリをご使用ください",
                                  "ＶＩＡ移動", plat::MB_ICONERROR);
      return;
    }
    s.from = DDM_GetSelViaPoint(c.ctx, via, 0, 0);
    s.sel = WithEnds(via);
    if (!s.sel) {
      c.Beep(plat::MB_ICONERROR);
      return;
    }
    s.batch = EditBatch(c.view);
    s.batch.Kind<SigEditKind>().Hold(c.ctx, c.view, s.sel, kViaCaught, SigSend::kRecords);
    RubberList* band =
        DDM_SigCMoveMakeRubber(c.ctx, nullptr, 1, set.rubberClr ? set.rubberClrMm : 0.0, s.sel, s.from.x, s.from.y);
    c.Push(DIN_REQ_POINT, PROMPT_MOVE_TO, kSecond, 0, band, &s.from);
  }

  void Target(FmtXY at) {
    DDM_SigString_Hidden(c.ctx, c.view, s.sel, 1, 0);
    s.to = at;
    RtClear();
    int32_t pin = 0, via = 0;
    const int r = DDM_SigCMoveDataMove(c.ctx, c.view, s.sel, s.from.x, s.from.y, s.to.x, s.to.y, 0, s.rtCheck ? 1 : 0,
                                       &pin, &via);
    DDM_SigString_Hidden(c.ctx, c.view, s.sel, 0, 1);
    GiveBack();
    if (r >= 0) {
      c.CloseTop();
      RtShow();
      s.moved = 1;
    } else {
      c.Beep(plat::MB_ICONERROR);
      const std::string text = MoveRefusal(c.ctx, r);
      if (!text.empty()) SHELL_Port().ViewMessageBox(c.view, text, "警　告", plat::MB_ICONINFORMATION);
    }
  }

  void Undo() {
    RtClear();
    int32_t pin = 0, via = 0;
    s.batch = EditBatch(c.view);
    s.batch.Kind<SigEditKind>().Follow(c.ctx, c.view, s.sel, kViaCaught);
    DDM_SigCMoveDataMove(c.ctx, c.view, s.sel, s.to.x, s.to.y, s.from.x, s.from.y, 1, s.rtCheck ? 1 : 0, &pin, &via);
    RtShow();
    s.batch.Commit(c.ctx);
    FreeSel(c.ctx, s.sel);
    s.moved = 0;
  }

  // The via being moved given up: the destination prompt closes.
  void Cancel() {
    GiveBack();
    FreeSel(c.ctx, s.sel);
    c.CloseTop();
  }

  void Leave() {
    GiveBack();
    FreeSel(c.ctx, s.sel);
    s.moved = 0;
    DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
  }

  // Back takes the last move back; else it gives up the via being moved or
  // ends.
  StepNext Back(int step) {
    if (s.moved) Undo();
    else if (step == kSecond) Cancel();
    else return StepNext::kEnd;
    return StepNext::kStay;
  }
  // Finish keeps the last move; at the destination it gives up the via
  // being moved, else it ends.
  StepNext Finish(int step) {
    if (s.moved) {
      FreeSel(c.ctx, s.sel);
      s.moved = 0;
    }
    if (step != kSecond) return StepNext::kEnd;
    Cancel();
    return StepNext::kStay;
  }
};

StepCommand MoveViaCommand() {
  const StepHook back = StepAs<MoveVia>([](MoveVia& r, const StepAns& a) { return r.Back(a.step); });
  const StepHook finish = StepAs<MoveVia>([](MoveVia& r, const StepAns& a) { return r.Finish(a.step); });
  StepCommand d;
  d.steps = {{.step = kPick,
              .input = StepWith<MoveVia>([](MoveVia& r, const StepAns& a) { r.Pick(SnapAt(a.req)); }),
              .finish = finish,
              .back = back,
              .closable = 1},
             {.step = kSecond,
              .input = StepWith<MoveVia>([](MoveVia& r, const StepAns& a) { r.Target(SnapAt(a.req)); }),
              .finish = finish,
              .back = back,
              .closable = 0}};
  d.start = [](StepCmd& c, int) { return MoveVia{c}.Start(); };
  d.finish = [](StepCmd& c) { MoveVia{c}.Leave(); };
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

// Every net's routing turned into figure lines within the start: the
// command ends there, leaving the button bar's data kind as it was.
StepCommand SigToFigCommand() {
  StepCommand d;
  d.start = [](StepCmd& c, int) {
    if (!c.ctx) return StepNext::kEnd;
    SelCondition* cond = DDM_CleateSelCondition(c.ctx, nullptr, kPageCodeNetGroups, 0, 0, 0, nullptr, nullptr, 0);
    while (SelectObj* grp = cond ? DDM_GetNextNetGrpData(c.ctx, cond) : nullptr) {
      DDM_SigToFig(SHELL_Port().MainWindow(), c.ctx, EditSink_Members(), grp);
      DDM_SelectObjFree(c.ctx, grp);
    }
    DDM_DelSelCondition(c.ctx, cond);
    PDL_ACT_EdtBit_SignalOnOff(0);
    DDM_NetGroupInitial(c.ctx);
    return StepNext::kEnd;
  };
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kStepKeepDataKind;
  d.cursorJump = false;
  return d;
}

}  // namespace

int CMD_SigViaDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = DeleteCommand();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_SigViaMove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = MoveViaCommand();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_SigToFigLine(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = SigToFigCommand();
  return StepCommandCall(row, flag, req, cmd);
}
