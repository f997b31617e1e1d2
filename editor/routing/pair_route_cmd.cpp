// Pair routing: the handler, the picks, the commit of a pending pair, the
// keys and the option panel (see pair_route_cmd.h).
#include "editor/routing/pair_route_cmd.h"

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch_sig_shown.h"
#include "core/editops/route_commit.h"
#include "core/editops/route_hold.h"
#include "core/editops/sig_place_append.h"
#include "core/editops/sig_place_buffer.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"
#include "editor/routing/pair_geometry.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_strips.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace pair_route {


// Runs pair routing as a stack of requests: a first pick, a second pick, then guide clicks, after
// which the pair waits as pending. Catch gives each picked rats line its own routing buffer and
// TakeNet marks its net in use; the guide clicks fill both buffers, and CommitPending writes them
// into the design at the next first pick or when the pending step ends. Leave drops what is left
// without writing it, so ending the pending step has to commit beforehand. Pointers are cleared as
// they are given back, which lets these paths overlap.
StepNext PairRoute::Start() {
  RouteSteps().End();
  if (RouteActiveLineWidth(c) == 0) RouteWarn(c, "サイズゼロのラインが指定されています");
  if (DDM_GetDefViaUse(c.ctx)) BTNBAR_SetViaKind(2);
  // Assigning a fresh record only forgets the old raw pointers and frees nothing, so the buffers,
  // selections and conditions of an earlier run must already be gone; Leave sees to that.
  s = PairRouteState{};
  s.holdOnFinish = (set.routeMode & kSigRouteModeHold) != 0;
  s.contrast = set.contrast;
  s.rtCheck = set.routeMode >= kSigRouteModeDrc;
  // RtClear does nothing unless rtCheck is set, so it has to follow that assignment.
  RtClear();
  EnvironTable* env = ENV_Of(c.ctx);
  // Read before the lock is zeroed, because Leave writes this value back.
  s.savedLock = env ? ENV_GetLock(env) : 0;
  if (s.savedLock > 0) SetLock(0);
  SigPairEnableLockCtrls(0);
  SigPanel_SetNetName(kPairRoutePanelNo, "");
  SigPanel_SetNetName2(kPairRoutePanelNo, "");
  SigPanel_ShowLength(kPairRoutePanelNo, 0);
  SigPanel_ShowLength2(kPairRoutePanelNo, 0);
  c.Push(DIN_REQ_POINT, PROMPT_RATS_START, kIdle, 0);
  RoutePanel_Show(c.ctx, kPairRoutePanelNo);
  for (SelCondition*& cond : s.cond) cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  return StepNext::kStay;
}

// ---- picking ----

// Catches a rats line for line i at the point; false (nothing kept) when
// nothing usable was caught or no routing buffer could be started.
bool PairRoute::Catch(int i, FmtXY at) {
  PairLine& l = s.line[i];
  const FmtXY tol = RouteTolerance(c);
  SelectObj* sel = DDM_NetRatsCatch(c.ctx, s.cond[i], at.x, at.y, tol.x, tol.y);
  if (!sel) return false;
  FmtXY start{}, far{};
  const bool usable = sel->grpNum >= 1 && sel->grp[0] && sel->grp[0]->count >= 1;
  const int startEnd = usable ? DDM_Makeup_GetSpntEpnt(c.ctx, sel, at.x, at.y, &start, &far) : 0;
  // A startEnd of 0 means no usable end and is passed over silently; only a buffer that cannot be
  // started beeps.
  SigPlaceTmp* buf = startEnd ? DDM_SigPlace_TmpStart(c.ctx) : nullptr;
  if (!buf) {
    if (startEnd) c.Beep(plat::MB_ICONERROR);
    DDM_SelectObjFree(c.ctx, sel);
    return false;
  }
  // The record is replaced only after everything has succeeded, so a failed catch leaves the line
  // as it was. Old pointers are overwritten here, not freed: EndBuffer and Release must have run
  // for the line first.
  l = PairLine{};
  l.sel = sel;
  l.startEnd = startEnd;
  l.buf = buf;
  l.S = l.saved = start;
  l.F = far;
  return true;
}

// The net of line i taken: in use, announced, its routing line active, the
// far-end connection known, the view zoomed onto it with "ＡＳ".
void PairRoute::TakeNet(int i) {
  PairLine& l = s.line[i];
  char name[80] = {}, name2[80] = {};
  DDM_NetSelDataNetno(c.ctx, l.sel, 0, 0, &l.net, &l.phys, name, name2);
  l.shown = EditBatch(c.view);
  l.shown.Kind<SigShownKind>().ShowRoute(c.ctx, c.view, l.sel, SigMarks{SigMarker::kNone, 1, 1, 1},
                                         SigShownKind::Tell::kNothing);
  RouteNetNotice(l.net, true);
  RouteTakeNetLine(c, l.net);
  s.farConnects = DDM_SigPlace_PntConnectChk(c.ctx, l.F.x, l.F.y, l.net, DDM_GetSelLineLevel(c.ctx, l.sel, 0, 0),
                                             DDM_GetSelLineLineNo(c.ctx, l.sel, 0, 0), 0, 1, 1) != 0;
  if (set.autoScale) RouteZoom(c, l.S, l.F);
  SigEnableViaButton(0);
  if (i == 0) {
    SigPanel_SetNetName(kPairRoutePanelNo, name);
    l.baseLen = SigRouteShowNetLength(c.ctx, kPairRoutePanelNo, l.net);
  } else {
    SigPanel_SetNetName2(kPairRoutePanelNo, name);
    // The second net's length is asked for with panel 0 and then written into the pair panel's
    // second field by the next call.
    l.baseLen = SigRouteShowNetLength(c.ctx, 0, l.net);
    SigPanel_ShowLength2(kPairRoutePanelNo, l.baseLen);
  }
  SigReportNetLength(l.net, l.baseLen);
  // baseLen is the net's length at the pick and runLen what routing adds to it; ShowLength passes
  // on both, so runLen has to start from zero with each pick.
  l.runLen = 0;
}

// Serves the idle and the pending step alike. The cursor point is read before its item is dropped,
// and a pending pair is committed before the catch, because Catch overwrites a line record that
// would still own its selection and buffer. A click that catches nothing has therefore still
// committed the pair.
int PairRoute::FirstPick(DinRequest* req) {
  SetIdleStep(kIdle);
  s.endsReached = false;
  const FmtXY at = FigCursorPoint(req);
  DIN_DropLastItem(req);
  CommitPending();
  EnableLevelButtons(1);
  s.n = 0;
  if (!Catch(0, at)) return 0;
  // Other answers the key X at the second pick with this point.
  s.cur = s.line[0].S;
  s.routing = true;
  TakeNet(0);
  c.Push(DIN_REQ_POINT_LOCK, PROMPT_RATS_PAIR, kSecond, 1,
         SigPairRubberLine(c.ctx, nullptr, 0, set.rubberClrMm, s.line[0].F), &at);
  DIN_SetBasePoint(DIN_TopRequest(), s.line[0].S.x, s.line[0].S.y);
  SetLock(0);
  return 0;
}

// A miss leaves this request standing with the first line still held, so the user can simply pick
// again. On success the routing request goes on top, which gives the stack of three that Guide
// later closes twice to get back to the idle request.
void PairRoute::SecondPick(DinRequest* req) {
  const FmtXY at = FigCursorPoint(req);
  DIN_DropLastItem(req);
  if (!Catch(1, at)) return;
  const PairLine &a = s.line[0], &b = s.line[1];
  s.cur = b.S;
  s.lastFar = b.F;
  TakeNet(1);
  c.Push(DIN_REQ_POINT_BASE, PROMPT_ADD_CORNER, kRouting, 1, Band(a.S, b.S), &at);
  EnableLevelButtons(0);
}

// ---- giving back and committing ----

void PairRoute::Release(int i) {
  PairLine& l = s.line[i];
  if (l.sel) {
    l.shown.Commit(c.ctx);
    RouteNetNotice(l.net, false);
    DDM_SelectObjFree(c.ctx, l.sel);
  }
  // A null sel marks the line as given back and makes a second call harmless. The net number stays
  // in the record; BackWhileRouting still reads it after the release.
  l.sel = nullptr;
}

void PairRoute::EndBuffer(int i) {
  if (s.line[i].buf) DDM_SigPlace_TmpEnd(c.ctx, s.line[i].buf);
  s.line[i].buf = nullptr;
}

void PairRoute::FreeHolds(int erase) {
  for (PairLine& l : s.line) {
    int32_t len = 0;
    if (l.hold) DDM_Makeup_FreeHoryuuLine(c.ctx, c.view, l.hold, erase, &len);
    l.hold = nullptr;
    l.holdFlag = false;
  }
}

// Writes the pending pair into the design (when there is one) and gives
// both picks back. The view is drawn again whole: the replaced rats lines
// and the in-use drawing would otherwise stay on it.
void PairRoute::CommitPending() {
  const bool commit = s.line[0].buf && s.line[0].sel;
  if (commit) {
    for (PairLine& l : s.line)
      if (l.sel && l.buf)
        DDM_Makeup_UpdateData(c.ctx, c.view, l.sel, l.startEnd, l.buf, l.holdFlag ? 1 : 0, l.hold, l.F.x, l.F.y);
  }
  // The updates above read the buffers, selections and hold lines, so these are given up only
  // afterwards.
  for (int i = 0; i < 2; ++i) {
    EndBuffer(i);
    Release(i);
  }
  FreeHolds(0);
  if (commit) RouteRepaintWhole(c);
}

// Works from any step, since lines, buffers, holds and conditions that are already null are
// skipped. Nothing is committed here; a pair still in its buffers is lost.
void PairRoute::Leave() {
  RouteSteps().End();
  for (int i = 0; i < 2; ++i) {
    EndBuffer(i);
    Release(i);
  }
  FreeHolds(0);
  s.G.clear(), s.A.clear(), s.B.clear(), s.SA.clear(), s.SB.clear(), s.C.clear();
  for (SelCondition*& cond : s.cond) {
    if (cond) DDM_DelSelCondition(c.ctx, cond);
    cond = nullptr;
  }
  SigEnableViaButton(1);
  EnableLevelButtons(1);
  BTNBAR_SetViaKind(1);
  // Puts back the lock that Start saved, whatever FirstPick, Guide or the steps back have set
  // since.
  SetLock(s.savedLock);
  SigPairEnableLockCtrls(1);
  RouteLock(0);
  s.routing = false;
}

// ---- the answers ----

StepNext PairRoute::Finish(int step) {
  switch (step) {
    case kIdle: return StepNext::kEnd;
    case kSecond:
      EndBuffer(0);
      Release(0);
      EnableLevelButtons(1);
      c.CloseTop();
      s.routing = false;
      return StepNext::kStay;
    case kRouting:
      // When Hold or Complete is refused the routing request is still open with the traces as they
      // were, so the step stays either way.
      if (s.holdOnFinish) {
        Hold(false);
      } else {
        Complete();
      }
      return StepNext::kStay;
    default:
      CommitPending();
      if (ENV_GetNetNameGamenDisp(c.ctx)) {
        SigPanel_ClearNetTip();
        SigPanel_ClearNetTip2();
      }
      return StepNext::kEnd;
  }
}

StepNext PairRoute::Back(DinRequest* req, int step) {
  switch (step) {
    case kIdle:
      if (ENV_GetNetNameGamenDisp(c.ctx)) {
        SigPanel_ClearNetTip();
        SigPanel_ClearNetTip2();
      }
      return StepNext::kEnd;
    case kSecond:
      EndBuffer(0);
      Release(0);
      c.CloseTop();
      SetIdleStep(kIdle);
      EnableLevelButtons(1);
      s.routing = false;
      return StepNext::kStay;
    case kRouting: BackWhileRouting(req); return StepNext::kStay;
    // A pending pair is still only in its buffers, so it can be opened for routing again instead
    // of being committed.
    default: BackToRouting(); return StepNext::kStay;
  }
}

void PairRoute::Panel(DinRequest* req, int step, int control) {
  switch (control) {
    case kRouteAutoScale:
      if (s.routing) RouteZoom(c, s.cur, s.lastFar);
      break;
    case kRouteHoldMode: s.holdOnFinish = (set.routeMode & kSigRouteModeHold) != 0; break;
    case kRouteDrc: s.rtCheck = set.routeMode >= kSigRouteModeDrc; break;
    case kRouteContrast: RouteFollowContrast(c, &s.contrast, set.contrast); break;
    case kRouteClearanceOn:
    case kRouteClearance:
      if (step == kRouting) {
        // With no guide point taken there is no entry n - 1 in A and B, so the band starts from
        // the two picked start points.
        const bool none = s.n == 0;
        FigCmd::SetRubber(req, Band(none ? s.line[0].S : s.A[s.n - 1], none ? s.line[1].S : s.B[s.n - 1]));
      }
      break;
    case kRouteHoldButton:
      if (step == kRouting && s.routing) {
        // The button does the opposite of finishing: with hold as the finishing mode it completes
        // the pair, otherwise it leaves hold lines.
        if (s.holdOnFinish) {
          Complete();
        } else {
          Hold(true);
        }
      }
      break;
    default: break;
  }
}

// The key 'X' at the second pick picks the first connection's start; the
// zoom key shows the route.
StepNext PairRoute::Other(const StepAns& a) {
  if (a.kind == DIN_ANS_AUTOSCALE) {
    if (s.routing) RouteZoom(c, s.cur, s.lastFar);
    return StepNext::kStay;
  }
  if (a.kind != DIN_ANS_CHAR) return StepNext::kPass;
  const int ch = a.Value();
  if ((ch == 'X' || ch == 'x') && a.step == kSecond) {
    // The item has all its points on the first line's start, and the input answer after it makes
    // SecondPick take it like a click there.
    DIN_AddItem(a.req, s.cur.x, s.cur.y, s.cur.x, s.cur.y, s.cur.x, s.cur.y, s.cur.x, s.cur.y, 4);
    DIN_Answer(DIN_ANS_INPUT, 0, nullptr);
  }
  return StepNext::kStay;
}

namespace {

// Builds the table that ties each request step to its hooks. The idle and pending steps share the
// pick but differ on termination: pending has to commit first, since Leave would drop the pair.
// SetIdleStep switches between these two entries by changing the step number of the open request.
StepCommand PairRouteCommand() {
  using A = const StepAns&;
  const StepHook finish = StepAs<PairRoute>([](PairRoute& r, A a) { return r.Finish(a.step); });
  const StepHook back = StepAs<PairRoute>([](PairRoute& r, A a) { return r.Back(a.req, a.step); });
  const auto step = [&](int n, StepHook input, StepHook terminate, int closable) {
    return StepDecl{.step = n,
                    .input = std::move(input),
                    .finish = finish,
                    .back = back,
                    .terminate = std::move(terminate),
                    .closable = closable};
  };
  const StepHook firstPick = StepOn(&PairRoute::FirstPick);
  StepCommand d;
  d.steps = {
      step(kIdle, firstPick, nullptr, 1),
      step(kSecond, StepOn(&PairRoute::SecondPick), StepStay, 0),
      step(kRouting, StepOn(&PairRoute::Guide), StepStay, 0),
      step(kPending, firstPick,
           StepAs<PairRoute>([](PairRoute& r, A) {
             r.CommitPending();
             return StepNext::kEnd;
           }),
           1),
  };
  // Start and finish each build a PairRoute of their own, so whatever must last between them
  // belongs in the run state s, not in a member such as set.
  d.start = [](StepCmd& c, int) { return PairRoute{c}.Start(); };
  d.finish = [](StepCmd& c) { PairRoute{c}.Leave(); };
  RouteStepsAround(d, kRouting);
  d.panelChange = StepWith<PairRoute>([](PairRoute& r, A a) { r.Panel(a.req, a.step, a.Value()); });
  d.other = StepAs<PairRoute>([](PairRoute& r, A a) { return r.Other(a); });
  return d;
}

}  // namespace

}  // namespace pair_route

int CMD_SigPairRoute(const FuncTblRec* row, int flag, DinRequest* req) {
  // Built on the first call and shared by later ones, so the table must hold nothing that belongs
  // to a single run.
  static const StepCommand cmd = pair_route::PairRouteCommand();
  return StepCommandCall(row, flag, req, cmd);
}
