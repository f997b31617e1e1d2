/*
 * Picks tapers by testing their drawn fill lines against a point or a box, and changes how picked
 * ones are shown. Both catches go through ForEachCatchable, which clears the old work marks and
 * offers the fill lines of each eligible taper; a hit sets the mark on the record itself.
 * DDM_SigTaperCripDataInuse with markedOnly reads those marks, so it has to run after a catch and
 * before the next one clears them. An empty taper page turns a catch's result into 0, yet marks
 * already set remain.
 */
#include "core/editops/sig_taper_catch.h"

#include "core/base/geometry/distance.h"
#include "core/base/geometry/segment_box.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/editops/sig_taper_common_internal.h"
#include "core/editops/sig_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_taper_marks.h"
#include "core/select/hit_primitives.h"
#include "core/tables/line_table.h"

namespace {

void ReportMarked(SigTaper* t) {
  t->status |= kTaperStsWork;
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeSigTaper, 0, 0, t->elementNo, 0, 0, 0, kSigTaperBytes, t);
}

// Calls hit(taper, its fill lines, half its line width) for every taper of
// an unlocked net on a displayed level, with the work marks cleared first;
// hit returns true to end the walk. False when an empty taper page was met.
template <typename Hit>
bool ForEachCatchable(DDMContext* ctx, Hit hit) {
  DDM_SigData_WorkBitClear(ctx, kPageCodeSigTaper);
  DDMLHead* list = nullptr;
  const bool whole = ForEachTaperRecord(ctx, [&](NetGrpData* grp, SigTaper* t) {
    // Returning false only skips this taper; the walk goes on.
    if ((grp->status & kNetGrpLocked) || SigLevelHidden(ctx, t->level)) return false;
    const int32_t half = TLL_Get_ZLinWidth(TLL_Of(ctx), t->lineNo) / 2;
    // One list serves the whole walk. Resetting its count keeps the previous taper's lines from
    // being tested against this one.
    if (list) list->count = 0;
    list = DDM_SigTaper2ddml(ctx, t, list);
    return DDM_GetDDMLDataNum(list) > 0 && hit(t, list, half);
  });
  MemFree(ctx->owner, list, "DDM_SigTaperCatch");
  return whole;
}

}  // namespace

int DDM_SigTaperCatch_Flag(DDMContext* ctx, int32_t marginX, int32_t marginY, int32_t x, int32_t y) {
  if (!ctx) return 0;
  const FmtXY p{x, y};
  bool caught = false;
  const bool whole = ForEachCatchable(ctx, [&](SigTaper* t, DDMLHead* list, int32_t half) {
    // Fill lines are centre lines, so half the drawn width is added: margin 10 and width 6 give a
    // tolerance of 13.
    const int32_t tol[2] = {marginX + half, marginY + half};
    for (int32_t i = 0; i < DDM_GetDDMLDataNum(list); ++i) {
      const QNFigRec& f = DDML_Records(list)[i].fig;
      const FmtXY a{f.u.ends.x1, f.u.ends.y1}, b{f.u.ends.x2, f.u.ends.y2};
      if (!DDM_CatchBoxOverlapSegment(marginX, marginY, p, a, b)) continue;
      if (Distance_Pnt_to_Pnt(x, y, a.x, a.y) <= tol[0] || Distance_Pnt_to_Pnt(x, y, b.x, b.y) <= tol[0] ||
          DDM_CatchPointOnSegment(tol, p, a, b)) {
        ReportMarked(t);
        // The assignment also yields true, which ends the walk at the first catch.
        return caught = true;
      }
    }
    return false;
  });
  return caught && whole ? 1 : 0;
}

int32_t DDM_SigTaperCatchBox_Flag(DDMContext* ctx, int32_t marginX, int32_t marginY, int32_t x1, int32_t y1,
                                  int32_t x2, int32_t y2) {
  if (!ctx) return 0;
  int32_t caught = 0;
  const bool whole = ForEachCatchable(ctx, [&](SigTaper* t, DDMLHead* list, int32_t half) {
    for (int32_t i = 0; i < DDM_GetDDMLDataNum(list); ++i) {
      const QNFigRec& f = DDML_Records(list)[i].fig;
      if (DDM_BoxCatch_SegmentCheck(ctx, f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2, x1, y1, x2, y2,
                                    marginX + half, marginY + half)) {
        ReportMarked(t);
        ++caught;
        // One line is enough; without the break a taper would be counted once per line that meets
        // the box.
        break;
      }
    }
    return false;
  });
  return whole ? caught : 0;
}

int DDM_SigTaperCripDataInuse(DDMContext* ctx, EditSink& sink, plat::Hwnd view, int inUse, int erase, int redraw,
                              int eraseFirst, int markedOnly) {
  if (!ctx) return 0;
  const bool whole = ForEachTaperRecord(ctx, [&](NetGrpData* grp, SigTaper* t) {
    // Without markedOnly, tapers of locked nets and hidden levels are changed as well, since this
    // walk does not filter them.
    if (markedOnly && !(t->status & kTaperStsWork)) return false;
    if (inUse)
      t->status |= kSigStsInUse;
    else
      t->status &= ~kSigStsInUse;
    EditNote n;
    n.code = kPageCodeSigTaper;
    n.elementNo = t->elementNo;
    sink.Held(n, inUse != 0);
    // The hidden mark must be on for this paint to wipe the old image; the mark then gets its
    // final state before the second paint.
    if (redraw && eraseFirst) {
      t->status |= kSigStsHidden;
      SigTaperPaint(ctx, view, t, grp->netNo);
    }
    if (erase)
      t->status |= kSigStsHidden;
    else
      t->status &= ~kSigStsHidden;
    if (redraw) SigTaperPaint(ctx, view, t, grp->netNo);
    return false;
  });
  sink.Redraw();
  return whole ? 1 : 0;
}
