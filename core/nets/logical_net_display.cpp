/*
 * Sets or clears the highlight bits on the data of a logical net, and finds which net lies under a
 * point. Marking is a single walk, MarkAll, over the net groups' pages, the plane pages of the
 * levels and the parts' pin figure records; what it touches grows one shared Box. Setting and
 * clearing differ in whether the walk filters by net number. Picking is a chain of catches in
 * fixed order, where kNoHit passes control to the next catch and another result ends the pick.
 */
#include "core/nets/logical_net_display.h"

#include <climits>

#include "core/db/figures/level_walk_internal.h"
#include "core/db/figures/via_kind.h"
#include "core/db/planes/plane_hit.h"
#include "core/db/planes/plane_record.h"
#include "core/nets/net_display_flags.h"
#include "core/nets/net_group_name.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_catch.h"
#include "core/nets/rats.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/net_line_catch.h"
#include "core/select/select_obj.h"
#include "core/select/via_catch.h"
#include "core/tables/level_table.h"

namespace {

// The cast back to T is needed because the arithmetic is done in at least 32 bits while the word
// may be narrower. Other bits are kept: clearing 0x200 in 0x203 leaves 0x003.
template <typename T>
void Mark(T& word, uint32_t bits, int set) {
  word = set ? T(word | bits) : T(word & ~bits);
}

// Starts inverted, with min at the largest value and max at the smallest, so the first point added
// becomes both corners. If nothing is added it stays inverted, and that is the empty box.
struct Box {
  FmtXY min{INT32_MAX, INT32_MAX};
  FmtXY max{INT32_MIN, INT32_MIN};
  void Add(int32_t x, int32_t y) { dDM_MinMaxPointAdd(x, y, &min, &max); }
  // The rectangle of the via row's largest pad around (x, y).
  void AddPad(DDMContext* ctx, int32_t viaNo, int32_t x, int32_t y) {
    // Integer halving drops an odd unit: a pad 25 wide around x = 100 adds 88 and 112.
    const FmtXY size = PDV_GetViaMaxSize(ctx, viaNo);
    Add(x - size.x / 2, y - size.y / 2);
    Add(x + size.x / 2, y + size.y / 2);
  }
};

// Marks every taper record on a point's taper page; false when the page is
// missing or holds no record.
bool MarkTapers(DDMContext* ctx, DAMPageNo no, int set) {
  void* tapers = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
  // A page with another code counts as zero records, so it gives the same false as a missing page.
  const int32_t count = tapers && DAM_GetPageCode(tapers) == kPageCodeSigTaper ? SigPageCount(ctx, tapers) : 0;
  if (count <= 0) return false;
  for (int32_t t = 0; t < count; ++t)
    if (auto* taper = static_cast<SigTaper*>(SigFixedSlot(tapers, kSigTaperBytes, t)))
      Mark(taper->status, kLgDispSigBit, set);
  return true;
}

void MarkStrings(DDMContext* ctx, void* page, int set, Box& box) {
  for (int32_t n = 0, count = SigPageCount(ctx, page); n < count; ++n) {
    auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, n));
    // A missing slot or one of another kind ends the page, while a deleted string is just stepped
    // over. MarkVias and MarkRats treat their slots the same way.
    if (!s || s->kind != kSigKindString) return;
    if (s->status & kSigStsDeleted) continue;
    for (int32_t i = 0, used = StringUsedPoints(s); i < used; ++i) {
      // The point is marked and boxed before its taper link is followed, so a point with a broken
      // link is still highlighted.
      SigPoint* p = SigStringPoint(s, i);
      Mark(p->marks, kLgDispPointBit, set);
      box.Add(p->x, p->y);
      // A broken taper link leaves the rest of the page as it was.
      if (p->taperPage != 0 && !MarkTapers(ctx, p->taperPage, set)) return;
    }
  }
}

void MarkVias(DDMContext* ctx, void* page, int set, Box& box) {
  for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
    auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
    if (!v || v->kind != kSigKindVia) return;
    if (v->status & kSigStsDeleted) continue;
    Mark(v->status, kLgDispViaBits, set);
    box.AddPad(ctx, v->viaNo, v->x, v->y);
  }
}

void MarkRats(DDMContext* ctx, void* page, int set, Box& box) {
  for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
    auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
    if (!rats || rats->kind != kSigKindRats) return;
    if (rats->status & kSigStsDeleted) continue;
    Mark(rats->status, kLgDispSigBit, set);
    box.Add(rats->x1, rats->y1);
    box.Add(rats->x2, rats->y2);
  }
}

// Setting takes net 'netNo' only; clearing takes everything.
void MarkAll(DDMContext* ctx, int32_t netNo, int set, Box& box) {
  // When clearing, netNo is not looked at, so marks left by the highlight of another net go too,
  // and DDM_LogicalNetBitClear can pass 0 for it.
  const bool filtered = set != 0;
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp || (filtered && grp->netNo != netNo)) continue;
    // Bounded by both the group's count and the room of its list, so a count larger than the list
    // does not lead to a read past its end.
    for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
      const DAMPageNo no = NetGrpPageAt(grp, i);
      void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
      if (!page) continue;
      const uint32_t code = DAM_GetPageCode(page);
      if (code == kPageCodeSigString) MarkStrings(ctx, page, set, box);
      else if (code == kPageCodeSigVia) MarkVias(ctx, page, set, box);
      else if (code == kPageCodeRats) MarkRats(ctx, page, set, box);
    }
  }
  ForEachLevelEntry(ctx, [&](int16_t, DataPH*, void* page) {
    if (DAM_GetPageCode(page) != kPageCodePlanePage) return;
    const uint32_t status = DAM_GetStatus(ctx->dam, page);
    if (status & kPlanePageDeleted) return;
    // Key 3 of a plane page is its net number; FillNet returns the same key as its result.
    if (filtered && DAM_GetKey(ctx->dam, page, 3) != netNo) return;
    // The status belongs to the page store, not to the plane data, so it is changed in a copy and
    // must be written back to take effect.
    uint32_t marked = status;
    Mark(marked, kLgDispFillBit, set);
    DAM_SetStatus(ctx->dam, page, marked);
    int32_t area[4] = {};
    DAM_GetArea(ctx->dam, page, area);
    box.Add(area[0], area[1]);
    box.Add(area[2], area[3]);
  });
  for (int32_t i = 0, parts = SymPartCount(ctx); i < parts; ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (!part) continue;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      for (int32_t r = 0, n = PinRecCount(ctx, page); r < n; ++r) {
        auto* rec = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, r));
        // The net is tested on each record and not on the part, because the pins of one part can
        // carry different nets.
        if (!rec || (rec->status & kPinRecDeleted) || (filtered && rec->lgNet != netNo)) continue;
        Mark(rec->status, kLgDispPinBit, set);
        box.AddPad(ctx, rec->tableNo, rec->p.pos.x, rec->p.pos.y);
      }
    });
  }
}

// The net number of a net-group page, or "no net" when it is missing.
int32_t NetOfGroupPage(DDMContext* ctx, DAMPageNo no, NetGrpData** out = nullptr) {
  // The optional output is written only for a real net group page, so the caller's pointer must
  // start as null if it is tested afterwards, as PinNet does.
  void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
  if (!page || DAM_GetPageCode(page) != kPageCodeNetGroup) return kLgCatchNoNet;
  if (out) *out = static_cast<NetGrpData*>(page);
  return static_cast<NetGrpData*>(page)->netNo;
}

// Runs one catch with a fresh condition; the net of its hit's owner page, or
// 'miss' when nothing was hit.
template <typename CatchFn>
int32_t OwnerNetOfCatch(DDMContext* ctx, int32_t miss, CatchFn catchFn) {
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  if (!cond) return miss;
  SelectObj* hit = catchFn(cond);
  int32_t result = miss;
  // A hit whose owner page is not a net group gives kLgCatchNoNet and not 'miss', so the pick ends
  // there instead of trying the next catch. The entry is read before the hit is freed.
  if (const SelectGrpData* e = SelEntry(hit, 0, 0)) result = NetOfGroupPage(ctx, e->ownerPageNo);
  DDM_SelectObjFree(ctx, hit);
  DDM_DelSelCondition(ctx, cond);
  return result;
}

// Means "try the next catch". It has to differ from kLgCatchNoNet and kLgCatchNothing, which are
// final answers to the caller.
constexpr int32_t kNoHit = INT32_MIN;

// A defined pin's net; kNoHit when no pin was hit or the catch goes on.
int32_t PinNet(DDMContext* ctx, int32_t x, int32_t y, int lockFlag) {
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  if (!cond) return kNoHit;
  SelectObj* hit = DDM_DefPinDataCatch(ctx, cond, x, y);
  int32_t result = kNoHit;
  bool wrongKind = false;
  if (SymPin* pin = SelSymPin(ctx, SelEntry(hit, 0, 0), &wrongKind)) {
    NetGrpData* grp = nullptr;
    result = NetOfGroupPage(ctx, pin->netPages[0], &grp);
    // With lockFlag set, a pin of a locked net counts as not hit, so the pick goes on to the
    // copper fills. The group pointer is null when the pin's first net page is no net group, and
    // the lock test is then skipped.
    if (grp && lockFlag && (grp->status & kNetGrpLocked)) result = kNoHit;
  }
  DDM_SelectObjFree(ctx, hit);
  DDM_DelSelCondition(ctx, cond);
  return result;
}

int32_t FillNet(DDMContext* ctx, int32_t x, int32_t y, int32_t tx, int32_t ty, int lockFlag) {
  DataPH* levels = TLV_Of(ctx);
  int32_t result = kLgCatchNothing;
  bool found = false;
  ForEachLevelEntry(ctx, [&](int16_t level, DataPH* h, void* page) {
    // The callback has no way to stop the walk, so 'found' makes the remaining entries return at
    // once and the first fill hit wins.
    if (found || DAM_GetPageCode(page) != kPageCodePlanePage) return;
    if (DAM_GetStatus(ctx->dam, page) & kPlanePageDeleted) return;
    // Fills on locked or hidden levels are passed over whatever lockFlag says; without a level
    // table no level is ruled out.
    if (levels && (TLV_CheckLevelLock(levels, level) || (TLV_Get_DispSts(levels, level) & kLevDispHidden))) return;
    if (pZB_PointOnPlane(ctx, h, FmtXY{x, y}, tx, ty, nullptr) < 0) return;
    found = true;
    result = DAM_GetKey(ctx->dam, page, 3);
    // A locked net changes the answer to "no net" but leaves 'found' set, so a fill of another net
    // at the same point is not tried.
    if (lockFlag && DDM_GetNetLock_lgnet(ctx, result)) result = kLgCatchNoNet;
  });
  return result;
}

}  // namespace

int32_t DDM_LogicalNetDisp_GetNetNo(DDMContext* ctx, const char* name) {
  if (!ctx) return 0;
  const NetGrpData* grp = DDM_GetNetGrpData_Name(ctx, name);
  return grp ? grp->netNo : 0;
}

void DDM_LogicalNetDisp_SetSelect(DDMContext* ctx, int32_t netNo, int set, LtrbRect* box) {
  Box b;
  if (ctx) MarkAll(ctx, netNo, set, b);
  // Written even without a context; the box is then the inverted one: left and bottom INT32_MAX,
  // top and right INT32_MIN.
  if (box) *box = LtrbRect{b.min.x, b.max.y, b.max.x, b.min.y};
}

void DDM_LogicalNetBitClear(DDMContext* ctx) {
  Box discarded;
  if (ctx) MarkAll(ctx, 0, 0, discarded);
}

int32_t DDM_LogicalNetDisp_Catch(DDMContext* ctx, int32_t x, int32_t y, int32_t tx, int32_t ty, int lockFlag) {
  if (!ctx) return kLgCatchNothing;
  int32_t net = OwnerNetOfCatch(ctx, kNoHit, [&](SelCondition* cond) {
    return lockFlag ? DDM_NetLineOrRatsCatch(ctx, cond, x, y, tx, ty)
                    : DDM_NetLineOrRatsCatch_WithLock(ctx, cond, x, y, tx, ty);
  });
  if (net != kNoHit) return net;
  net = OwnerNetOfCatch(ctx, kNoHit, [&](SelCondition* cond) {
    int32_t locked = 0;
    return lockFlag ? DDM_SigDispViaNotLockCatch(ctx, cond, x, y, &locked) : DDM_SigDispViaCatch(ctx, cond, x, y);
  });
  if (net != kNoHit) return net;
  net = PinNet(ctx, x, y, lockFlag);
  if (net != kNoHit) return net;
  // FillNet starts from kLgCatchNothing, so that is the answer when all the catches miss.
  return FillNet(ctx, x, y, tx, ty, lockFlag);
}
