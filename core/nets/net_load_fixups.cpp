/*
 * Repairs a design's signal data in place through three separate entry points. Two of them walk
 * the pages of the net groups: one turns string flags into point marks, the other deletes tapers
 * and logs each one. The third works on the net list alone and drops the net-number index once it
 * has changed a number.
 */
#include "core/nets/net_load_fixups.h"

#include <unordered_set>

#include "core/base/geometry/geometry_types.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/ac_taper_lines.h"
#include "core/db/pages/repair_log.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_internal.h"
#include "core/nets/sig_taper_point.h"

namespace {


// Both points must exist; the caller makes sure by passing over strings with fewer than 2 used
// points.
void AttachOn(const SigStringData* s, int32_t a, int32_t b) {
  const SigPoint* p = SigStringPoint(s, a);
  const SigPoint* q = SigStringPoint(s, b);
  PDL_ACT_ACTaperOnLine(p->x, p->y, q->x, q->y, 1, s->level);
}

// Takes taper i out of its page; the page goes when it is left empty.
void RemoveTaper(DDMContext* ctx, NetGrpData* grp, void* page, int32_t i, int32_t count) {
  // Only a page that has become empty is dropped, and for that the string point that owns it is
  // looked up by page number.
  if (!SigTaperRemoveSlot(ctx, page, i, count)) return;
  const DAMPageNo no = DAM_GetPageNo(ctx->dam, page);
  SigTaperDropPage(ctx, grp, DDM_SigTaper_FindOwnerPoint(ctx, no), no);
}

}  // namespace

int FilLoad_SigLineACTaperFlgCorrect(DDMContext* ctx) {
  if (!ctx) return 1;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
    return ForEachStringOf(ctx, page, [&](SigStringData* s) {
      const int32_t used = StringUsedPoints(s);
      if ((s->status & kSigStsDeleted) || used < 2) return false;
      if (s->status & kStringStsTaperAtStart) {
        SigStringPoint(s, 0)->furtherMarks |= kSigPtTaperOnStartingSeg;
        // Clearing the flag keeps a later run from handling the same mark again.
        s->status &= ~kStringStsTaperAtStart;
        AttachOn(s, 0, 1);
      } else if (s->status & kStringStsTaperAtEnd) {
        SigStringPoint(s, used - 1)->furtherMarks |= kSigPtTaperOnEndingSeg;
        s->status &= ~kStringStsTaperAtEnd;
        // The last segment: with 4 used points it runs from point 2 to point 3.
        AttachOn(s, used - 2, used - 1);
      }
      return false;
    });
  });
  return 1;
}

int DDM_Load_0LgnetCheck(DDMContext* ctx) {
  if (!ctx) return 1;
  std::unordered_set<int32_t> used;
  // All numbers are gathered before the first one is given out, so a number used further down the
  // list is not handed out again. With groups 1, 3, 0 and -1, the third becomes 2 and the fourth
  // 4.
  for (int32_t g = 0, n = NetListCount(ctx); g < n; ++g)
    if (const NetGrpData* grp = NetListGroup(ctx, g)) used.insert(grp->netNo);
  int32_t next = 1;
  bool renumbered = false;
  for (int32_t g = 0, n = NetListCount(ctx); g < n; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp || grp->netNo >= 1) continue;
    while (used.count(next)) ++next;
    grp->netNo = next;
    used.insert(next);
    renumbered = true;
  }
  // The index still files these groups under their old numbers.
  if (renumbered) NetIndexForget(ctx);
  return 1;
}

int DDM_SignalTD_HiddenFlagClear(DDMContext* ctx, plat::Hwnd owner, const char* logName) {
  if (!ctx) return 1;
  RepairLog log;
  if (!RepairLogOpen(&log, logName, false, owner)) return 0;
  int result = 1;
  ForEachNetPage(ctx, kPageCodeSigTaper, [&](NetGrpData* grp, int32_t, void* page) {
    int32_t count = SigPageCount(ctx, page);
    if (count > kSigTaperSlots) count = kSigTaperSlots;
    // Ownership is a matter of the whole page, so it is looked up once, before any slot is
    // removed.
    const bool owned = DDM_SigTaper_FindOwnerPoint(ctx, DAM_GetPageNo(ctx->dam, page)) != nullptr;
    for (int32_t i = 0; i < count;) {
      auto* t = static_cast<SigTaper*>(SigFixedSlot(page, kSigTaperBytes, i));
      if (!t || t->kind != kSigKindTaper) break;
      const bool hidden = (t->status & kSigStsHidden) != 0;
      if ((t->status & kSigStsDeleted) || (!hidden && owned)) {
        // The index moves on only past a taper that stays. After a removal the same slot is looked
        // at again, with the count one lower.
        ++i;
        continue;
      }
      t->status = (t->status & ~kSigStsHidden) | kSigStsDeleted;
      // The log line is put together before the removal, while the slot still holds this taper.
      const std::string line =
          RepairLogFormat(hidden ? kStrLogHiddenTaper : kStrLogOwnerlessTaper, static_cast<long>(t->level),
                          t->farX / kUnitsPerMm, t->farY / kUnitsPerMm, t->padX / kUnitsPerMm, t->padY / kUnitsPerMm);
      if (!RepairLogWrite(&log, line, owner)) result = 0;
      result = 0;
      RemoveTaper(ctx, grp, page, i, count--);
      if (count < 1) break;  // the page is gone
    }
    return false;
  });
  if (!RepairLogClose(&log, owner)) result = 0;
  return result;
}
