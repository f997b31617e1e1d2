// Tidying a ratsnest (see rats_tidy.h).
//
// NOTES ON THE DESIGN
// (1) Storing a rats (into any rats page with room, else a new one) can
//     re-size the net group and the page it goes into. Walks therefore hold
//     {list slot, record index} and the net group's page number, and look
//     both up again after every store; a vanished group ends the operation.
// (2) End flags (offset 18) are work state: the chain merge writes them for
//     every live rats before anything here reads them.
// (3) Other members' copies must follow what changes here: rats deleted,
//     dangling ends moved, and the figure lines that replace the rats, which
//     take element numbers first (the figure-list store numbers nothing, so
//     the lines are stored one by one).
// (4) A walk holds the group and page pointers while the page store's move
//     epoch stands still: pages move only when re-sized or deleted, and both
//     advance it, so the walk sees what note 1's look-ups would see.
// (5) The end flags are set in a pass that only marks duplicate rats
//     deleted; nothing an anchor test reads changes in it, so its answers
//     are kept for the pass. Later steps store rats and set flashes, which
//     may change a pad, and ask afresh.
// (6) The anchor tests of one net read that net's pins, vias and strings,
//     which a tidy never adds or removes: RatsAnchors gathers them once per
//     step and reads their state at each answer.
#include "core/nets/rats_tidy.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/figure_slots.h"
#include "core/db/figures/line_list.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_store_internal.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/point_pin_via_checks.h"
#include "core/nets/rats_anchors.h"
#include "core/nets/rats_optimize.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/sig_line_near.h"
#include "core/nets/sig_lines.h"
#include "core/select/same_net_checks.h"

namespace {

constexpr uint32_t kPaintRemoved = kPageCodeRats | 1;  // message 1124 for a rats just removed

bool Eq(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return IsEqualPoint(x1, y1, x2, y2) != 0; }

// The rats of one net, walked by list slot and record index (note 1).
struct NetRats {
  DDMContext* ctx;
  DAMPageNo grpNo;

  NetGrpData* Grp() const {
    void* p = IsPagenoEmpty(grpNo) ? nullptr : DAM_GetPage(ctx->dam, grpNo);
    return p && DAM_GetPageCode(p) == kPageCodeNetGroup ? static_cast<NetGrpData*>(p) : nullptr;
  }
  int32_t Slots() const {
    const NetGrpData* g = Grp();
    return g ? SlotsOf(g) : 0;
  }
  void* Page(int32_t i) const {
    const NetGrpData* g = Grp();
    return g && i < SlotsOf(g) ? RatsPageAt(g, i) : nullptr;
  }
  // Record r of slot i while it is a rats record, else null.
  Rats* At(int32_t i, int32_t r) const { return RatsIn(Page(i), r); }
  // Calls fn(slot, record, rats) for every live rats from (i0, r0) on; fn
  // returns false to stop. The group and page pointers are looked up again
  // only after a page moved or went (note 4); the counts are read at every
  // step, since a store may fill a page in place.
  template <typename Fn>
  void Each(Fn fn, int32_t i0 = 0, int32_t r0 = 0) const {
    uint64_t epoch = 0;
    int32_t slot = -1;
    NetGrpData* grp = nullptr;
    void* page = nullptr;
    auto take = [&](int32_t i) {
      const uint64_t now = DAM_MoveEpoch();
      if (slot == i && epoch == now) return;
      if (!grp || epoch != now) grp = Grp();  // the group stays where it is while nothing moves
      epoch = now;
      slot = i;
      page = grp && i < SlotsOf(grp) ? RatsPageAt(grp, i) : nullptr;
    };
    for (int32_t i = i0;; ++i) {
      take(i);
      if (!grp || i >= SlotsOf(grp)) return;
      for (int32_t r = i == i0 ? r0 : 0;; ++r) {
        take(i);
        Rats* q = RatsIn(page, r);
        if (!q) break;
        if (!(q->status & kSigStsDeleted) && !fn(i, r, *q)) return;
      }
    }
  }

  // Each slot's page number and rats page (null: another page) as last
  // looked up, kept while the move epoch stands still (note 4): a number
  // names the same page, of the same code, until a page moves or goes.
  // The group's list room likewise: it changes only when the group is
  // re-sized, which moves it.
  mutable uint64_t seenEpoch = 0;
  mutable std::vector<std::pair<DAMPageNo, void*>> seen;
  mutable int32_t room = -1;

 private:
  void Refresh() const {
    const uint64_t now = DAM_MoveEpoch();
    if (seenEpoch != now) seen.clear(), room = -1, seenEpoch = now;
  }
  int32_t SlotsOf(const NetGrpData* g) const {
    Refresh();
    if (room < 0) room = NetGrpListRoom(g);
    return std::min(g->count, room);
  }
  // The rats page of slot i (within the group's slots), or null.
  void* RatsPageAt(const NetGrpData* g, int32_t i) const {
    Refresh();
    const DAMPageNo no = NetGrpPageAt(g, i);
    const auto at = size_t(i);
    if (at < seen.size() && seen[at].first == no && !IsPagenoEmpty(no)) return seen[at].second;
    if (seen.size() <= at) seen.resize(at + 1, {DAMPageNo{0}, nullptr});
    seen[at] = {no, NetGrpDataPage(ctx, g, i, kPageCodeRats)};
    return seen[at].second;
  }
  Rats* RatsIn(void* page, int32_t r) const {
    if (!page || r >= SigPageCount(ctx, page)) return nullptr;
    auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
    return rats && rats->kind == kSigKindRats ? rats : nullptr;
  }
};

NetRats RatsOfNet(DDMContext* ctx, int32_t netNo) { return {ctx, DDM_GetNetGrpPageNo(ctx, netNo), 0, {}, -1}; }

int32_t MinLength(DDMContext* ctx) { return ENV_GetLineLenMin(ENV_Of(ctx)); }

// Marks a rats deleted, reports it and repaints it away.
void RemoveRats(plat::Hwnd owner, Rats& q) {
  q.status |= kSigStsDeleted | kSigStsHidden;
  RatsPaintTemp(owner, kPaintRemoved, q);
  RatsReportDeleted(EditSink_Members(), q);
}

struct Candidate {
  Rats* rats = nullptr;
  int32_t farX = 0, farY = 0;
  bool farAnchored = false;
};

// Extends C through its free ends over the one other rats meeting each;
// bit 1 the start moved, bit 2 the end.
int JointExtend(const NetRats& net, plat::Hwnd owner, const Rats* r, Rats& c) {
  int startCount = 0, endCount = 0;
  Candidate s, e;
  net.Each([&](int32_t, int32_t, Rats& q) {
    if (&q == r) {
      startCount += Eq(r->x1, r->y1, c.x1, c.y1) || Eq(r->x2, r->y2, c.x1, c.y1);
      endCount += Eq(r->x1, r->y1, c.x2, c.y2) || Eq(r->x2, r->y2, c.x2, c.y2);
      return true;
    }
    auto touch = [&](int32_t px, int32_t py, Candidate& cand, int& count) {
      if (Eq(q.x1, q.y1, px, py)) {
        if (!(q.endFlags & kRatsEnd1Anchored)) cand = {&q, q.x2, q.y2, (q.endFlags & kRatsEnd2Anchored) != 0}, ++count;
      } else if (Eq(q.x2, q.y2, px, py) && !(q.endFlags & kRatsEnd2Anchored)) {
        cand = {&q, q.x1, q.y1, (q.endFlags & kRatsEnd1Anchored) != 0}, ++count;
      }
    };
    if (!(c.endFlags & kRatsEnd1Anchored)) touch(c.x1, c.y1, s, startCount);
    if (!(c.endFlags & kRatsEnd2Anchored)) touch(c.x2, c.y2, e, endCount);
    return true;
  });
  int moved = 0;
  if (startCount < 3 && s.rats) {
    c.x1 = s.farX, c.y1 = s.farY;
    if (s.farAnchored) c.endFlags |= kRatsEnd1Anchored;
    RemoveRats(owner, *s.rats);
    moved |= 1;
  }
  if (endCount < 3 && e.rats && !(e.rats->status & kSigStsDeleted)) {
    c.x2 = e.farX, c.y2 = e.farY;
    if (e.farAnchored) c.endFlags |= kRatsEnd2Anchored;
    RemoveRats(owner, *e.rats);
    moved |= 2;
  }
  if (moved) c.len = Distance_Pnt_to_Pnt(c.x1, c.y1, c.x2, c.y2);
  return moved;
}

// Zero-length rats at C's points give C their end flags and go.
void ZeroRatsAbsorb(const NetRats& net, Rats& c) {
  net.Each([&](int32_t, int32_t, Rats& q) {
    const bool atStart = Eq(q.x1, q.y1, c.x1, c.y1) && Eq(q.x2, q.y2, c.x1, c.y1);
    const bool atEnd = Eq(q.x1, q.y1, c.x2, c.y2) && Eq(q.x2, q.y2, c.x2, c.y2);
    if (atStart) {
      c.endFlags |= q.endFlags & (kRatsEnd1Anchored | kRatsEnd2Anchored);
    } else if (atEnd) {
      if (q.endFlags & kRatsEnd1Anchored) c.endFlags |= kRatsEnd2Anchored;
      if (q.endFlags & kRatsEnd2Anchored) c.endFlags |= kRatsEnd1Anchored;
    }
    if (atStart || atEnd) {
      q.status |= kSigStsDeleted;
      RatsReportDeleted(EditSink_Members(), q);
    }
    return true;
  });
}

bool SamePoints(const Rats& a, const Rats& b) {
  return (Eq(a.x1, a.y1, b.x1, b.y1) && Eq(a.x2, a.y2, b.x2, b.y2)) ||
         (Eq(a.x1, a.y1, b.x2, b.y2) && Eq(a.x2, a.y2, b.x1, b.y1));
}

// One entry of the lists around the ends of the examined rats.
struct TabunkiEntry {
  uint32_t kind;  // 0x1 the examined rats, 0x2 a seed for its anchored end
  int32_t slot, record;
  int32_t farX, farY, nearX, nearY;
};
constexpr uint32_t kTabunkiSelf = 0x1, kTabunkiSeed = 0x2;

}  // namespace

int DDM_SigRats_RatsJoin(DDMContext* ctx, plat::Hwnd owner, int32_t netNo) {
  const NetRats net = RatsOfNet(ctx, netNo);
  if (!ctx || !net.Grp()) return 0;
  // End flags and duplicates. Whether a point is anchored depends on the
  // net's pins, vias and strings, which this pass leaves as they are: each
  // point and level is asked once (note 5).
  RatsAnchors anchors(ctx, netNo);
  std::map<std::tuple<int32_t, int32_t, int16_t>, bool> anchored;
  auto anchoredAt = [&](int32_t x, int32_t y, int16_t level) {
    const auto [at, added] = anchored.try_emplace({x, y, level}, false);
    if (added) at->second = anchors.At(x, y, level);
    return at->second;
  };
  // The pass stores nothing, so no page moves and the live rats it starts
  // with are all it meets; one marked deleted meanwhile is passed over.
  struct Live {
    int32_t slot, record;
    Rats* rats;
  };
  std::vector<Live> live;
  net.Each([&](int32_t i, int32_t r, Rats& q) {
    live.push_back({i, r, &q});
    return true;
  });
  for (const Live& e : live) {
    Rats& rr = *e.rats;
    if (rr.status & kSigStsDeleted) continue;
    rr.endFlags = (anchoredAt(rr.x1, rr.y1, rr.level) ? kRatsEnd1Anchored : 0) |
                  (anchoredAt(rr.x2, rr.y2, rr.level) ? kRatsEnd2Anchored : 0);
    for (const Live& o : live) {
      Rats& q = *o.rats;
      if (q.status & kSigStsDeleted) continue;
      if (((o.slot == e.slot && o.record > e.record) || o.slot != e.slot) && SamePoints(rr, q)) {
        q.status |= kSigStsDeleted;
        RatsReportDeleted(EditSink_Members(), q);
      }
    }
  }
  // Chains through free points.
  const int32_t minLength = MinLength(ctx);
  bool gone = false;
  net.Each([&](int32_t, int32_t, Rats& rr) {
    Rats c = rr;
    if (!JointExtend(net, owner, &rr, c)) return true;
    rr.status |= kSigStsDeleted | kSigStsHidden;
    RatsPaintTemp(owner, kPaintRemoved, rr);
    RatsReportDeleted(EditSink_Members(), rr);
    ZeroRatsAbsorb(net, c);
    if (c.len < minLength) return true;
    c.status &= ~uint32_t(kSigStsDeleted | kSigStsHidden);
    const RatsAt at = RatsStoreNew(ctx, owner, netNo, c, true, RatsPaint::kRecord);
    gone = at.index >= 0 && !net.Grp();
    return !gone;
  });
  return gone ? 0 : 1;
}

int DDM_SigRatsTabunkiModify(DDMContext* ctx, plat::Hwnd owner, int32_t netNo, int16_t level, int32_t lineNo,
                             int32_t) {
  const NetRats net = RatsOfNet(ctx, netNo);
  if (!ctx || !net.Grp()) return 0;
  RatsAnchors anchors(ctx, netNo);
  int result = 1;
  for (int32_t i = 0; i < net.Slots(); ++i)
    for (int32_t j = 0;; ++j) {
      Rats* rp = net.At(i, j);
      if (!rp) break;
      if (rp->status & kSigStsDeleted) continue;
      const Rats r = *rp;
      const bool startAnchored = anchors.At(r.x1, r.y1, r.level);
      const bool endAnchored = anchors.At(r.x2, r.y2, r.level);
      if (startAnchored && endAnchored) continue;
      std::vector<TabunkiEntry> a, b;
      if (startAnchored) a.push_back({kTabunkiSeed, -1, -1, r.x1, r.y1, r.x2, r.y2});
      if (endAnchored) b.push_back({kTabunkiSeed, -1, -1, r.x2, r.y2, r.x1, r.y1});
      net.Each(
          [&](int32_t qi, int32_t qr, Rats& q) {
            const uint32_t kind = (qi == i && qr == j) ? kTabunkiSelf : 0;
            auto add = [&](std::vector<TabunkiEntry>& list, int32_t px, int32_t py) {
              if (Eq(q.x1, q.y1, px, py)) list.push_back({kind, qi, qr, q.x2, q.y2, q.x1, q.y1});
              else if (Eq(q.x2, q.y2, px, py)) list.push_back({kind, qi, qr, q.x1, q.y1, q.x2, q.y2});
            };
            add(a, r.x1, r.y1);
            add(b, r.x2, r.y2);
            return true;
          },
          i, j);
      if (a.size() < 3 && b.size() < 3) continue;
      // The far points of the seeds and of the other rats of a star.
      std::vector<std::pair<int32_t, int32_t>> pts;
      for (const auto* list : {&a, &b})
        for (const TabunkiEntry& e : *list) {
          const bool take = e.kind == kTabunkiSeed || (list->size() >= 3 && e.kind != kTabunkiSelf);
          const std::pair<int32_t, int32_t> p{e.farX, e.farY};
          if (take && std::find(pts.begin(), pts.end(), p) == pts.end()) pts.push_back(p);
        }
      RatsPntObj* block = pts.empty() ? nullptr : RatsPntObjCreate(owner, int32_t(pts.size()));
      if (!block) continue;
      for (const auto& [x, y] : pts) RatsPntObjAdd(block, x, y, 0);
      int status = -1;
      DDM_RatsPntOptimaize(ctx, block, &status);
      if (status != 0) {
        MemFree(owner, block, "DDM_SigRatsTabunkiModify");
        return result;
      }
      for (const auto* list : {&a, &b})
        for (const TabunkiEntry& e : *list)
          if (e.kind != kTabunkiSeed)
            if (Rats* q = net.At(e.slot, e.record); q && !(q->status & kSigStsDeleted)) {
              q->status |= kSigStsDeleted;
              RatsReportDeleted(EditSink_Members(), *q);
              DDM_DspNetGrpData(ctx, owner, q, -1, 0, netNo);
            }
      DDM_RatsPntOptimaize_RatsAdd2(owner, ctx, netNo, level, lineNo, block);
      MemFree(owner, block, "DDM_SigRatsTabunkiModify");
      DDM_SigRats_RatsJoin(ctx, owner, netNo);
      if (!net.Grp()) return 0;
    }
  return result;
}

int DDM_SigRats_FreeEndReattach(DDMContext* ctx, plat::Hwnd owner, int32_t netNo) {
  const NetRats net = RatsOfNet(ctx, netNo);
  if (!ctx || !net.Grp()) return 0;
  RatsAnchors anchors(ctx, netNo);
  net.Each([&](int32_t, int32_t, Rats& r) {
    for (int end = 0; end < 2; ++end) {
      int32_t& px = end ? r.x2 : r.x1;
      int32_t& py = end ? r.y2 : r.y1;
      const FmtXY other{end ? r.x1 : r.x2, end ? r.y1 : r.y2};
      if (anchors.At(px, py, r.level)) continue;
      // Another live rats of the net with an end near (the net's rats end
      // test with this one left out), read through the walk's kept pages.
      bool near = false;
      net.Each([&](int32_t, int32_t, Rats& q) {
        near = &q != &r && (SigPointsNear(q.x1, q.y1, px, py) || SigPointsNear(q.x2, q.y2, px, py));
        return !near;
      });
      FmtXY pin{};
      if (near || !DDM_GetNearPinPoint_Lgnet(ctx, other.x, other.y, netNo, &other, &pin)) continue;
      r.status |= kSigStsHidden;
      DDM_DspNetGrpData(ctx, owner, &r, -1, 0, netNo);
      px = pin.x, py = pin.y;
      r.len = Distance_Pnt_to_Pnt(r.x1, r.y1, r.x2, r.y2);
      r.status &= ~kSigStsHidden;
      DDM_DspNetGrpData(ctx, owner, &r, -1, 0, netNo);
      // Other members' copies follow the moved end.
      TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeRats, 0, 1, r.elementNo, 0, 0, 0, kRatsBytes, &r);
    }
    return true;
  });
  return 1;
}

int DDM_SigRats_RatsUnit(DDMContext* ctx, plat::Hwnd owner, int32_t netNo, int16_t level, int32_t lineNo,
                         int32_t reserved) {
  DDM_SigRats_RatsJoin(ctx, owner, netNo);
  DDM_SigRatsTabunkiModify(ctx, owner, netNo, level, lineNo, reserved);
  DDM_SigRats_FreeEndReattach(ctx, owner, netNo);
  return 1;
}

int DDM_SigRats_DefQVEdtBit_CripClear(DDMContext* ctx, plat::Hwnd, int32_t netNo) {
  const NetRats net = RatsOfNet(ctx, netNo);
  if (!ctx || !net.Grp()) return 0;
  net.Each([](int32_t, int32_t, Rats& r) {
    r.status &= ~kRatsStsEditMark;
    return true;
  });
  return 1;
}

int DDM_SigRats_RatsUnitAll(DDMContext* ctx, plat::Hwnd owner, int32_t reserved) {
  if (!ctx) return 1;
  for (int32_t g = 0; g < NetListCount(ctx); ++g) {
    const NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp || !(grp->status & kNetGrpEditMark) || grp->ratsLevel <= 0 || grp->ratsLineNo <= 0) continue;
    const int32_t net = grp->netNo;
    DDM_SigRats_RatsUnit(ctx, owner, net, grp->ratsLevel, grp->ratsLineNo, reserved);
    DDM_SigRats_DefQVEdtBit_CripClear(ctx, owner, net);
  }
  return 1;
}

namespace {

// Stores the lines of a list as numbered figure lines, each reported (note 3).
void StoreFigureLines(DDMContext* ctx, DDMLHead* list) {
  for (int32_t i = 0, n = DDM_GetDDMLDataNum(list); i < n; ++i) {
    const DDMLRec& r = DDML_Records(list)[i];
    const QNFigRec& e = r.fig;
    auto* fig = static_cast<QNFigRec*>(DDM_FigureRecordSlot(ctx, r.level));
    if (!fig) continue;
    PDL_SetQNLineRec(ctx, e.status, e.tableNo, e.u.ends.x1, e.u.ends.y1, e.u.ends.x2, e.u.ends.y2, e.phNet, e.lgNet,
                     e.pinNo, fig);
    TZMC_ReqElementNo(TZMC_GetClient(), &fig->elementNo, 1);
    TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodeFigLinePage, 0, r.level, 0, 0, 0, 0, sizeof *fig, fig);
  }
}

}  // namespace

int DDM_Rats2FigLine(DDMContext* ctx) {
  if (!ctx) return 1;
  for (int32_t g = 0; g < NetListCount(ctx); ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    for (int32_t i = 0; grp && i < grp->count && i < NetGrpListRoom(grp); ++i) {
      void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats);
      if (!page) continue;
      DDMLHead* list = DDM_SigPageToDDML_Lines(ctx, nullptr, grp, page);
      StoreFigureLines(ctx, list);
      MemFree(nullptr, list, "DDM_Rats2FigLine");
      for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
        const auto* rats = static_cast<const Rats*>(SigFixedSlot(page, kRatsBytes, r));
        if (!rats || rats->kind != kSigKindRats) break;
        if (!(rats->status & kSigStsDeleted)) RatsReportDeleted(EditSink_Members(), *rats);
      }
      DAM_DeletePage(ctx->dam, NetGrpPageAt(grp, i));
      NetGrpSetPageAt(grp, i, MakeDAMPageNo(0, 0));
    }
  }
  return 1;
}
