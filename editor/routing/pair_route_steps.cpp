// Pair routing: the guide clicks, completing and holding the pair, and the
// steps back (see pair_route_cmd.h).
#include <cstdlib>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"
#include "core/base/view/view_port.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/editops/probe_step.h"
#include "core/editops/route_hold.h"
#include "core/editops/sig_place_append.h"
#include "core/editops/sig_place_buffer.h"
#include "core/editops/sig_place_rollback.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_temp_lines.h"
#include "editor/routing/pair_geometry.h"
#include "editor/routing/pair_route_cmd.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_remembered.h"
#include "editor/routing/sig_strips.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace pair_route {

namespace {

// Extends both traces of the pair together and takes them back together. Guide turns a click into
// two offset points, moves the previous corners, appends one segment to each buffer and makes the
// pair pending once a trace sits on its far end; Complete and Hold make it pending on request.
// Trace points, buffers and running lengths have to agree, so a refused click rolls the buffers
// back and restores the corners from saved. s.n is raised only once a step is accepted, and the
// undo code relies on that.
bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

int32_t Length(const SigPlaceTmpItem& it) {
  return Distance_Pnt_to_Pnt(it.u.line.x1, it.u.line.y1, it.u.line.x2, it.u.line.y2);
}

}  // namespace

// ---- small helpers ----

RubberList* PairRoute::Band(FmtXY a, FmtXY b) const {
  // The points go in pairs, each trace's last point followed by its far end, so the four lines run
  // from the cursor to both ends of what is still open on each trace.
  return SigPairRubber(c.ctx, nullptr, set.rubberClr, set.rubberClrMm, a, s.line[0].F, b, s.line[1].F);
}

void PairRoute::ShowLength(int i) const {
  const PairLine& l = s.line[i];
  const int32_t shown = SigRouteShowSelNetLength(c.ctx, i == 0 ? kPairRoutePanelNo : 0, l.baseLen, l.sel, 0,
                                                 l.runLen, 1);
  if (i == 1) SigPanel_ShowLength2(kPairRoutePanelNo, shown);
  SigReportNetLength(l.net, shown);
}

void PairRoute::ShowLengths() const {
  ShowLength(0);
  ShowLength(1);
}

void PairRoute::Paint(const SigPlaceTmpItem& it) const {
  DDMLBlock<1> line{};
  DDM_SigPlace_TempToDDMLine(c.ctx, &it, &line);
  VPT_SendPaint(c.view, kPageCodeSigString, &line);
}

// The last step off both traces, their running lengths corrected.
void PairRoute::TakeLastSteps() {
  // A rollback that returns null leaves the buffer pointer as it was, and len starts at 0 so that
  // the running length is then not changed by a stray value.
  for (PairLine& l : s.line) {
    int32_t len = 0;
    if (SigPlaceTmp* b = DDM_SigPairPlace_TmpRollback(c.ctx, c.view, l.buf, &len)) l.buf = b;
    l.runLen -= len;
  }
}

// Line i's last segment (and its trace point) back to the saved point: the
// append of a step stretched it to the step's new corner.
void PairRoute::RestoreLastEnd(int i) {
  PairLine& l = s.line[i];
  std::vector<FmtXY>& x = i == 0 ? s.A : s.B;
  // Here s.n must still be the count from before the refused click, so that n - 1 is the corner
  // the click moved. The new segment must also be off the buffer already, or the wrong item would
  // be shortened.
  if (s.n > 0 && size_t(s.n) <= x.size()) x[s.n - 1] = l.saved;
  if (!l.buf || l.buf->count < 1) return;
  SigPlaceTmpItem& it = SigPlaceTmpItems(l.buf)[l.buf->count - 1];
  if (it.type != kPlaceItemLine) return;
  // The old shape is painted with the erased flag before its end moves, then the new shape without
  // it. The length follows the same way: a segment from (0,0) stretched to (1200,0) with saved at
  // (1000,0) takes 1200 off runLen and adds 1000.
  it.flags |= kPlaceItemErased;
  Paint(it);
  l.runLen -= Length(it);
  it.u.line.x2 = l.saved.x;
  it.u.line.y2 = l.saved.y;
  it.flags &= ~kPlaceItemErased;
  Paint(it);
  l.runLen += Length(it);
}

void PairRoute::RefusalText(int err, bool completing) const {
  // A missing connection counts as a refusal worth a message only when completing; other errors
  // give no text here, just the caller's beep.
  if (err == kPlaceNoContinue || (completing && err == kPlaceNoConnect))
    SigShowMessageStrip(0, RouteText("接続が切れます。配線レベルを確認してください").c_str());
}

// The idle request (then on top) takes the step.
void PairRoute::SetIdleStep(int step) const {
  DinRequest* top = DIN_TopRequest();
  // With no request of this command open, the top one would belong to something else and must keep
  // its step.
  if (!top || c.depth < 1) return;
  DIN_LockStack();
  top->step = step;
  DIN_UnlockStack();
}

void PairRoute::SetLock(int32_t v) const {
  EnvironTable* env = ENV_Of(c.ctx);
  if (!env) return;
  ENV_SetLock(env, v);
  plat::CallOnUiThread([] { SETBAR_Refresh(); });
}

void PairRoute::EnableLevelButtons(int on) const {
  plat::CallOnUiThread([&] {
    BTNBAR_EnablePBtn(on);
    BTNBAR_EnableLevelList(on);
    BTNBAR_EnableLevelBtn(on);
  });
}

void PairRoute::RtClear() const {
  if (s.rtCheck) SigClearRtDrcError();
}
void PairRoute::RtShow() const {
  if (s.rtCheck) SigShowRtDrcMessage();
}

// The pair pending on a fresh idle request of the step.
void PairRoute::GoPending(int newStep) {
  s.routing = false;
  c.CloseAll();
  c.Push(DIN_REQ_POINT, PROMPT_RATS_START, newStep, 0);
}

// ---- a guide click ----

void PairRoute::Guide(DinRequest* req) {
  const FmtXY p = FigSnapPoint(req);
  DIN_DropLastItem(req);
  RtClear();
  PairLine &la = s.line[0], &lb = s.line[1];
  // A click on the current point would give a guide segment without a direction; the starts and
  // far ends are refused too.
  if (Same(p, s.cur) || Same(p, la.S) || Same(p, la.F) || Same(p, lb.S) || Same(p, lb.F)) {
    c.Beep(plat::MB_ICONERROR);
    return;
  }
  const int n = s.n;
  const size_t size = size_t(n) + 1;
  // After steps back the vectors may be longer than n; resizing to n + 1 cuts the stale tail. If
  // the click is refused later, the extra entry is ignored because s.n has not moved.
  s.G.resize(size), s.A.resize(size), s.B.resize(size), s.SA.resize(size), s.SB.resize(size), s.C.resize(size);
  s.G[n] = p;
  const int32_t width = RouteActiveLineWidth(c);
  // Answering no only silences later warnings; the click goes on with zero width either way.
  if (width == 0 && !ROUTING_Remembered().pairWarnOff &&
      SHELL_Port().ViewMessageBox(c.view, "サイズゼロのラインが指定されています\nワーニング表示を続けますか？",
                                  "警　告", plat::MB_YESNO) == plat::IDNO)
    ROUTING_Remembered().pairWarnOff = true;
  // Distance from the guide path to the centre of each trace. With width 200 and clearance 300 it
  // is 100 + 150 = 250, so the centres lie 500 apart and the edges 300. Each half is rounded down
  // on its own.
  const int32_t d = width / 2 + set.pairClearance / 2;
  FmtXY pa{}, pb{};
  if (d > 0) {
    if (n == 0) {
      SigPairFirstPoints(la.S, lb.S, p, d, &pa, &pb, &s.SA[0], &s.SB[0], &s.C[0]);
    } else {
      SigPairNextPoints(p, s.G[n - 1], d, &pa, &pb, s.SA.data(), s.SB.data(), n, s.C[n - 1]);
    }
  }
  // No offset: both traces would run on the guide path.
  if (d <= 0 || Same(pa, pb)) {
    c.Beep(plat::MB_ICONERROR);
    return;
  }
  // Stored before the corners are worked out, because those calculations read the new points from
  // A and B.
  s.A[n] = pa;
  s.B[n] = pb;
  if (n > 0) {
    // Only for later clicks, as SigPairFirstPoints has already filled C[0].
    s.C[n] = Get_AngleCode16(s.G[n - 1].x, s.G[n - 1].y, p.x, p.y);
    FmtXY ca{}, cb{};
    if (n == 1) {
      SigPairFirstCornerPoints(1, &ca, &cb, s.G.data(), s.A.data(), s.B.data(), la.S, lb.S);
    } else {
      SigPairCornerPoints(n, &ca, &cb, s.G.data(), s.A.data(), s.B.data());
    }
    // The corner slides along its old segment to meet the new one. With a guide through (0,0),
    // (1000,0) and (1000,1000) and d of 100, the outer trace's corner moves from (1000,-100) to
    // (1100,-100), the inner one's from (1000,100) to (900,100).
    s.A[n - 1] = ca;
    s.B[n - 1] = cb;
  }
  // One segment on each trace; a refusal of either takes the step back on
  // both (the corners the step moved included).
  int err[2] = {};
  RouteSteps().Begin();
  const ProbeStepScope step(c.ctx);  // one reading of the strings for both traces' probes and checks
  for (int i = 0; i < 2; ++i) {
    PairLine& l = s.line[i];
    std::vector<FmtXY>& x = i == 0 ? s.A : s.B;
    // This is the corner as just moved; the end the buffer had before the click is kept in
    // l.saved.
    FmtXY from = n > 0 ? x[n - 1] : l.S;
    int32_t len = 0;
    SigPlaceTmp* b = DDM_SigPairPlace_TmpAddLine(c.ctx, c.view, l.buf, &l.S, &from, nullptr, &x[n], l.net, l.phys, 0,
                                                 0, 1, 0, 0, &err[i], &len, s.farConnects ? 1 : 0,
                                                 s.rtCheck ? 1 : 0, &l.runLen);
    if (b) l.buf = b;
    // Only a negative code is a refusal, even when a buffer comes back.
    if (!b || err[i] < 0) {
      RefusalText(err[i], false);
      c.Beep(plat::MB_ICONERROR);
      RestoreLastEnd(i);
      if (i == 1) {
        int32_t back = 0;
        // The first trace already has its new segment, so that comes off before its earlier
        // segment is shortened again.
        if (SigPlaceTmp* r = DDM_SigPairPlace_TmpRollback(c.ctx, c.view, la.buf, &back)) la.buf = r;
        la.runLen -= back;
        RestoreLastEnd(0);
      } else if (n > 0) {
        // The second buffer has not been touched yet; only its corner in B was moved and needs
        // putting back.
        s.B[n - 1] = lb.saved;
      }
      return;
    }
    l.runLen += len;
  }
  RtShow();
  ShowLengths();
  // Exact equality counts, so a point merely near the far end does not end the trace.
  const bool reachedA = Same(s.A[n], la.F), reachedB = Same(s.B[n], lb.F);
  if (reachedA || reachedB) {
    RouteSteps().End();  // the pair goes pending (a hold line first)
    if (reachedA != reachedB) {
      // The trace that stops short keeps the rest of its connection as a
      // hold line; without one the step is refused.
      PairLine& l = reachedA ? lb : la;
      int herr = 0;
      int32_t hlen = 0;
      SigPlaceTmp* h = DDM_Makeup_CreateHoryuuLine(c.ctx, c.view, l.sel, l.buf, nullptr, &l.F, l.net, l.phys, 1, &herr,
                                                   &hlen, s.rtCheck ? 1 : 0);
      if (!h || herr < 0) {
        int32_t freed = 0;
        if (h) DDM_Makeup_FreeHoryuuLine(c.ctx, c.view, h, 1, &freed);
        if (herr < 0) RouteErrorStrip(c, herr);
        c.Beep(plat::MB_ICONERROR);
        // The new segments come off first; only then is the last item of each buffer the one whose
        // end has to go back.
        TakeLastSteps();
        RestoreLastEnd(0);
        RestoreLastEnd(1);
        ShowLengths();
        return;
      }
      l.hold = h;
      l.holdFlag = true;
      l.runLen += hlen;
      ShowLengths();
    }
    s.routing = false;
    // Closes the routing request and the second pick beneath it, leaving the idle request on top
    // for SetIdleStep.
    c.CloseTop();
    c.CloseTop();
    SigEnableViaButton(1);
    // Tells BackToRouting that the last click itself has to be undone, not just a hold line.
    s.endsReached = true;
    s.n = n + 1;
    SetIdleStep(kPending);
    return;
  }
  s.cur = p;
  FigCmd::SetRubber(req, Band(s.A[n], s.B[n]));
  FigCmd::SetRubberPoint(req, p);
  // The next click moves these ends, and a refusal needs them as they are now.
  la.saved = s.A[n];
  lb.saved = s.B[n];
  s.n = n + 1;
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (env && ENV_GetLock(env) == 0) SetLock(1);
}

// ---- finishing the pair ----

// Both traces straight on to their far ends; false (nothing changed) when
// either is refused.
bool PairRoute::Complete() {
  RtClear();
  if (s.n > 0 && size_t(s.n) <= s.A.size()) {
    s.A[s.n - 1] = s.line[0].saved;
    s.B[s.n - 1] = s.line[1].saved;
  }
  for (int i = 0; i < 2; ++i) {
    PairLine& l = s.line[i];
    FmtXY from = s.n > 0 ? l.saved : l.S, to = l.F;
    int err = 0;
    int32_t len = 0;
    SigPlaceTmp* b = DDM_SigPlace_TmpAddLine(c.ctx, c.view, l.buf, &l.S, &from, nullptr, &to, l.net, l.phys, 0, 0, 1,
                                             1, 0, &err, &len, s.farConnects ? 1 : 0, 0);
    if (b) l.buf = b;
    if (!b || err < 0) {
      RefusalText(err, true);
      c.Beep(plat::MB_ICONERROR);
      if (i == 1) {
        // The first trace's final segment goes again: both or neither.
        int32_t back = 0;
        // Completing starts from the saved ends and moves no corner, so taking the first trace's
        // segment off is enough.
        if (SigPlaceTmp* r = DDM_SigPairPlace_TmpRollback(c.ctx, c.view, s.line[0].buf, &back))
          s.line[0].buf = r;
        s.line[0].runLen -= back;
      }
      return false;
    }
    l.runLen += len;
  }
  ShowLengths();
  if (s.n > 0) {
    s.cur = s.G[s.n - 1];
    // Counts the final segment as a step although G gets no point for it: after three clicks n
    // becomes 4, and BackToRouting lowers it to 3 again, with G[2] as the current point. With no
    // clicks n stays 0.
    ++s.n;
  } else {
    s.cur = s.line[0].F;
  }
  GoPending(kPending);
  return true;
}

// Both traces left with the rest of their connections as hold lines; false
// (neither kept) when either cannot be made.
bool PairRoute::Hold(bool fromButton) {
  RtClear();
  SigPlaceTmp* h[2] = {};
  int err[2] = {};
  int32_t len[2] = {};
  for (int i = 0; i < 2; ++i) {
    PairLine& l = s.line[i];
    // Before the first step the buffer has no end to start from, so the picked start is passed in.
    h[i] = DDM_Makeup_CreateHoryuuLine(c.ctx, c.view, l.sel, l.buf, s.n == 0 ? &l.S : nullptr, &l.F, l.net, l.phys,
                                       1, &err[i], &len[i], s.rtCheck ? 1 : 0);
  }
  const bool made = h[0] && h[1] && err[0] >= 0 && err[1] >= 0;
  if (!made) {
    for (int i = 0; i < 2; ++i) {
      int32_t freed = 0;
      // The freed length is ignored, because runLen takes the hold lengths only when both lines
      // have been made.
      if (h[i]) DDM_Makeup_FreeHoryuuLine(c.ctx, c.view, h[i], 1, &freed);
    }
    const int e = err[0] < 0 ? err[0] : err[1];
    if (e < 0) RouteErrorStrip(c, e);
    c.Beep(plat::MB_ICONERROR);
    RtShow();
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    s.line[i].hold = h[i];
    s.line[i].holdFlag = true;
    s.line[i].runLen += len[i];
  }
  ShowLengths();
  GoPending(kPending);
  SigEnableViaButton(1);
  if (fromButton) EnableLevelButtons(1);
  RtShow();
  return true;
}

// ---- steps back ----

void PairRoute::BackWhileRouting(DinRequest* req) {
  PairLine &la = s.line[0], &lb = s.line[1];
  // No step is left to take off, so both picks are given up and the command returns to a fresh
  // idle request.
  if (s.n == 0) {
    for (int i = 0; i < 2; ++i) {
      EndBuffer(i);
      Release(i);
    }
    c.CloseAll();
    c.Push(DIN_REQ_POINT, PROMPT_RATS_START, kIdle, 0);
    EnableLevelButtons(1);
    SigRouteShowNetLength(c.ctx, kPairRoutePanelNo, la.net);
    SigPanel_ShowLength2(kPairRoutePanelNo, SigRouteShowNetLength(c.ctx, 0, lb.net));
    s.routing = false;
    return;
  }
  TakeLastSteps();
  if (s.n == 1) {
    s.n = 0;
    SetLock(0);
    la.saved = la.S;
    lb.saved = lb.S;
    s.cur = lb.S;
    FigCmd::SetRubber(req, Band(la.S, lb.S));
  } else {
    // The last guide point that remains: with n at 3, point 2 goes and k is 1.
    const int k = s.n - 2;
    s.cur = s.G[k];
    FigCmd::SetRubber(req, Band(s.A[k], s.B[k]));
    FigCmd::SetRubberPoint(req, s.cur);
    la.saved = s.A[k];
    lb.saved = s.B[k];
    --s.n;
  }
  ShowLengths();
}

// Back on a pending pair: routing goes on from the step before it.
void PairRoute::BackToRouting() {
  PairLine &la = s.line[0], &lb = s.line[1];
  const bool holds = la.hold || lb.hold;
  auto freeHolds = [&] {
    for (PairLine& l : s.line) {
      int32_t len = 0;
      if (l.hold) DDM_Makeup_FreeHoryuuLine(c.ctx, c.view, l.hold, 1, &len);
      l.runLen -= len;
      l.hold = nullptr;
      l.holdFlag = false;
    }
  };
  // Tested before holds, because a pair that ended on a far end may have a hold line too and still
  // needs its last click removed. Hold adds no step, so there freeing the lines is enough; a
  // completed pair loses its final segments.
  if (s.endsReached) {
    freeHolds();
    TakeLastSteps();
    s.n = s.n > 0 ? s.n - 1 : 0;
    s.endsReached = false;
  } else if (holds) {
    freeHolds();
  } else {
    TakeLastSteps();
    if (s.n > 0) --s.n;
  }
  s.cur = s.n > 0 ? s.G[s.n - 1] : lb.S;
  ShowLengths();
  EnableLevelButtons(0);
  // Has to come before the pushes, as it changes whichever request is on top. The second pick is
  // pushed again only to restore the stack depth that Guide closes.
  SetIdleStep(kIdle);
  const FmtXY a = s.n > 0 ? s.A[s.n - 1] : la.S, b = s.n > 0 ? s.B[s.n - 1] : lb.S;
  c.Push(DIN_REQ_POINT_LOCK, PROMPT_RATS_PAIR, kSecond, 1);
  c.Push(DIN_REQ_POINT_BASE, PROMPT_ADD_CORNER, kRouting, 1, Band(a, b), &s.cur);
  // The next segment starts from these ends, so they must match the traces after the undo.
  la.saved = a;
  lb.saved = b;
  s.routing = true;
}

}  // namespace pair_route
