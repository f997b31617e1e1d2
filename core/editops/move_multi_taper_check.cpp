// The taper checks of a multi-part move and turn (move_multi_taper_check.h).
// A copy gets the final place of both its ends: the end at a moving point
// moves, and so does the other end when its point moves too, so a segment
// caught at both ends is checked as it will stand, moved whole.
#include "core/editops/move_multi_taper_check.h"

#include <set>
#include <tuple>

#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/fig_taper_valid.h"
#include "core/db/figures/figure_record.h"
#include "core/editops/move_multi_xf_internal.h"
#include "core/nets/part_move_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper_fill_check.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/sel_records_internal.h"

namespace {

using PointKey = std::tuple<DAMPageNo, int32_t, int32_t>;

SigStringData* EntryString(DDMContext* ctx, const SelectGrpData& e) {
  uint32_t code = 0;
  void* rec = SelEntryRecord(ctx, &e, &code);
  return rec && code == kPageCodeSigString ? static_cast<SigStringData*>(rec) : nullptr;
}

bool SigTapersValid(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf) {
  std::set<PointKey> moving;
  ForEachMoveEntry(ctx, list, [&](const SelectGrpData& e) {
    SigStringData* s = EntryString(ctx, e);
    if (s && e.pointIndex >= 0 && e.pointIndex < StringUsed(s) && MoveMultiPointMoves(s, e.pointIndex))
      moving.insert({e.pageNo, e.index, e.pointIndex});
  });
  bool valid = true;
  ForEachMoveEntry(ctx, list, [&](const SelectGrpData& e) {
    if (!valid || !moving.count({e.pageNo, e.index, e.pointIndex})) return;
    SigStringData* s = EntryString(ctx, e);
    const int32_t k = e.pointIndex;
    // The taper stored at point 'at' on the segment between k and its
    // neighbour nb; padAtK: its pad end is at point k.
    auto check = [&](int32_t at, uint32_t mask, bool padAtK, int32_t nb) {
      const SigTaper* t = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, at), mask);
      if (!t) return;
      SigTaper copy = *t;
      MoveMultiSigTaperEnd(copy, padAtK, xf);
      if (moving.count({e.pageNo, e.index, nb})) MoveMultiSigTaperEnd(copy, !padAtK, xf);
      valid = valid && DDM_SigTaper_FillCheck(ctx, &copy) == 1;
    };
    if (k > 0) {
      check(k - 1, kTaperStsAtFirst, false, k - 1);
      check(k, kTaperStsAtSecond, true, k - 1);
    }
    if (k < StringUsed(s) - 1) {
      check(k, kTaperStsAtFirst, true, k + 1);
      check(k + 1, kTaperStsAtSecond, false, k + 1);
    }
  });
  return valid;
}

bool FigTapersValid(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf) {
  bool valid = true;
  ForEachMoveEntry(ctx, list, [&](const SelectGrpData& e) {
    const QNFigRec* rec = valid ? MoveMultiFigRecord(ctx, e, kPageCodeFigLinePage) : nullptr;
    if (!rec) return;
    QNFigRec moved = *rec;
    auto& w = moved.u.ends;
    MoveMultiLineEnds ends{false, false};
    if (e.flags & (kMoveMultiLineStart | kMoveMultiLineEnd)) {
      ends = MoveMultiMovedEnds(*rec, e.flags);
      // A line moved whole keeps the shape of its tapers.
      if (xf.turn ? !(ends.start || ends.end) : ends.start == ends.end) return;
    } else if (xf.turn && (e.flags & kMoveMultiArcStart) && (e.flags & kMoveMultiArcEnd)) {
      ends = MoveMultiLineEnds{true, true};
      xf.Apply(moved.p.centre.x, moved.p.centre.y);
    } else {
      return;
    }
    if (ends.start) xf.Apply(w.x1, w.y1);
    if (ends.end) xf.Apply(w.x2, w.y2);
    for (const bool atStart : {true, false}) {
      const FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, rec, atStart ? kTaperAtLineStart : kTaperAtLineEnd);
      if (!t) continue;
      FigTaperRec copy = *t;
      MoveMultiFitFigTaper(copy, atStart, moved, atStart ? ends.start : ends.end, xf);
      valid = valid && DDM_FigTaperValidCheck(ctx, &copy) == 1;
    }
  });
  return valid;
}

int TapersValid(DDMContext* ctx, MoveSymMultiObj* obj, const MoveMultiXf& xf) {
  if (!ctx || !obj) return 1;
  return SigTapersValid(ctx, obj->sigLineList, xf) && FigTapersValid(ctx, obj->qnLineList, xf) ? 1 : 0;
}

}  // namespace

int DDM_MoveSymMulti_TaperCheck(DDMContext* ctx, MoveSymMultiObj* obj, int32_t x1, int32_t y1, int32_t x2,
                                int32_t y2) {
  return TapersValid(ctx, obj, MoveMultiShift(x1, y1, x2, y2));
}

int DDM_MoveSymMulti_Rot_TaperCheck(DDMContext* ctx, MoveSymMultiObj* obj, int32_t cx, int32_t cy, double angle) {
  return TapersValid(ctx, obj, MoveMultiTurn(cx, cy, angle));
}
