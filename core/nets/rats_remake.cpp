// Rebuilding the rats of a net (see rats_remake.h).
//
// NOTES ON THE DESIGN
// (1) The trace (rats_trace.cpp) groups the pins; what it marks is cleared
//     before every rebuild and not reported.
// (2) The node array is ordered by label by the exchange sort, whole entries
//     with the pairs they hold, exactly as the joins' tie-breaking expects
//     (exchange_sort_internal.h); the nearest and join phases are those of
//     rats_span.h.
// (3) Rats are registered only after all labelling; each store may re-size
//     the net group, so it is looked up again by page number.
#include "core/nets/rats_remake.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/exchange_sort_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats_pin_grid_internal.h"
#include "core/nets/rats_span.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/rats_trace_internal.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

constexpr uint32_t kFollowed = 0x8000;   // rats status / point marks: followed by the trace
constexpr uint32_t kRatsLevelType = 14;  // data type of rats levels

// One entry of the node array: a pin and the pair this slot holds.
struct Node {
  int32_t x, y, label;
  bool hasPair;
  SpanPoint a, b;
};

void SortByLabel(std::vector<Node>& nodes) {
  const auto label = [](const Node& n) { return n.label; };
  if (RatsTraceGetMode() == RatsTraceMode::kLiteral) ExchangeSortLiteral(nodes, label);
  else ExchangeSortFast(nodes, label);
}

std::vector<SpanPoint> Points(const std::vector<Node>& nodes) {
  std::vector<SpanPoint> pts;
  for (const Node& n : nodes) pts.push_back({n.x, n.y});
  return pts;
}

void ClearMarks(DDMContext* ctx, const NetGrpData* grp) {
  for (int32_t i = 0; i < NetGrpListRoom(grp); ++i) {
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats))
      for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
        auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
        if (!rats || rats->kind != kSigKindRats) break;
        if (!(rats->status & kSigStsDeleted)) rats->status &= ~kFollowed;
      }
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
      ForEachStringOf(ctx, page, [&](SigStringData* s) {
        if (!(s->status & kSigStsDeleted))
          for (int32_t k = 0, m = StringUsedPoints(s); k < m; ++k)
            SigStringPoint(s, k)->marks = uint16_t(SigStringPoint(s, k)->marks & ~kFollowed);
        return false;
      });
  }
}

// The pin figure records of the list; false when one does not resolve.
bool PinRecords(DDMContext* ctx, RatsPinList* list, std::vector<QNFigRec*>& pins) {
  for (int32_t i = 0; i < list->count; ++i) {
    const RatsPinEntry& e = RatsPinEntries(list)[i];
    void* page = DAM_GetPage(ctx->dam, e.figPage);
    auto* rec = page ? reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, e.figIndex)) : nullptr;
    if (!rec) return false;
    pins.push_back(rec);
  }
  return true;
}

}  // namespace

bool RatsHitListRoom(RatsHitList** list, int32_t more) {
  auto* grown = static_cast<RatsHitList*>(MemReAlloc(
      nullptr, *list, sizeof(RatsHitList) + sizeof(RatsHit) * size_t((*list)->count + std::max(more, 0)), "RatsHitList"));
  if (!grown) return false;
  *list = grown;
  return true;
}

RatsPinList* DDM_SigRats_NetPinList(DDMContext* ctx, const NetGrpData* grp) {
  if (!ctx || !grp) return nullptr;
  std::vector<RatsPinEntry> found;
  PinRefResolver pins(ctx);
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* refs = NetGrpDataPage(ctx, grp, i, kPageCodePinRef);
    for (int32_t r = 0, n = refs ? SigPageCount(ctx, refs) : 0; r < n; ++r) {
      const auto* ref = static_cast<const PinRef*>(SigFixedSlot(refs, kPinRefBytes, r));
      if (!ref) break;
      if (ref->status & kSigStsDeleted) continue;
      DAMPageNo figs = 0;
      int32_t index = -1;
      if (!pins.Figure(*ref, &figs, &index)) break;
      found.push_back({0, figs, index});
    }
  }
  if (found.empty()) return nullptr;
  auto* list = static_cast<RatsPinList*>(
      MemAlloc(nullptr, sizeof(RatsPinList) + sizeof(RatsPinEntry) * found.size(), "DDM_SigRats_NetPinList"));
  if (!list) return nullptr;
  list->count = int32_t(found.size());
  std::copy(found.begin(), found.end(), RatsPinEntries(list));
  return list;
}

int DDM_SigRats_NetRemake(DDMContext* ctx, plat::Hwnd window, const NetGrpData* grp, RatsPinList* list,
                          int16_t level, int32_t lineNo, RatsHitList** added, uint32_t carry) {
  if (!ctx || !grp || !list || list->count < 1) return 0;
  if (list->count == 1) return 1;
  const int32_t netNo = grp->netNo;
  const DAMPageNo grpNo = DAM_GetPageNo(ctx->dam, grp);
  std::vector<QNFigRec*> pins;
  if (!PinRecords(ctx, list, pins)) return 0;
  // 1. Own labels, marks cleared.
  for (size_t i = 0; i < pins.size(); ++i) pins[i]->status &= ~kRatsPinVisited, pins[i]->work = int32_t(i) + 1;
  ClearMarks(ctx, grp);
  // 2. Grouping by trace.
  RatsTrace trace(ctx, grp, pins);
  // The rats levels are followed, and the level the new rats go on even when
  // it is not a rats level: else its rats are never seen and made again.
  std::vector<int32_t> ratsLevels;
  for (int32_t l = 1; l <= trace.UsedLevels() && l < kAptNoTblEntries; ++l)
    if (DDM_Tlv_LevelTypeCheck(ctx, int16_t(l), kRatsLevelType) || l == level) ratsLevels.push_back(l);
  for (QNFigRec* pin : pins) {
    if (pin->status & kRatsPinVisited) continue;
    RatsLevelTable table = trace.PinPads(pin);
    for (int32_t l : ratsLevels) table[size_t(l)] = 1;
    pin->status |= kRatsPinVisited;
    trace.Run(pin->p.pos.x, pin->p.pos.y, pin->work, table);
  }
  // 3, 4. The node array sorted by label.
  std::vector<Node> nodes;
  for (QNFigRec* pin : pins) nodes.push_back({pin->p.pos.x, pin->p.pos.y, pin->work, false, {}, {}});
  SortByLabel(nodes);
  int32_t top = 0;
  for (const Node& n : nodes) top = std::max(top, n.label);
  // 5. Single pins joined to their nearest.
  std::unordered_map<int32_t, int32_t> members;
  for (const Node& n : nodes) ++members[n.label];
  std::vector<int32_t> groups;
  for (const Node& n : nodes) groups.push_back(members[n.label] > 1 ? n.label : 0);
  std::vector<SpanEdge> edges;
  int32_t next = top + 1;
  const std::vector<SpanPoint> pts = Points(nodes);
  RatsSpanNearest(pts, groups, next, edges);
  for (size_t k = 0; k < edges.size(); ++k)
    nodes[k].hasPair = true, nodes[k].a = pts[size_t(edges[k].from)], nodes[k].b = pts[size_t(edges[k].to)];
  for (size_t i = 0; i < nodes.size(); ++i) nodes[i].label = groups[i];
  // 6. Sorted again; pairs to the front; labels renumbered without gaps.
  SortByLabel(nodes);
  std::vector<std::pair<SpanPoint, SpanPoint>> pairs;
  for (const Node& n : nodes)
    if (n.hasPair) pairs.push_back({n.a, n.b});
  std::vector<int32_t> labels;
  for (size_t i = 0; i < nodes.size(); ++i)
    labels.push_back(i == 0 ? 1 : labels.back() + (nodes[i].label != nodes[i - 1].label));
  // 7. Joining groups.
  const std::vector<SpanPoint> sorted = Points(nodes);
  std::vector<SpanEdge> joins;
  RatsSpanJoin(sorted, labels, joins);
  for (const SpanEdge& e : joins) pairs.push_back({sorted[size_t(e.from)], sorted[size_t(e.to)]});
  // 8. Registering.
  const int32_t minLength = ENV_GetLineLenMin(ENV_Of(ctx));
  int32_t from = 0;  // only stores follow: each looks on from where the last found room
  // The list gets room for every rats first: a rats stored is always listed.
  if (added && *added && !RatsHitListRoom(added, int32_t(pairs.size()))) return 1;
  for (const auto& [a, b] : pairs) {
    Rats r{};
    DDM_MakeFmtRats(ctx, level, lineNo, a.x, a.y, b.x, b.y, 0, 0, &r);
    r.status |= carry & kRatsRemakeCarry;
    if (r.len < minLength) continue;
    const RatsAt at = RatsStoreNew(ctx, window, netNo, r, true, RatsPaint::kTempLine, &from);
    if (at.index < 0) break;
    if (added && *added) RatsHitEntries(*added)[(*added)->count++] = {grpNo, netNo, at.page, at.index, 0, 0};
  }
  return 1;
}

namespace {

void DeleteRats(plat::Hwnd owner, Rats& rats) {
  rats.status |= kSigStsDeleted;
  RatsReportDeleted(EditSink_Members(), rats);
  RatsPaintTemp(owner, kPageCodeRats, rats);
}

// The net's live rats with both ends on its pins are deleted (reported and
// drawn away); rats from a pin to a string or via end stay while they are
// needed, and the rebuild follows them.
void DeletePinToPinRats(DDMContext* ctx, plat::Hwnd owner, const NetGrpData* grp, RatsPinList* pins) {
  const RatsPinGrid at(ctx, pins);
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats);
    for (int32_t r = 0, n = page ? SigPageCount(ctx, page) : 0; r < n; ++r) {
      auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
      if (!rats || rats->kind != kSigKindRats) break;
      if ((rats->status & kSigStsDeleted) || !at.Near(rats->x1, rats->y1) || !at.Near(rats->x2, rats->y2)) continue;
      DeleteRats(owner, *rats);
    }
  }
}

// The net's live rats whose ends its strings and vias already join are
// deleted: routing a rats kept from a pin to a via leaves it standing
// otherwise, and the rebuild follows it as if it were still needed.
void DeleteRatsJoinedByCopper(DDMContext* ctx, plat::Hwnd owner, const NetGrpData* grp, RatsPinList* list) {
  std::vector<QNFigRec*> pins;
  if (!PinRecords(ctx, list, pins)) return;
  RatsTrace trace(ctx, grp, pins);
  std::vector<Rats*> joined;
  ForEachLiveRats(ctx, grp, [&](Rats& r) {
    if (trace.CopperJoins(r.x1, r.y1, r.x2, r.y2)) joined.push_back(&r);
  });
  trace.ResetMarks(false);
  for (Rats* r : joined) DeleteRats(owner, *r);
}

}  // namespace

int DDM_SigRats_ReOpti(DDMContext* ctx, plat::Hwnd owner) {
  if (!ctx) return 1;
  for (int32_t g = 0; g < NetListCount(ctx); ++g) {
    const NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp || grp->ratsLevel <= 0 || grp->ratsLineNo <= 0) continue;
    RatsPinList* pins = DDM_SigRats_NetPinList(ctx, grp);
    if (!pins) continue;
    DeletePinToPinRats(ctx, owner, grp, pins);
    DeleteRatsJoinedByCopper(ctx, owner, grp, pins);
    auto* added = static_cast<RatsHitList*>(MemAlloc(owner, sizeof(RatsHitList), "DDM_SigRats_ReOpti"));
    DDM_SigRats_NetRemake(ctx, owner, grp, pins, grp->ratsLevel, grp->ratsLineNo, &added, 0);
    MemFree(owner, added, "DDM_SigRats_ReOpti");
    MemFree(owner, pins, "DDM_SigRats_ReOpti");
  }
  return 1;
}
