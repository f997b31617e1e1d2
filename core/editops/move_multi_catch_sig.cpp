// The multi-part move's catch of signal-string points and rats: those under
// the pads of caught pins and vias, and those inside the area.
#include "core/base/geometry/corner.h"
#include "core/db/figures/figure_record.h"
#include "core/base/geometry/coordinates.h"
#include "core/db/parts/part_records.h"
#include "core/editops/move_common.h"
#include "core/editops/move_multi_catch.h"
#include "core/editops/move_multi_catch_internal.h"
#include "core/editops/move_multi_entries_internal.h"
#include "core/editops/sig_walk_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/rats.h"
#include "core/nets/sig_line_near.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"

namespace {

// Calls fn(string index, string) for every string record of a string page.
template <typename Fn>
bool ForEachIndexedString(DDMContext* ctx, void* page, Fn fn) {
  // The count rises for every string handed over, and fn does its own skipping. If the first
  // string is deleted, the second is still recorded as 1, which keeps the index equal to its place
  // on the page. The result is true when fn stopped the walk.
  int32_t index = 0;
  return ForEachStringOf(ctx, page, [&](SigStringData* s) { return fn(index++, s); });
}

// The ends may come in any order: (10, 5) and (2, 9) give left 2, top 9, right 10, bottom 5.
LtrbRect BoxOf(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return {std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
}

// Point k's segments: the first for the first point, the last for the last,
// both otherwise.
void GrowBySegments(MoveCatchRun& run, const SigStringData* s, int32_t k) {
  // Segments to both neighbours join the rectangle because they change when this point moves. The
  // point itself is added first, so a string of one point still counts.
  const int32_t n = StringUsedPoints(s);
  const SigPoint* p = SigStringPoint(s, k);
  run.GrowPoint(p->x, p->y);
  for (int32_t j : {k - 1, k + 1})
    if (j >= 0 && j < n) {
      const SigPoint* q = SigStringPoint(s, j);
      run.Grow(BoxOf(p->x, p->y, q->x, q->y));
    }
}

// Merging keeps one entry for a point that is reached both from a pad and from the area.
bool AddPoint(MoveCatchRun& run, DAMPageNo page, int32_t string, int32_t k, DAMPageNo owner,
              const SigStringData* s) {
  GrowBySegments(run, s, k);
  return run.Add(&run.obj->sigLineList, 0, page, string, k, owner, true);
}

// Both ends join the rectangle even when only one is caught, since the whole rats line is redrawn
// from its moving end. A second catch of the same rats adds its bit to the existing entry.
bool AddRats(MoveCatchRun& run, int32_t bits, DAMPageNo page, int32_t index, DAMPageNo owner, const Rats& r) {
  run.Grow(BoxOf(r.x1, r.y1, r.x2, r.y2));
  return run.Add(&run.obj->ratsList, bits, page, index, 0, owner, true);
}

// The flash catch in one net.
bool DDM_MoveSymMulti_NetFlashCatch(MoveCatchRun& run, NetGrpData* grp, int32_t viaNo, int32_t x, int32_t y,
                                    bool swap, int32_t net) {
  DDMContext* ctx = run.ctx;
  // A missing group or another net is nothing to catch, not a failure, so the result is true. Net
  // number 0 accepts every net.
  if (!grp || (net != 0 && net != grp->netNo)) return true;
  const DAMPageNo owner = DAM_GetPageNo(ctx->dam, grp);
  DataPH* levels = TLV_Of(ctx);
  for (int32_t i = 0; i < NetGrpListRoom(grp); ++i) {
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats)) {
      const DAMPageNo pageNo = DAM_GetPageNo(ctx->dam, page);
      for (int32_t k = 0, n = SigPageCount(ctx, page); k < n; ++k) {
        auto* r = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, k));
        if (!r || r->kind != kSigKindRats) break;
        if (r->status & kSigStsDeleted) continue;
        int32_t w = 0, h = 0;
        // The pad is measured on the level of the rats, and a via row without an aperture there
        // cannot hold either end.
        if (!MoveFlashBox(ctx, viaNo, r->level, &w, &h)) continue;
        // Both ends can lie under the same pad, so the bits are gathered before the single entry
        // is made.
        const int32_t bits = (PointInRectCheck(x, y, w, h, r->x1, r->y1) ? kMoveMultiLineStart : 0) |
                             (PointInRectCheck(x, y, w, h, r->x2, r->y2) ? kMoveMultiLineEnd : 0);
        if (bits && !AddRats(run, bits, pageNo, k, owner, *r)) return false;
      }
    } else if (void* strings = NetGrpDataPage(ctx, grp, i, kPageCodeSigString)) {
      const DAMPageNo pageNo = DAM_GetPageNo(ctx->dam, strings);
      // In this callback true means failure and stops the walk, the reverse of the function's own
      // result.
      const bool failed = ForEachIndexedString(ctx, strings, [&](int32_t index, SigStringData* s) {
        if ((s->status & kSigStsDeleted) || MoveLevelLocked(ctx, s->level)) return false;
        // For a swapped pin, the pad is looked up on the level paired with the string's level. The
        // string itself and its lock test keep their own level.
        const int16_t level = swap && levels ? TLV_GetSwapLevel(levels, s->level) : s->level;
        int32_t w = 0, h = 0;
        if (!MoveFlashBox(ctx, viaNo, level, &w, &h)) return false;
        for (int32_t k = 0, n = StringUsedPoints(s); k < n; ++k) {
          const SigPoint* p = SigStringPoint(s, k);
          if (PointInRectCheck(x, y, w, h, p->x, p->y) && !AddPoint(run, pageNo, index, k, owner, s)) return true;
        }
        return false;
      });
      if (failed) return false;
    }
  }
  return true;
}

// A known net page limits the search to that net, and a page that is missing or is not a net group
// yields nothing without failing. With an empty page number the whole net list is searched,
// narrowed by net when it is not 0.
bool DDM_MoveSymMulti_FlashCatch(MoveCatchRun& run, DAMPageNo netPage, int32_t viaNo, int32_t x, int32_t y,
                                 bool swap, int32_t net) {
  if (!IsPagenoEmpty(netPage)) {
    void* page = DAM_GetPage(run.ctx->dam, netPage);
    return !page || DAM_GetPageCode(page) != kPageCodeNetGroup ||
           DDM_MoveSymMulti_NetFlashCatch(run, static_cast<NetGrpData*>(page), viaNo, x, y, swap, net);
  }
  for (int32_t g = 0, nets = NetListCount(run.ctx); g < nets; ++g)
    if (!DDM_MoveSymMulti_NetFlashCatch(run, NetListGroup(run.ctx, g), viaNo, x, y, swap, net)) return false;
  return true;
}

// The live (neither deleted nor locked) part record of a part-list entry.
SymbolRec* LivePart(DDMContext* ctx, const SelectGrpData& e, SymPlace** place) {
  SymbolRec* rec = MoveEntryPart(ctx, e, place);
  return rec && !(rec->head & (kPdpDeleted | kPdpLocked)) ? rec : nullptr;
}

bool DDM_MoveSymMulti_PinSigCatch(MoveCatchRun& run) {
  DDMContext* ctx = run.ctx;
  return AllMoveEntries(run.obj->symList, [&](const SelectGrpData& e) {
    SymPlace* place = nullptr;
    return AllPartPins(LivePart(ctx, e, &place), [&](void* figs, int32_t k, const QNFigRec& rec) {
      // A deleted pin is normally passed over, but one still held by another member ends the catch
      // with the lock flag set.
      if (rec.status & kFigDeleted) return (rec.status & kPdpHeldByOther) ? run.Lock() : true;
      void* pins = DDM_GetSymPinPage_QnPinPage(ctx, figs);
      const SymPin* pin = pins ? DDM_GetSymPinAdr_QnPin(ctx, figs, k, pins) : nullptr;
      // The pin's own net page leads the search, and the net number of its figure filters it: if
      // that number is neither 0 nor the number of the group found, nothing is caught.
      return !pin || (pin->status & kSigStsDeleted) ||
             DDM_MoveSymMulti_FlashCatch(run, pin->netPages[0], rec.tableNo, rec.p.pos.x, rec.p.pos.y,
                        (pin->status & kSymPinSwapped) != 0, rec.lgNet);
    });
  });
}

bool DDM_MoveSymMulti_QnViaSigCatch(MoveCatchRun& run) {
  return AllMoveEntries(run.obj->qnViaList, [&](const SelectGrpData& e) {
    const QNFigRec* r = MoveEntryFig(run.ctx, e);
    // Figure vias supply neither a net page nor a net number, so every net is searched for points
    // under their pads.
    return !r || DDM_MoveSymMulti_FlashCatch(run, 0, r->tableNo, r->p.pos.x, r->p.pos.y, false, 0);
  });
}

bool DDM_MoveSymMulti_SigViaSigCatch(MoveCatchRun& run) {
  return AllMoveEntries(run.obj->sigViaList, [&](const SelectGrpData& e) {
    const SigVia* v = MoveEntrySigVia(run.ctx, e);
    return !v || (v->status & kSigStsDeleted) ||
           DDM_MoveSymMulti_FlashCatch(run, e.ownerPageNo, v->viaNo, v->x, v->y, false, 0);
  });
}

// A displayed live string of the net passes near the point.
bool DDM_MoveSymMulti_NetStringAtPoint(DDMContext* ctx, NetGrpData* grp, int32_t x, int32_t y) {
  for (int32_t i = 0; i < NetGrpListRoom(grp); ++i)
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
      if (ForEachStringOf(ctx, page, [&](SigStringData* s) {
            return !(s->status & kSigStsDeleted) && MoveLevelShown(ctx, s->level) &&
                   DDM_SigStringPntNearCheck(ctx, s, x, y, 1) != 0;
          }))
        return true;
  return false;
}

// An end caught by the area moves only if a displayed string of its net is there and no hidden via
// stands on the point. Ends under caught pads were added earlier without this test, so they remain
// caught even if it fails here.
bool RatsEndStays(MoveCatchRun& run, NetGrpData* grp, int32_t x, int32_t y) {
  return DDM_MoveSymMulti_NetStringAtPoint(run.ctx, grp, x, y) && run.HiddenViaCheck(x, y) != 0;
}

bool AreaRats(MoveCatchRun& run, NetGrpData* grp, void* page) {
  DDMContext* ctx = run.ctx;
  const DAMPageNo pageNo = DAM_GetPageNo(ctx->dam, page), owner = DAM_GetPageNo(ctx->dam, grp);
  for (int32_t k = 0, n = SigPageCount(ctx, page); k < n; ++k) {
    auto* r = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, k));
    if (!r || r->kind != kSigKindRats) break;
    // Deleted rats are skipped unless they are also held, because a held one must still be able to
    // block the move.
    if ((r->status & kSigStsDeleted) && !(r->status & kSigStsHeld)) continue;
    int32_t bits = (run.Inside(r->x1, r->y1) ? kMoveMultiLineStart : 0) |
                   (run.Inside(r->x2, r->y2) ? kMoveMultiLineEnd : 0);
    // The lock is tested on the raw ends, before the string and via tests can drop them, so any
    // held rats reaching into the area stops the catch.
    if (bits && (r->status & kSigStsHeld)) return run.Lock();
    // Each end is judged alone: with both inside but a string only at the second, the start bit is
    // cleared and the entry carries the end bit.
    if ((bits & kMoveMultiLineStart) && !RatsEndStays(run, grp, r->x1, r->y1)) bits &= ~kMoveMultiLineStart;
    if ((bits & kMoveMultiLineEnd) && !RatsEndStays(run, grp, r->x2, r->y2)) bits &= ~kMoveMultiLineEnd;
    if (bits && !AddRats(run, bits, pageNo, k, owner, *r)) return false;
  }
  return true;
}

// The stored position of a fillet point is the corner, which the rounded path does not pass
// through. The two points where the arc meets its segments are tested instead, and either one
// inside is enough. The first and last points lack a neighbour for this, so their own position is
// used.
bool PointInArea(const MoveCatchRun& run, const SigStringData* s, int32_t k) {
  const SigPoint* p = SigStringPoint(s, k);
  const int32_t n = StringUsedPoints(s);
  if (p->kind != kSigPointFillet || k == 0 || k + 1 >= n) return run.Inside(p->x, p->y);
  const SigPoint* a = SigStringPoint(s, k - 1);
  const SigPoint* b = SigStringPoint(s, k + 1);
  FmtXY centre{}, t1{}, t2{};
  int side = 0;
  calc_Fillet(p->x, p->y, a->x, a->y, b->x, b->y, p->value, &centre, &t1, &t2, &side, nullptr);
  return run.Inside(t1.x, t1.y) || run.Inside(t2.x, t2.y);
}

bool AreaStrings(MoveCatchRun& run, NetGrpData* grp, void* page) {
  DDMContext* ctx = run.ctx;
  const DAMPageNo pageNo = DAM_GetPageNo(ctx->dam, page), owner = DAM_GetPageNo(ctx->dam, grp);
  bool ok = true;
  ForEachIndexedString(ctx, page, [&](int32_t index, SigStringData* s) {
    // As with rats, a deleted string is kept only for the lock test when it is also held.
    if ((s->status & kSigStsDeleted) && !(s->status & kSigStsHeld)) return false;
    if (!MoveLevelShown(ctx, s->level)) return false;
    for (int32_t k = 0, n = StringUsedPoints(s); ok && k < n; ++k) {
      if (!PointInArea(run, s, k)) continue;
      // One point inside is enough for a held string to set the lock flag and end the walk; a held
      // string outside the area has no effect.
      if (s->status & kSigStsHeld) {
        ok = run.Lock();
        break;
      }
      const SigPoint* p = SigStringPoint(s, k);
      // A nonzero result means that no hidden via stands on the point. Points on a hidden via are
      // left out, so that the area does not pull a string away from a via the user cannot see.
      if (run.HiddenViaCheck(p->x, p->y)) ok = AddPoint(run, pageNo, index, k, owner, s);
    }
    // True stops the string walk, so a lock or a failed add ends it at once.
    return !ok;
  });
  return ok;
}

bool DDM_MoveSymMulti_SigAreaCatch(MoveCatchRun& run) {
  DDMContext* ctx = run.ctx;
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp) continue;
    // A net's rats are handled before its strings, so a held rats ends the step before any string
    // point of that net is taken from the area.
    for (int32_t i = 0; i < NetGrpListRoom(grp); ++i)
      if (void* rats = NetGrpDataPage(ctx, grp, i, kPageCodeRats)) {
        if (!AreaRats(run, grp, rats)) return false;
      }
    for (int32_t i = 0; i < NetGrpListRoom(grp); ++i)
      if (void* strings = NetGrpDataPage(ctx, grp, i, kPageCodeSigString)) {
        if (!AreaStrings(run, grp, strings)) return false;
      }
  }
  return true;
}

}  // namespace

// The pad passes depend on the part and via lists being complete. The chain stops at the first
// false, so a lock found on a pin skips the other passes. The area pass comes last and merges with
// what the pads already caught.
bool DDM_MoveSymMulti_SigCatch(MoveCatchRun& run) {
  return DDM_MoveSymMulti_PinSigCatch(run) && DDM_MoveSymMulti_QnViaSigCatch(run) &&
         DDM_MoveSymMulti_SigViaSigCatch(run) && DDM_MoveSymMulti_SigAreaCatch(run);
}
