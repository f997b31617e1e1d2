// Catches of the trace copy and the net commands. The fixed catches make a
// condition, run one catch of the selection layer and release the condition
// on every path; the cycling catch walks the signal strings itself so that
// repeated picks at one point return each segment there in turn.
#include "core/editops/sig_copy_catch.h"

#include <algorithm>
#include <climits>

#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_catch.h"
#include "core/nets/sig_string.h"
#include "core/select/hit_primitives.h"
#include "core/select/net_data_common_internal.h"
#include "core/select/net_line_catch.h"
#include "core/select/sel_getters.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"

namespace {

// A condition that is released whatever path leaves the scope.
class ScopedCondition {
 public:
  // Finds the pin or trace segment at a point and hands it back as a selection list that the
  // caller frees. The fixed catches fill a ScopedCondition and pass it to one search of the
  // selection layer. The cycling catch keeps its place in the cursor of the caller's condition
  // instead: CycleCatch scans from there to the end of the net list, then from the beginning round
  // to the cursor. Repeated picks therefore need the same condition object, with its cursor left
  // alone between calls.
  ScopedCondition(DDMContext* ctx, uint32_t pageCode, int16_t level, int32_t net)
      : ctx_(ctx), cond_(DDM_CleateSelCondition(ctx, nullptr, int32_t(pageCode), level, 0, net, nullptr, nullptr, 0)) {}
  ~ScopedCondition() { DDM_DelSelCondition(ctx_, cond_); }
  // A copy would release the same condition a second time.
  ScopedCondition(const ScopedCondition&) = delete;
  ScopedCondition& operator=(const ScopedCondition&) = delete;
  SelCondition* get() const { return cond_; }

 private:
  DDMContext* ctx_;
  SelCondition* cond_;
};

constexpr uint32_t kStringNotCatchable = kSigStsDeleted | kSigStsHidden | kSigStsInUse;

// The position the cycling catch resumes from or stops at.
struct CyclePos {
  // Here net is a position in the net list, not a net number; page counts within that net's group,
  // string within the page and segment within the string.
  int32_t net, page, string, segment;
};

// Holds the condition by reference, so it must not outlive it. The level table is opened once and
// serves both passes.
class CycleCatch {
 public:
  CycleCatch(DDMContext* ctx, const SelCondition& cond, FmtXY p, int32_t rx, int32_t ry)
      : ctx_(ctx), cond_(cond), p_(p), rx_(rx), ry_(ry), levels_(DDM_Open_LevelTable(ctx)) {}

  // The first hit from 'from' (inclusive) up to 'to' (inclusive of its net,
  // page and string; in its string, segments below to.segment). A null 'to'
  // runs to the end of the net list.
  bool Scan(const CyclePos& from, const CyclePos* to, CyclePos* hit, int32_t* netNo) {
    const int32_t nets = NetListCount(ctx_);
    // The stop position may come from an older pick, so it is clamped to the nets and pages that
    // exist now.
    const int32_t lastNet = to ? std::min(to->net, nets - 1) : nets - 1;
    for (int32_t n = std::max(from.net, 0); n <= lastNet; ++n) {
      NetGrpData* grp = NetListGroup(ctx_, n);
      // A condition net below 1 means any net. The filter compares net numbers, while n is only
      // the list position.
      if (!grp || (cond_.net >= 1 && grp->netNo != cond_.net)) continue;
      const bool firstNet = n == from.net;
      const bool lastOfTo = to && n == to->net;
      const int32_t pages = NetGrpListRoom(grp);
      const int32_t lastPage = lastOfTo ? std::min(to->page, pages - 1) : pages - 1;
      // The resume page, string and segment count only inside the net, page and string they belong
      // to; everywhere after that the walk starts from 0.
      for (int32_t pg = firstNet ? std::max(from.page, 0) : 0; pg <= lastPage; ++pg) {
        void* page = NetGrpDataPage(ctx_, grp, pg, kPageCodeSigString);
        if (!page) continue;
        const bool firstPage = firstNet && pg == from.page;
        const bool lastPageOfTo = lastOfTo && pg == to->page;
        const int32_t lastString = lastPageOfTo ? to->string : INT32_MAX;
        // Without a stop string the bound is INT32_MAX, and the loop ends when the page has no
        // further record.
        for (int32_t s = firstPage ? std::max(from.string, 0) : 0; s <= lastString; ++s) {
          auto* str = static_cast<SigStringData*>(SigVarRecord(page, s));
          if (!str) break;
          if (str->kind != kSigKindString || !Candidate(*str)) continue;
          const bool firstString = firstPage && s == from.string;
          int32_t limit = StringUsed(str);
          // The limit counts points, so one more than the stop segment is needed. With to->segment
          // = 3 and 6 points the limit is 4, which covers segments 0 to 2. As the cursor lies one
          // past the last hit, that includes a last hit at segment 2.
          if (lastPageOfTo && s == to->string) limit = std::min(limit, to->segment + 1);
          int32_t seg = firstString ? std::max(from.segment, 0) : 0;
          // A segment needs two points. After a hit on segment 0 of a two-point string the cursor
          // is at 1, and 1 >= 2 - 1 moves the walk on to the next string.
          if (seg >= limit - 1) continue;
          // Goes in as the first segment to test and comes back as the segment that was hit.
          if (DDM_SigStringLineArcCatch(ctx_, p_, rx_, ry_, str, &seg, limit) == 0) continue;
          *hit = {n, pg, s, seg};
          *netNo = grp->netNo;
          return true;
        }
      }
    }
    return false;
  }

 private:
  bool Candidate(const SigStringData& s) const {
    if ((s.status & kStringNotCatchable) != 0 || !LevelShown(levels_, s.level)) return false;
    // Level and line number restrict the catch only when they are above 0.
    if (cond_.level > 0 && s.level != cond_.level) return false;
    return cond_.number <= 0 || s.lineNo == cond_.number;
  }

  DDMContext* ctx_;
  const SelCondition& cond_;
  FmtXY p_;
  int32_t rx_, ry_;
  DataPH* levels_;
};

}  // namespace

SelectObj* DDM_SigLineCopy_CatchPin(DDMContext* ctx, int16_t level, FmtXY* point) {
  if (!point) return nullptr;
  ScopedCondition cond(ctx, 0, level, 0);
  if (!cond.get()) return nullptr;
  SelectObj* sel = DDM_DefPinDataCatch(ctx, cond.get(), point->x, point->y);
  // Moved only on a hit, so a caller may go on using its own point after a miss.
  if (sel) *point = DDM_GetSelSymPinPoint(ctx, sel, 0, 0);
  return sel;
}

int DDM_SigLineCopy_PinExistCheck(DDMContext* ctx, int16_t level, int32_t x, int32_t y) {
  // Works on a local point because the catch would move it to the pin's centre; the caught list is
  // freed here, as only its existence matters.
  FmtXY p{x, y};
  SelectObj* sel = DDM_SigLineCopy_CatchPin(ctx, level, &p);
  if (!sel) return 0;
  DDM_SelectObjFree(ctx, sel);
  return 1;
}

SelectObj* DDM_SigLineCopy_CatchLine(DDMContext* ctx, int32_t x, int32_t y, int32_t rx, int32_t ry) {
  ScopedCondition cond(ctx, kPageCodeSigString, 1, 0);
  return cond.get() ? DDM_NetLineOrRatsCatch_WithLock(ctx, cond.get(), x, y, rx, ry) : nullptr;
}

SelectObj* DDM_SigLineCopy_CatchLineLevel(DDMContext* ctx, int32_t x, int32_t y, int32_t rx, int32_t ry,
                                          int16_t level, int32_t net) {
  ScopedCondition cond(ctx, kPageCodeSigString, level, net);
  return cond.get() ? DDM_NetLineOrRatsCatch3(ctx, cond.get(), x, y, rx, ry) : nullptr;
}

SelectObj* DDM_SigLineCopy_CatchLineLineSize(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                             int32_t ry, int32_t* net) {
  if (!cond) return nullptr;
  // This stays set in the caller's condition after the return. The cursor is not touched, so
  // repeated calls go on cycling.
  cond->pageCode = int32_t(kPageCodeSigString);
  return DDM_SigLineCatchCycle(ctx, cond, x, y, rx, ry, net);
}

SelectObj* DDM_SigLineCatchCycle(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx, int32_t ry,
                                 int32_t* net) {
  if (!cond) return nullptr;
  SelectObj* sel = DDM_SelectObjCreate(ctx);
  if (!sel) return nullptr;
  CycleCatch scan(ctx, *cond, {x, y}, rx, ry);
  const CyclePos cursor{cond->cursor[0], cond->cursor[1], cond->cursor[2], cond->cursor[3]};
  CyclePos hit{};
  int32_t hitNet = -1;
  // The second pass ends with the last hit: segments below the cursor's.
  const CyclePos wrapEnd{cursor.net, cursor.page, cursor.string, cursor.segment};
  // The second pass runs only when the first finds nothing. With a single segment at the point,
  // each further pick misses in the first pass and gets the same segment again in the second. With
  // a cursor of all zeros the second pass has no segment left to test, and the result is null.
  if (!scan.Scan(cursor, nullptr, &hit, &hitNet) && !scan.Scan({0, 0, 0, 0}, &wrapEnd, &hit, &hitNet)) {
    DDM_SelectObjFree(ctx, sel);
    return nullptr;
  }
  // The cursor moves before the list entry is made, so it has advanced even if the append fails;
  // on a complete miss it stays where it was.
  cond->cursor[0] = hit.net;
  cond->cursor[1] = hit.page;
  cond->cursor[2] = hit.string;
  cond->cursor[3] = hit.segment + 1;
  cond->cursor[4] = cond->cursor[5] = 0;
  NetGrpData* grp = NetListGroup(ctx, hit.net);
  void* page = NetGrpDataPage(ctx, grp, hit.page, kPageCodeSigString);
  SelectObj* out = DDM_SelectObj_AddData(ctx, sel, 0, int32_t(DDM_GetPageNo(ctx, page)), hit.string, hit.segment,
                                         0, 0, int32_t(DDM_GetPageNo(ctx, grp)), 0, 0, 0, 0);
  if (!out) {
    DDM_SelectObjFree(ctx, sel);
    return nullptr;
  }
  if (net) *net = hitNet;
  return out;
}

// The net word holds the net to pass over here, not the one to look for. *levelWord is read as
// input only with exactLevel; otherwise the level argument goes into the condition.
SelectObj* ManualVoid_DDM_SigLineCopy_CatchLineLevel(DDMContext* ctx, int32_t x, int32_t y, int32_t rx, int32_t ry,
                                                     int16_t level, int16_t* levelWord, int32_t skipNet,
                                                     int exactLevel) {
  if (!levelWord) return nullptr;
  ScopedCondition cond(ctx, kPageCodeSigString, exactLevel ? *levelWord : level, skipNet);
  if (!cond.get()) return nullptr;
  return DDM_NetLineCatch_SkipLevel(ctx, cond.get(), levelWord, x, y, rx, ry, exactLevel);
}
