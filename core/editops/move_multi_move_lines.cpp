// The line kinds of a multi-part move or turn: string points, rats ends and
// figure lines and arcs. A line caught at one end stretches: only that end
// moves, and a segment's length and the tapers on it follow. An end pinned
// to a part that stays (the marking's omit and fixed marks) stays where it
// is, in the move and in the turn alike.
#include <cstdint>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/editops/move_multi_obj.h"
#include "core/editops/move_multi_xf_internal.h"
#include "core/nets/part_move_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/select/sel_records_internal.h"

namespace {

void Report(uint32_t code, int32_t level, int32_t elementNo, int32_t bytes, const void* payload) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, code, 0, level, elementNo, 0, 0, 0, bytes, payload);
}

SigStringData* EntryString(DDMContext* ctx, const SelectGrpData& e) {
  uint32_t code = 0;
  void* rec = SelEntryRecord(ctx, &e, &code);
  return rec && code == kPageCodeSigString ? static_cast<SigStringData*>(rec) : nullptr;
}

// The length a point keeps: a fillet corner's is its radius.
void SetSegmentLength(SigStringData* s, int32_t i) {
  SigPoint* p = SigStringPoint(s, i);
  if (p->kind == kSigPointFillet) return;
  const SigPoint* q = SigStringPoint(s, i + 1);
  p->value = Distance_Pnt_to_Pnt(p->x, p->y, q->x, q->y);
}

// Moves point i of the string and what its two segments carry; false when
// the point stays.
bool MovePoint(DDMContext* ctx, SigStringData* s, int32_t i, const MoveMultiXf& xf) {
  const int32_t used = StringUsed(s);
  if (i < 0 || i >= used || !MoveMultiPointMoves(s, i)) return false;
  SigPoint* p = SigStringPoint(s, i);
  xf.Apply(p->x, p->y);
  if (i > 0) SetSegmentLength(s, i - 1);
  if (i == used - 1) p->value = 0;
  else SetSegmentLength(s, i);
  ForEachDraggedTaper(ctx, s, i, [&](SigTaper& t, bool padEnd) {
    MoveMultiSigTaperEnd(t, padEnd, xf);
    Report(kPageCodeSigTaper, 1, t.elementNo, kSigTaperBytes, &t);
  });
  return true;
}

void MoveFigTapers(DDMContext* ctx, const QNFigRec& old, const QNFigRec& moved, MoveMultiLineEnds ends,
                   const MoveMultiXf& xf) {
  for (const bool atStart : {true, false}) {
    FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, &old, atStart ? kTaperAtLineStart : kTaperAtLineEnd);
    if (!t) continue;
    MoveMultiFitFigTaper(*t, atStart, moved, atStart ? ends.start : ends.end, xf);
    ReportFigTaper(kTzmcUpdate, *t);
  }
}

}  // namespace

void MoveMultiSigLines(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf) {
  if (!list) return;
  const int32_t n = DDM_GetSelectGrpDataNum(ctx, list, 0);
  std::vector<char> moved(size_t(n > 0 ? n : 0), 0);
  for (int32_t k = 0; k < n; ++k) {
    const SelectGrpData& e = list->grp[0]->data[k];
    if (SigStringData* s = EntryString(ctx, e)) moved[size_t(k)] = MovePoint(ctx, s, e.pointIndex, xf);
  }
  // The strings go out once their points all stand where they will stay.
  for (int32_t k = 0; k < n; ++k) {
    SigStringData* s = moved[size_t(k)] ? EntryString(ctx, list->grp[0]->data[k]) : nullptr;
    if (s) Report(kPageCodeSigString, 1, s->elementNo, SigStringBytes(StringUsed(s)), s);
  }
}

void MoveMultiRats(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf) {
  ForEachMoveEntry(ctx, list, [&](const SelectGrpData& e) {
    const bool end1 = (e.flags & kMoveMultiLineStart) != 0, end2 = (e.flags & kMoveMultiLineEnd) != 0;
    uint32_t code = 0;
    auto* r = static_cast<Rats*>(SelEntryRecord(ctx, &e, &code));
    if (!r || code != kPageCodeRats || !(end1 || end2)) return;
    if (end1 && !(r->status & kRatsStsEnd1Fixed)) xf.Apply(r->x1, r->y1);
    if (end2 && !(r->status & kRatsStsEnd2Fixed)) xf.Apply(r->x2, r->y2);
    r->len = Distance_Pnt_to_Pnt(r->x1, r->y1, r->x2, r->y2);
    Report(kPageCodeRats, 1, r->elementNo, kRatsBytes, r);
  });
}

void MoveMultiQnLines(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf) {
  ForEachMoveEntry(ctx, list, [&](const SelectGrpData& e) {
    QNFigRec* rec = MoveMultiFigRecord(ctx, e, kPageCodeFigLinePage);
    if (!rec) return;
    const QNFigRec old = *rec;
    auto& w = rec->u.ends;
    if (e.flags & (kMoveMultiLineStart | kMoveMultiLineEnd)) {
      const MoveMultiLineEnds ends = MoveMultiMovedEnds(*rec, e.flags);
      FmtXY a{w.x1, w.y1}, b{w.x2, w.y2};
      if (ends.start) a = xf(a.x, a.y);
      if (ends.end) b = xf(b.x, b.y);
      PDL_UpdateQNLine(rec, rec->tableNo, rec->phNet, rec->lgNet, rec->pinNo, a.x, a.y, b.x, b.y);
      MoveFigTapers(ctx, old, *rec, ends, xf);
    } else if ((e.flags & kMoveMultiArcStart) && (e.flags & kMoveMultiArcEnd)) {
      xf.Apply(w.x1, w.y1);
      xf.Apply(w.x2, w.y2);
      xf.Apply(rec->p.centre.x, rec->p.centre.y);
      MoveFigTapers(ctx, old, *rec, MoveMultiLineEnds{true, true}, xf);
    }
    Report(kPageCodeFigLinePage, 0, rec->elementNo, sizeof *rec, rec);
  });
}
