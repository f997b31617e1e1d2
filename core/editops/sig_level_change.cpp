// Moving a section of signal trace to another level (see the header).
#include "core/editops/sig_level_change.h"

#include <algorithm>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/pages/drc_param.h"
#include "core/editops/realtime_check.h"
#include "core/editops/sig_section.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"

namespace {

// The status bits a taper keeps when it changes level; masking with them drops every other mark.
constexpr uint32_t kTaperSides = kTaperTowardNext | kTaperTowardPrev;

// A hit only sounds a beep: nothing is returned, so the check cannot stop or undo a move.
void CheckSegment(DDMContext* ctx, plat::Hwnd view, const void* string, int32_t i, int16_t level, int32_t net) {
  DDMLBlock<3> lines{};
  if (!DDM_SigPointToDDML(ctx, string, i, &lines, net)) return;
  if (RealTimeDRC(view, DDM_Open_DRCParam(ctx), &lines.head, level, net, ctx))
    plat::MessageBeep(plat::MB_ICONEXCLAMATION);
}

// fn(taper) for each taper record of the point's taper page, in place.
template <typename Fn>
void ForEachPointTaper(DDMContext* ctx, const SigPoint* p, Fn fn) {
  if (IsPagenoEmpty(p->taperPage)) return;
  void* page = DAM_GetPage(ctx->dam, p->taperPage);
  if (!page || DAM_GetPageCode(page) != kPageCodeSigTaper) return;
  // Bounded by the slot limit as well as the page's count, so a count above the limit cannot lead
  // past the last slot.
  for (int32_t i = 0, n = SigPageCount(ctx, page); i < n && i < kSigTaperSlots; ++i)
    if (auto* t = static_cast<SigTaper*>(SigFixedSlot(page, kSigTaperBytes, i))) fn(*t);
}

// Taken when the run covers the whole string. The level is changed in place, so the string and its
// tapers keep their element numbers and are told as changed, not as deleted and added.
int MoveWhole(DDMContext* ctx, plat::Hwnd view, const SigSectionRun& run, int16_t ln, int rtCheck) {
  SigStringData* s = run.string;
  const int32_t n = StringUsedPoints(s);
  s->level = ln;
  for (int32_t i = 0; i < n; ++i) SigStringPoint(s, i)->marks = 0;
  // The run may be given in either direction: a = 4, b = 2 checks segments 2, 3 and 4.
  for (int32_t i = std::min(run.a, run.b); rtCheck && i <= std::max(run.a, run.b); ++i)
    CheckSegment(ctx, view, s, i, ln, run.net);
  for (int32_t i = 0; i < n; ++i)
    ForEachPointTaper(ctx, SigStringPoint(s, i), [&](SigTaper& t) {
      t.status &= kTaperSides;
      t.level = ln;
      run.sink.Changed({kPageCodeSigTaper, 0, 0, t.elementNo, 0, 0, 0, sizeof t, &t});
    });
  run.sink.Changed({kPageCodeSigString, 0, 0, s->elementNo, 0, 0, 0, s->length, s});
  return 1;
}

// Moves the taper of point i toward one side onto the copy point; false when
// it cannot be stored.
bool MoveTaper(DDMContext* ctx, const SigSectionRun& run, int32_t i, uint32_t side, int16_t ln, SigPoint* copy) {
  // Nothing to move counts as success. Otherwise the taper is taken off the old point, gets a
  // fresh element number and is registered through the copy's taperPage, which ties it to the new
  // string.
  SigStringData* s = run.string;
  if (!DDM_SigTaper_CheckStatus(ctx, SigStringPoint(s, i), side)) return true;
  SigTaper taken[2] = {};
  if (RemovePointTapersReported(ctx, run.sink, run.grp, s, i, side, run.net, taken) < 1) return true;
  SigTaper& t = taken[0];
  t.status &= kTaperSides;
  t.level = ln;
  TZMC_ReqElementNo(TZMC_GetClient(), &t.elementNo, 1);
  if (!DDM_RegistorSigTaper(ctx, &t, run.net, &copy->taperPage)) return false;
  run.sink.Added({kPageCodeSigTaper, 0, run.net, 0, 0, 0, 0, sizeof t, &t});
  return true;
}

// The order matters: the tail and the points are copied while the string is still whole, the
// tapers then go to the copies, the copies become the new string, and only after that is the old
// string cut down to its head and tail.
int MoveSection(DDMContext* ctx, plat::Hwnd view, const SigSectionRun& run, int16_t ln, int rtCheck) {
  SigStringData* s = run.string;
  const SectionCut cut = PlanSectionCut(run);
  SectionTail tail;
  if (!tail.Take(s, cut.tail)) return 0;
  const int32_t first = std::min(run.a, run.b), last = std::max(run.a, run.b);
  // Segment last ends at point last + 1, so that point must exist; a run outside the string moves
  // nothing and still gives 1.
  if (first < 0 || last + 1 >= StringUsedPoints(s)) return 1;
  // Segments 2 to 3 need points 2, 3 and 4; the range end is one past the last of them.
  std::vector<SigPoint> copy(SigStringPoint(s, first), SigStringPoint(s, last + 2));
  for (SigPoint& p : copy) {
    p.marks = 0;
    // The copies must start without a taper page, or they would go on naming the pages of the old
    // points.
    p.taperPage = 0;
  }
  // Only tapers inside the section move. For segments 2 to 3, point 2 gives its taper toward next,
  // point 3 both, point 4 the one toward prev; the outward ones at points 2 and 4 belong to the
  // neighbouring segments and stay.
  for (int32_t i = first; i <= last + 1; ++i) {
    SigPoint* c = &copy[size_t(i - first)];
    if (i > first && !MoveTaper(ctx, run, i, kTaperTowardPrev, ln, c)) return 0;
    if (i <= last && !MoveTaper(ctx, run, i, kTaperTowardNext, ln, c)) return 0;
  }
  const std::vector<unsigned char> moved = RegisterSectionString(
      ctx, run.sink, copy.data(), int32_t(copy.size()), s->lineNo, ln, s->physNet, -1, run.net, run.name, run.name2);
  if (cut.single && rtCheck && !moved.empty()) CheckSegment(ctx, view, moved.data(), 0, ln, run.net);
  KeepHeadAndTail(ctx, run, cut, tail, true);
  return 1;
}

// c and d both negative mean that nothing of the string is left over, so it moves whole. A run
// without a string counts as done, so that it does not fail the pass.
int MoveRun(DDMContext* ctx, plat::Hwnd view, const SigSectionRun& run, int16_t ln, int rtCheck) {
  if (!run.string) return 1;
  return run.c < 0 && run.d < 0 ? MoveWhole(ctx, view, run, ln, rtCheck) : MoveSection(ctx, view, run, ln, rtCheck);
}

// The record of one end's via step, for undoing it.
struct ViaStep {
  // Holds the element number and not a pointer: Undo searches for the via again, so it does not
  // rely on the record staying in place through the later steps.
  int result = 0;
  int32_t elementNo = 0, oldNo = 0, newNo = 0;
  // A via that was renumbered but kept has result 0, so the numbers are compared too: 0 with old 3
  // and new 5 is a change.
  bool Changed() const { return result == kEndViaRemoved || result == kEndViaPlaced || oldNo != newNo; }
};

// The via with the element number, deleted or not.
SigVia* FindVia(DDMContext* ctx, int32_t elementNo) {
  SigVia* found = nullptr;
  ForEachNetPage(ctx, kPageCodeSigVia, [&](NetGrpData*, int32_t, void* page) {
    for (int32_t r = 0, m = SigPageCount(ctx, page); r < m && !found; ++r) {
      auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
      if (v && v->kind == kSigKindVia && v->elementNo == elementNo) found = v;
    }
    return found != nullptr;
  });
  return found;
}

// Reverses one step by flipping the deleted status; a placed via is marked deleted and not taken
// off its page. Writing oldNo back is harmless for a placed via, as its old and new numbers are
// equal.
void Undo(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const ViaStep& step) {
  if (!step.Changed()) return;
  SigVia* v = FindVia(ctx, step.elementNo);
  if (!v) return;
  if (step.result == kEndViaRemoved) v->status &= ~kSigStsDeleted;
  if (step.result == kEndViaPlaced) v->status |= kSigStsDeleted;
  if (step.result == kEndViaRemoved || step.result == kEndViaPlaced) DDM_DspNetGrpData(ctx, view, v, -1, 0, 0);
  v->viaNo = step.oldNo;
  sink.Changed({kPageCodeSigVia, 0, 0, v->elementNo, 0, 0, 0, sizeof *v, v});
}

ViaStep EndVia(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel, int16_t lo, int16_t ln,
               const FmtXY* end, int rtCheck) {
  ViaStep step;
  SigVia* via = nullptr;
  step.result = DDM_SigLevelChange_EndVia(ctx, sink, view, sel, lo, ln, end, &via, rtCheck, &step.oldNo,
                                          &step.newNo);
  if (via) step.elementNo = via->elementNo;
  return step;
}

}  // namespace

int DDM_SigStringLevelChange(DDMContext* ctx, EditSink& sink, plat::Hwnd view, NetGrpData* grp, void* string,
                             int32_t direction, int32_t a, int32_t b, int32_t c, int32_t d, int32_t net,
                             const char* name, const char* name2, int16_t newLevel, int rtCheck) {
  const SigSectionRun run{sink, grp, static_cast<SigStringData*>(string), direction, a, b, c, d, net, name, name2};
  return MoveRun(ctx, view, run, newLevel, rtCheck);
}

int DDM_SigDataLevelChange_Strings(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel,
                                   int16_t newLevel, int rtCheck) {
  return ForEachSelectedSection(ctx, sink, sel,
                                [&](const SigSectionRun& run) { return MoveRun(ctx, view, run, newLevel, rtCheck); });
}

// The ends are settled before any string is touched: both vias, then both pins, then the string
// pass. A refusal at an end therefore leaves the trace on its old level, and the via steps already
// done are handed to Undo.
int DDM_SigDataLevelChange(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel, int16_t newLevel,
                           const FmtXY* end1, const FmtXY* end2, int rtCheck) {
  if (DDM_GetSelectGrpDataNum(ctx, sel, 0) < 1) return kLevelChangeEmpty;
  const int16_t oldLevel = DDM_GetSelLineLevel(ctx, sel, 0, 0);
  ViaStep first, second;
  // With equal levels the end steps are skipped, but the strings still go through the pass.
  if (oldLevel != newLevel) {
    first = EndVia(ctx, sink, view, sel, oldLevel, newLevel, end1, rtCheck);
    if (first.result < 0) return first.result;
    second = EndVia(ctx, sink, view, sel, oldLevel, newLevel, end2, rtCheck);
    if (second.result < 0) {
      Undo(ctx, sink, view, first);
      return second.result;
    }
    for (const FmtXY* end : {end1, end2}) {
      const int r = DDM_SigLevelChange_EndPin(ctx, sink, view, sel, oldLevel, newLevel, end, 0, 0);
      if (r < 0) {
        Undo(ctx, sink, view, first);
        Undo(ctx, sink, view, second);
        return r;
      }
    }
  }
  // The string pass gives nonzero for success, unlike the codes returned here, where 0 is done.
  if (DDM_SigDataLevelChange_Strings(ctx, sink, view, sel, newLevel, rtCheck)) return kLevelChangeDone;
  Undo(ctx, sink, view, first);
  Undo(ctx, sink, view, second);
  return kLevelChangeMoveFailed;
}
