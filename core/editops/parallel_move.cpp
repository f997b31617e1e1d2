// The parallel move's execution (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The move runs the geometry of the check again and relies on a check
//     made just before with the same offset: it tests nothing but what it
//     needs to find the new ends.
// (2) A segment that collapses to nothing makes its string, and every other
//     string joined at the picked segment, be replaced by rebuilt strings;
//     the replaced ones stay in the design, marked deleted, so that an
//     operation back only swaps the two sets (the replaced strings come
//     back, the replacements are marked deleted).
// (3) Every via of a joint moves, even when deriving the number of one of
//     them fails: that one keeps its number and the box is shown once.
// (4) A replacement entry names the segment of its string that the entry it
//     replaces named, counted without the dropped points.
#include "core/editops/parallel_move.h"

#include <algorithm>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/pages/drc_param.h"
#include "core/editops/parallel_move_catch.h"
#include "core/editops/parallel_move_check.h"
#include "core/editops/parallel_move_entry_internal.h"
#include "core/editops/parallel_move_internal.h"
#include "core/editops/parallel_move_split_internal.h"
#include "core/editops/realtime_check.h"
#include "core/nets/connection_via_numbers.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/via_no_reports_internal.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/select/select_strings.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"

namespace {

// Via numbers below this are never looked up by GeneratedDefVia: 1023 gives 0 without opening the
// via table, while 1024 is looked up there.
constexpr int32_t kGeneratedRows = 1024;

// kCheck returns before any coordinate is changed; kSingle moves and has each segment checked at
// once; kMulti moves, sets convSwitch on the strings and collects the lines instead of checking
// them.
enum class Mode { kCheck, kSingle, kMulti };

// Step 1: the operation back of a rebuilt move swaps replaced and
// replacement strings (note 2). False when there is nothing to swap.
bool SwapBack(DDMContext* ctx, EditSink& sink, SelectObj* lines, FmtXY* s, FmtXY* e) {
  const int32_t n = PmvCount(lines);
  // The first entry alone tells whether the selection was moved, but the replaced flag may sit on
  // any entry, so the loop below looks through them all.
  if (n == 0 || !(PmvEntry(lines, 0).flags & kPmvMoved)) return false;
  bool replaced = false;
  for (int32_t c = 0; c < n; ++c) replaced = replaced || (PmvEntry(lines, c).flags & kPmvReplaced);
  if (!replaced) return false;
  // The order matters, since one flag ends up naming the other set. The replaced strings are
  // unmarked and lose their flag first; only then are the replacements marked and given the
  // replaced flag. Converting the flags earlier would mix both sets under kPmvReplaced, and the
  // clearing loop would wipe them together.
  DDM_ParallelMoveLine_MarkStrings(ctx, sink, lines, kPmvReplaced, 0, nullptr, nullptr);
  for (int32_t c = 0; c < n; ++c) PmvEntry(lines, c).flags &= ~kPmvReplaced;
  DDM_ParallelMoveLine_MarkStrings(ctx, sink, lines, kPmvReplacement, 1, nullptr, nullptr);
  for (int32_t c = 0; c < n; ++c) {
    int32_t& flags = PmvEntry(lines, c).flags;
    if (flags & kPmvReplacement) flags = (flags & ~kPmvReplacement) | kPmvReplaced;
  }
  PmvSegment seg;
  // Entry 0 names the picked segment, whose string is live again by now, so these are the restored
  // ends. If it cannot be read, s and e keep what the caller put there and the swap still counts
  // as done.
  if (PmvReadSegment(ctx, lines, 0, &seg)) *s = seg.p1, *e = seg.p2;
  return true;
}

// Rebuilds the string of entry c with the drops and the moved points, and
// appends its replacement entry (note 4); a failure leaves the string.
void Replace(DDMContext* ctx, EditSink& sink, SelectObj** lines, int32_t c, std::vector<int32_t> drops, int32_t a,
             FmtXY at, int32_t b, FmtXY bt, int32_t net, int32_t phys) {
  SelectGrpData& e = PmvEntry(*lines, c);
  // Set before the rebuild so that a string of which nothing is left stays flagged without a
  // replacement; the caller's marking pass then deletes it. Only a failure takes the flag off
  // again.
  e.flags |= kPmvReplaced;
  // -1 stands for an end that drops nothing; it must go before the count is passed on as the
  // number of points to drop.
  drops.erase(std::remove(drops.begin(), drops.end(), -1), drops.end());
  DAMPageNo page{};
  int32_t index = -1;
  const int r = DDM_ParallelMoveLine_RebuildString(ctx, sink, e.pageNo, e.index, int32_t(drops.size()), drops.data(), a,
                                                   at.x, at.y, b, bt.x, bt.y, net, phys, &page, &index);
  if (r < 0) {
    e.flags &= ~kPmvReplaced;
    return;
  }
  if (r == 0) return;  // nothing of the string is left
  SelectGrpData add = e;
  add.flags = kPmvReplacement;
  add.pageNo = page;
  add.index = index;
  // With pointIndex 5 and point 2 dropped the new index is 4; with point 5 itself dropped it stays
  // 5, which is now the point that followed.
  add.pointIndex = e.pointIndex - int32_t(std::count_if(drops.begin(), drops.end(), [&](int32_t d) {
                     return d < e.pointIndex;
                   }));
  const SigStringData* s = PmvStringAt(ctx, page, index);
  // A segment needs a point after its first one, so with 4 used points the highest index is 2. The
  // inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  if (s) add.pointIndex = std::clamp(add.pointIndex, 0, std::max(0, s->used - 2));
  PmvAppend(ctx, lines, add);
}

// Step 8: the clearance check of every live segment, at once or collected.
void CheckSegments(DDMContext* ctx, plat::Hwnd owner, Mode mode, SelectObj* lines, int32_t net, int realTime) {
  // The line number of the first entry serves for the segments of all entries.
  const int32_t lineNo = DDM_GetSelStringLineNo(ctx, lines, 0, 0);
  for (int32_t c = 0, n = PmvCount(lines); c < n; ++c) {
    const SelectGrpData& e = PmvEntry(lines, c);
    // A replaced string is represented by its replacement entry, which this loop reaches as well.
    if (e.flags & kPmvReplaced) continue;
    SigStringData* s = PmvStringAt(ctx, e.pageNo, e.index);
    if (!s || e.pointIndex < 0 || e.pointIndex + 1 >= StringUsedPoints(s)) continue;
    const bool fillet = SigStringPoint(s, e.pointIndex)->kind == kSigPointFillet;
    // Done ahead of the realTime test, so the switch is set even when no clearance work is wanted.
    // A segment starting at a fillet point does not set it.
    if (mode == Mode::kMulti && !fillet) s->convSwitch = 1;
    if (!realTime) continue;
    DDMLHead* rec = PmvSegmentLineRec(ctx, s, e.pointIndex, lineNo, net);
    if (!rec) continue;
    if (mode == Mode::kMulti) {
      PmvCollectLine(ctx, *DDML_Records(rec));
    } else if (RealTimeDRC(owner, DDM_Open_DRCParam(ctx), rec, s->level, net, ctx) == 1) {
      plat::MessageBeep(plat::MB_ICONEXCLAMATION);
    }
    // The record block belongs to this loop and is freed whether it was collected or checked.
    MemFree(nullptr, rec, nullptr);
  }
}

// Runs one picked segment (entry 0) and the strings joined to it through all modes. The new ends
// are found first; then the points are set in place, or, if a segment collapses, every string
// concerned is rebuilt. Marking, via numbers and clearance follow in that order, because each
// works on the result of the step before.
int MoveSegment(DDMContext* ctx, EditSink& sink, plat::Hwnd owner, Mode mode, SelectObj* lines, SelectObj* vias, int32_t dx,
                int32_t dy, FmtXY* newFirst, FmtXY* newSecond, int realTime, int operationBack) {
  FmtXY s{}, e{};
  // A swap finishes the call: dx and dy play no part, and the via number and clearance steps below
  // are not run.
  if (mode != Mode::kCheck && SwapBack(ctx, sink, lines, &s, &e)) {
    if (newFirst) *newFirst = s;
    if (newSecond) *newSecond = e;
    return kPmvAllowed;
  }
  PmvSegment seg;
  if (!PmvReadSegment(ctx, lines, 0, &seg)) return kPmvRefused;
  int32_t free1 = 1, free2 = 1, tooShort = 0;
  if (!DDM_ParallelMoveLine_NewEnds(ctx, lines, dx, dy, &free1, &free2, &s, &e, &tooShort))
    return tooShort ? kPmvTooShort : kPmvRefused;
  // Handed out before the check, so the caller gets the computed ends even when the check then
  // refuses them.
  if (newFirst) *newFirst = s;
  if (newSecond) *newSecond = e;
  int32_t net = -1, phys = -1;
  DDM_NetSelDataNetno(ctx, lines, 0, 0, &net, &phys, nullptr, nullptr);
  if (mode == Mode::kCheck) {
    const int r = PmvCheckNewEnds(ctx, lines, vias, s, e, free1, free2);
    if (r != kPmvAllowed) return r;
    CheckSegments(ctx, owner, mode, lines, net, realTime);
    return kPmvAllowed;
  }
  // Taken by value, because Replace appends to the selection and a reference into it need not
  // outlast that. The count is taken now for the same reason: the loop below then visits the
  // original entries and not the appended replacements.
  const SelectGrpData picked = PmvEntry(lines, 0);
  const int32_t k = picked.pointIndex, last = PmvCount(lines);
  const int16_t level = seg.string->level;
  // One collapsing end is enough to have the strings at both ends rebuilt, so that a later swap
  // brings back the whole former state and not half of it.
  const bool rebuild = free1 == 0 || free2 == 0;
  auto collapsed = [&](const SelectGrpData& at, int32_t j, FmtXY to) {
    int32_t distance = 0, notFound = 0;
    return DDM_ParallelMoveLine_CollapsedPoint(ctx, at.pageNo, at.index, j, to, &distance, &notFound);
  };
  // With no collapse the points are moved in place and no entry gets the replaced flag, so this
  // leaves nothing for SwapBack to swap.
  if (!rebuild) {
    DDM_ParallelMoveLine_SetPoint(ctx, picked.pageNo, picked.index, k, s.x, s.y);
    DDM_ParallelMoveLine_SetPoint(ctx, picked.pageNo, picked.index, k + 1, e.x, e.y);
  } else {
    Replace(ctx, sink, &lines, 0, {free1 ? -1 : collapsed(picked, k, s), free2 ? -1 : collapsed(picked, k + 1, e)}, k, s,
            k + 1, e, net, phys);
  }
  for (int32_t c = 1; c < last; ++c) {
    const SelectGrpData entry = PmvEntry(lines, c);
    // Only the entry flagged as first of its string acts; without this test a string with several
    // entries could be rebuilt more than once.
    if (!(entry.flags & kPmvFirstOfString) || (entry.flags & (kPmvReplaced | kPmvReplacement))) continue;
    const bool atFirst = entry.flags & kPmvAtFirstEnd;
    const FmtXY to = atFirst ? s : e;
    const int32_t j = PmvJointIndex(entry);
    if (!rebuild) {
      DDM_ParallelMoveLine_SetPoint(ctx, entry.pageNo, entry.index, j, to.x, to.y);
      continue;
    }
    const int32_t drop = (atFirst ? free1 : free2) == 0 ? collapsed(entry, j, to) : -1;
    // When the joint itself is the dropped point there is nothing left to place, so -1 is passed.
    // If joint 3 collapses onto point 2 and point 2 is dropped, point 3 still moves to the new
    // end.
    const int32_t moved = drop == j ? -1 : j;
    if (atFirst)
      Replace(ctx, sink, &lines, c, {drop}, moved, to, -1, {}, net, phys);
    else
      Replace(ctx, sink, &lines, c, {drop}, -1, {}, moved, to, net, phys);
  }
  // Marked in one pass after the loop, so the old strings are still live while their replacements
  // are built. A string whose rebuild failed has lost its flag and stays live.
  DDM_ParallelMoveLine_MarkStrings(ctx, sink, lines, kPmvReplaced, 1, nullptr, nullptr);
  if (DDM_GetDefViaUse(ctx)) {
    // seg was read before anything moved, so p1 and p2 are the ends the segment has just left,
    // while s and e are those it has reached.
    if (operationBack) {
      DDM_SigTmpLine_DefViaViaNoUpdate(ctx, owner, net, 0, seg.p1.x, seg.p1.y);
      DDM_SigTmpLine_DefViaViaNoUpdate(ctx, owner, net, 0, seg.p2.x, seg.p2.y);
    } else {
      DDM_SigTmpLine_DefViaViaNoUpdate(ctx, owner, net, level, s.x, s.y);
      DDM_SigTmpLine_DefViaViaNoUpdate(ctx, owner, net, level, e.x, e.y);
    }
  }
  // Runs after the geometry is final. A finding only beeps; the move stands and the result is
  // still kPmvAllowed.
  CheckSegments(ctx, owner, mode, lines, net, realTime);
  return kPmvAllowed;
}

// Does nothing when the point has no taper on that side; otherwise the taper is overwritten in
// place.
void TaperAim(DDMContext* ctx, const SigPoint* point, uint32_t side, FmtXY far, FmtXY own) {
  if (SigTaper* t = DDM_SigTaper_GetTaperData(ctx, point, side)) *t = PmvAimedTaper(*t, far, own);
}

void NoFlashBox(plat::Hwnd owner) {
  plat::MessageBox(owner, QNT_LoadString(kIdsDefViaNoFlash), QNT_LoadString(kIdsViaNoUpdateCaption),
                   plat::MB_OK | plat::MB_ICONHAND);
}

// The defined via of a generated row, else 0.
int32_t GeneratedDefVia(DDMContext* ctx, int32_t viaNo) {
  void* table = viaNo >= kGeneratedRows ? DDM_Open_ViaTable(ctx) : nullptr;
  const QNViaTblRec* row = table ? TVT_Get_QNViaTblRec(table, viaNo) : nullptr;
  return row ? TVT_Get_DefViaNo(row) : 0;
}

}  // namespace

// Each turn works on a split holding the entries of one picked segment and writes it back before
// the result is judged, so the flags set by a refused turn are kept too. Segments moved in earlier
// turns stay moved when a later one is refused.
int DDM_ParallelMoveLine_CheckOrMove(DDMContext* ctx, EditSink& sink, plat::Hwnd owner, int moveSwitch, int32_t n,
                                     SelectObj* lines, SelectObj* vias, int32_t dx, int32_t dy, FmtXY* newFirst,
                                     FmtXY* newSecond, int realTime, int operationBack) {
  if (!ctx) return kPmvRefused;
  for (int32_t i = 0; i < n && i < PmvCount(lines); ++i) {
    PmvNetSplit split(ctx, n, i, lines, vias, nullptr);
    if (!split.ok()) return kPmvRefused;
    const int r = DDM_ParallelMoveLine_CheckOrMoveOne(ctx, sink, owner, moveSwitch, split.lines, split.vias, dx, dy,
                                                      newFirst, newSecond, realTime, operationBack);
    split.WriteBack(lines, vias, nullptr);
    if (r != kPmvAllowed) return r;
  }
  return kPmvAllowed;
}

int DDM_ParallelMoveLine_Move(DDMContext* ctx, EditSink& sink, plat::Hwnd owner, int32_t n, SelectObj* lines,
                              SelectObj* rats, SelectObj* vias, int32_t dx, int32_t dy, int realTime,
                              int operationBack) {
  if (!ctx) return kPmvRefused;
  for (int32_t i = 0; i < n && i < PmvCount(lines); ++i) {
    PmvNetSplit split(ctx, n, i, lines, vias, rats);
    if (!split.ok()) return kPmvRefused;
    FmtXY s{}, e{};
    const int r = DDM_ParallelMoveLine_MoveOne(ctx, sink, owner, split.lines, split.vias, dx, dy, &s, &e, realTime,
                                               operationBack);
    if (r == kPmvAllowed) {
      // Rats and vias follow only an allowed move, and need the ends that MoveOne has just
      // returned; after a refusal they stay where they were.
      if (split.rats) DDM_ParallelMoveLine_ConnectRatsMove(ctx, split.rats, s.x, s.y, e.x, e.y);
      if (split.vias) DDM_ParallelMoveLine_ConnectViaMove(owner, ctx, split.vias, s.x, s.y, e.x, e.y, realTime);
    }
    split.WriteBack(lines, vias, rats);
    if (r != kPmvAllowed) return r;
  }
  return kPmvAllowed;
}

int DDM_ParallelMoveLine_CheckOrMoveOne(DDMContext* ctx, EditSink& sink, plat::Hwnd owner, int moveSwitch,
                                        SelectObj* lines, SelectObj* vias, int32_t dx, int32_t dy, FmtXY* newFirst,
                                        FmtXY* newSecond, int realTime, int operationBack) {
  return MoveSegment(ctx, sink, owner, moveSwitch ? Mode::kSingle : Mode::kCheck, lines, vias, dx, dy, newFirst, newSecond,
                     realTime, operationBack);
}

int DDM_ParallelMoveLine_MoveOne(DDMContext* ctx, EditSink& sink, plat::Hwnd owner, SelectObj* lines,
                                 SelectObj* vias, int32_t dx, int32_t dy, FmtXY* newFirst, FmtXY* newSecond,
                                 int realTime, int operationBack) {
  return MoveSegment(ctx, sink, owner, Mode::kMulti, lines, vias, dx, dy, newFirst, newSecond, realTime, operationBack);
}

int DDM_ParallelMoveLine_ConnectRatsMove(DDMContext* ctx, SelectObj* rats, int32_t sx, int32_t sy, int32_t ex,
                                         int32_t ey) {
  const Rats* first = ctx && PmvCount(rats) > 0 ? PmvEntryRats(ctx, PmvEntry(rats, 0)) : nullptr;
  // A deleted first rats also stops the whole call with 0, whereas a deleted one further on is
  // merely passed over.
  if (!first || (first->status & kSigStsDeleted)) return 0;
  for (int32_t c = 0, n = PmvCount(rats); c < n; ++c) {
    const SelectGrpData& e = PmvEntry(rats, c);
    Rats* r = PmvEntryRats(ctx, e);
    if (!r || (r->status & kSigStsDeleted)) continue;
    const FmtXY to = (e.flags & kPmvAtFirstEnd) ? FmtXY{sx, sy} : FmtXY{ex, ey};
    // Two independent flags decide: kPmvAtFirstEnd picks the target, kPmvOwnPointAtJoint the end
    // that goes there. With both set x1, y1 goes to (sx, sy); with neither, x2, y2 goes to (ex,
    // ey).
    if (e.flags & kPmvOwnPointAtJoint)
      r->x1 = to.x, r->y1 = to.y;
    else
      r->x2 = to.x, r->y2 = to.y;
  }
  return 1;
}

void DDM_ParallelMoveLine_ConnectViaMove(plat::Hwnd owner, DDMContext* ctx, SelectObj* vias, int32_t sx, int32_t sy,
                                         int32_t ex, int32_t ey, int realTime) {
  if (!ctx || PmvCount(vias) == 0 || !PmvEntryVia(ctx, PmvEntry(vias, 0))) return;
  const NetGrpData* grp = PmvEntryNet(ctx, PmvEntry(vias, 0));
  // The net of the first entry is used for every via, so the selection must hold the vias of one
  // net only.
  const int32_t net = grp ? grp->netNo : -1;
  bool boxShown = false;
  for (int32_t c = 0, n = PmvCount(vias); c < n; ++c) {
    const SelectGrpData& e = PmvEntry(vias, c);
    SigVia* v = PmvEntryVia(ctx, e);
    if (!v || (v->status & kSigStsDeleted)) continue;
    const FmtXY to = (e.flags & kPmvAtFirstEnd) ? FmtXY{sx, sy} : FmtXY{ex, ey};
    // The place is set before the number is derived, since the new number is to suit the new
    // place.
    v->x = to.x, v->y = to.y;
    if (const int32_t d = GeneratedDefVia(ctx, v->viaNo); d > 0) {
      const int32_t old = v->viaNo;
      const int r = DDM_SetViaNewViaNo(ctx, net, v, d, old, 0, 1, 1);
      // Both values count as failure. The old number is put back, but the via keeps its new place,
      // and nothing is reported for it.
      if (r == 0 || r == -1) {  // note 3
        v->viaNo = old;
        if (!boxShown) NoFlashBox(owner);
        boxShown = true;
      } else {
        ReportViaViaNo(EditSink_Members(), net, d, 0, 1, 0, *v, old);
      }
    }
    if (!realTime) continue;
    // The one-record block lives on the stack, so unlike the line records it needs no MemFree. It
    // is built after renumbering and so describes the via as it now stands.
    DDMLBlock<1> block{};
    if (DDM_SigViaToDDMV_Rec(ctx, v, &block) && RealTimeDRC(owner, DDM_Open_DRCParam(ctx), &block.head, 0, net, ctx) == 1)
      plat::MessageBeep(plat::MB_ICONEXCLAMATION);
  }
}

int DDM_ParallelMoveLine_SetPoint(DDMContext* ctx, DAMPageNo page, int32_t index, int32_t c, int32_t x, int32_t y) {
  SigStringData* s = ctx ? PmvLiveString(ctx, page, index) : nullptr;
  // An index outside the used points also gives 0, with nothing changed.
  if (!s || c < 0 || c >= StringUsedPoints(s)) return 0;
  SigPoint* p = SigStringPoint(s, c);
  p->x = x, p->y = y;
  const FmtXY at{x, y};
  // A straight segment keeps its length in the value of its first point, so the length up to c is
  // stored at c - 1: from (0, 0) to (30, 40) it becomes 50. Other kinds are left alone, as a
  // fillet point holds its radius there. Both tapers of the segment are aimed anew, as its
  // direction may have changed.
  if (c > 0) {
    SigPoint* prev = SigStringPoint(s, c - 1);
    if (SigPointIsStraight(prev->kind)) prev->value = Distance_Pnt_to_Pnt(prev->x, prev->y, x, y);
    TaperAim(ctx, prev, kTaperStsAtFirst, at, PmvXY(prev));
    TaperAim(ctx, p, kTaperStsAtSecond, PmvXY(prev), at);
  }
  // The same for the segment leaving c, whose length is stored at c itself. The first and the last
  // point of a string have one segment only, hence the two separate tests.
  if (c + 1 < StringUsedPoints(s)) {
    SigPoint* next = SigStringPoint(s, c + 1);
    if (SigPointIsStraight(p->kind)) p->value = Distance_Pnt_to_Pnt(next->x, next->y, x, y);
    TaperAim(ctx, p, kTaperStsAtFirst, PmvXY(next), at);
    TaperAim(ctx, next, kTaperStsAtSecond, at, PmvXY(next));
  }
  MinMaxRect r;
  // Computed from the whole string, because a point moved inwards can shrink the box, which merely
  // widening the old one would miss.
  DDM_GetStringMinMax(&r, ctx, s);
  s->minx = r.minx, s->miny = r.miny, s->maxx = r.maxx, s->maxy = r.maxy;
  return 1;
}
