// The multi-part move's catch of figure lines and arcs (ends under caught
// pads or inside the area), and the copies of arcs caught at one end.
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/parts/part_records.h"
#include "core/editops/move_multi_catch.h"
#include "core/editops/move_multi_catch_internal.h"
#include "core/editops/move_multi_entries_internal.h"
#include "core/editops/sig_walk_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"

namespace {


// The line bits share the same word, so they are masked off before the ends are compared.
int32_t ArcEnds(int32_t kind) { return kind & (kMoveMultiArcStart | kMoveMultiArcEnd); }
// An arc with both ends caught gives false, as does an entry with line bits only.
bool OneArcEnd(int32_t kind) { return ArcEnds(kind) == kMoveMultiArcStart || ArcEnds(kind) == kMoveMultiArcEnd; }

// Every live line and arc on an unlocked level (and a shown one when asked)
// whose ends hold(level, x, y) takes its caught ends.
template <typename Holds>
bool CatchEnds(MoveCatchRun& run, bool shownOnly, Holds holds) {
  // The page walk ignores what its callback returns and cannot be stopped, so after a failure this
  // flag makes the remaining pages pass without work.
  bool ok = true;
  ForEachMoveLevelPage(run.ctx, kPageCodeFigLinePage, [&](DAMPageNo owner, int16_t level, DataPH* h) {
    if (!ok || MoveLevelLocked(run.ctx, level) || (shownOnly && !MoveLevelShown(run.ctx, level))) return;
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); ok && i < n; ++i) {
      const QNFigRec& r = recs[i];
      if ((r.status & kFigDeleted) || (r.kind != kFigKindLine && !FigKindIsArc(r.kind))) continue;
      // The level goes to the test because a pad's size, or whether it has a pad at all, depends
      // on the level. The area test ignores it.
      const bool start = holds(level, r.u.ends.x1, r.u.ends.y1);
      const bool end = holds(level, r.u.ends.x2, r.u.ends.y2);
      if (!start && !end) continue;
      const bool arc = FigKindIsArc(r.kind);
      int32_t bits = 0;
      if (start) {
        bits |= arc ? kMoveMultiArcStart : kMoveMultiLineStart;
        run.GrowPoint(r.u.ends.x1, r.u.ends.y1);
      }
      if (end) {
        bits |= arc ? kMoveMultiArcEnd : kMoveMultiLineEnd;
        run.GrowPoint(r.u.ends.x2, r.u.ends.y2);
      }
      FmtXY min{}, max{};
      // The whole extent of the line or arc joins the rectangle even when one end is caught, since
      // an arc can bulge beyond both of its ends. Min and max are then reordered to left, top,
      // right, bottom.
      arc ? PDL_Arc_MinMaxPointGet(&r, &min, &max) : PDL_Lin_MinMaxPointGet(&r, &min, &max);
      run.Grow({min.x, max.y, max.x, min.y});
      // This runs once for each caught pad and once for the area. Merging lets a line whose start
      // lies under one pad and whose end lies under another become a single entry with both bits.
      ok = run.Add(&run.obj->qnLineList, bits, h->pageNo, i, 0, owner, true);
    }
  });
  return ok;
}

// Hidden levels are included here: a line attached to a caught pad is taken even when its level is
// not shown. The area pass asks for shown levels only.
bool DDM_MoveSymMulti_QnLineFlashCatch(MoveCatchRun& run, int32_t viaNo, int32_t x, int32_t y) {
  return CatchEnds(run, false, [&](int16_t level, int32_t px, int32_t py) {
    return MoveFlashHolds(run.ctx, viaNo, level, x, y, px, py);
  });
}

}  // namespace

// The pads of caught parts, signal vias and figure vias are tried first, then the area. In the
// callbacks true means go on, so a missing, deleted or locked element is passed over and only a
// failed list growth stops the step.
bool DDM_MoveSymMulti_QnLineCatch(MoveCatchRun& run) {
  DDMContext* ctx = run.ctx;
  const bool pins = AllMoveEntries(run.obj->symList, [&](const SelectGrpData& e) {
    const SymbolRec* part = MoveEntryPart(ctx, e);
    if (!part || (part->head & (kPdpDeleted | kPdpLocked))) return true;
    return AllPartPins(part, [&](void*, int32_t, const QNFigRec& rec) {
      return (rec.status & kFigDeleted) ||
             DDM_MoveSymMulti_QnLineFlashCatch(run, rec.tableNo, rec.p.pos.x, rec.p.pos.y);
    });
  });
  if (!pins) return false;
  const bool sigVias = AllMoveEntries(run.obj->sigViaList, [&](const SelectGrpData& e) {
    const SigVia* v = MoveEntrySigVia(ctx, e);
    return !v || (v->status & kSigStsDeleted) || DDM_MoveSymMulti_QnLineFlashCatch(run, v->viaNo, v->x, v->y);
  });
  if (!sigVias) return false;
  const bool figVias = AllMoveEntries(run.obj->qnViaList, [&](const SelectGrpData& e) {
    const QNFigRec* r = MoveEntryFig(ctx, e);
    return !r || (r->status & kFigDeleted) ||
           DDM_MoveSymMulti_QnLineFlashCatch(run, r->tableNo, r->p.pos.x, r->p.pos.y);
  });
  return figVias && CatchEnds(run, true, [&](int16_t, int32_t x, int32_t y) { return run.Inside(x, y); });
}

int DDM_MoveSymMulti_QnArcCheck(DDMContext*, const SelectObj* list) {
  return AllMoveEntries(list, [](const SelectGrpData& e) { return !OneArcEnd(e.flags); }) ? 1 : 0;
}

ArcSaveRec* DDM_MoveSymMulti_QnArcSave(DDMContext* ctx, const SelectObj* list, int32_t* count, int32_t* errorFlag) {
  int32_t n = 0;
  // The callback adds to the count and then yields true through the comma, so the walk reaches the
  // end of the list.
  AllMoveEntries(list, [&](const SelectGrpData& e) { return n += OneArcEnd(e.flags) ? 1 : 0, true; });
  // The count is cleared before the early exits, so it is 0 whenever null is returned.
  if (count) *count = 0;
  if (n == 0) return nullptr;
  auto* copies = static_cast<ArcSaveRec*>(MemAlloc(nullptr, size_t(n) * sizeof(ArcSaveRec), nullptr));
  if (!copies) {
    if (errorFlag) *errorFlag = 1;
    return nullptr;
  }
  int32_t next = 0;
  // This walk uses the same test as the counting walk, so next ends at exactly n and every slot is
  // filled.
  AllMoveEntries(list, [&](const SelectGrpData& e) {
    if (!OneArcEnd(e.flags)) return true;
    QNFigRec* r = MoveEntryFig(ctx, e);
    ArcSaveRec& c = copies[next++];
    // The slot is cleared first, so an entry whose record cannot be reached still takes a zeroed
    // slot and later copies keep their places.
    c = {};
    if (r) {
      c = {r->kind, r->length, r->p.centre.x, r->p.centre.y, r->u.ends.x1, r->u.ends.y1, r->u.ends.x2, r->u.ends.y2};
      // The index has already moved on, so the first copy stores 1 and 0 remains free to mean no
      // copy.
      r->work = next;
    }
    return true;
  });
  if (count) *count = n;
  // The array passes to the caller; the catch keeps it in obj->arcSave.
  return copies;
}
