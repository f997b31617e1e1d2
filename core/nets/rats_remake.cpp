// Rebuilding the rats of a net (see rats_remake.h).
//
// NOTES ON THE DESIGN
// (1) The trace marks what it has followed (bit 15 of rats status and of
//     string point marks) and labels the pins it reaches (the pin figure
//     record's work word, visited bit 1): work state, cleared before every
//     rebuild and not reported.
// (2) The node array is sorted by label by exchange, whole entries with the
//     pairs they hold, exactly as the joins' tie-breaking expects; the
//     nearest and join phases are those of rats_span.h.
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
#include "core/db/pages/environ_table.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats_span.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

constexpr uint32_t kFollowed = 0x8000;      // rats status / point marks: followed by the trace
constexpr uint32_t kPinVisited = 0x2;       // pin figure head word: reached
constexpr uint32_t kRatsLevelType = 14;     // data type of rats levels
constexpr int32_t kHitBox = 15000;          // a record end this near in x and y is met
constexpr int32_t kNearPin = 100;           // a pin or via this near a frontier point

using LevelTable = std::array<int32_t, kAptNoTblEntries>;

struct Trace {
  DDMContext* ctx;
  const NetGrpData* grp;
  int32_t netNo;
  int32_t used;  // levels in use
  std::vector<QNFigRec*>& pins;
  // The net's data pages of each kind, in walk order, found once: the trace
  // only marks records, so no page moves while it runs.
  // Its live rats likewise (the trace sets marks only, never the deleted bit).
  std::vector<void*> stringPages, viaPages;
  std::vector<Rats*> liveRats;

  void FindPages() {
    ForEachNetPage(ctx, kPageCodeRats, [&](NetGrpData* g, int32_t, void* page) {
      if (g != grp) return false;
      for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
        auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
        if (!rats || rats->kind != kSigKindRats) break;
        if (!(rats->status & kSigStsDeleted)) liveRats.push_back(rats);
      }
      return false;
    });
    ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* g, int32_t, void* page) {
      if (g == grp) stringPages.push_back(page);
      return false;
    });
    ForEachNetPage(ctx, kPageCodeSigVia, [&](NetGrpData* g, int32_t, void* page) {
      if (g == grp) viaPages.push_back(page);
      return false;
    });
  }

  struct Point {
    int kind;  // 1 reached along a rats, 0 along a string
    int16_t level;
    int32_t x, y;
  };

  static bool Near(int32_t a, int32_t b) { return int64_t(a) - b <= kHitBox && int64_t(b) - a <= kHitBox; }
  bool On(const LevelTable& t, int32_t level) const { return level >= 0 && level < kAptNoTblEntries && t[size_t(level)] > 0; }

  LevelTable Pads(int mirrored, int32_t viaNo) const {
    LevelTable t{};
    DDM_Get_AptNoTbl(ctx, mirrored, viaNo, t.data());
    return t;
  }
  LevelTable PinPads(const QNFigRec* p) const { return Pads((p->status & kPinRecSwapped) ? 1 : 0, p->tableNo); }

  // Marks and lists what of the net lies near (x, y) on the table's levels,
  // adding the next frontier points.
  void Collect(int32_t x, int32_t y, const LevelTable& table, std::vector<Point>& next) {
    for (Rats* rats : liveRats) {
      if ((rats->status & kFollowed) || !On(table, rats->level)) continue;
      const bool e1 = Near(rats->x1, x) && Near(rats->y1, y), e2 = Near(rats->x2, x) && Near(rats->y2, y);
      if (!e1 && !e2) continue;
      rats->status |= kFollowed;
      next.push_back(e1 ? Point{1, rats->level, rats->x2, rats->y2} : Point{1, rats->level, rats->x1, rats->y1});
    }
    for (void* page : stringPages) {
      ForEachStringOf(ctx, page, [&](SigStringData* s) {
        if ((s->status & kSigStsDeleted) || !On(table, s->level)) return false;
        for (int32_t k = 0, m = StringUsedPoints(s); k < m; ++k) {
          SigPoint* p = SigStringPoint(s, k);
          if ((p->marks & kFollowed) || !Near(p->x, x) || !Near(p->y, y)) continue;
          p->marks = uint16_t(p->marks | kFollowed);
          if (k > 0) next.push_back({0, s->level, SigStringPoint(s, k - 1)->x, SigStringPoint(s, k - 1)->y});
          if (k + 1 < m) next.push_back({0, s->level, SigStringPoint(s, k + 1)->x, SigStringPoint(s, k + 1)->y});
        }
        return false;
      });
    }
  }

  SigVia* ViaNear(const Point& f) {
    for (void* page : viaPages)
      for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
        auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
        if (!v || v->kind != kSigKindVia) break;
        if ((v->status & kSigStsDeleted) || Distance_Pnt_to_Pnt(v->x, v->y, f.x, f.y) >= kNearPin) continue;
        if (f.kind == 0 && f.level >= 1 && !On(Pads(0, v->viaNo), f.level)) continue;
        return v;
      }
    return nullptr;
  }

  void Run(int32_t x, int32_t y, int32_t label, LevelTable table) {
    std::vector<Point> frontier;
    Collect(x, y, table, frontier);
    while (!frontier.empty()) {
      std::vector<Point> next;
      for (const Point& f : frontier) {
        QNFigRec* pin = nullptr;
        for (QNFigRec* p : pins)
          if (Distance_Pnt_to_Pnt(p->p.pos.x, p->p.pos.y, f.x, f.y) < kNearPin &&
              !(f.kind == 0 && f.level >= 1 && !On(PinPads(p), f.level))) {
            pin = p;
            break;
          }
        int32_t viaNo = 0;
        bool found = false;
        if (pin) {
          pin->work = label;
          pin->status |= kPinVisited;
          const LevelTable pads = PinPads(pin);
          std::copy(pads.begin() + 1, pads.begin() + 1 + std::min(used, kAptNoTblEntries - 1), table.begin() + 1);
          viaNo = pin->tableNo, found = true;
        } else if (SigVia* v = ViaNear(f)) {
          const LevelTable pads = Pads(0, v->viaNo);
          std::copy(pads.begin() + 1, pads.begin() + 1 + std::min(used, kAptNoTblEntries - 1), table.begin() + 1);
          viaNo = v->viaNo, found = true;
        }
        if (!found || viaNo < 1) {
          if (f.kind == 1)
            for (int32_t l = 1; l < used && l < kAptNoTblEntries; ++l) table[size_t(l)] = 1;
          else if (f.level >= 0 && f.level < kAptNoTblEntries)
            table[size_t(f.level)] = 1;
        }
        Collect(f.x, f.y, table, next);
      }
      frontier = std::move(next);
    }
  }
};

// One entry of the node array: a pin and the pair this slot holds.
struct Node {
  int32_t x, y, label;
  bool hasPair;
  SpanPoint a, b;
};

void SortByLabel(std::vector<Node>& nodes) {
  for (size_t i = 0; i < nodes.size(); ++i)
    for (size_t j = i + 1; j < nodes.size(); ++j)
      if (nodes[j].label < nodes[i].label) std::swap(nodes[i], nodes[j]);
}

std::vector<SpanPoint> Points(const std::vector<Node>& nodes) {
  std::vector<SpanPoint> pts;
  for (const Node& n : nodes) pts.push_back({n.x, n.y});
  return pts;
}

void ClearMarks(DDMContext* ctx, const NetGrpData* grp) {
  ForEachNetPage(ctx, kPageCodeRats, [&](NetGrpData* g, int32_t, void* page) {
    if (g != grp) return false;
    for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
      auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
      if (!rats || rats->kind != kSigKindRats) break;
      if (!(rats->status & kSigStsDeleted)) rats->status &= ~kFollowed;
    }
    return false;
  });
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* g, int32_t, void* page) {
    if (g != grp) return false;
    return ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (!(s->status & kSigStsDeleted))
        for (int32_t k = 0, m = StringUsedPoints(s); k < m; ++k)
          SigStringPoint(s, k)->marks = uint16_t(SigStringPoint(s, k)->marks & ~kFollowed);
      return false;
    });
  });
}

bool AppendHit(RatsHitList** added, const RatsHit& hit) {
  if (!added || !*added) return true;
  auto* grown = static_cast<RatsHitList*>(MemReAlloc(
      nullptr, *added, sizeof(RatsHitList) + sizeof(RatsHit) * size_t((*added)->count + 1), "DDM_SigRats_NetRemake"));
  if (!grown) return false;
  *added = grown;
  RatsHitEntries(grown)[grown->count++] = hit;
  return true;
}

}  // namespace

RatsPinList* DDM_SigRats_NetPinList(DDMContext* ctx, const NetGrpData* grp) {
  if (!ctx || !grp) return nullptr;
  std::vector<RatsPinEntry> found;
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* refs = NetGrpDataPage(ctx, grp, i, kPageCodePinRef);
    for (int32_t r = 0, n = refs ? SigPageCount(ctx, refs) : 0; r < n; ++r) {
      const auto* ref = static_cast<const PinRef*>(SigFixedSlot(refs, kPinRefBytes, r));
      if (!ref) break;
      if (ref->status & kSigStsDeleted) continue;
      void* figs = nullptr;
      int32_t index = -1;
      if (!DDM_GetSymPinRec(ctx, *ref) || !DDM_GetQnPin_FromPinRef(ctx, ref, &figs, &index)) break;
      found.push_back({0, DAM_GetPageNo(ctx->dam, figs), index});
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
  for (int32_t i = 0; i < list->count; ++i) {
    const RatsPinEntry& e = RatsPinEntries(list)[i];
    void* page = DAM_GetPage(ctx->dam, e.figPage);
    auto* rec = page ? reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, e.figIndex)) : nullptr;
    if (!rec) return 0;
    pins.push_back(rec);
  }
  // 1. Own labels, marks cleared.
  for (size_t i = 0; i < pins.size(); ++i) pins[i]->status &= ~kPinVisited, pins[i]->work = int32_t(i) + 1;
  ClearMarks(ctx, grp);
  // 2. Grouping by trace.
  Trace trace{ctx, grp, netNo, TLV_Get_Level_UseNum(DDM_Open_LevelTable(ctx)), pins, {}, {}, {}};
  trace.FindPages();
  for (QNFigRec* pin : pins) {
    if (pin->status & kPinVisited) continue;
    LevelTable table = trace.PinPads(pin);
    for (int32_t l = 1; l <= trace.used && l < kAptNoTblEntries; ++l)
      if (DDM_Tlv_LevelTypeCheck(ctx, int16_t(l), kRatsLevelType)) table[size_t(l)] = 1;
    pin->status |= kPinVisited;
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
  const int32_t minLength = ENV_GetLineLenMin(ENV_GetENVClass());
  for (const auto& [a, b] : pairs) {
    Rats r{};
    DDM_MakeFmtRats(ctx, level, lineNo, a.x, a.y, b.x, b.y, 0, 0, &r);
    r.status |= carry & kRatsRemakeCarry;
    if (r.len < minLength) continue;
    const RatsAt at = RatsStoreNew(ctx, window, netNo, r, true, RatsPaint::kTempLine);
    if (at.index < 0) break;
    if (!AppendHit(added, {grpNo, netNo, at.page, at.index, 0, 0})) break;
  }
  return 1;
}

int DDM_SigRats_ReOpti(DDMContext* ctx, plat::Hwnd owner) {
  if (!ctx) return 1;
  for (int32_t g = 0; g < NetListCount(ctx); ++g) {
    const NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp || grp->ratsLevel <= 0 || grp->ratsLineNo <= 0) continue;
    RatsPinList* pins = DDM_SigRats_NetPinList(ctx, grp);
    auto* added = static_cast<RatsHitList*>(MemAlloc(owner, sizeof(RatsHitList), "DDM_SigRats_ReOpti"));
    DDM_SigRats_NetRemake(ctx, owner, grp, pins, grp->ratsLevel, grp->ratsLineNo, &added, 0);
    MemFree(owner, added, "DDM_SigRats_ReOpti");
    MemFree(owner, pins, "DDM_SigRats_ReOpti");
  }
  return 1;
}
