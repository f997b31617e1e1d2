// The trace of a net's rats rebuild (see rats_trace_internal.h).
//
// NOTES ON THE DESIGN
// (1) The trace marks what it has followed (bit 15 of rats status and of
//     string point marks) and labels the pins it reaches (the pin figure
//     record's work word, visited bit 1): work state, cleared before every
//     rebuild and not reported.
// (2) The frontier's order decides which levels the table has on when a
//     later point is collected, so an index must hand records back in walk
//     order: ids are positions in the walk, and candidates come ascending.
//     Reaches are boxes that hold the exact tests' hits (a met end is within
//     15000 in x and y; a pin or via nearer than 100 is within 100).
#include "core/nets/rats_trace_internal.h"

#include <algorithm>
#include <atomic>
#include <numeric>

#include "core/base/geometry/distance.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"

namespace {

constexpr uint32_t kFollowed = 0x8000;  // rats status / point marks: followed by the trace
constexpr int32_t kHitBox = 15000;      // a record end this near in x and y is met
constexpr int32_t kNearPin = 100;       // a pin or via this near a frontier point
constexpr size_t kIndexFrom = 64;       // records from which the indexes pay

std::atomic<RatsTraceMode> g_mode{RatsTraceMode::kAuto};

bool Near(int32_t a, int32_t b) { return int64_t(a) - b <= kHitBox && int64_t(b) - a <= kHitBox; }

// Each page of the code in the group's own list, in list order.
template <typename Each>
void ForEachGroupPage(DDMContext* ctx, const NetGrpData* grp, uint32_t code, Each each) {
  for (int32_t i = 0; i < NetGrpListRoom(grp); ++i)
    if (void* page = NetGrpDataPage(ctx, grp, i, code)) each(page);
}

}  // namespace

void RatsTraceSetMode(RatsTraceMode mode) { g_mode = mode; }
RatsTraceMode RatsTraceGetMode() { return g_mode; }

RatsTrace::RatsTrace(DDMContext* ctx, const NetGrpData* grp, std::vector<QNFigRec*>& pins)
    : ctx_(ctx),
      used_(TLV_Get_Level_UseNum(DDM_Open_LevelTable(ctx))),
      pins_(pins),
      ratsIndex_(2 * kHitBox),
      pointIndex_(2 * kHitBox),
      pinIndex_(2 * kNearPin),
      viaIndex_(2 * kNearPin) {
  ForEachGroupPage(ctx, grp, kPageCodeRats, [&](void* page) {
    for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
      auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
      if (!rats || rats->kind != kSigKindRats) break;
      if (!(rats->status & kSigStsDeleted)) rats_.push_back(rats);
    }
  });
  ForEachGroupPage(ctx, grp, kPageCodeSigString, [&](void* page) {
    ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (!(s->status & kSigStsDeleted))
        for (int32_t k = 0, m = StringUsedPoints(s); k < m; ++k) points_.push_back({s, k});
      return false;
    });
  });
  ForEachGroupPage(ctx, grp, kPageCodeSigVia, [&](void* page) {
    for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
      auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
      if (!v || v->kind != kSigKindVia) break;
      if (!(v->status & kSigStsDeleted)) vias_.push_back(v);
    }
  });
  const RatsTraceMode mode = g_mode;
  indexed_ = mode == RatsTraceMode::kIndexed ||
             (mode == RatsTraceMode::kAuto && pins_.size() + rats_.size() + points_.size() >= kIndexFrom);
  if (!indexed_) return;
  for (size_t i = 0; i < rats_.size(); ++i) {
    ratsIndex_.Add(rats_[i]->x1, rats_[i]->y1, int32_t(i));
    ratsIndex_.Add(rats_[i]->x2, rats_[i]->y2, int32_t(i));
  }
  for (size_t i = 0; i < points_.size(); ++i) {
    const SigPoint* p = SigStringPoint(points_[i].string, points_[i].index);
    pointIndex_.Add(p->x, p->y, int32_t(i));
  }
  for (size_t i = 0; i < pins_.size(); ++i) pinIndex_.Add(pins_[i]->p.pos.x, pins_[i]->p.pos.y, int32_t(i));
  for (size_t i = 0; i < vias_.size(); ++i) viaIndex_.Add(vias_[i]->x, vias_[i]->y, int32_t(i));
}

bool RatsTrace::On(const RatsLevelTable& t, int32_t level) const {
  return level >= 0 && level < kAptNoTblEntries && t[size_t(level)] > 0;
}

const RatsLevelTable& RatsTrace::Pads(int mirrored, int32_t viaNo) {
  auto [it, fresh] = pads_.try_emplace({mirrored, viaNo});
  if (fresh) DDM_Get_AptNoTbl(ctx_, mirrored, viaNo, it->second.data());
  return it->second;
}

const RatsLevelTable& RatsTrace::PinPads(const QNFigRec* p) {
  return Pads((p->status & kPinRecSwapped) ? 1 : 0, p->tableNo);
}

const std::vector<int32_t>& RatsTrace::Candidates(const NearIndex* index, size_t count, int32_t x, int32_t y,
                                                  int32_t reach) {
  if (indexed_) {
    index->Near(x, y, reach, ids_);
  } else {
    ids_.resize(count);
    std::iota(ids_.begin(), ids_.end(), 0);
  }
  return ids_;
}

// Marks and lists what of the net lies near (x, y) on the table's levels,
// adding the next frontier points.
void RatsTrace::Collect(int32_t x, int32_t y, const RatsLevelTable& table, std::vector<Point>& next) {
  for (int32_t i : Candidates(&ratsIndex_, rats_.size(), x, y, kHitBox)) {
    Rats* rats = rats_[size_t(i)];
    if ((rats->status & kFollowed) || !On(table, rats->level)) continue;
    const bool e1 = Near(rats->x1, x) && Near(rats->y1, y), e2 = Near(rats->x2, x) && Near(rats->y2, y);
    if (!e1 && !e2) continue;
    rats->status |= kFollowed;
    next.push_back(e1 ? Point{1, rats->level, rats->x2, rats->y2} : Point{1, rats->level, rats->x1, rats->y1});
  }
  for (int32_t i : Candidates(&pointIndex_, points_.size(), x, y, kHitBox)) {
    SigStringData* s = points_[size_t(i)].string;
    const int32_t k = points_[size_t(i)].index;
    if (!On(table, s->level)) continue;
    SigPoint* p = SigStringPoint(s, k);
    if ((p->marks & kFollowed) || !Near(p->x, x) || !Near(p->y, y)) continue;
    p->marks = uint16_t(p->marks | kFollowed);
    const int32_t m = StringUsedPoints(s);
    if (k > 0) next.push_back({0, s->level, SigStringPoint(s, k - 1)->x, SigStringPoint(s, k - 1)->y});
    if (k + 1 < m) next.push_back({0, s->level, SigStringPoint(s, k + 1)->x, SigStringPoint(s, k + 1)->y});
  }
}

QNFigRec* RatsTrace::PinNear(const Point& f) {
  for (int32_t i : Candidates(&pinIndex_, pins_.size(), f.x, f.y, kNearPin)) {
    QNFigRec* p = pins_[size_t(i)];
    if (Distance_Pnt_to_Pnt(p->p.pos.x, p->p.pos.y, f.x, f.y) < kNearPin &&
        !(f.kind == 0 && f.level >= 1 && !On(PinPads(p), f.level)))
      return p;
  }
  return nullptr;
}

SigVia* RatsTrace::ViaNear(const Point& f) {
  for (int32_t i : Candidates(&viaIndex_, vias_.size(), f.x, f.y, kNearPin)) {
    SigVia* v = vias_[size_t(i)];
    if (Distance_Pnt_to_Pnt(v->x, v->y, f.x, f.y) >= kNearPin) continue;
    if (f.kind == 0 && f.level >= 1 && !On(Pads(0, v->viaNo), f.level)) continue;
    return v;
  }
  return nullptr;
}

void RatsTrace::ResetMarks(bool skipRats) {
  for (Rats* r : rats_) r->status = skipRats ? r->status | kFollowed : r->status & ~kFollowed;
  for (const StringPoint& sp : points_) {
    SigPoint* p = SigStringPoint(sp.string, sp.index);
    p->marks = uint16_t(p->marks & ~kFollowed);
  }
}

void RatsTrace::Run(int32_t x, int32_t y, int32_t label, RatsLevelTable table, std::vector<FmtXY>* reached) {
  std::vector<Point> frontier;
  Collect(x, y, table, frontier);
  while (!frontier.empty()) {
    std::vector<Point> next;
    for (const Point& f : frontier) {
      if (reached) reached->push_back({f.x, f.y});
      int32_t viaNo = 0;
      bool found = false;
      if (QNFigRec* pin = PinNear(f)) {
        pin->work = label;
        pin->status |= kRatsPinVisited;
        if (reached) reached->push_back({pin->p.pos.x, pin->p.pos.y});
        const RatsLevelTable& pads = PinPads(pin);
        std::copy(pads.begin() + 1, pads.begin() + 1 + std::min(used_, kAptNoTblEntries - 1), table.begin() + 1);
        viaNo = pin->tableNo, found = true;
      } else if (SigVia* v = ViaNear(f)) {
        if (reached) reached->push_back({v->x, v->y});
        const RatsLevelTable& pads = Pads(0, v->viaNo);
        std::copy(pads.begin() + 1, pads.begin() + 1 + std::min(used_, kAptNoTblEntries - 1), table.begin() + 1);
        viaNo = v->viaNo, found = true;
      }
      if (!found || viaNo < 1) {
        if (f.kind == 1)
          for (int32_t l = 1; l < used_ && l < kAptNoTblEntries; ++l) table[size_t(l)] = 1;
        else if (f.level >= 0 && f.level < kAptNoTblEntries)
          table[size_t(f.level)] = 1;
      }
      Collect(f.x, f.y, table, next);
    }
    frontier = std::move(next);
  }
}

bool RatsTrace::CopperJoins(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  ResetMarks(true);
  const Point start{0, 0, x1, y1};  // level 0: a pin or via there counts whatever its pads
  RatsLevelTable table{};
  if (const QNFigRec* pin = PinNear(start)) table = PinPads(pin);
  else if (const SigVia* v = ViaNear(start)) table = Pads(0, v->viaNo);
  else
    for (int32_t l = 1; l < used_ && l < kAptNoTblEntries; ++l) table[size_t(l)] = 1;
  std::vector<FmtXY> reached;
  Run(x1, y1, 0, table, &reached);
  return std::any_of(reached.begin(), reached.end(),
                     [&](const FmtXY& p) { return Distance_Pnt_to_Pnt(p.x, p.y, x2, y2) < kNearPin; });
}
