// Spanning connections over pin blocks and point blocks (see rats_optimize.h);
// the phases themselves are in rats_span.cpp.
#include "core/nets/rats_optimize.h"

#include <vector>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats_pin_points.h"
#include "core/nets/rats_span.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/sig_format.h"

namespace {

size_t PinObjBytes(int32_t n) { return sizeof(NetinOptiPinObj) + sizeof(NetinOptiPinEntry) * size_t(n); }
// Three points take 8 bytes for the header and 3 * 56 for the entries, 176 in all.
size_t PntObjBytes(int32_t n) { return sizeof(RatsPntObj) + sizeof(RatsPntEntry) * size_t(n); }

// Runs the spanning connection over entries with positions pts; edge k goes
// into entry k through put(k, from, to), and every entry's group is set.
template <typename Entry, typename Put>
void Span(Entry* entries, const std::vector<SpanPoint>& pts, Put put) {
  const std::vector<SpanEdge> edges = RatsSpanningConnection(pts);
  // The callers' put reads the pin or point of both ends and writes just the edge fields of entry
  // k, so a stored edge never disturbs an end that a later edge reads. Four entries keep their
  // edges in entries 0 to 2.
  for (size_t k = 0; k < edges.size(); ++k) put(entries[k], entries[edges[k].from], entries[edges[k].to]);
  for (size_t i = 0; i < pts.size(); ++i) entries[i].group = 1, entries[i].workFlags = 0;
}

}  // namespace

PinRef* NetinOptiPinRef(DDMContext* ctx, const NetinOptiPin& pin) {
  void* page = DAM_GetPage(ctx->dam, pin.refPage);
  // The number may name a page of another kind, whose slots must not be read as pin references.
  if (!page || DAM_GetPageCode(page) != kPageCodePinRef) return nullptr;
  return static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, pin.refIndex));
}

NetinOptiPinObj* DDM_NetinOptiPinObjCreate(plat::Hwnd owner, DDMContext*, int32_t n) {
  return static_cast<NetinOptiPinObj*>(MemAlloc(owner, PinObjBytes(n < 0 ? 0 : n), "DDM_NetinOptiPinObjCreate"));
}

int DDM_NetinOptiPinObjDelete(plat::Hwnd owner, DDMContext*, NetinOptiPinObj* obj) {
  if (!obj) return 0;
  return MemFree(owner, obj, "DDM_NetinOptiPinObjDelete");
}

// Gathers the pins in a vector first, because their number is known only after the walk, then
// resizes the block to exactly that many entries. Spare room the block came with is then gone, and
// pointers into it no longer hold.
NetinOptiPinObj* pDS_Netin_RatsOpti_PinCollect(DDMContext* ctx, int32_t netNo, NetinOptiPinObj* obj, int onlyMarked) {
  if (!obj) return nullptr;
  obj->count = 0;
  const NetGrpData* grp = ctx ? DDM_GetNetGrpData(ctx, netNo) : nullptr;
  if (!grp) return obj;
  std::vector<NetinOptiPin> found;
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* refs = NetGrpDataPage(ctx, grp, i, kPageCodePinRef);
    const DAMPageNo refsNo = refs ? DAM_GetPageNo(ctx->dam, refs) : 0;
    for (int32_t r = 0, n = refs ? SigPageCount(ctx, refs) : 0; r < n; ++r) {
      const auto* ref = static_cast<const PinRef*>(SigFixedSlot(refs, kPinRefBytes, r));
      if (!ref) break;
      if ((ref->status & kSigStsDeleted) || (onlyMarked && !(ref->status & kPinRefNetinRead))) continue;
      found.push_back({r, refsNo, ref->partPage, ref->pinIndex});
    }
  }
  auto* grown = static_cast<NetinOptiPinObj*>(
      MemReAlloc(nullptr, obj, PinObjBytes(int32_t(found.size())), "pDS_Netin_RatsOpti_PinCollect"));
  if (!grown) {
    // pDS_Netin_RatsOptimaize replaces its pointer with the null result, so the old block would be
    // lost if it were not freed here.
    MemFree(nullptr, obj, "pDS_Netin_RatsOpti_PinCollect");
    return nullptr;
  }
  obj = grown;
  for (const NetinOptiPin& pin : found) {
    NetinOptiPinEntry& e = NetinOptiEntries(obj)[obj->count++];
    // Clearing the whole entry removes the edges and group that a run over another net may have
    // left in a reused block.
    e = NetinOptiPinEntry{};
    e.pin = pin;
  }
  return obj;
}

// Works in three steps: collect the pins unless the caller has filled the block, turn every pin
// into a position, and connect the positions. The status starts at -1 and becomes 0 at the very
// end, so the early return for fewer than two pins needs no assignment.
NetinOptiPinObj* pDS_Netin_RatsOptimaize(plat::Hwnd, DDMContext* ctx, int, NetInParam*, int32_t netNo, int16_t, int32_t,
                                         int given, NetinOptiPinObj* obj, int onlyMarked, int* status,
                                         RatsPinPoints* points) {
  if (status) *status = -1;
  if (given < 1) obj = pDS_Netin_RatsOpti_PinCollect(ctx, netNo, obj, onlyMarked);
  if (!obj || !ctx) {
    if (status) *status = 1;
    return obj;
  }
  NetinOptiPinEntry* entries = NetinOptiEntries(obj);
  std::vector<SpanPoint> pts(size_t(obj->count > 0 ? obj->count : 0));
  // The pins of a net come page by page: a reference page is looked up once
  // for the run of pins on it.
  DAMPageNo refsNo = 0;
  void* refs = nullptr;
  for (int32_t i = 0; i < obj->count; ++i) {
    const NetinOptiPin& pin = entries[i].pin;
    // refsNo starts at 0, so the test for the first entry makes sure that a page is looked up even
    // if that pin names page 0.
    if (i == 0 || pin.refPage != refsNo) {
      refsNo = pin.refPage;
      refs = DAM_GetPage(ctx->dam, refsNo);
      if (refs && DAM_GetPageCode(refs) != kPageCodePinRef) refs = nullptr;
    }
    auto* ref = refs ? static_cast<PinRef*>(SigFixedSlot(refs, kPinRefBytes, pin.refIndex)) : nullptr;
    // This comes before the test for two pins, so the pin of a single-pin net loses its mark as
    // well.
    if (ref) ref->status &= ~kPinRefNetinRead;
    // A pin that does not resolve still takes a place, at (0, 0), because position i must belong
    // to entry i when the edges are written back.
    const FmtXY p = !ref ? FmtXY{0, 0} : points ? points->At(*ref) : DDM_GetSymPinPoint(ctx, *ref);
    pts[size_t(i)] = {p.x, p.y};
  }
  if (obj->count < 2) return obj;
  Span(entries, pts, [](NetinOptiPinEntry& k, const NetinOptiPinEntry& a, const NetinOptiPinEntry& b) {
    k.edgeStart = a.pin, k.edgeEnd = b.pin;
  });
  if (status) *status = 0;
  return obj;
}

RatsPntObj* RatsPntObjCreate(plat::Hwnd owner, int32_t n) {
  return static_cast<RatsPntObj*>(MemAlloc(owner, PntObjBytes(n < 0 ? 0 : n), "RatsPntObjCreate"));
}

int32_t RatsPntObjAdd(RatsPntObj* obj, int32_t x, int32_t y, int32_t pinIndex) {
  RatsPntEntry& e = RatsPntEntries(obj)[obj->count];
  e = RatsPntEntry{};
  e.pnt = {0, x, y, pinIndex};
  return obj->count++;
}

RatsPntObj* DDM_RatsPntOptimaize(DDMContext*, RatsPntObj* obj, int* status) {
  if (status) *status = -1;
  // Unlike the pin form, this leaves before any mark is cleared, so a lone point keeps its mark.
  if (!obj || obj->count < 2) return obj;
  RatsPntEntry* entries = RatsPntEntries(obj);
  std::vector<SpanPoint> pts(size_t(obj->count));
  for (int32_t i = 0; i < obj->count; ++i) {
    entries[i].pnt.status &= ~int32_t(kRatsPntNetinMark);
    pts[size_t(i)] = {entries[i].pnt.x, entries[i].pnt.y};
  }
  Span(entries, pts, [](RatsPntEntry& k, const RatsPntEntry& a, const RatsPntEntry& b) {
    k.edgeStart = a.pnt, k.edgeEnd = b.pnt;
  });
  if (status) *status = 0;
  return obj;
}

namespace {

// Expects a block that DDM_RatsPntOptimaize has run over, since it takes the ends from the edge
// fields and not from the points; three points give the edges in entries 0 and 1. Both public
// forms come here and differ in anyPage alone.
int RatsAddEdges(plat::Hwnd owner, DDMContext* ctx, int32_t netNo, int16_t level, int32_t lineNo, RatsPntObj* obj,
                 bool anyPage) {
  if (!ctx || !obj || obj->count < 2 || !DDM_GetNetGrpData(ctx, netNo)) return 1;
  const int32_t minLength = ENV_GetLineLenMin(ENV_Of(ctx));
  int32_t from = 0;  // the edges are only stored: each store looks on from where the last found room
  for (int32_t k = 0; k + 1 < obj->count; ++k) {
    const RatsPntEntry& e = RatsPntEntries(obj)[k];
    Rats r{};
    DDM_MakeFmtRats(ctx, level, lineNo, e.edgeStart.x, e.edgeStart.y, e.edgeEnd.x, e.edgeEnd.y, e.edgeStart.pinIndex,
                    e.edgeEnd.pinIndex, &r);
    // With a minimum of 50 a rats of length 49 is dropped and one of 50 is stored.
    if (r.len < minLength) continue;
    RatsStoreNew(ctx, owner, netNo, r, anyPage, RatsPaint::kTempLine, &from);
  }
  return 1;
}

}  // namespace

int DDM_RatsPntOptimaize_RatsAdd(plat::Hwnd owner, DDMContext* ctx, int32_t netNo, int16_t level, int32_t lineNo,
                                 RatsPntObj* obj) {
  return RatsAddEdges(owner, ctx, netNo, level, lineNo, obj, false);
}

int DDM_RatsPntOptimaize_RatsAdd2(plat::Hwnd owner, DDMContext* ctx, int32_t netNo, int16_t level, int32_t lineNo,
                                  RatsPntObj* obj) {
  return RatsAddEdges(owner, ctx, netNo, level, lineNo, obj, true);
}
