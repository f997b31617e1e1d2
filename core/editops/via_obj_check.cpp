// The via placement object check (see the header).
#include "core/editops/via_obj_check.h"

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/corner.h"
#include "core/editops/probe_step_internal.h"
#include "core/editops/probe_walk_internal.h"
#include "core/editops/route_pads_internal.h"
#include "core/editops/via_overlap_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_strings.h"
#include "core/tables/level_table.h"

namespace {

constexpr uint32_t kViaSkipMark = 0x4;
constexpr uint16_t kSetModeAnyNet = 3;
// Used only inside the figure line check, which turns it into plus or minus kViaObjFigLine before
// returning.
constexpr int kSameNetLine = 4;

// The via to be placed, as all the checks below see it. The mutable members are caches filled
// during one check: the extents of other via rows, and the pad on the last level asked.
struct NewVia {
  DDMContext* ctx;
  ViaAt at;
  int32_t net;
  int16_t level;
  FmtXY extent;
  mutable ViaExtent others;
  // The new via's pad on the level asked last (strings repeat their levels).
  mutable int16_t paddedLevel = -1;
  // Null is a real answer here, a level without a usable pad, so paddedLevel and not this pointer
  // tells whether the cache holds.
  mutable const TszTblRec* levelPad = nullptr;
  // A cheap distance test on the extents of both vias, made before the costly overlap tests.
  bool Near(const ViaAt& b) const { return ViaNear(extent, at.c, others.Of(ctx, b.viaNo), b.c); }
};

// The pad-to-hole test depends on the order of its arguments, so it runs both ways. Pad against
// pad is not covered; callers test that separately.
bool AnyOverlap(const NewVia& q, const ViaAt& other) {
  return DDM_SigPlace_PadHoleOverlap(q.ctx, q.at, other) || DDM_SigPlace_PadHoleOverlap(q.ctx, other, q.at) ||
         DDM_SigPlace_HoleHoleOverlap(q.ctx, q.at, other);
}

// The first pin that touches decides the result and ends the walk. The code is positive only when
// the pin has a net and it is the new via's.
int DDM_SigPlace_ViaPinCheck(const NewVia& q) {
  int code = 0;
  ProbeEachPresentPin(q.ctx, [&](const QNFigRec& pin) {
    const ViaAt p{pin.tableNo, {pin.p.pos.x, pin.p.pos.y}, pin.status};
    if (!q.Near(p)) return false;
    if (!DDM_SigPlace_PadPadOverlap(q.ctx, q.at, p) && !DDM_SigPlace_PadHoleOverlap(q.ctx, q.at, p) &&
        !DDM_SigPlace_PinHoleOverlap(q.ctx, p, q.at) && !DDM_SigPlace_HoleHoleOverlap(q.ctx, q.at, p))
      return false;
    code = pin.lgNet == q.net && pin.lgNet != kNoNet ? kViaObjPin : -kViaObjPin;  // a pin without net is another's
    return true;
  });
  return code;
}

// The signal-via walk's own result: 12, 11, -11, -12 or -55.
int DDM_SigPlace_ViaSigViaCheck(const NewVia& q, const SigVia& via, const NetGrpData& grp) {
  if (via.status & kViaSkipMark) return 0;
  const ViaAt v{via.viaNo, {via.x, via.y}};
  if (!q.Near(v)) return 0;
  const bool same = grp.netNo == q.net;
  const bool apart = DDM_SigPlace_DrillSpanApart(q.ctx, q.at.viaNo, via.viaNo);
  // Overlapping pads: drill spans that lie apart give the positive code whatever the net.
  // Otherwise the same net counts as stacked and another net gets the negative code.
  if (DDM_SigPlace_ViaViaPadOverlap(q.ctx, q.at, v))
    return apart ? kViaObjSigVia : same ? kViaObjStacked : -kViaObjSigVia;
  // Two vias of one net on the same point can have no overlapping pads, so this case needs its own
  // test to be seen as stacked.
  if (same && IsEqualPoint(v.c.x, v.c.y, q.at.c.x, q.at.c.y)) return apart ? kViaObjSigVia : kViaObjStacked;
  if (DDM_SigPlace_PadHoleOverlap(q.ctx, q.at, v) || DDM_SigPlace_PadHoleOverlap(q.ctx, v, q.at))
    return same ? kViaObjPin : apart ? kViaObjSigVia : -kViaObjPin;
  // Drill spans are not asked about here: holes that overlap give the negative code for another
  // net even when the spans are apart.
  if (DDM_SigPlace_HoleHoleOverlap(q.ctx, q.at, v)) return same ? kViaObjPin : -kViaObjPin;
  return 0;
}

// The new via's pad on the level's via layer, or null.
const TszTblRec* LevelPad(const NewVia& q, int16_t level) {
  if (level == q.paddedLevel) return q.levelPad;
  q.paddedLevel = level;
  int32_t layer = 0;
  q.levelPad = RouteIsRatsLevel(q.ctx, level)
                   ? nullptr
                   : RouteUsablePad(q.ctx, RouteViaLayerAperture(q.ctx, q.at.viaNo, level, &layer));
  return q.levelPad;
}

// A pad without a height counts as square, so 600 by 0 is tested as 600 by 600.
bool InPadBox(const TszTblRec* pad, FmtXY c, FmtXY p) {
  const FmtXY s = TSZ_Get_OutWidthXY(pad);
  return PointInRectCheck(c.x, c.y, s.x, s.y < 1 ? s.x : s.y, p.x, p.y) != 0;
}
bool InPad(const TszTblRec* pad, FmtXY c, FmtXY p) {
  return InPadBox(pad, c, p) && RoutePointInPad(pad, c.x, c.y, p.x, p.y);
}

// Tests the vertices of the string, not the run between them, against the new via's pad on the
// string's level. Even shape codes need the exact pad shape as well as its box; for odd codes the
// box is enough.
bool DDM_SigPlace_ViaStringHit(const NewVia& q, const SigStringData* s) {
  const TszTblRec* pad = LevelPad(q, s->level);
  if (!pad) return false;
  const bool round = TSZ_Get_ShpCode(pad) % 2 == 0;
  const int32_t n = StringUsedPoints(s);
  for (int32_t i = 0; i < n; ++i) {
    const SigPoint* p = SigStringPoint(s, i);
    if (p->kind == kSigPointFirst || p->kind == kSigPointLine) {
      if (InPadBox(pad, q.at.c, {p->x, p->y}) && (!round || InPad(pad, q.at.c, {p->x, p->y}))) return true;
    } else if (p->kind == kSigPointFillet && i > 0 && i + 1 < n) {
      const SigPoint* a = SigStringPoint(s, i - 1);
      const SigPoint* b = SigStringPoint(s, i + 1);
      FmtXY centre{}, t1{}, t2{};
      int side = 0;
      // Only the success of this call matters: a corner that cannot be computed is skipped, and
      // the points tested next come from the string itself.
      if (!calc_Fillet(p->x, p->y, a->x, a->y, b->x, b->y, p->value, &centre, &t1, &t2, &side, nullptr)) continue;
      const FmtXY prev = SIG_GetPrevPoint(q.ctx, s, i), next = SIG_GetNextPoint(q.ctx, s, i);
      // Both ends of the corner must lie in the pad's box; for even shape codes it is then enough
      // that one lies in the pad itself.
      if (!InPadBox(pad, q.at.c, prev) || !InPadBox(pad, q.at.c, next)) continue;
      if (!round || InPad(pad, q.at.c, prev) || InPad(pad, q.at.c, next)) return true;
    }
  }
  return false;
}

// Inside a routing step's reading (probe_step.h) a string is looked at only
// when the box of its vertices meets the box of the new via's pad on its
// level (InPadBox's box), or it has a fillet corner; the test itself is the
// same, on the live record.
bool MayHit(const NewVia& q, const StepString& s) {
  const TszTblRec* pad = LevelPad(q, s.level);
  if (!pad) return false;
  if (s.fillet) return true;
  const FmtXY size = TSZ_Get_OutWidthXY(pad);
  // Held in 64 bits so that adding half a pad to a coordinate near the 32-bit limit cannot
  // overflow.
  const int64_t hw = size.x / 2, hh = (size.y < 1 ? size.x : size.y) / 2, cx = q.at.c.x, cy = q.at.c.y;
  // Edges count as meeting: a pad 600 wide centred at 1000 reaches from 700 to 1300, and a string
  // starting at x 1300 is still looked at.
  return s.minx <= cx + hw && s.maxx >= cx - hw && s.miny <= cy + hh && s.maxy >= cy - hh;
}

// Signal vias, then signal lines, in one pass over the net groups' pages:
// the first via found wins over any line; without one, the first line. The
// via result is the walk's own (12, 11, -11, -12 or -55).
void SignalWalk(const NewVia& q, int* via, int* line) {
  const bool anyNetRow = RouteSetModeHigh(q.ctx, q.at.viaNo) == kSetModeAnyNet;
  auto stringHit = [&](const NetGrpData& grp, const SigStringData& s) {
    if ((s.status & kSigStsDeleted) || !DDM_SigPlace_ViaStringHit(q, &s)) return false;
    // When the new via has no net, its table row decides for every line alike: mode 3 makes any
    // line ours, other modes none.
    const bool ours = q.net != kNoNet ? grp.netNo == q.net : anyNetRow;
    *line = ours ? kViaObjLine : -kViaObjLine;
    return true;
  };
  auto viaPage = [&](const NetGrpData& grp, const DataPH& page) {
    // Each via overwrites the result and the first non-zero one stops the page, so 0 remains only
    // when none was hit.
    ProbeEachLiveVia(page, [&](const SigVia& v) { return (*via = DDM_SigPlace_ViaSigViaCheck(q, v, grp)) != 0; });
  };
  // During a routing step the pages and strings already gathered are used instead of walking the
  // store. Both branches must keep the same precedence, or a via would be judged differently
  // inside and outside a step.
  if (const StepReading* r = ProbeStepReading(q.ctx)) {
    for (const StepPage& p : r->pages) {
      if (p.code == kPageCodeSigVia) {
        viaPage(*p.grp, *p.page);
        if (*via) return;
      } else if (p.code == kPageCodeSigString && !*line) {
        for (int32_t k = p.first; k < p.first + p.count; ++k) {
          const StepString& s = r->strings[size_t(k)];
          // Leaves only this page's strings. The later pages are still walked, because a via found
          // there outranks the line.
          if (MayHit(q, s) && stringHit(*p.grp, *s.rec)) break;
        }
      }
    }
    return;
  }
  ProbeEachNetPage(q.ctx, [&](const NetGrpData& grp, const DataPH& page) {
    if (page.dataCode == kPageCodeSigVia)
      viaPage(grp, page);
    else if (page.dataCode == kPageCodeSigString && !*line)
      ProbeEachString(page, [&](const SigStringData& s) { return stringHit(grp, s); });
    return *via != 0;
  });
}

int DDM_SigPlace_ViaFigViaCheck(const NewVia& q) {
  int code = 0;
  ForEachFigureRecord(q.ctx, kPageCodeFigViaPage, nullptr, [&](QNFigRec& rec) {
    const ViaAt v{rec.tableNo, {rec.p.pos.x, rec.p.pos.y}, rec.status};
    // This walk has no early stop, so the test on code keeps the first hit from being overwritten.
    if (code || !q.Near(v)) return;
    const bool same = rec.lgNet == q.net;
    if (DDM_SigPlace_PadPadOverlap(q.ctx, q.at, v)) {
      // With touching pads, a figure via without a net is judged by the mode of its own row; with
      // only a hole involved, the nets are compared directly, so two without a net count as the
      // same.
      const bool ours = rec.lgNet == kNoNet ? RouteSetModeHigh(q.ctx, rec.tableNo) == kSetModeAnyNet : same;
      code = ours ? kViaObjFigVia : -kViaObjFigVia;
    } else if (AnyOverlap(q, v)) {
      code = same ? kViaObjFigVia : -kViaObjFigVia;
    }
  });
  return code;
}

// Looks only at figure lines on the placed item's own level, and only at their two ends.
int DDM_SigPlace_ViaFigLineCheck(const NewVia& q) {
  int code = 0;
  const TszTblRec* pad = LevelPad(q, q.level);
  if (!pad) return 0;
  ForEachFigureRecord(q.ctx, kPageCodeFigLinePage, &q.level, [&](QNFigRec& line) {
    if (code) return;
    if (!InPad(pad, q.at.c, {line.u.ends.x1, line.u.ends.y1}) && !InPad(pad, q.at.c, {line.u.ends.x2, line.u.ends.y2}))
      return;
    code = line.lgNet == q.net ? kSameNetLine : -kSameNetLine;
  });
  return code == 0 ? 0 : code > 0 ? kViaObjFigLine : -kViaObjFigLine;
}

int Sign(int code, int plus) { return code > 0 ? plus : -plus; }

// Runs the checks in a fixed order and returns the first non-zero code: pins, signal vias, signal
// lines, figure vias, figure lines. A later kind is never reported when an earlier one was hit.
int Check(DDMContext* ctx, const SigPlaceTmpItem* item, bool stacked) {
  if (!ctx || !item) return 0;
  ViaExtent own;
  const NewVia q{ctx, {item->number, {item->u.via.x, item->u.via.y}}, item->net, item->level, own.Of(ctx, item->number),
                 {}};
  if (const int c = DDM_SigPlace_ViaPinCheck(q)) return c;
  int via = 0, line = 0;
  SignalWalk(q, &via, &line);
  // The walk's finer codes are reduced to their sign here, so a kViaObjPin from a signal via
  // leaves as kViaObjSigVia. Only the second entry point lets kViaObjStacked through unchanged.
  if (via) return stacked && via == kViaObjStacked ? via : Sign(via, kViaObjSigVia);
  if (line) return line;
  if (const int c = DDM_SigPlace_ViaFigViaCheck(q)) return c;
  return DDM_SigPlace_ViaFigLineCheck(q);
}

}  // namespace

int DDM_SigPlace_ViaObjCheck(DDMContext* ctx, const SigPlaceTmpItem* via) { return Check(ctx, via, false); }
int DDM_SigPlace_ViaObjCheck2(DDMContext* ctx, const SigPlaceTmpItem* via) { return Check(ctx, via, true); }
