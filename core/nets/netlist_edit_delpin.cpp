/*
 * Takes a pin out of a net and reconnects what is left. DDM_EdtNetList_DelPin finds the pin
 * reference by net and pin name, detaches it, deletes the routes that begin at the pin and joins
 * their far ends with optimised rats. DDM_EdtNetList_DelPin2 does this first, then works on the
 * whole net and lays rats over the remaining pins. Route walking relies on a visited mark in the
 * signal records: it has to be cleared before a new walk and left alone between the steps of one
 * walk. Route records are heap blocks that the caller frees.
 */
#include "core/nets/netlist_edit_delpin.h"

#include <array>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/netlist_edit_nets.h"
#include "core/nets/netlist_edit_pins.h"
#include "core/nets/netlist_edit_walk_internal.h"
#include "core/nets/pin_distinct.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/pin_names.h"
#include "core/nets/rats.h"
#include "core/nets/rats_flash.h"
#include "core/nets/sig_strings_internal.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_numbers.h"

namespace {

constexpr const char* kCaption = "DDM_EdtNetList_DelPin";
using Mask = std::array<int32_t, kRouteLevelSlots>;

// Switches on slots 0 up to and including the number of used levels: with 4 levels in use, slots 0
// to 4 are 1 and the rest 0. The second bound keeps the loop inside the mask.
Mask AllLevels(DDMContext* ctx) {
  Mask m{};
  const int32_t used = TLV_Get_Level_UseNum(DDM_Open_LevelTable(ctx));
  for (int32_t l = 0; l <= used && l < kRouteLevelSlots; ++l) m[size_t(l)] = 1;
  return m;
}

// Allocates room for one step but starts with a step count of 0 and both end points at the given
// position. The trace takes the count of 0 to mean that it has not left its starting point.
RouteCheckRec* NewRoute(int32_t netNo, FmtXY at) {
  auto* rec = static_cast<RouteCheckRec*>(MemAlloc(nullptr, sizeof(RouteCheckRec) + sizeof(RouteCheckStep), kCaption));
  if (rec) *rec = RouteCheckRec{netNo, at.x, at.y, at.x, at.y, 0};
  return rec;
}

FmtXY EndOf(DDMContext* ctx, RouteCheckRec* rec, int16_t* level) {
  int mode = 0;
  int16_t lv = 0;
  const int64_t p = DDM_SigRoute_StepEnd(ctx, rec, &mode, &lv);
  if (level) *level = lv;
  // The end point arrives packed, x in the low 32 bits and y in the high 32. The unsigned casts
  // keep negative coordinates intact: 0x00000005FFFFFFFE gives x -2 and y 5.
  return {int32_t(uint32_t(uint64_t(p))), int32_t(uint32_t(uint64_t(p) >> 32))};
}

// The pin test comes first, so a point that has both a pin and a via is reported as a pin.
int KindAt(DDMContext* ctx, int32_t netNo, FmtXY p, const Mask& mask) {
  if (DDM_SigRoute_FindPin(ctx, p.x, p.y, mask.data(), netNo, nullptr)) return kEdtRouteAtPin;
  if (DDM_SigRoute_FindVia(ctx, p.x, p.y, mask.data(), netNo, nullptr)) return kEdtRouteAtVia;
  return kEdtRouteAtNothing;
}

// One more step: the next unvisited rats at the point, else the next string
// segment on the mask's levels. False when there is neither (or no memory).
bool Step(DDMContext* ctx, RouteCheckRec*& rec, FmtXY p, const Mask& mask, bool* wasRats) {
  // Success is judged by growth of the step count, not by the returned pointer. The record is
  // passed by reference, so the caller's pointer follows when the block is replaced; a null return
  // leaves it as it was.
  const int32_t before = rec->stepCount;
  int status = -1;
  RouteCheckRec* grown = DDM_SigRoute_NextRats(ctx, rec, p.x, p.y, 0, &status);
  if (grown) rec = grown;
  *wasRats = status == 0 && rec->stepCount > before;
  if (!*wasRats) {
    grown = DDM_SigRoute_NextLine(ctx, rec, p.x, p.y, mask.data(), &status);
    if (grown) rec = grown;
  }
  return rec->stepCount > before;
}

// Appends the first live unvisited via of the net exactly at the point as a
// visited step.
void AddViaStep(DDMContext* ctx, RouteCheckRec*& rec, FmtXY p) {
  const NetGrpData* grp = DDM_GetNetGrpData(ctx, rec->netNo);
  for (int32_t i = 0; grp && i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia);
    for (int32_t r = 0, n = page ? SigPageCount(ctx, page) : 0; r < n; ++r) {
      auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
      if (!via || (via->status & (kSigStsDeleted | kRatsStsVisited)) || via->x != p.x || via->y != p.y) continue;
      auto* grown = static_cast<RouteCheckRec*>(MemReAlloc(
          nullptr, rec, sizeof(RouteCheckRec) + sizeof(RouteCheckStep) * size_t(rec->stepCount + 1), kCaption));
      if (!grown) return;
      rec = grown;
      // The mark is set only once there is memory for the step, so a via is never marked visited
      // without also being in the route.
      via->status |= kRatsStsVisited;
      RouteCheckSteps(rec)[rec->stepCount++] = RouteCheckStep{0, kPageCodeSigVia, NetGrpPageAt(grp, i), r, 0, 0};
      return;
    }
  }
}

// The part pin of the net group exactly at the point, with its figure record.
SymPin* PinAtPoint(DDMContext* ctx, DAMPageNo grpNo, FmtXY p, QNFigRec** fig) {
  // Goes through the live parts in order and returns the first match. The pin has to sit exactly
  // on the point and carry the group as its first net page; *fig is null when the part has no
  // pin-figure page.
  for (int32_t k = 0, n = SymPartCount(ctx); k < n; ++k) {
    SymPlace* part = SymPartAt(ctx, k);
    if (!part || !SymIsLive(ctx, part)) continue;
    void* pins = DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin);
    for (int32_t i = 0; pins; ++i) {
      SymPin* pin = SymPinAt(pins, i);
      if (!pin) break;
      if (pin->netPages[0] != grpNo || pin->x != p.x || pin->y != p.y) continue;
      void* figs = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
      *fig = figs ? reinterpret_cast<QNFigRec*>(DDM_GetUniquePinRec(ctx, pins, i, figs, nullptr)) : nullptr;
      return pin;
    }
  }
  return nullptr;
}

// With defined vias, the far end's pin or via takes a fresh via row.
void RenewViaRows(DDMContext* ctx, int32_t netNo, int kind, FmtXY end) {
  if (!DDM_GetDefViaUse(ctx)) return;
  if (kind == kEdtRouteAtPin) {
    QNFigRec* fig = nullptr;
    if (SymPin* pin = PinAtPoint(ctx, DDM_GetNetGrpPageNo(ctx, netNo), end, &fig); pin && fig) {
      DDM_SetPinNewViaNo(ctx, netNo, fig, 0, 0, 0, 1, 0);
      // The new row is assigned to the figure record, then copied to the pin so that both name the
      // same via row.
      pin->viaNo = fig->tableNo;
    }
  } else if (kind == kEdtRouteAtVia) {
    const Mask all = AllLevels(ctx);
    if (SigVia* via = DDM_SigRoute_FindVia(ctx, end.x, end.y, all.data(), netNo, nullptr))
      DDM_SetViaNewViaNo(ctx, netNo, via, 0, 0, 0, 1, 0);
  }
}

RatsPntObj* BlockOf(plat::Hwnd owner, const std::vector<RatsPnt>& points) {
  RatsPntObj* block = RatsPntObjCreate(owner, int32_t(points.size()));
  if (!block) return nullptr;
  // The status is filled in afterwards, because adding an entry takes only the point and the pin
  // index.
  for (const RatsPnt& p : points) RatsPntEntries(block)[RatsPntObjAdd(block, p.x, p.y, p.pinIndex)].pnt.status = p.status;
  return block;
}

int ReOpti(DDMContext* ctx, plat::Hwnd owner, const std::vector<RatsPnt>& points, int32_t netNo, int16_t level,
           int32_t lineNo) {
  RatsPntObj* block = BlockOf(owner, points);
  const int ok = DDM_EdtNetList_RatsReOpti(ctx, owner, block, netNo, level, lineNo);
  MemFree(owner, block, kCaption);
  return ok;
}

// Removes one pin reference of the net with its routes; its far ends join
// the points.
bool RemovePin(DDMContext* ctx, plat::Hwnd owner, int32_t netNo, PinRef& ref, int32_t refIndex, const char* pinName,
               int32_t* start, std::vector<RatsPnt>& points, int* routeKind, FmtXY* endPoint) {
  char* figure = nullptr;
  // The reference is detached from its net before any route is touched. A later failure returns
  // false without undoing this.
  if (!DDM_EdtNetList_SetPinNet(ctx, &ref, DAMPageNo{}, -1, &figure)) return false;
  // Keeps the reference as it stands after the detach, for the status of the new points and the
  // via number update at the end.
  const PinRef removed = ref;
  DAMPageNo part{};
  int32_t pinIndex = 0;
  FmtXY pos{};
  if (!DDM_EdtNetList_GetAsgPinAdr(ctx, pinName, &part, &pinIndex, &pos, start)) return false;
  const int32_t routes = DDM_EdtNetList_RouteCount(ctx, netNo, pos);
  // Counting has marked each route's first element as visited. Without this reset the loop below
  // would find nothing left to walk.
  DDM_SigRouteCheck_FlagInit(ctx, kRatsStsVisited);
  for (int32_t r = 0; r < routes; ++r) {
    FmtXY end{};
    // A single route is followed as far as it goes, up to a pin, a branch or a dead end. With
    // several routes only the first element of each is removed; clear is 0, so the visited marks
    // move each pass on to the next route.
    int kind = 0;
    RouteCheckRec* rec = routes == 1 ? DDM_EdtNetList_RouteTrace(ctx, netNo, pos, &end, &kind)
                                     : DDM_EdtNetList_RouteStep(ctx, netNo, pos, 0, &end, &kind);
    if (!rec) return false;
    points.push_back({int32_t(removed.status), end.x, end.y, kind == kEdtRouteAtPin ? refIndex : 0});
    // Hidden while its records still exist, because the delete that follows takes them away.
    DDM_OldRouteHidden(ctx, owner, rec, 1);
    MemberSink members;
    DDM_OldRouteDelete(ctx, members, rec);
    RenewViaRows(ctx, netNo, kind, end);
    MemFree(nullptr, rec, kCaption);
    // With several routes, the caller is left with the kind and end point of the last one.
    if (routeKind) *routeKind = kind;
    if (endPoint) *endPoint = end;
  }
  auto* fig = reinterpret_cast<QNFigRec*>(figure);
  if (fig && DDM_GetDefViaUse(ctx) && DDM_PinViaNoUpdate(ctx, fig) != 0 &&
      !DDM_EdtNetList_SetPinViaNo(ctx, removed, fig->tableNo))
    return false;
  return true;
}

}  // namespace

// Takes single steps from the point until none is left; this ends because each step marks its
// element as visited. The marks are still set on return, so a caller that wants to walk the same
// routes has to clear them.
int32_t DDM_EdtNetList_RouteCount(DDMContext* ctx, int32_t netNo, FmtXY at) {
  if (!ctx) return 0;
  DDM_SigRouteCheck_FlagInit(ctx, kRatsStsVisited);
  int32_t n = 0;
  FmtXY end{};
  int kind = 0;
  while (RouteCheckRec* rec = DDM_EdtNetList_RouteStep(ctx, netNo, at, 0, &end, &kind)) {
    MemFree(nullptr, rec, kCaption);
    ++n;
  }
  return n;
}

// Takes one step from the point. Calling it repeatedly with clear 0 yields the routes at that
// point one after another; null means that none is left or memory ran out.
RouteCheckRec* DDM_EdtNetList_RouteStep(DDMContext* ctx, int32_t netNo, FmtXY at, int clear, FmtXY* end, int* kind) {
  if (!ctx) return nullptr;
  if (clear) DDM_SigRouteCheck_FlagInit(ctx, kRatsStsVisited);
  RouteCheckRec* rec = NewRoute(netNo, at);
  if (!rec) return nullptr;
  const Mask all = AllLevels(ctx);
  bool wasRats = false;
  if (!Step(ctx, rec, at, all, &wasRats)) {
    MemFree(nullptr, rec, kCaption);
    return nullptr;
  }
  const FmtXY e = EndOf(ctx, rec, nullptr);
  if (end) *end = e;
  if (kind) *kind = KindAt(ctx, netNo, e, all);
  return rec;
}

// Follows a route step by step while narrowing the levels on which it may continue. The start pin
// and each via limit the levels to their pads, a line limits them to its own level, and a rats
// opens all of them again. For example, a line on level 2 allows only level 2 next, unless a via
// at its end offers further levels.
RouteCheckRec* DDM_EdtNetList_RouteTrace(DDMContext* ctx, int32_t netNo, FmtXY at, FmtXY* end, int* kind) {
  if (!ctx) return nullptr;
  RouteCheckRec* rec = NewRoute(netNo, at);
  if (!rec) return nullptr;
  const Mask all = AllLevels(ctx);
  Mask allowed = all;
  FmtXY p = at;
  int result = kEdtRouteAtNothing;
  while (true) {
    Mask pads{};
    const bool started = rec->stepCount > 0;
    // The pin at the starting point only supplies its pad levels; a pin met after at least one
    // step ends the route.
    if (DDM_SigRoute_FindPin(ctx, p.x, p.y, allowed.data(), netNo, pads.data())) {
      if (started) {
        result = kEdtRouteAtPin;
        break;
      }
      allowed = pads;
    }
    Mask viaPads{};
    const bool via = DDM_SigRoute_FindVia(ctx, p.x, p.y, allowed.data(), netNo, viaPads.data()) != nullptr;
    if (via) allowed = viaPads;
    if (started) {
      // At a branch the trace stops before a via is added, so a via shared with other routes does
      // not become part of this one.
      if (DDM_SigTabunkiPointCheck(ctx, netNo, p.x, p.y, allowed.data())) {
        result = via ? kEdtRouteAtVia : kEdtRouteAtNothing;
        break;
      }
      // The point has just proved not to be a branch, so the branch bit of the last step is taken
      // off.
      RouteCheckSteps(rec)[rec->stepCount - 1].endWord &= ~kRouteStepBranch;
      if (via) AddViaStep(ctx, rec, p);
    }
    bool wasRats = false;
    if (!Step(ctx, rec, p, allowed, &wasRats)) {
      result = via ? kEdtRouteAtVia : kEdtRouteAtNothing;
      break;
    }
    int16_t level = 0;
    p = EndOf(ctx, rec, &level);
    if (wasRats) {
      allowed = all;
    } else {
      allowed.fill(0);
      if (level >= 0 && level < kRouteLevelSlots) allowed[size_t(level)] = 1;
    }
  }
  // No step was made, so there is no route to hand over and the record is freed here.
  if (rec->stepCount == 0) {
    MemFree(nullptr, rec, kCaption);
    return nullptr;
  }
  if (end) *end = p;
  if (kind) *kind = result;
  return rec;
}

int DDM_EdtNetList_RatsReOpti(DDMContext* ctx, plat::Hwnd owner, RatsPntObj* block, int32_t netNo, int16_t level,
                              int32_t lineNo) {
  if (!ctx || !block) return 0;
  int status = -1;
  // The optimiser may hand back another block, and both the pointer and the status have to be good
  // before anything is drawn or stored.
  block = DDM_RatsPntOptimaize(ctx, block, &status);
  if (!block || status != 0) return 0;
  for (int32_t i = 0; i < block->count; ++i)
    DDM_SetRatsLevelFlash(ctx, netNo, RatsPntEntries(block)[i].pnt.x, RatsPntEntries(block)[i].pnt.y, level, 0);
  DDM_RatsPntOptimaize_RatsAdd(owner, ctx, netNo, level, lineNo, block);
  return 1;
}

// Goes through all groups with the net name and all live references with the pin name, so a name
// that occurs twice is removed twice. Finding no match still returns 1; 0 means that a step
// failed.
int DDM_EdtNetList_DelPin(DDMContext* ctx, plat::Hwnd owner, const char* netName, const char* pinName, int16_t level,
                          int32_t lineNo, int* routeKind, FmtXY* endPoint) {
  if (!ctx) return 0;
  int32_t start = 0;
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp || DDM_EdtNetList_StrCmp(NetGrpNameText(grp->netName).c_str(), netName) != 0) continue;
    // Page number and net number are kept instead of the pointer, because removing a pin and
    // adding rats may move pages. Group and reference page are fetched again in each pass for the
    // same reason.
    const DAMPageNo grpNo = DAM_GetPageNo(ctx->dam, grp);
    const int32_t netNo = grp->netNo;
    for (int32_t i = 0;; ++i) {
      grp = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, grpNo));
      if (!grp || i >= grp->count || i >= NetGrpListRoom(grp)) break;
      const DAMPageNo pageNo = NetGrpPageAt(grp, i);
      for (int32_t r = 0;; ++r) {
        void* page = DAM_GetPage(ctx->dam, pageNo);
        if (!page || DAM_GetPageCode(page) != kPageCodePinRef || r >= SigPageCount(ctx, page)) break;
        auto* ref = static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, r));
        if (!ref) break;
        if (ref->status & kSigStsDeleted) continue;
        char name[kAssPinNameBytes] = {};
        if (!dDM_GetAssPinName(ctx, *ref, name)) return 0;
        if (DDM_EdtNetList_StrCmp(name, pinName) != 0) continue;
        std::vector<RatsPnt> points;
        if (!RemovePin(ctx, owner, netNo, *ref, r, pinName, &start, points, routeKind, endPoint)) return 0;
        // Each removed pin's far ends are joined once.
        if (lineNo > 0 && level > 0 && points.size() > 1 && !ReOpti(ctx, owner, points, netNo, level, lineNo))
          return 0;
      }
    }
  }
  return 1;
}

// In contrast to DDM_EdtNetList_DelPin, an unknown net name gives 0 here. The display step comes
// before the data is deleted, and the new rats come last, built from the pins that are still live.
int DDM_EdtNetList_DelPin2(DDMContext* ctx, plat::Hwnd owner, const char* netName, const char* pinName, int16_t level,
                           int32_t lineNo, int* routeKind, FmtXY* endPoint) {
  NetGrpData* grp = EdtNetGroupByName(ctx, netName);
  if (!grp) return 0;
  const int32_t netNo = grp->netNo;
  if (!DDM_EdtNetList_DelPin(ctx, owner, netName, pinName, level, lineNo, routeKind, endPoint)) return 0;
  DDM_EdtNetList_NetDataDisp(ctx, owner, netNo, 1, 1, 1);
  DDM_EdtNetList_DeleteQVData(ctx, netNo, 1, 1, 1);
  std::vector<RatsPnt> points;
  // Looked up again by name, since the pointer from before the deletion may be out of date.
  grp = EdtNetGroupByName(ctx, netName);
  for (int32_t i = 0; grp && i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* page = NetGrpDataPage(ctx, grp, i, kPageCodePinRef);
    if (!page) continue;
    // The first pin-reference page only.
    for (int32_t r = 0, m = SigPageCount(ctx, page); r < m; ++r) {
      auto* ref = static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, r));
      if (!ref) break;
      if (ref->status & kSigStsDeleted) continue;
      const FmtXY p = DDM_GetSymPinPoint(ctx, *ref);
      points.push_back({int32_t(ref->status), p.x, p.y, r});
    }
    break;
  }
  // Fewer than two remaining pins need no connection, and that counts as success.
  if (lineNo > 0 && level > 0 && points.size() >= 2 && !ReOpti(ctx, owner, points, netNo, level, lineNo)) return 0;
  return 1;
}
