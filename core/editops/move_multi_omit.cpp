// The omit passes of the multi-part move: string points, rats ends and
// figure-line ends on a pad of a part that stays keep their place.
#include "core/base/geometry/coordinates.h"
#include "core/db/parts/part_records.h"
#include "core/editops/move_multi_entries_internal.h"
#include "core/editops/move_multi_marks.h"
#include "core/nets/part_pad_box_internal.h"
#include "core/nets/sym_walk_internal.h"

namespace {

// fn(pad) for every live pin of every live part that stays: the locked
// parts (lockedOnly), else the parts not taken whole.
template <typename Fn>
void ForEachStayingPad(DDMContext* ctx, bool lockedOnly, Fn fn) {
  // The same PinPad is refilled for each pin, so the reference handed to fn holds that pin's
  // values only during the call.
  PinPad pad;
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    const SymbolRec* rec = MovePartRecord(ctx, SymPartAt(ctx, i));
    if (!rec || (rec->head & kPdpDeleted)) continue;
    // With lockedOnly the locked bit alone decides and moveWork is not looked at; otherwise a part
    // with a nonzero moveWork is skipped, locked or not.
    if (lockedOnly ? !(rec->head & kPdpLocked) : rec->moveWork != 0) continue;
    AllPartPins(rec, [&](void*, int32_t, const QNFigRec& pin) {
      if (!(pin.status & kFigDeleted)) {
        PinPadOf(ctx, &pin, &pad);
        fn(pad);
      }
      return true;
    });
  }
}

}  // namespace

// Nonzero held sets the omit mark on caught points that lie in a staying pad's box. With both held
// and inUse zero the mark is cleared, and with only inUse nonzero nothing changes. Mode 0 takes
// the pads of locked parts, any other mode those of the parts not taken whole.
void DDM_MoveSymMulti_SigLine_OmitBit(DDMContext* ctx, const SelectObj* list, int held, int inUse, int mode) {
  if (!ctx || !list) return;
  ForEachStayingPad(ctx, mode == 0, [&](const PinPad& pad) {
    ForEachMoveEntry(list, [&](const SelectGrpData& e) {
      SigStringData* s = MoveEntryString(ctx, e);
      int32_t w = 0, h = 0;
      if (!s || !pad.Box(ctx, s->level, &w, &h)) return;
      SigPoint* p = SigStringPoint(s, e.pointIndex);
      // Fillet corners and arc centres neither gain nor lose the mark here.
      if (p->kind == kSigPointFillet || p->kind == kSigPointArcCentre1 || p->kind == kSigPointArcCentre2) return;
      if (held) {
        if (PointInRectCheck(pad.x, pad.y, w, h, p->x, p->y)) p->marks |= kSigPtMarkMoveOmit;
      } else if (!inUse) {
        // Clearing asks only that the pad has a box on the string's level, not that the point lies
        // in it, so a point that has left the pad since is cleared too.
        p->marks &= uint16_t(~kSigPtMarkMoveOmit);
      }
    });
  });
}

// Works for mode 0 alone, with the pads of locked parts. Unlike the string pass, a nonzero inUse
// is enough to fix ends here even when held is zero.
void DDM_MoveSymMulti_SigRats_OmitBit(DDMContext* ctx, const SelectObj* list, int held, int inUse, int mode) {
  if (!ctx || !list || mode != 0) return;
  ForEachStayingPad(ctx, true, [&](const PinPad& pad) {
    ForEachMoveEntry(list, [&](const SelectGrpData& e) {
      Rats* r = MoveEntryRats(ctx, e);
      int32_t w = 0, h = 0;
      if (!r || !pad.Box(ctx, r->level, &w, &h)) return;
      if (!held && !inUse) {
        r->status &= ~(kRatsStsEnd1Fixed | kRatsStsEnd2Fixed);
      } else if (PointInRectCheck(pad.x, pad.y, w, h, r->x1, r->y1) && !(r->endFlags & kMoveMultiLineStart)) {
        // Fixing an end also drops kMoveSigHeld from the rats. The chain fixes at most one end per
        // pad, the first that qualifies; the other end can still be fixed by another pad.
        r->status = (r->status | kRatsStsEnd1Fixed) & ~kMoveSigHeld;
      } else if (PointInRectCheck(pad.x, pad.y, w, h, r->x2, r->y2) && !(r->endFlags & kMoveMultiLineEnd)) {
        r->status = (r->status | kRatsStsEnd2Fixed) & ~kMoveSigHeld;
      }
    });
  });
}

// Both ends in one pad's box mark only the start, because the end is tested only when the start
// lies outside. Ends on two different pads get both marks, which MoveMultiMovedEnds reads later to
// keep them in place.
void DDM_MoveSymMulti_QnLine_OmitBit(DDMContext* ctx, const SelectObj* list, int held, int inUse, int mode) {
  if (!ctx || !list) return;
  ForEachStayingPad(ctx, mode == 0, [&](const PinPad& pad) {
    ForEachMoveEntry(list, [&](const SelectGrpData& e) {
      int16_t level = 0;
      QNFigRec* r = MoveEntryFig(ctx, e, &level);
      int32_t w = 0, h = 0;
      if (!r || !pad.Box(ctx, level, &w, &h)) return;
      if (!held && !inUse) {
        r->status &= ~(kFigLineOmitStart | kFigLineOmitEnd);
      } else if (PointInRectCheck(pad.x, pad.y, w, h, r->u.ends.x1, r->u.ends.y1)) {
        r->status |= kFigLineOmitStart;
      } else if (PointInRectCheck(pad.x, pad.y, w, h, r->u.ends.x2, r->u.ends.y2)) {
        r->status |= kFigLineOmitEnd;
      }
    });
  });
}
