/*
 * Remakes the rats of the nets that the moved parts' pins belong to, one net at a time.
 * ChooseLevel finds a net's busiest rats level, and if the caller asked for that level, Rebuild
 * deletes the live rats that run between pins and has new ones laid with the same level, line
 * number and status. The endFlags word of the rats is shared scratch space: ChooseLevel clears it,
 * Rebuild marks in it, and DDM_MoveSym_RatsDel selects by it.
 */
#include <algorithm>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/part_move.h"
#include "core/nets/part_move_internal.h"
#include "core/nets/rats_pin_grid_internal.h"
#include "core/nets/rats_remake.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/level_table.h"

namespace {

constexpr char kCaption[] = "DDM_MoveSymbol_RatsOpti";
constexpr uint32_t kRatsLevelType = 14;
constexpr int32_t kMarkListed = 0x1, kMarkToDelete = 0x2;

RatsHitList* NewList() {
  return static_cast<RatsHitList*>(MemAlloc(nullptr, sizeof(RatsHitList), kCaption));
}

// The distinct nets of the moved parts' pins in order of first appearance;
// false when a part has no pins.
bool NetsOfParts(DDMContext* ctx, const PdpObjList& moved, std::vector<int32_t>& nets) {
  for (int32_t i = 0; i < moved.count; ++i) {
    SymPlace* place = PartPageOfSymbol(ctx, moved.entries[i].part);
    void* pins = place ? DDM_SymGetPageByCode(ctx, place, kPageCodeSymPin) : nullptr;
    // One part without pins fails the whole call, and this happens before any rats have been
    // touched.
    if (!pins || !SymPinAt(pins, 0)) return false;
    for (int32_t k = 0, n = SigPageCount(ctx, pins); k < n; ++k) {
      const SymPin* pin = SymPinAt(pins, k);
      if (!pin) break;
      const NetGrpData* grp = ConnectGroup(ctx, pin->netPages[0]);
      // A pin without a net group is passed over, and a net already found is not added again, so a
      // net shared by several pins is rebuilt once.
      if (grp && std::find(nets.begin(), nets.end(), grp->netNo) == nets.end()) nets.push_back(grp->netNo);
    }
  }
  return true;
}

// Every rats record of the group, live or not.
template <typename Fn>
void ForEachRatsRecord(DDMContext* ctx, const NetGrpData* grp, Fn fn) {
  // The loop is bounded by the room of the page list as well as by the count, so a larger count
  // does not read past the list.
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats);
    for (int32_t r = 0, n = page ? SigPageCount(ctx, page) : 0; r < n; ++r) {
      auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
      // The first slot that is missing or of another kind ends this page, and the walk goes on
      // with the next one.
      if (!rats || rats->kind != kSigKindRats) break;
      fn(*rats, DAM_GetPageNo(ctx->dam, page), r);
    }
  }
}

struct LevelChoice {
  int32_t live = 0;
  int16_t level = 0;
  int32_t lineNo = 0;
  uint32_t status = 0;
};

// The rats level with the most live rats (the lowest of equals), its last
// live rats' line number and status; mark words cleared on the way.
LevelChoice ChooseLevel(DDMContext* ctx, const NetGrpData* grp) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  const int32_t top = levels ? TLV_Get_Level_UseNum(levels) - 1 : 0;
  // Index 0 stays unused so that a level can be its own index, and there is one element even
  // without a level table.
  std::vector<int32_t> counts(size_t(std::max(top, 0) + 1), 0);
  std::vector<const Rats*> last(counts.size(), nullptr);
  LevelChoice c;
  ForEachRatsRecord(ctx, grp, [&](Rats& r, DAMPageNo, int32_t) {
    r.endFlags = 0;
    if (r.status & kSigStsDeleted) return;
    // Live rats are counted before the level range is tested, so live can be above 0 while level
    // stays 0. That is why the caller tests both.
    ++c.live;
    if (r.level >= 1 && r.level <= top) ++counts[size_t(r.level)], last[size_t(r.level)] = &r;
  });
  int32_t best = 0;
  // The strict comparison lets the lowest level win a tie: with 4 rats on level 2 and 7 each on
  // levels 3 and 5, level 3 is chosen. Levels that are not of the rats type cannot win, however
  // many rats they hold.
  for (int32_t l = 1; l <= top; ++l)
    if (DDM_Tlv_LevelTypeCheck(ctx, int16_t(l), kRatsLevelType) && counts[size_t(l)] > best)
      best = counts[size_t(l)], c.level = int16_t(l), c.lineNo = last[size_t(l)]->lineNo,
      c.status = last[size_t(l)]->status;
  return c;
}

void Rebuild(DDMContext* ctx, plat::Hwnd window, int32_t netNo, const LevelChoice& c, RatsHitList** added,
             RatsHitList** deleted) {
  const NetGrpData* grp = NetGrpFind(ctx, netNo);
  RatsPinList* pins = grp ? DDM_SigRats_NetPinList(ctx, grp) : nullptr;
  const RatsPinGrid at(ctx, pins);
  const DAMPageNo grpNo = DAM_GetPageNo(ctx->dam, grp);
  std::vector<RatsHit> listed;
  ForEachRatsRecord(ctx, grp, [&](Rats& r, DAMPageNo page, int32_t slot) {
    r.endFlags = 0;
    // Both ends must lie near a pin of the net; a rat with a loose end is left alone.
    if (!(r.status & kSigStsDeleted) && at.Near(r.x1, r.y1) && at.Near(r.x2, r.y2)) {
      r.endFlags |= kMarkListed | kMarkToDelete;
      listed.push_back({grpNo, netNo, page, slot, 0, 0});
    }
  });
  // The candidates are collected first so that room for all of them is obtained in one step,
  // before any rat is deleted. Each deletion is thus certain to have its entry in the caller's
  // list.
  if (!RatsHitListRoom(deleted, int32_t(listed.size()))) {
    // The list is given up: the old rats stay.
    ForEachRatsRecord(ctx, grp, [&](Rats& r, DAMPageNo, int32_t) { r.endFlags = 0; });
  } else {
    for (const RatsHit& h : listed) RatsHitEntries(*deleted)[(*deleted)->count++] = h;
    DDM_MoveSym_RatsDel(ctx, EditSink_Members(), window, int32_t(listed.size()), listed.data(), 1, kMarkToDelete, 1);
  }
  if ((grp = NetGrpFind(ctx, netNo)) != nullptr)
    DDM_SigRats_NetRemake(ctx, window, grp, pins, c.level, c.lineNo, added, c.status);
  // The pin list serves both the nearness test and the remake, so it can be freed only now.
  MemFree(nullptr, pins, kCaption);
  // The records are found again by page and slot. Only the delete mark is taken off, and the
  // listed mark stays on the rats that were deleted.
  for (const RatsHit& h : listed)
    if (Rats* r = RatsAtPlace(ctx, {h.ratsPage, h.ratsIndex})) r->endFlags &= ~kMarkToDelete;
}

}  // namespace

int DDM_MoveSym_RatsDel(DDMContext* ctx, EditSink& sink, plat::Hwnd window, int32_t count, const RatsHit* entries,
                        int deleteFlag, uint32_t mask, int redraw) {
  for (int32_t i = 0; ctx && entries && i < count; ++i) {
    Rats* r = RatsAtPlace(ctx, {entries[i].ratsPage, entries[i].ratsIndex});
    // With mask 2, a mark word of 3 passes and a word of 1 does not.
    if (!r || (mask && !(uint32_t(r->endFlags) & mask))) continue;
    if (deleteFlag) {
      // The record keeps its slot and is only flagged, so the same entries can be used later to
      // restore it.
      r->status |= kSigStsDeleted;
      RatsReportDeleted(sink, *r);
    } else {
      r->status &= ~kSigStsDeleted;
      sink.Changed(RatsNote(*r));
    }
    if (redraw) RatsPaintTemp(window, kPageCodeRats, *r);
  }
  return 1;
}

int DDM_MoveSymbol_RatsOpti(DDMContext* ctx, plat::Hwnd window, const PdpObjList* moved, RatsHitList** added,
                            RatsHitList** deleted, const int16_t* levels, int32_t levelCount) {
  // This test comes before the null checks, so a call without levels succeeds whatever the other
  // arguments are.
  if (levelCount <= 0 || !levels) return 1;
  if (!ctx || !moved || !added || !deleted) return 0;
  std::vector<int32_t> nets;
  if (!NetsOfParts(ctx, *moved, nets) || nets.empty()) return 0;
  // An existing list is kept and appended to, which lets several calls collect into the same pair.
  // Both lists exist before the first net is handled, so they may come back empty when no net
  // qualifies.
  if (!*added) *added = NewList();
  if (!*deleted) *deleted = NewList();
  if (!*added || !*deleted) return 0;
  for (int32_t netNo : nets) {
    const NetGrpData* grp = NetGrpFind(ctx, netNo);
    if (!grp) break;
    const LevelChoice c = ChooseLevel(ctx, grp);
    if (c.live > 0 && c.level > 0 && std::find(levels, levels + levelCount, c.level) != levels + levelCount)
      Rebuild(ctx, window, netNo, c, added, deleted);
  }
  return 1;
}

// The result points into the list itself, so it must not be used after the list is freed.
RatsHit* DDM_SymMoveGetAddRatsData(RatsHitList* list, int32_t* count) {
  if (count) *count = list ? list->count : 0;
  return list ? RatsHitEntries(list) : nullptr;
}
