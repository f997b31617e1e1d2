/*
 * Turns the segments a box catch marked into line items of a temporary display buffer, then
 * highlights them and tells the other members that their strings are held. The marks are read
 * once, when the buffer is filled; the highlight and clearing routines go by the items alone. The
 * caller must continue with the returned buffer, since growing can move it.
 */
#include "core/editops/taper_box_lines.h"

#include <vector>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/store/db_lock.h"
#include "core/editops/sig_segment.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/tables/work_list.h"

void DDM_SigTaper_SegToDDML(DDMContext* ctx, const NetGrpData* grp, const void* string, int32_t pointIndex,
                            DDMLBlock<1>* out) {
  if (!out) return;
  // The count starts at 0 and becomes 1 only at the end, so an early return leaves a valid empty
  // list.
  out->head = DDMLHead{1, 0};
  FmtXY a{}, b{};
  if (!string || !SigSegmentFrom(ctx, string, pointIndex, &a, &b)) return;
  const auto* s = static_cast<const SigStringData*>(string);
  DDMLRec& r = out->recs[0];
  r = DDMLRec{};
  r.level = s->level;
  // Work and other marks belong to the segment's starting point, hidden and in-use to the whole
  // string, so both are merged.
  r.fig.status = SigStringPoint(string, pointIndex)->marks | (s->status & (kSigStsHidden | kSigStsInUse));
  r.fig.kind = kFigKindLine;
  r.fig.tableNo = s->lineNo;
  r.fig.length = Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y);
  // The offset from start to end: (100, 200) to (400, 600) gives (300, 400).
  r.fig.p.d = {b.x - a.x, b.y - a.y};
  r.fig.u.ends = {a.x, a.y, b.x, b.y};
  r.fig.phNet = s->physNet;
  r.fig.lgNet = grp ? grp->netNo : 0;
  r.fig.pinNo = -1;
  r.fig.elementNo = s->elementNo;
  r.source = string;
  out->head.count = 1;
}

SigDispTmp* DDM_SigTaperBoxSelLine_DispTmpChange(DDMContext* ctx, SigDispTmp* buf) {
  if (!ctx || !buf) return nullptr;
  // Every segment is converted first and the buffer grown once, under the
  // lock the repaint takes, so a failed growth leaves the block whole in its
  // slot and a repaint never meets a moved one.
  std::vector<DDMLBlock<1>> lines;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
    return ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (s->status & (kSigStsDeleted | kSigStsHidden)) return false;
      for (int32_t i = 0, used = StringUsedPoints(s); i < used; ++i) {
        if (!(SigStringPoint(s, i)->marks & kSigPtMarkWork)) continue;
        DDMLBlock<1> one;
        // Segments that cannot be built come back with count 0 and are left out, so the size asked
        // for below matches the lines to add.
        DDM_SigTaper_SegToDDML(ctx, grp, s, i, &one);
        if (one.head.count > 0) lines.push_back(one);
      }
      return false;
    });
  });
  SigDispTmp* out = nullptr;
  {
    DDM_LockGuard lock;
    out = static_cast<SigDispTmp*>(
        MemReAlloc(ctx->owner, buf, SigDispTmpBytes(buf->count + int32_t(lines.size())), "DDM_SigTaperBoxSelLine"));
    if (!out) return nullptr;
    // The slot must name the new block before the lock is released, or a repaint would follow the
    // old address.
    WRK_SetData(ctx, out->slot, out);
  }
  for (const DDMLBlock<1>& one : lines) DDM_TmpLineToDDML(ctx, &one.head, out);
  return out;
}

void DDM_SigTaperBoxSelLine_DispStsSet(DDMContext*, EditSink& sink, SigDispTmp* buf, int set) {
  for (int32_t i = 0; buf && i < buf->count; ++i) {
    SigPlaceTmpItem& item = buf->items[i];
    if (item.type != kPlaceItemLine) continue;
    if (set)
      item.flags |= kPlaceItemSelected;
    else
      item.flags &= ~kPlaceItemSelected;
    EditNote n;
    n.code = kPageCodeSigString;
    n.elementNo = item.u.line.lastWord;
    n.v1 = 1;
    sink.Held(n, set != 0);
  }
  sink.Redraw();
}

void DDM_SigTaperBoxSelLine_CripStsClear(DDMContext*, SigDispTmp* buf) {
  for (int32_t i = 0; buf && i < buf->count; ++i)
    if (buf->items[i].type == kPlaceItemLine) buf->items[i].sourcePoint = 0;  // the display flags
}
