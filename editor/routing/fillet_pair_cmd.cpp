// The pair fillet: the corners of two paired traces rounded together. The
// designer picks where each trace's chain starts and ends (first trace,
// second trace, first trace's end, second trace's end), confirms, and the
// two chains get concentric fillets. Back after a pair undoes it once asked.
//
// NOTES ON THE DESIGN
// (1) The run's state block (FUNC_RunState): the condition, six selection lists (the four
//     picks and the two chains), the two nets, the step and whether the last
//     pair can be undone.
// (2) Steps 0 to 4 stack their requests: 0 the first start pick (the
//     command's own request, also step 5 after a pair was made), 1 to 3 the
//     further picks, 4 the confirmation; step 6 the undo question above
//     step 5's request.
// (3) Strings of a picked net that continue each other are joined first (the
//     other members are told to do the same) and the pick is caught again on
//     the joined string.
// (4) The catch passes over the segments already picked (they are marked in
//     use), so a second pick on a picked segment finds nothing: after the
//     first pick an empty catch is refused with a beep, as a pick on the
//     other pick's segment is.
// (5) The picks and chains are only marked (the signal kind's marker), not
//     held: nothing is locked while the designer picks. The rounding holds
//     both chains in an edit batch, marked in use; its end unmarks them and
//     repaints the whole view. The batch is a kept commit holding the
//     rounding's way back (both chains' fillets cancelled): "Y" to the undo
//     question takes it back.
#include <cstring>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/display/display_context.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/fillet_cancel.h"
#include "core/editops/pair_fillet.h"
#include "core/nets/net_sts_clear.h"
#include "core/nets/sig_string_join.h"
#include "core/select/chain_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/select_obj.h"
#include "core/select/sig_segment_catch.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_panels.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_corner_panels.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

enum Step : int { kA1 = 0, kB1 = 1, kA2 = 2, kB2 = 3, kConfirm = 4, kDone = 5, kUndoAsk = 6 };
enum List : int { kListA1, kListB1, kListA2, kListB2, kChainA, kChainB, kLists };

// A pick or chain marked in use and highlighted, drawn by the next repaint;
// the chains marked in use alone while they are rounded.
constexpr SigMarks kPicked{SigMarker::kSelect, 1, 1, 0};
constexpr SigMarks kRounding{SigMarker::kSelect, 1, 0, 0};

struct PairState {
  int step = kA1;
  SelCondition* cond = nullptr;
  SelectObj* lists[kLists] = {};
  int32_t netA = 0, netB = 0;
  bool done = false;
  EditBatch rounded;  // the last pair rounded, kept for its take back
};
// What a run keeps between its steps: its run's (FUNC_RunState).
PairState& StateOf(const FigCmd& c) { return FUNC_RunState<PairState>(c.row); }

bool SameSegment(const SelectObj* a, const SelectObj* b) {
  if (!a || !b || a->grpNum < 1 || b->grpNum < 1 || !a->grp[0] || !b->grp[0]) return false;
  if (a->grp[0]->count < 1 || b->grp[0]->count < 1) return false;
  const SelectGrpData &x = a->grp[0]->data[0], &y = b->grp[0]->data[0];
  return x.pageNo == y.pageNo && x.index == y.index && x.pointIndex == y.pointIndex;
}

int32_t Entries(const SelectObj* chain) {
  return chain && chain->grpNum > 0 && chain->grp[0] ? chain->grp[0]->count : 0;
}

struct Pair {
  FigCmd& c;
  PairState& s = StateOf(c);

  FmtXY Tolerance() const { return RouteTolerance(c); }
  void Mark(int list, bool on) {
    if (!s.lists[list]) return;
    if (on) SigEditKind::Mark(c.ctx, c.view, s.lists[list], kPicked);
    else SigEditKind::ClearMarks(c.ctx, c.view, s.lists[list], kPicked);
  }
  void Free(int list) {
    if (s.lists[list]) DDM_SelectObjFree(c.ctx, s.lists[list]);
    s.lists[list] = nullptr;
  }
  void FreeAll() {
    s.rounded = EditBatch();
    for (int i = 0; i < kLists; ++i) {
      Mark(i, false);
      Free(i);
    }
  }
  void Refuse() const { c.Beep(plat::MB_ICONINFORMATION); }
  int32_t NetOf(const SelectObj* sel) const {
    int32_t net = 0, phys = 0;
    DDM_NetSelDataNetno(c.ctx, sel, 0, 0, &net, &phys, nullptr, nullptr);
    return net;
  }
  SelectObj* CatchAt(FmtXY p) {
    const FmtXY tol = Tolerance();
    return DDM_NetLineAndRCatch(c.ctx, s.cond, p.x, p.y, tol.x, tol.y);
  }

  StepNext Start() {
    s.step = kA1;
    c.Push(DIN_REQ_POINT, PROMPT_PAIR1_START, kA1);
    FigPanel_Show(c.ctx, kSigPairFilletPanelNo);
    for (SelectObj*& l : s.lists) l = nullptr;
    s.done = false;
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    DDM_NetStsClear(c.ctx, 0x80000000u);
    return StepNext::kStay;
  }

  // A start pick of a trace: its net's strings joined first, the pick
  // caught again on the joined data and marked. Null when nothing is there.
  SelectObj* StartPick(FmtXY p, int32_t* net) {
    SelectObj* first = CatchAt(p);
    if (!first) {
      if (s.step != kA1) Refuse();
      return nullptr;
    }
    *net = NetOf(first);
    DDM_SelectObjFree(c.ctx, first);
    if (DDM_MargeOneSigString(c.ctx, *net)) SigEditKind::StringsJoined(*net);
    std::memset(s.cond->cursor, 0, sizeof s.cond->cursor);
    SelectObj* again = CatchAt(p);
    if (!again) c.Beep(plat::MB_ICONERROR);
    return again;
  }

  // The chain from the start pick to the end pick of one trace; null (after
  // a beep) when there is none or a via or pin sits on it.
  SelectObj* ChainOf(int start, int end, int32_t net) {
    FmtXY a{}, z{};
    int32_t status = 0;
    SelectObj* chain = DDM_SigChaineDataCatch(c.ctx, s.lists[start], s.lists[end], 0, 1, &a, &z, &status);
    if (!chain) {
      c.Beep(plat::MB_ICONERROR);
      return nullptr;
    }
    if (Entries(chain) == 0 || DDM_CheckViaPinExistSigLine(c.ctx, static_cast<int16_t>(net), chain)) {
      c.Beep(plat::MB_ICONERROR);
      DDM_SelectObjFree(c.ctx, chain);
      return nullptr;
    }
    return chain;
  }

  int Pick(DinRequest* req) {
    const FmtXY p = FigSnapPoint(req);
    DIN_DropLastItem(req);
    switch (s.step) {
      case kDone:
      case kA1: {
        FreeAll();
        s.step = kA1;
        if (SelectObj* a = StartPick(p, &s.netA)) {
          s.lists[kListA1] = a;
          Mark(kListA1, true);
          s.step = kB1;
          c.Push(DIN_REQ_POINT, PROMPT_PAIR2_START, kB1);
        }
        return 0;
      }
      case kB1: {
        SelectObj* b = StartPick(p, &s.netB);
        if (!b) return 0;
        if (SameSegment(b, s.lists[kListA1])) {
          Refuse();
          DDM_SelectObjFree(c.ctx, b);
          return 0;
        }
        s.lists[kListB1] = b;
        Mark(kListB1, true);
        s.step = kA2;
        c.Push(DIN_REQ_POINT, PROMPT_PAIR1_END, kA2);
        return 0;
      }
      case kA2:
      case kB2: return EndPick(p);
      default: return 0;
    }
  }

  int EndPick(FmtXY p) {
    const bool first = s.step == kA2;
    const int start = first ? kListA1 : kListB1, end = first ? kListA2 : kListB2;
    const int32_t net = first ? s.netA : s.netB;
    SelectObj* e = CatchAt(p);
    if (!e) {
      Refuse();
      return 0;
    }
    if (NetOf(e) != net || SameSegment(e, s.lists[start])) {
      Refuse();
      DDM_SelectObjFree(c.ctx, e);
      return 0;
    }
    s.lists[end] = e;
    SelectObj* chain = ChainOf(start, end, net);
    if (!chain) {
      Free(end);
      return 0;
    }
    if (first) {
      s.lists[kChainA] = chain;
      Mark(kChainA, true);
      s.step = kB2;
      c.Push(DIN_REQ_POINT, PROMPT_PAIR2_END, kB2);
      return 0;
    }
    if (Entries(chain) != Entries(s.lists[kChainA])) {
      c.Beep(plat::MB_ICONERROR);
      SHELL_Port().ViewMessageBox(c.view, "指定されたペア配線の本数が異なります。", "ペア配線", plat::MB_OK);
      DDM_SelectObjFree(c.ctx, chain);
      Free(kListB2);
      return 0;
    }
    s.lists[kChainB] = chain;
    Mark(kChainB, true);
    s.step = kConfirm;
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
    return 0;
  }

  // Closes the requests above the command's own one.
  void BackToStart() {
    while (c.depth > 1) c.CloseTop();
  }

  void Round() {
    SHELL_Port().SetCursorKind(2);
    SHELL_Port().SetStatusText(RouteText("処理中です").c_str());
    Mark(kChainA, false);
    Mark(kChainB, false);
    s.rounded = EditBatch(c.view);
    EditBatch& batch = s.rounded;
    SigEditKind& sig = batch.Kind<SigEditKind>();
    sig.HoldQuiet(c.ctx, c.view, s.lists[kChainA], kRounding);
    sig.HoldQuiet(c.ctx, c.view, s.lists[kChainB], kRounding);
    int status = 0;
    const int32_t radius = dtol(SigLoad(SigRoute_Settings()->filletMm) * kUnitsPerMm);
    const int ok = DDM_SigCEditPairFillet(c.ctx, c.view, s.lists[kChainA], s.lists[kChainB], radius, &status);
    SHELL_Port().SetCursorKind(0);
    BackToStart();
    if (!ok) {
      batch.Commit(c.ctx);
      c.Beep(plat::MB_ICONERROR);
      SHELL_Port().ViewMessageBox(c.view, "R付けできませんでした", "ペアR付け", plat::MB_OK);
      FreeAll();
      s.step = kA1;
      return;
    }
    batch.Kind<EditInverseKind>().Record([&st = s, view = c.view](DDMContext* ctx) {
      DDM_SigCEditFilletPairCancel(ctx, view, st.lists[kChainA], 1);
      DDM_SigCEditFilletPairCancel(ctx, view, st.lists[kChainB], 1);
    });
    batch.RepaintWhole();
    batch.CommitKept(c.ctx);
    SigReportNetLength(0, 0);
    s.step = kDone;
    s.done = true;
  }

  // "Y" to the undo question: the rounding's batch taken back, the view
  // repainted whole.
  void TakeBack() {
    s.rounded.RepaintWhole();
    s.rounded.TakeBack(c.ctx);
    FreeAll();
    c.CloseTop();
    s.step = kA1;
    s.done = false;
  }

  int Click(bool yes) {
    if (s.step == kConfirm) {
      if (yes) {
        Round();
        return 0;
      }
      Mark(kChainB, false);
      Free(kChainB);
      Free(kListB2);
      Mark(kListB1, true);
      c.CloseTop();
      s.step = kB2;
      return 0;
    }
    if (s.step == kUndoAsk) {
      if (yes) {
        TakeBack();
        return 0;
      }
      s.done = false;
      c.CloseTop();
      FreeAll();
      s.step = kA1;
    }
    return 0;
  }

  void Leave() {
    FreeAll();
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
    s.step = kA1;
    s.done = false;
  }

  StepNext Back() {
    switch (s.step) {
      case kA1: return StepNext::kEnd;
      case kB1:
        Mark(kListA1, false);
        Free(kListA1);
        break;
      case kA2:
        Mark(kListB1, false);
        Free(kListB1);
        break;
      case kB2:
        Mark(kChainA, false);
        Free(kChainA);
        Free(kListA2);
        Mark(kListA1, true);
        break;
      case kConfirm:
        Mark(kChainB, false);
        Free(kChainB);
        Free(kListB2);
        Mark(kListB1, true);
        break;
      case kDone:
        s.step = kUndoAsk;
        c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kUndoAsk);
        return StepNext::kStay;
      default: return StepNext::kStay;
    }
    c.CloseTop();
    --s.step;
    return StepNext::kStay;
  }

};

// The command keeps its step in its state: one declaration answers every
// request. Terminate ends it at the first pick only.
StepCommand PairCommand() {
  StepCommand d;
  d.steps = {{.step = kStepAny,
              .input = StepOn(&Pair::Pick),
              .yes = StepWith<Pair>([](Pair& r, const StepAns&) { r.Click(true); }),
              .no = StepWith<Pair>([](Pair& r, const StepAns&) { r.Click(false); }),
              .back = StepAs<Pair>([](Pair& r, const StepAns&) { return r.Back(); }),
              .terminate = [](StepCmd& c, const StepAns&) {
                return StateOf(c).step == kA1 ? StepNext::kEnd : StepNext::kStay;
              },
              .mayClose = [](StepCmd& c) { return StateOf(c).step == kA1; }}};
  d.start = [](StepCmd& c, int) { return Pair{c}.Start(); };
  d.finish = [](StepCmd& c) { Pair{c}.Leave(); };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

int CMD_SigFilletPair(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = PairCommand();
  return StepCommandCall(row, flag, req, cmd);
}
