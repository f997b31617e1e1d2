// The pair rows of the real-time check: the required clearance of each row,
// the candidates a row takes, and the evaluations that turn a pair check's
// result into an error class under the check options.
#include <algorithm>
#include <climits>

#include "core/base/check/fill_geometry.h"
#include "core/base/check/line_checks.h"
#include "core/base/check/pad_checks.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/realtime_check.h"
#include "core/editops/realtime_check_internal.h"
#include "core/tables/aperture_table.h"

namespace {

// A line carrying either bit cannot yield a crossing or T-branch class: LineLine turns both into a
// misconnect.
constexpr uint32_t kLineNoCheckFlags = 0x100000 | 0x800000;
// Indices for the table-wide maximum clearance, which SearchClearance asks for when an item has no
// value of its own.
constexpr int kMaxLinePin = 8, kMaxViaPin = 2, kMaxViaVia = 1;

// The clearance pair that RtClearance looks up for a row, and the index into w.tol of the
// tolerance that Prepare stores.
struct RowDef {
  int32_t a, b;
  int tol;
};

// Rows that share a clearance pair and tolerance share a case, so L6 and V1, line against via from
// either side, get the same limits. The return after the switch covers a value outside the listed
// rows.
RowDef Def(RtRow row) {
  switch (row) {
    case RtRow::L1: case RtRow::L2: case RtRow::L3: return {kClrLine, kClrPin, kTolLinePin};
    case RtRow::L4: return {kClrFill, kClrLine, kTolLineFill};
    case RtRow::L5: return {kClrLine, kClrLine, kTolLineLine};
    case RtRow::L6: case RtRow::V1: return {kClrLine, kClrVia, kTolViaLine};
    case RtRow::V2: return {kClrFill, kClrVia, kTolViaFill};
    case RtRow::V3: case RtRow::V4: case RtRow::V5: return {kClrVia, kClrPin, kTolViaPin};
    case RtRow::V6: return {kClrVia, kClrVia, kTolViaVia};
  }
  return {0, 0, 0};
}

bool On(const RtDrcWork& w, uint32_t flag) { return (w.options & flag) != 0; }
// A missing environ record counts as not allowed, so misconnects are then kept.
bool FigConnectAllowed(const RtDrcWork& w) { return w.env && w.env->sigToFigConnect != 0; }
bool FigureWithoutNet(const void* source, int32_t net) { return source == nullptr && net == -1; }
// An item without a net (-1) matches nothing here, so it is checked even against candidates that
// also have no net.
bool OwnNet(const RtDrcWork& w, int32_t net) { return w.itemNet != -1 && net == w.itemNet; }

// The item's clearance for the row, or false when the row is skipped.
bool RowClearance(RtDrcWork& w, const RowDef& d, int32_t* out) {
  // Without the slin option a negative level value ends the row with a notice. With it, a negative
  // result is passed on, because a candidate's own rule may still supply a clearance: level -1,
  // item rule none and candidate rule giving 200 end as 200 in CandidateClearance.
  const int32_t base = RtClearance(w, false, w.level, d.a, d.b);
  if (!w.slin) {
    if (base < 0) {
      RtShowNotice(w);
      return false;
    }
    *out = base;
    return true;
  }
  const int32_t own = w.itemRule > 0 ? RtClearance(w, true, w.itemRule, d.a, d.b) : -1;
  *out = std::max(base, own);
  return true;
}

// The candidate's rule can only raise the item's clearance, never lower it. The result can still
// be negative, and EachCandidate then drops the candidate.
int32_t CandidateClearance(RtDrcWork& w, const RowDef& d, int32_t item, int32_t rule) {
  if (!w.slin || rule <= 0) return item;
  return std::max(item, RtClearance(w, true, rule, d.a, d.b));
}

// A clearance that replaces the required one for holes: the level's value,
// with the option the larger of the nets' values too; negative keeps it.
void HoleClearance(RtDrcWork& w, int32_t a, int32_t b, int32_t ruleA, int32_t ruleB) {
  // Must run after Prepare, which resets w.res and stores the row's clearance, and before the
  // geometry check that is handed w.res. A negative result leaves the row's value standing.
  int32_t v = RtClearance(w, false, w.level, a, b);
  if (w.slin) {
    if (ruleA > 0) v = std::max(v, RtClearance(w, true, ruleA, a, b));
    if (ruleB > 0) v = std::max(v, RtClearance(w, true, ruleB, a, b));
  }
  if (v >= 0) w.res.clearance = v;
}

// One side of the result record. The prim and source pointers refer to the caller's data and are
// not owned, so that data must outlive any use of w.res.
struct Obj {
  int16_t kind;
  const void* prim;
  int32_t attr, net, logicalNet;
  const void* source;
};

Obj LineObj(int16_t kind, const DRCLA& d) { return {kind, &d, d.part, d.net, d.logicalNet, d.source}; }
Obj PadObj(int16_t kind, const DrcPadRec& p) { return {kind, &p, p.setMode, p.net, p.logicalNet, p.source}; }

// Clears the whole record first, so nothing from the previous candidate survives. Distance starts
// at the largest value and stays there if an evaluation decides without measuring. The order of a
// and b matters: PadLine reads kindB as the line's side.
void Prepare(RtDrcWork& w, const Obj& a, const Obj& b, int32_t level, int32_t clearance, int tol) {
  DrcCheckResult& r = w.res;
  r = DrcCheckResult{};
  r.attrA = a.attr, r.kindA = a.kind, r.prim_a = a.prim, r.netA = a.net, r.logicalNetA = a.logicalNet;
  r.source_a = a.source;
  r.attrB = b.attr, r.kindB = b.kind, r.prim_b = b.prim, r.netB = b.net, r.logicalNetB = b.logicalNet;
  r.source_b = b.source;
  r.level = level;
  r.distance = INT32_MAX;
  r.clearance = clearance;
  r.tolerance = w.tol[tol];
}

// ---- Pad shapes ----------------------------------------------------------------

int16_t PadClass(const DrcPadRec& p) { return static_cast<int16_t>(p.padType & kDrcPadClassMask); }

struct PadView {
  DrcPadShape shape;
  bool hole;
};

// Reduces a pad to the outline to check, in half sizes, and tells whether that outline is the
// drill hole. With againstLine set, a pad of the clear class is represented by its hole.
PadView ShapeOf(const RtDrcWork& w, const DrcPadRec& p, bool againstLine) {
  const TszTblRec* ap = p.aperture > 0 ? TSZ_Get_TszTblRec(TSZ_Of(w.ctx), p.aperture) : nullptr;
  const int32_t ax = ap ? ap->outX / 2 : 0, ay = ap ? ap->outY / 2 : 0;
  const int32_t hx = p.holeX / 2, hy = p.holeY / 2;
  const int16_t cls = PadClass(p);
  PadView v{{kPadRound, 0, 0, p.x, p.y}, false};
  // The hole also wins when it exceeds the aperture in both directions. An aperture of 600 by 600
  // gives 300 and 300, a hole of 800 by 800 gives 400 and 400, so the shape is a hole with u =
  // 400. A pad without an aperture has zero half sizes and falls here if its hole has extent in
  // both directions.
  if (cls == kDrcPadHoleOnly || (againstLine && cls == kDrcPadClear) || (ax < hx && ay < hy)) {
    v.hole = true;
    if (hy > 0 && hy != hx) {
      v.shape.shape = kPadOblong, v.shape.u = hx, v.shape.v = hy;
    } else {
      v.shape.shape = kPadHole, v.shape.u = hx;
    }
    return v;
  }
  // With no usable aperture the shape keeps zero size, which the pad evaluations take as nothing
  // to check.
  if (!ap || ap->shape > kDrcMaxApertureShape) return v;
  // Odd shape numbers are rectangles, even ones round or oblong. A zero outY means equal sides:
  // outX = 600 with outY = 0 gives a square with u = v = 300.
  if (ap->shape % 2 == 1) {
    v.shape.shape = kPadRect, v.shape.u = ax, v.shape.v = ap->outY == 0 ? ax : ay;
  } else if (ay < 1 || ay == ax) {
    v.shape.u = ax;
  } else {
    v.shape.shape = kPadOblong, v.shape.u = ax, v.shape.v = ay;
  }
  return v;
}

bool SizeZero(const DrcPadShape& s) { return s.u == 0 && s.v == 0; }

// ---- Evaluations ----------------------------------------------------------------

int LineLine(RtDrcWork& w, const DRCLA& a, const DRCLA& b) {
  // The check takes pointers to modifiable lines, so it gets copies. The record's prim pointers
  // still lead to the original lines.
  DRCLA ca = a, cb = b;
  int r = drcCheck_LinLin(&ca, &cb, &w.res);
  const bool noCheck = ((a.flags | b.flags) & kLineNoCheckFlags) != 0;
  // A crossing keeps its class only if the option is on, neither line has a no-check flag and at
  // least one side has a zero attribute. The T-branch classes are instead downgraded by the
  // attribute of the opposite side.
  if (r == kDrcCrossing && (noCheck || !On(w, kDrcCross) || (w.res.attrA && w.res.attrB))) r = kDrcMisconnect;
  if (r == kDrcTBranchA && (noCheck || !On(w, kDrcTBranch) || w.res.attrB)) r = kDrcMisconnect;
  if (r == kDrcTBranchB && (noCheck || !On(w, kDrcTBranch) || w.res.attrA)) r = kDrcMisconnect;
  if (r == kDrcOverlap && !On(w, kDrcOverlapCheck)) r = kDrcMisconnect;
  // Has to follow the downgrades, since it also drops the misconnects they produce. Only the
  // second line is tested for being a figure without net.
  if (r == kDrcMisconnect && FigureWithoutNet(b.source, b.logicalNet) && FigConnectAllowed(w)) r = kDrcNone;
  w.res.errorClass = static_cast<int16_t>(r);
  w.res.netA = a.net;
  w.res.netB = b.net;
  return r;
}

int LineOutline(RtDrcWork& w, const DRCLA& line, const DrcFillRec& fill) {
  int cls = 0;
  // The index last is inclusive, so -1 means no edges. Contacts and crossings are collected over
  // the edges, the higher class winning, while a result from kDrcTBranchA upwards settles the
  // matter as a misconnect at once.
  for (int32_t i = 0; i <= fill.last; ++i) {
    DRCLA ca = line, ce = fill.edges[i];
    const int r = drcCheck_LinLin(&ca, &ce, &w.res);
    if (r == kDrcContact || r == kDrcCrossing) {
      cls = std::max(cls, r);
      w.res.prim_b = &fill.edges[i];
    } else if (r >= kDrcTBranchA) {
      cls = kDrcMisconnect;
      break;
    }
  }
  if (cls <= kDrcCrossing) {
    // A line lying wholly within the fill may touch no edge and would otherwise come out as no
    // error, so its end points are tested too. A crossing stays a crossing only with the option on
    // and both ends outside, as when the line runs right through the fill.
    const bool inside = Plane_inside_check(line.x1, line.y1, fill.last, fill.edges) ||
                        Plane_inside_check(line.x2, line.y2, fill.last, fill.edges);
    if (cls <= kDrcContact && inside) cls = kDrcMisconnect;
    if (cls == kDrcCrossing && !(On(w, kDrcCross) && !inside)) cls = kDrcMisconnect;
  }
  w.res.errorClass = static_cast<int16_t>(cls);
  return cls;
}

int PadPad(RtDrcWork& w, const DrcPadRec& p1, const DrcPadRec& p2, bool firstIsItem) {
  const PadView v1 = ShapeOf(w, p1, false), v2 = ShapeOf(w, p2, false);
  const int16_t c1 = PadClass(p1), c2 = PadClass(p2);
  // Returns before an error class is written, which leaves the one Prepare reset.
  if (SizeZero(v1.shape) || SizeZero(v2.shape) || c1 == kDrcPadClear || c2 == kDrcPadClear ||
      (c1 == kDrcPadThermal && c2 == kDrcPadThermal))
    return 0;
  // The clearance depends on which sides are holes. Two holes use the hole to hole value. A lone
  // hole in the item, when the item comes first as in row V3, uses the via hole to pin value;
  // other mixed pairs use the via to hole value.
  if (v1.hole && v2.hole) {
    HoleClearance(w, kClrHole, kClrHoleToHole, p1.rule, p2.rule);
  } else if (v1.hole || v2.hole) {
    if (v1.hole && firstIsItem) {
      HoleClearance(w, kClrHole, kClrViaHoleToPin, p1.rule, p2.rule);
    } else {
      HoleClearance(w, kClrVia, kClrHole, p1.rule, p2.rule);
    }
  }
  int cls = 0;
  // Exactly equal centres with two drilled holes, or with the same aperture, count as an overlap
  // without any geometry check, so the distance keeps its initial value.
  if (On(w, kDrcOverlapCheck) && p1.x == p2.x && p1.y == p2.y &&
      ((On(w, kDrcDrill) && p1.holeX > 0 && p2.holeX > 0) || (p1.aperture > 0 && p1.aperture == p2.aperture))) {
    cls = kDrcOverlap;
  } else {
    const int r = drcCheck_PadPad(v1.shape, v2.shape, &w.res);
    if (r != 0) {
      cls = r;
      // A hit involving a hole is either a hole contact or, with the drill option off, no error.
      // The next line therefore matters for full pad shapes: an overlap or misconnect stays a
      // misconnect between pads of equal class and becomes a contact otherwise.
      if (v1.hole || v2.hole) cls = On(w, kDrcDrill) ? kDrcHoleContact : 0;
      if (cls == kDrcOverlap || cls == kDrcMisconnect) cls = c1 == c2 ? kDrcMisconnect : kDrcContact;
    }
    if (cls == kDrcMisconnect && FigConnectAllowed(w) &&
        (FigureWithoutNet(p1.source, p1.logicalNet) || FigureWithoutNet(p2.source, p2.logicalNet)))
      cls = 0;
  }
  w.res.errorClass = static_cast<int16_t>(cls);
  return cls;
}

int PadLine(RtDrcWork& w, const DrcPadRec& pad, const DRCLA& line, int32_t lineRule) {
  const PadView v = ShapeOf(w, pad, true);
  // Comes before the geometry check so that the hole is measured against its own clearance and not
  // the one for the full pad.
  if (v.hole) HoleClearance(w, kClrLine, kClrHole, pad.rule, lineRule);
  if (SizeZero(v.shape)) return 0;
  DRCLA cl = line;
  int r = drcCheck_PadLin(v.shape, &cl, &w.res);
  // Downgrading the crossing first lets the figure exemption further down see it as a misconnect.
  if (r == kDrcCrossing && !On(w, kDrcCross)) r = kDrcMisconnect;
  if (r == kDrcContact || r == kDrcCrossing || r == kDrcMisconnect) {
    // The hole test precedes the thermal one, so a thermal pad reduced to its hole reports a hole
    // contact, or nothing with the drill option off, and not a plain contact.
    if (v.hole) {
      r = On(w, kDrcDrill) ? kDrcHoleContact : 0;
    } else if (PadClass(pad) == kDrcPadThermal) {
      r = kDrcContact;
    }
  }
  // Side B is the line here. In row V4 it is a pin line, so a via crossing it is a misconnect even
  // when the crossing option is on.
  if (r == kDrcCrossing && (w.res.kindB == kObjPin || w.res.kindB == kObjPinLine)) r = kDrcMisconnect;
  if (r == kDrcMisconnect && FigConnectAllowed(w) &&
      (FigureWithoutNet(pad.source, pad.logicalNet) || FigureWithoutNet(line.source, line.logicalNet)))
    r = 0;
  w.res.errorClass = static_cast<int16_t>(r);
  return r;
}

int PadFill(RtDrcWork& w, const DrcPadRec& pad, const DrcFillRec& fill) {
  if (PadClass(pad) == kDrcPadClear) return 0;
  const PadView v = ShapeOf(w, pad, false);
  if (SizeZero(v.shape)) return 0;
  if (v.hole) {
    // The fill's rule is read from its first edge, as Of does for candidates; a fill without edges
    // has rule 0.
    const int32_t fillRule = fill.last >= 0 ? fill.edges[0].rule : 0;
    int32_t value = RtClearance(w, false, w.level, kClrFill, kClrHole);
    // Unlike in HoleClearance, the nets' values replace the level's value here. With 300 for the
    // level, 200 for the pad's rule and no fill rule, the result is max(200, -1) = 200. If neither
    // rule yields a value, the clearance from Prepare stays.
    if (w.slin && (pad.rule > 0 || fillRule > 0)) {
      const int32_t a = pad.rule > 0 ? RtClearance(w, true, pad.rule, kClrFill, kClrHole) : -1;
      const int32_t b = fillRule > 0 ? RtClearance(w, true, fillRule, kClrFill, kClrHole) : -1;
      value = std::max(a, b);
    }
    if (value >= 0) w.res.clearance = value;
  }
  int cls = 0;
  // A centre inside the fill settles the class without looking at the edges. Otherwise the first
  // edge with a result ends the search, and a contact also narrows prim_b from the fill's first
  // edge to the one touched.
  if (Plane_inside_check(pad.x, pad.y, fill.last, fill.edges)) {
    cls = kDrcMisconnect;
  } else {
    for (int32_t i = 0; i <= fill.last; ++i) {
      DRCLA ce = fill.edges[i];
      int r = drcCheck_PadLin(v.shape, &ce, &w.res);
      if (r == kDrcContact) w.res.prim_b = &fill.edges[i];
      if (r == kDrcCrossing) r = kDrcMisconnect;
      if (r != 0) {
        cls = r;
        break;
      }
    }
  }
  // Applied last so that it also covers a hole whose centre lies inside the fill.
  if (cls != 0 && v.hole) cls = On(w, kDrcDrill) ? kDrcHoleContact : 0;
  w.res.errorClass = static_cast<int16_t>(cls);
  return cls;
}

bool CentreIn(const LtrbRect& a, int32_t x, int32_t y) {
  return x >= a.left && x <= a.right && y >= a.bottom && y <= a.top;
}

// The margin is 64-bit and the results are clamped, so a rectangle near the coordinate limits
// stops at the limit instead of wrapping round. Y grows upwards: top gains the margin and bottom
// loses it.
LtrbRect Widen(const LtrbRect& r, int64_t m) {
  auto c = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {c(r.left - m), c(r.top + m), c(r.right + m), c(r.bottom - m)};
}

// A negative item clearance only gets past RowClearance with slin on, when a candidate's rule may
// still set the value. That value is not yet known, so the search area uses the largest one.
int32_t SearchClearance(const RtDrcWork& w, int32_t item, int maxIndex) {
  return w.slin && item < 0 ? DDM_drcCheck_GetClearanceMax(maxIndex) : item;
}

bool FillBoxMeets(const RtDrcWork& w, const DrcFillRec& f) {
  MinMaxRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  // Only the outer edges, up to outerLast, shape the box; edges after them do not count.
  for (int32_t i = 0; i <= f.outerLast; ++i) {
    const MinMaxRect e = drcPrimMinMax(f.edges[i], 3);
    box.minx = std::min(box.minx, e.minx), box.miny = std::min(box.miny, e.miny);
    box.maxx = std::max(box.maxx, e.maxx), box.maxy = std::max(box.maxy, e.maxy);
  }
  return RtMeets(w.area, box);
}

// What the rows need of a candidate: its net, rule and level and its side of
// the result record.
struct Cand {
  // This net is the logical one, which the own-net test compares with w.itemNet; the record's netA
  // and netB come from obj.net. Pads take the level being checked, lines and fills bring their
  // own.
  int32_t net, rule, level;
  Obj obj;
};
Cand Of(const RtDrcWork&, const DRCLA& c, int16_t kind) { return {c.logicalNet, c.rule, c.level, LineObj(kind, c)}; }
Cand Of(const RtDrcWork& w, const DrcPadRec& p, int16_t kind) { return {p.logicalNet, p.rule, w.level, PadObj(kind, p)}; }
Cand Of(const RtDrcWork&, const DrcFillRec& f, int16_t kind) {
  // A fill without edges yields a null primitive, net -1 and rule 0 instead of reading an edge
  // that does not exist.
  const DRCLA* e0 = f.last >= 0 ? &f.edges[0] : nullptr;
  const int32_t net = e0 ? e0->logicalNet : -1;
  return {net, e0 ? e0->rule : 0, f.level, Obj{kind, e0, 0, e0 ? e0->net : -1, net, nullptr}};
}
bool Near(const RtDrcWork& w, const DRCLA& c) { return RtMeets(w.area, drcPrimMinMax(c, 0)); }
bool Near(const RtDrcWork& w, const DrcFillRec& f) { return FillBoxMeets(w, f); }

// Evaluates the row's candidates in order, passing over those of the item's
// net, those the filter rejects and those without a clearance; true at the
// first violation. eval(candidate, its view, clearance) fills the record and
// evaluates.
template <typename T, typename Keep, typename Eval>
bool EachCandidate(RtDrcWork& w, const RowDef& d, int32_t clr, const std::vector<T>& cands, int16_t kind, Keep keep,
                   Eval eval) {
  // The cheaper net and filter tests come before the rule lookup. A clearance of 0 is still
  // evaluated; only negative ones are passed over. On a true return w.res describes the violation
  // and points into cands, so the vector must stay unchanged while the record is in use.
  for (const T& c : cands) {
    const Cand v = Of(w, c, kind);
    if (OwnNet(w, v.net) || !keep(c)) continue;
    const int32_t cc = CandidateClearance(w, d, clr, v.rule);
    if (cc >= 0 && eval(c, v, cc)) return true;
  }
  return false;
}

}  // namespace

// Picks the candidate list, filter and evaluation for the row, and returns true at the first
// violation, with w.res describing it. Via rows return false.
bool RtEvalLineRow(RtDrcWork& w, RtRow row, const DRCLA& item) {
  const RowDef d = Def(row);
  int32_t clr = 0;
  if (!RowClearance(w, d, &clr)) return false;
  const Obj it = LineObj(kObjLine, item);
  auto any = [](const auto&) { return true; };
  auto near = [&](const auto& c) { return Near(w, c); };
  auto lineLine = [&](const DRCLA& c, const Cand& v, int32_t cc) {
    Prepare(w, it, v.obj, v.level, cc, d.tol);
    return LineLine(w, item, c) != 0;
  };
  auto lineFill = [&](const DrcFillRec& f, const Cand& v, int32_t cc) {
    Prepare(w, it, v.obj, v.level, cc, d.tol);
    return LineOutline(w, item, f) != 0;
  };
  // The pad is side A and the item line side B, because PadLine expects the pad first; the
  // candidate and the item thus swap places compared with the other line rows.
  auto padLine = [&](const DrcPadRec& p, const Cand& v, int32_t cc) {
    Prepare(w, v.obj, it, v.level, cc, d.tol);
    return PadLine(w, p, item, item.rule) != 0;
  };
  switch (row) {
    case RtRow::L1: {
      // Pins are filtered by centre, so the margin must include their half size as well as the
      // clearance. Line width 200, clearance 150, pin width 600 and hole 400 give 100 + 150 + 300
      // + 200 = 750. The cast on the first term makes the whole sum 64-bit.
      const LtrbRect area2 = Widen(drcPrimLtrb(item, 0), int64_t{w.maxLineWidth} / 2 +
                                                             SearchClearance(w, clr, kMaxLinePin) +
                                                             w.maxPinWidth / 2 + w.maxHole / 2);
      auto inArea2 = [&](const DrcPadRec& p) { return CentreIn(area2, p.x, p.y); };
      return EachCandidate(w, d, clr, w.pins, kObjPin, inArea2, padLine);
    }
    case RtRow::L2: return EachCandidate(w, d, clr, w.pinLines, kObjPinLine, near, lineLine);
    case RtRow::L3: return EachCandidate(w, d, clr, w.pinFills.entries, kObjPinFill, near, lineFill);
    // Goes through the fill lists in order and stops at the first violation, while the via row V2
    // looks at the last list only.
    case RtRow::L4:
      for (const RtFillStore& fl : w.fillLists)
        if (EachCandidate(w, d, clr, fl.entries, kObjFill, any, lineFill)) return true;
      return false;
    case RtRow::L5: return EachCandidate(w, d, clr, w.lines, kObjLine, any, lineLine);
    case RtRow::L6: return EachCandidate(w, d, clr, w.vias, kObjVia, any, padLine);
    default: return false;
  }
}

// The counterpart for a via item, with the same contract as RtEvalLineRow; line rows return false.
bool RtEvalViaRow(RtDrcWork& w, RtRow row, const DrcPadRec& item) {
  const RowDef d = Def(row);
  int32_t clr = 0;
  if (!RowClearance(w, d, &clr)) return false;
  const Obj it = PadObj(kObjVia, item);
  auto any = [](const auto&) { return true; };
  auto near = [&](const auto& c) { return Near(w, c); };
  auto padLine = [&](const DRCLA& c, const Cand& v, int32_t cc) {
    Prepare(w, it, v.obj, v.level, cc, d.tol);
    return PadLine(w, item, c, c.rule) != 0;
  };
  auto padFill = [&](const DrcFillRec& f, const Cand& v, int32_t cc) {
    Prepare(w, it, v.obj, v.level, cc, d.tol);
    return PadFill(w, item, f) != 0;
  };
  // In V3 the via is side A and the pin side B. In V6 the candidate via is side A and the item
  // side B, which also decides the hole clearance that PadPad selects.
  const bool itemFirst = row == RtRow::V3;
  auto padPad = [&](const DrcPadRec& p, const Cand& v, int32_t cc) {
    if (itemFirst) {
      Prepare(w, it, v.obj, v.level, cc, d.tol);
      return PadPad(w, item, p, true) != 0;
    }
    Prepare(w, v.obj, it, v.level, cc, d.tol);
    return PadPad(w, p, item, false) != 0;
  };
  // The area grows from the via's centre. One full maximum size stands for the two half sizes
  // between the centres: pad width 800, hole 400 and clearance 200 give a margin of 1000.
  const LtrbRect area2 = Widen(LtrbRect{item.x, item.y, item.x, item.y},
                               int64_t{std::max(w.maxPadWidth, w.maxHole)} +
                                   SearchClearance(w, clr, itemFirst ? kMaxViaPin : kMaxViaVia));
  auto inArea2 = [&](const DrcPadRec& p) { return CentreIn(area2, p.x, p.y); };
  switch (row) {
    case RtRow::V1: return EachCandidate(w, d, clr, w.lines, kObjLine, any, padLine);
    // The empty test must come first, since back() on an empty vector is undefined.
    case RtRow::V2: return !w.fillLists.empty() && EachCandidate(w, d, clr, w.fillLists.back().entries, kObjFill, any, padFill);
    case RtRow::V3: return EachCandidate(w, d, clr, w.pins, kObjPin, inArea2, padPad);
    case RtRow::V4: return EachCandidate(w, d, clr, w.pinLines, kObjPinLine, near, padLine);
    case RtRow::V5: return EachCandidate(w, d, clr, w.pinFills.entries, kObjPinFill, near, padFill);
    case RtRow::V6: return EachCandidate(w, d, clr, w.vias, kObjVia, inArea2, padPad);
    default: return false;
  }
}
