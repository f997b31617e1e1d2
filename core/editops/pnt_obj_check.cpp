// The routing point object check (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The box of the largest pad is tried with both ends whatever the ends
//     asked for; the pad test then honours them. The box is cheap and keeps
//     the per-level lookups to objects near the segment.
// (2) A marked section of a string being cut away is no connection: with
//     skipMarked its marked vertices are passed over, and once a vertex was
//     marked the string's last vertex too.
// (3) Inside a routing step's reading (probe_step.h) a string is looked at
//     only when it is of the item's level and a tested end lies in the box
//     of its vertices, or it has a fillet corner; the test itself is the
//     same, on the live record. The reading's grid gives those strings
//     without a look at the others.
#include "core/editops/pnt_obj_check.h"

#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/corner.h"
#include "core/db/figures/via_kind.h"
#include "core/editops/probe_step_internal.h"
#include "core/editops/probe_walk_internal.h"
#include "core/editops/route_pads_internal.h"
#include "core/editops/sig_error_level.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/tables/level_table.h"

namespace {

constexpr uint32_t kStringMarked = 0x2;
constexpr uint16_t kPointMarked = 0x2;
constexpr uint16_t kSetModeAnyNet = 3;
constexpr uint16_t kSetModeNeverUpdated = 4;

struct Probe {
  DDMContext* ctx;
  const SigPlaceTmpItem& item;
  int ends;
  bool skipMarked, allLevels;
  // The largest pad of the via row asked last: rows repeat from pin to pin.
  mutable int32_t sizedRow = -1;
  mutable FmtXY rowSize{};
  FmtXY MaxPad(int32_t viaNo) const {
    if (viaNo != sizedRow) {
      sizedRow = viaNo;
      rowSize = PDV_GetViaMaxSize(ctx, viaNo);
    }
    return rowSize;
  }
  FmtXY start() const { return {item.u.line.x1, item.u.line.y1}; }
  FmtXY end() const { return {item.u.line.x2, item.u.line.y2}; }
};

// The tested end at the point, start first (the rule of every walk).
// (Compared inline: it runs for every vertex of the design.)
bool EndAt(const Probe& q, FmtXY p) {
  return ((q.ends & kPntObjStart) && p.x == q.item.u.line.x1 && p.y == q.item.u.line.y1) ||
         ((q.ends & kPntObjEnd) && p.x == q.item.u.line.x2 && p.y == q.item.u.line.y2);
}

// PointInRectCheck, inline: it runs for every pin of the design.
bool InBox(int32_t cx, int32_t cy, FmtXY size, FmtXY p) {
  const int64_t hw = size.x / 2, hh = size.y / 2;
  return int64_t{cx} - hw <= p.x && p.x <= cx + hw && int64_t{cy} - hh <= p.y && p.y <= cy + hh;
}

// Note 1: either end in the box of the object's largest pad.
bool NearPads(const Probe& q, int32_t viaNo, int32_t cx, int32_t cy) {
  const FmtXY s = q.MaxPad(viaNo);
  return InBox(cx, cy, s, q.start()) || InBox(cx, cy, s, q.end());
}

bool PadAtEnds(const Probe& q, int32_t aperture, int32_t cx, int32_t cy) {
  const TszTblRec* pad = RouteUsablePad(q.ctx, aperture);
  if (!pad) return false;
  return ((q.ends & kPntObjStart) && RoutePointInPad(pad, cx, cy, q.start().x, q.start().y)) ||
         ((q.ends & kPntObjEnd) && RoutePointInPad(pad, cx, cy, q.end().x, q.end().y));
}

// The pad of a pin or figure via by its side flag on the item's level.
bool DDM_SigPlace_PinPadHit(const Probe& q, const QNFigRec& rec) {
  if (!q.allLevels && RouteIsRatsLevel(q.ctx, q.item.level)) return false;
  const int32_t aperture = RouteLevelAperture(q.ctx, rec.status, rec.tableNo, q.item.level);
  return aperture > 0 && PadAtEnds(q, aperture, rec.p.pos.x, rec.p.pos.y);
}

int DDM_SigPlace_PntPinCheck(const Probe& q, FmtXY* point) {
  int code = 0;
  ProbeEachPresentPin(q.ctx, [&](const QNFigRec& pin) {
    const int32_t cx = pin.p.pos.x, cy = pin.p.pos.y;
    if (!NearPads(q, pin.tableNo, cx, cy) || !DDM_SigPlace_PinPadHit(q, pin)) return false;
    *point = {cx, cy};
    const bool ours =
        pin.lgNet == q.item.net || (pin.lgNet == kNoNet && RouteSetModeHigh(q.ctx, pin.tableNo) == kSetModeAnyNet);
    code = ours ? kPntObjPin : -kPntObjPin;
    return true;
  });
  return code;
}

// A vertex or fillet tangent point of the string at a tested end.
bool DDM_SigPlace_StringPntHit(const Probe& q, const SigStringData* s, FmtXY* point) {
  const int32_t n = StringUsedPoints(s);
  bool markedBefore = false;
  for (int32_t i = 0; i < n; ++i) {
    const SigPoint* p = SigStringPoint(s, i);
    const bool marked = (p->marks & kPointMarked) != 0;
    const bool skip = q.skipMarked && ((i == 0 && marked) || (markedBefore && marked) || (i == n - 1 && markedBefore));
    markedBefore = markedBefore || marked;  // note 2
    if (skip) continue;
    if (p->kind == kSigPointFirst || p->kind == kSigPointLine) {
      if (EndAt(q, {p->x, p->y})) {
        *point = {p->x, p->y};
        return true;
      }
    } else if (p->kind == kSigPointFillet && i > 0 && i + 1 < n) {
      const SigPoint* prev = SigStringPoint(s, i - 1);
      const SigPoint* next = SigStringPoint(s, i + 1);
      FmtXY centre{}, t[2]{};
      int side = 0;
      if (!calc_Fillet(p->x, p->y, prev->x, prev->y, next->x, next->y, p->value, &centre, &t[0], &t[1], &side, nullptr))
        continue;
      for (const FmtXY& tangent : t)
        if (EndAt(q, tangent)) {
          *point = tangent;
          return true;
        }
    }
  }
  return false;
}

int DDM_SigPlace_PntLineCheck(const Probe& q, const NetGrpData& grp, const SigStringData* s, FmtXY* point) {
  if ((s->status & kSigStsDeleted) || (q.skipMarked && (s->status & kStringMarked))) return 0;
  if (s->level != q.item.level || !DDM_SigPlace_StringPntHit(q, s, point)) return 0;
  return grp.netNo == q.item.net ? kPntObjLine : -kPntObjLine;
}

int DDM_SigPlace_PntViaCheck(const Probe& q, const NetGrpData& grp, const SigVia& via, FmtXY* point, int32_t* layer) {
  if (!NearPads(q, via.viaNo, via.x, via.y)) return 0;
  if (!q.allLevels && RouteIsRatsLevel(q.ctx, q.item.level)) return 0;
  const int32_t aperture = RouteViaLayerAperture(q.ctx, via.viaNo, q.item.level, layer);
  if (aperture <= 0 || !PadAtEnds(q, aperture, via.x, via.y)) return 0;
  *point = {via.x, via.y};
  const bool ours =
      grp.netNo != kNoNet ? grp.netNo == q.item.net : RouteSetModeHigh(q.ctx, via.viaNo) == kSetModeAnyNet;
  return ours ? kPntObjSigVia : -kPntObjSigVia;
}

// Note 3: whether a string of the step's reading may hold a tested end.
bool MayHit(const Probe& q, const StepString& s) {
  if (s.level != q.item.level) return false;
  return s.fillet || ((q.ends & kPntObjStart) && s.Holds(q.start())) || ((q.ends & kPntObjEnd) && s.Holds(q.end()));
}

// Signal lines, then signal vias, in one pass over the net groups' pages:
// the first line found wins over any via; without one, the first via.
int SignalWalk(const Probe& q, FmtXY* point) {
  int line = 0, via = 0;
  FmtXY viaPoint{};
  int32_t viaLayer = 0;
  auto viaPage = [&](const NetGrpData& grp, const DataPH& page) {
    ProbeEachLiveVia(page, [&](const SigVia& v) {
      return (via = DDM_SigPlace_PntViaCheck(q, grp, v, &viaPoint, &viaLayer)) != 0;
    });
  };
  if (const StepReading* r = ProbeStepReading(q.ctx)) {
    // Note 3: the candidates in walk order; a line anywhere wins over any
    // via, so the via pages are walked only without one.
    thread_local std::vector<int32_t> candidates;
    FmtXY ends[2];
    int n = 0;
    if (q.ends & kPntObjStart) ends[n++] = q.start();
    if (q.ends & kPntObjEnd) ends[n++] = q.end();
    ProbeStepCandidates(*r, ends, n, &candidates);
    for (const int32_t k : candidates) {
      const StepString& s = r->strings[size_t(k)];
      if (MayHit(q, s) && (line = DDM_SigPlace_PntLineCheck(q, *r->pages[size_t(s.page)].grp, s.rec, point)) != 0) break;
    }
    for (size_t i = 0; !line && !via && i < r->pages.size(); ++i)
      if (r->pages[i].code == kPageCodeSigVia) viaPage(*r->pages[i].grp, *r->pages[i].page);
  } else {
    ProbeEachNetPage(q.ctx, [&](const NetGrpData& grp, const DataPH& page) {
      if (page.dataCode == kPageCodeSigString)
        ProbeEachString(page, [&](const SigStringData& s) {
          return (line = DDM_SigPlace_PntLineCheck(q, grp, &s, point)) != 0;
        });
      else if (page.dataCode == kPageCodeSigVia && !via)
        viaPage(grp, page);
      return line != 0;
    });
  }
  if (line || !via) return line;
  SetSigEntErrorLevel(viaLayer);
  *point = viaPoint;
  return via;
}

int DDM_SigPlace_PntFigViaCheck(const Probe& q, FmtXY* point) {
  int code = 0;
  const bool connect = RouteFigureConnect(q.ctx);
  ForEachFigureRecord(q.ctx, kPageCodeFigViaPage, nullptr, [&](QNFigRec& via) {
    if (code || !NearPads(q, via.tableNo, via.p.pos.x, via.p.pos.y) || !DDM_SigPlace_PinPadHit(q, via)) return;
    *point = {via.p.pos.x, via.p.pos.y};
    bool ours = via.lgNet == q.item.net || connect;
    if (via.lgNet == kNoNet) {
      const uint16_t mode = RouteSetModeHigh(q.ctx, via.tableNo);
      ours = mode == kSetModeAnyNet || (mode != kSetModeNeverUpdated && connect);
    }
    code = ours ? kPntObjFigVia : -kPntObjFigVia;
  });
  return code;
}

int DDM_SigPlace_PntFigLineCheck(const Probe& q, FmtXY* point) {
  int code = 0;
  const bool connect = RouteFigureConnect(q.ctx);
  ForEachFigureRecord(q.ctx, kPageCodeFigLinePage, &q.item.level, [&](QNFigRec& line) {
    if (code) return;
    const FmtXY ends[2] = {{line.u.ends.x1, line.u.ends.y1}, {line.u.ends.x2, line.u.ends.y2}};
    for (const FmtXY& e : ends) {
      if (!EndAt(q, e)) continue;
      *point = e;
      code = line.lgNet == q.item.net || connect ? kPntObjFigLine : -kPntObjFigLine;
      return;
    }
  });
  return code;
}

}  // namespace

int DDM_SigPlace_PntObjCheck(DDMContext* ctx, const SigPlaceTmpItem* item, int whichEnds, int skipMarked, int allLevels,
                             FmtXY* point) {
  if (!ctx || !item) return 0;
  const Probe q{ctx, *item, whichEnds, skipMarked != 0, allLevels != 0};
  FmtXY at{};
  int code = 0;
  for (auto walk :
       {&DDM_SigPlace_PntPinCheck, &SignalWalk, &DDM_SigPlace_PntFigViaCheck, &DDM_SigPlace_PntFigLineCheck})
    if ((code = walk(q, &at)) != 0) break;
  if (code && point) *point = at;
  return code;
}
