// The polygon selection's marks (see sig_polygon_mark.h).
//
// A string point's 32-bit flags are its two mark words, the further marks
// in the high half: the polygon marks land there.
#include "core/editops/sig_polygon_mark.h"

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/editops/sig_copy_chain.h"
#include "core/editops/sig_copy_polygon.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/select/net_data_common_internal.h"
#include "core/select/box_search.h"
#include "core/select/polygon_via_checks.h"
#include "core/select/sel_records_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace {

// Selects routed objects by polygon in two steps. SigPolygonMark walks the pages of the net groups
// and sets polygon bits on the rats, string segments and vias that the polygon holds or crosses.
// SigPolygonMark_ToSearchMark must run after it, since it works from those bits: it clears them in
// locked groups, swaps them for the box search mark on other segments, and lets other rats and
// vias keep them.
constexpr uint32_t kMarked = 0x2 | 0x4;

bool Inside(int32_t n, const FmtXY* polygon, FmtXY p) { return DDM_CheckPointInTakaku(p.x, p.y, n, polygon) != 0; }

// A line can pass through the polygon with both ends outside, so the crossing test backs up the
// two end tests.
bool LineCaught(int32_t n, const FmtXY* polygon, FmtXY a, FmtXY b) {
  return Inside(n, polygon, a) || Inside(n, polygon, b) ||
         DDM_SigLineCopy_CheckCrossLineAndLines(n, polygon, a.x, a.y, b.x, b.y) != 0;
}

// The polygon bits of a segment.
uint32_t SegmentBits(int32_t n, const FmtXY* polygon, const SigCopySegment& s) {
  // Without a fillet the segment is one line between the near points. A fillet adds an arc from
  // first.farP to first.nearP, so nearP, shared by arc and line, sets both bits; a polygon around
  // second.nearP alone, clear of the arc, sets just kPolyMarkStraight.
  if (s.first.kind != kSigPointFillet) return LineCaught(n, polygon, s.first.nearP, s.second.nearP) ? kPolyMarkStraight : 0;
  uint32_t w = 0;
  if (Inside(n, polygon, s.first.farP)) w |= kPolyMarkArc;
  if (Inside(n, polygon, s.first.nearP)) w |= kPolyMarkArc | kPolyMarkStraight;
  if (Inside(n, polygon, s.second.nearP)) w |= kPolyMarkStraight;
  if (DDM_SigLineCopy_CheckCrossArcAndLines(n, polygon, s.first.farP.x, s.first.farP.y, s.first.nearP.x,
                                            s.first.nearP.y, s.first.centre.x, s.first.centre.y, s.first.radius,
                                            s.first.direction))
    w |= kPolyMarkArc;
  if (DDM_SigLineCopy_CheckCrossLineAndLines(n, polygon, s.first.nearP.x, s.first.nearP.y, s.second.nearP.x,
                                             s.second.nearP.y))
    w |= kPolyMarkStraight;
  return w;
}

}  // namespace

// Deleted or already marked records are passed over, as are rats and strings on levels not shown.
// Fewer than three corners enclose nothing, so the call then returns 0 with no bit set.
int32_t SigPolygonMark(plat::Hwnd view, DDMContext* ctx, int32_t n, const FmtXY* polygon, int takeLocked) {
  if (!ctx || !polygon || n < 3) return 0;
  DataPH* levels = DDM_Open_LevelTable(ctx);
  void* vias = DDM_Open_ViaTable(ctx);
  EnvironTable* env = ENV_Of(ctx);
  // A takeLocked of 1 leaves out only the rats; the lock of a group is not tested here but in
  // SigPolygonMark_ToSearchMark.
  const bool rats = takeLocked != 1 && env && ENV_GetRatsDisp(env);
  int32_t count = 0;
  for (int32_t g = 0; g < NetListCount(ctx); ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    for (int32_t pg = 0; grp && pg < NetGrpListRoom(grp); ++pg) {
      if (void* page = rats ? NetGrpDataPage(ctx, grp, pg, kPageCodeRats) : nullptr) {
        for (int32_t k = 0, m = SigPageCount(ctx, page); k < m; ++k) {
          auto* r = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, k));
          // The first slot of another kind ends the page, while a deleted record is merely
          // skipped.
          if (!r || r->kind != kSigKindRats) break;
          if ((r->status & (kSigStsDeleted | kMarked)) || !LevelShown(levels, r->level)) continue;
          if (!LineCaught(n, polygon, {r->x1, r->y1}, {r->x2, r->y2})) continue;
          r->status |= kPolyMarkRecord;
          ++count;
        }
      } else if (void* spage = NetGrpDataPage(ctx, grp, pg, kPageCodeSigString)) {
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(SigVarRecord(spage, k)); ++k) {
          if (s->kind != kSigKindString || (s->status & (kSigStsDeleted | kMarked)) || !LevelShown(levels, s->level))
            continue;
          // Segment i runs from point i to point i + 1, so 4 points give segments 0 to 2 and the
          // last point starts none.
          for (int32_t i = 0; i + 1 < StringUsed(s); ++i) {
            SigPoint* p = SigStringPoint(s, i);
            if (p->marks & kSigPtMarkInUse) continue;
            SigCopySegment seg{};
            if (!DDM_SigLineCopy_GetDDMPointdata(ctx, s, i, &seg)) continue;
            const uint32_t bits = SegmentBits(n, polygon, seg);
            if (!bits) continue;
            // furtherMarks holds only the high half of the flags, hence the shift: a bit
            // 0x00080000 would be stored as 0x0008. The OR keeps marks already there.
            p->furtherMarks = static_cast<uint16_t>(p->furtherMarks | (bits >> 16));
            // Tapers hang on points, so both ends of the caught segment are visited; a point
            // between two caught segments is handled twice.
            for (int32_t e : {i, i + 1})
              if (const SigPoint* at = SigStringPoint(s, e); at->taperPage)
                DDM_SigLineCopy_SelectObjSetBitTD(ctx, view, at->taperPage, kPolyMarkTapers, 1, 0, 0);
            ++count;
          }
        }
      } else if (void* vpage = NetGrpDataPage(ctx, grp, pg, kPageCodeSigVia)) {
        for (int32_t k = 0, m = SigPageCount(ctx, vpage); k < m; ++k) {
          auto* v = static_cast<SigVia*>(SigFixedSlot(vpage, kSigViaBytes, k));
          if (!v || v->kind != kSigKindVia) break;
          if (v->status & (kSigStsDeleted | kMarked)) continue;
          for (int slot = 0; vias && slot < 6; ++slot) {
            if (TVT_Get_QNVia_DspLevel(vias, slot) <= 0) continue;
            if (!Inside(n, polygon, {v->x, v->y}) &&
                !DDM_SigLineCopy_CheckCrossViaAndLines(ctx, n, polygon, v->x, v->y, v->viaNo))
              continue;
            v->status |= kPolyMarkRecord;
            ++count;
          }
        }
      }
    }
  }
  return count;
}

// Counts only objects in groups that are not locked, so the result can be lower than what
// SigPolygonMark returned.
int32_t SigPolygonMark_ToSearchMark(DDMContext* ctx) {
  if (!ctx) return 0;
  constexpr uint16_t kSegmentMarks = uint16_t((kPolyMarkArc | kPolyMarkStraight) >> 16);
  int32_t count = 0;
  for (int32_t g = 0; g < NetListCount(ctx); ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    const bool locked = grp && (grp->status & kNetGrpLocked);
    for (int32_t pg = 0; grp && pg < NetGrpListRoom(grp); ++pg) {
      if (void* page = NetGrpDataPage(ctx, grp, pg, kPageCodeSigString)) {
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(SigVarRecord(page, k)); ++k) {
          if (s->kind != kSigKindString || (s->status & kSigStsDeleted)) continue;
          for (int32_t i = 0; i + 1 < StringUsed(s); ++i) {
            SigPoint* p = SigStringPoint(s, i);
            if (!(p->furtherMarks & kSegmentMarks)) continue;
            // The polygon bits go before the lock test, so a segment of a locked group loses them
            // and gains no search mark.
            p->furtherMarks = static_cast<uint16_t>(p->furtherMarks & ~kSegmentMarks);
            if (locked) continue;
            p->marks = static_cast<uint16_t>(p->marks | kBoxSearchMark);
            ++count;
          }
        }
        continue;
      }
      const bool rats = NetGrpDataPage(ctx, grp, pg, kPageCodeRats) != nullptr;
      // A page that is neither rats nor vias gives null here, and the loop below then has no slots
      // to read.
      void* page = rats ? NetGrpDataPage(ctx, grp, pg, kPageCodeRats) : NetGrpDataPage(ctx, grp, pg, kPageCodeSigVia);
      const int32_t bytes = rats ? int32_t(kRatsBytes) : int32_t(kSigViaBytes);
      for (int32_t k = 0, m = page ? SigPageCount(ctx, page) : 0; k < m; ++k) {
        auto* status = static_cast<uint32_t*>(nullptr);
        if (rats) {
          auto* r = static_cast<Rats*>(SigFixedSlot(page, bytes, k));
          if (!r || r->kind != kSigKindRats) break;
          status = &r->status;
        } else {
          auto* v = static_cast<SigVia*>(SigFixedSlot(page, bytes, k));
          if (!v || v->kind != kSigKindVia) break;
          status = &v->status;
        }
        // All bits of kPolyMarkRecord must be present; a record with only some of them is neither
        // counted nor cleared.
        if ((*status & kSigStsDeleted) || (*status & kPolyMarkRecord) != kPolyMarkRecord) continue;
        if (locked)
          *status &= ~kPolyMarkRecord;
        else
          ++count;
      }
    }
  }
  return count;
}
