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

constexpr uint32_t kLineNoCheckFlags = 0x100000 | 0x800000;
constexpr int kMaxLinePin = 8, kMaxViaPin = 2, kMaxViaVia = 1;

struct RowDef {
  int32_t a, b;
  int tol;
};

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
bool FigConnectAllowed(const RtDrcWork& w) { return w.env && w.env->sigToFigConnect != 0; }
bool FigureWithoutNet(const void* source, int32_t net) { return source == nullptr && net == -1; }
bool OwnNet(const RtDrcWork& w, int32_t net) { return w.itemNet != -1 && net == w.itemNet; }

// The item's clearance for the row, or false when the row is skipped.
bool RowClearance(RtDrcWork& w, const RowDef& d, int32_t* out) {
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

int32_t CandidateClearance(RtDrcWork& w, const RowDef& d, int32_t item, int32_t rule) {
  if (!w.slin || rule <= 0) return item;
  return std::max(item, RtClearance(w, true, rule, d.a, d.b));
}

// A clearance that replaces the required one for holes: the level's value,
// with the option the larger of the nets' values too; negative keeps it.
void HoleClearance(RtDrcWork& w, int32_t a, int32_t b, int32_t ruleA, int32_t ruleB) {
  int32_t v = RtClearance(w, false, w.level, a, b);
  if (w.slin) {
    if (ruleA > 0) v = std::max(v, RtClearance(w, true, ruleA, a, b));
    if (ruleB > 0) v = std::max(v, RtClearance(w, true, ruleB, a, b));
  }
  if (v >= 0) w.res.clearance = v;
}

struct Obj {
  int16_t kind;
  const void* prim;
  int32_t attr, net, logicalNet;
  const void* source;
};

Obj LineObj(int16_t kind, const DRCLA& d) { return {kind, &d, d.part, d.net, d.logicalNet, d.source}; }
Obj PadObj(int16_t kind, const DrcPadRec& p) { return {kind, &p, p.setMode, p.net, p.logicalNet, p.source}; }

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

PadView ShapeOf(const DrcPadRec& p, bool againstLine) {
  const TszTblRec* ap = p.aperture > 0 ? TSZ_Get_TszTblRec(TSZ_Get_TszClass(), p.aperture) : nullptr;
  const int32_t ax = ap ? ap->outX / 2 : 0, ay = ap ? ap->outY / 2 : 0;
  const int32_t hx = p.holeX / 2, hy = p.holeY / 2;
  const int16_t cls = PadClass(p);
  PadView v{{kPadRound, 0, 0, p.x, p.y}, false};
  if (cls == kDrcPadHoleOnly || (againstLine && cls == kDrcPadClear) || (ax < hx && ay < hy)) {
    v.hole = true;
    if (hy > 0 && hy != hx) {
      v.shape.shape = kPadOblong, v.shape.u = hx, v.shape.v = hy;
    } else {
      v.shape.shape = kPadHole, v.shape.u = hx;
    }
    return v;
  }
  if (!ap || ap->shape > kDrcMaxApertureShape) return v;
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
  DRCLA ca = a, cb = b;
  int r = drcCheck_LinLin(&ca, &cb, &w.res);
  const bool noCheck = ((a.flags | b.flags) & kLineNoCheckFlags) != 0;
  if (r == kDrcCrossing && (noCheck || !On(w, kDrcCross) || (w.res.attrA && w.res.attrB))) r = kDrcMisconnect;
  if (r == kDrcTBranchA && (noCheck || !On(w, kDrcTBranch) || w.res.attrB)) r = kDrcMisconnect;
  if (r == kDrcTBranchB && (noCheck || !On(w, kDrcTBranch) || w.res.attrA)) r = kDrcMisconnect;
  if (r == kDrcOverlap && !On(w, kDrcOverlapCheck)) r = kDrcMisconnect;
  if (r == kDrcMisconnect && FigureWithoutNet(b.source, b.logicalNet) && FigConnectAllowed(w)) r = kDrcNone;
  w.res.errorClass = static_cast<int16_t>(r);
  w.res.netA = a.net;
  w.res.netB = b.net;
  return r;
}

int LineOutline(RtDrcWork& w, const DRCLA& line, const DrcFillRec& fill) {
  int cls = 0;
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
    const bool inside = Plane_inside_check(line.x1, line.y1, fill.last, fill.edges) ||
                        Plane_inside_check(line.x2, line.y2, fill.last, fill.edges);
    if (cls <= kDrcContact && inside) cls = kDrcMisconnect;
    if (cls == kDrcCrossing && !(On(w, kDrcCross) && !inside)) cls = kDrcMisconnect;
  }
  w.res.errorClass = static_cast<int16_t>(cls);
  return cls;
}

int PadPad(RtDrcWork& w, const DrcPadRec& p1, const DrcPadRec& p2, bool firstIsItem) {
  const PadView v1 = ShapeOf(p1, false), v2 = ShapeOf(p2, false);
  const int16_t c1 = PadClass(p1), c2 = PadClass(p2);
  if (SizeZero(v1.shape) || SizeZero(v2.shape) || c1 == kDrcPadClear || c2 == kDrcPadClear ||
      (c1 == kDrcPadThermal && c2 == kDrcPadThermal))
    return 0;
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
  if (On(w, kDrcOverlapCheck) && p1.x == p2.x && p1.y == p2.y &&
      ((On(w, kDrcDrill) && p1.holeX > 0 && p2.holeX > 0) || (p1.aperture > 0 && p1.aperture == p2.aperture))) {
    cls = kDrcOverlap;
  } else {
    const int r = drcCheck_PadPad(v1.shape, v2.shape, &w.res);
    if (r != 0) {
      cls = r;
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
  const PadView v = ShapeOf(pad, true);
  if (v.hole) HoleClearance(w, kClrLine, kClrHole, pad.rule, lineRule);
  if (SizeZero(v.shape)) return 0;
  DRCLA cl = line;
  int r = drcCheck_PadLin(v.shape, &cl, &w.res);
  if (r == kDrcCrossing && !On(w, kDrcCross)) r = kDrcMisconnect;
  if (r == kDrcContact || r == kDrcCrossing || r == kDrcMisconnect) {
    if (v.hole) {
      r = On(w, kDrcDrill) ? kDrcHoleContact : 0;
    } else if (PadClass(pad) == kDrcPadThermal) {
      r = kDrcContact;
    }
  }
  if (r == kDrcCrossing && (w.res.kindB == kObjPin || w.res.kindB == kObjPinLine)) r = kDrcMisconnect;
  if (r == kDrcMisconnect && FigConnectAllowed(w) &&
      (FigureWithoutNet(pad.source, pad.logicalNet) || FigureWithoutNet(line.source, line.logicalNet)))
    r = 0;
  w.res.errorClass = static_cast<int16_t>(r);
  return r;
}

int PadFill(RtDrcWork& w, const DrcPadRec& pad, const DrcFillRec& fill) {
  if (PadClass(pad) == kDrcPadClear) return 0;
  const PadView v = ShapeOf(pad, false);
  if (SizeZero(v.shape)) return 0;
  if (v.hole) {
    const int32_t fillRule = fill.last >= 0 ? fill.edges[0].rule : 0;
    int32_t value = RtClearance(w, false, w.level, kClrFill, kClrHole);
    if (w.slin && (pad.rule > 0 || fillRule > 0)) {
      const int32_t a = pad.rule > 0 ? RtClearance(w, true, pad.rule, kClrFill, kClrHole) : -1;
      const int32_t b = fillRule > 0 ? RtClearance(w, true, fillRule, kClrFill, kClrHole) : -1;
      value = std::max(a, b);
    }
    if (value >= 0) w.res.clearance = value;
  }
  int cls = 0;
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
  if (cls != 0 && v.hole) cls = On(w, kDrcDrill) ? kDrcHoleContact : 0;
  w.res.errorClass = static_cast<int16_t>(cls);
  return cls;
}

bool CentreIn(const LtrbRect& a, int32_t x, int32_t y) {
  return x >= a.left && x <= a.right && y >= a.bottom && y <= a.top;
}

LtrbRect Widen(const LtrbRect& r, int64_t m) {
  auto c = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {c(r.left - m), c(r.top + m), c(r.right + m), c(r.bottom - m)};
}

int32_t SearchClearance(const RtDrcWork& w, int32_t item, int maxIndex) {
  return w.slin && item < 0 ? DDM_drcCheck_GetClearanceMax(maxIndex) : item;
}

bool FillBoxMeets(const RtDrcWork& w, const DrcFillRec& f) {
  MinMaxRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t i = 0; i <= f.outerLast; ++i) {
    const MinMaxRect e = drcPrimMinMax(f.edges[i], 3);
    box.minx = std::min(box.minx, e.minx), box.miny = std::min(box.miny, e.miny);
    box.maxx = std::max(box.maxx, e.maxx), box.maxy = std::max(box.maxy, e.maxy);
  }
  return RtMeets(w.area, box);
}

}  // namespace

bool RtEvalLineRow(RtDrcWork& w, RtRow row, const DRCLA& item) {
  const RowDef d = Def(row);
  int32_t clr = 0;
  if (!RowClearance(w, d, &clr)) return false;
  const Obj it = LineObj(kObjLine, item);
  auto lineAgainst = [&](const std::vector<DRCLA>& cands, int16_t kind, bool boxFilter) {
    for (const DRCLA& c : cands) {
      if (OwnNet(w, c.logicalNet)) continue;
      if (boxFilter && !RtMeets(w.area, drcPrimMinMax(c, 0))) continue;
      const int32_t cc = CandidateClearance(w, d, clr, c.rule);
      if (cc < 0) continue;
      Prepare(w, it, LineObj(kind, c), c.level, cc, d.tol);
      if (LineLine(w, item, c)) return true;
    }
    return false;
  };
  auto fillsAgainst = [&](const RtFillStore& fills, int16_t kind, bool boxFilter) {
    for (const DrcFillRec& f : fills.entries) {
      const int32_t net = f.last >= 0 ? f.edges[0].logicalNet : -1;
      if (OwnNet(w, net)) continue;
      if (boxFilter && !FillBoxMeets(w, f)) continue;
      const int32_t cc = CandidateClearance(w, d, clr, f.last >= 0 ? f.edges[0].rule : 0);
      if (cc < 0) continue;
      const DRCLA* e0 = f.last >= 0 ? &f.edges[0] : nullptr;
      Prepare(w, it, Obj{kind, e0, 0, e0 ? e0->net : -1, net, nullptr}, f.level, cc, d.tol);
      if (LineOutline(w, item, f)) return true;
    }
    return false;
  };
  switch (row) {
    case RtRow::L1: {
      const LtrbRect area2 = Widen(drcPrimLtrb(item, 0), int64_t{w.maxLineWidth} / 2 +
                                                             SearchClearance(w, clr, kMaxLinePin) +
                                                             w.maxPinWidth / 2 + w.maxHole / 2);
      for (const DrcPadRec& p : w.pins) {
        if (OwnNet(w, p.logicalNet) || !CentreIn(area2, p.x, p.y)) continue;
        const int32_t cc = CandidateClearance(w, d, clr, p.rule);
        if (cc < 0) continue;
        Prepare(w, PadObj(kObjPin, p), it, w.level, cc, d.tol);
        if (PadLine(w, p, item, item.rule)) return true;
      }
      return false;
    }
    case RtRow::L2: return lineAgainst(w.pinLines, kObjPinLine, true);
    case RtRow::L3: return fillsAgainst(w.pinFills, kObjPinFill, true);
    case RtRow::L4:
      for (const RtFillStore& fl : w.fillLists)
        if (fillsAgainst(fl, kObjFill, false)) return true;
      return false;
    case RtRow::L5: return lineAgainst(w.lines, kObjLine, false);
    case RtRow::L6:
      for (const DrcPadRec& v : w.vias) {
        if (OwnNet(w, v.logicalNet)) continue;
        const int32_t cc = CandidateClearance(w, d, clr, v.rule);
        if (cc < 0) continue;
        Prepare(w, PadObj(kObjVia, v), it, w.level, cc, d.tol);
        if (PadLine(w, v, item, item.rule)) return true;
      }
      return false;
    default: return false;
  }
}

bool RtEvalViaRow(RtDrcWork& w, RtRow row, const DrcPadRec& item) {
  const RowDef d = Def(row);
  int32_t clr = 0;
  if (!RowClearance(w, d, &clr)) return false;
  const Obj it = PadObj(kObjVia, item);
  const LtrbRect centre{item.x, item.y, item.x, item.y};
  auto padArea = [&](int maxIndex) {
    return Widen(centre, int64_t{std::max(w.maxPadWidth, w.maxHole)} + SearchClearance(w, clr, maxIndex));
  };
  auto padLines = [&](const std::vector<DRCLA>& cands, int16_t kind, bool boxFilter) {
    for (const DRCLA& c : cands) {
      if (OwnNet(w, c.logicalNet)) continue;
      if (boxFilter && !RtMeets(w.area, drcPrimMinMax(c, 0))) continue;
      const int32_t cc = CandidateClearance(w, d, clr, c.rule);
      if (cc < 0) continue;
      Prepare(w, it, LineObj(kind, c), c.level, cc, d.tol);
      if (PadLine(w, item, c, c.rule)) return true;
    }
    return false;
  };
  auto padFills = [&](const RtFillStore& fills, int16_t kind, bool boxFilter) {
    for (const DrcFillRec& f : fills.entries) {
      const int32_t net = f.last >= 0 ? f.edges[0].logicalNet : -1;
      if (OwnNet(w, net)) continue;
      if (boxFilter && !FillBoxMeets(w, f)) continue;
      const int32_t cc = CandidateClearance(w, d, clr, f.last >= 0 ? f.edges[0].rule : 0);
      if (cc < 0) continue;
      const DRCLA* e0 = f.last >= 0 ? &f.edges[0] : nullptr;
      Prepare(w, it, Obj{kind, e0, 0, e0 ? e0->net : -1, net, nullptr}, f.level, cc, d.tol);
      if (PadFill(w, item, f)) return true;
    }
    return false;
  };
  auto padPads = [&](const std::vector<DrcPadRec>& cands, int16_t kind, int maxIndex, bool itemFirst) {
    const LtrbRect area2 = padArea(maxIndex);
    for (const DrcPadRec& p : cands) {
      if (OwnNet(w, p.logicalNet) || !CentreIn(area2, p.x, p.y)) continue;
      const int32_t cc = CandidateClearance(w, d, clr, p.rule);
      if (cc < 0) continue;
      if (itemFirst) {
        Prepare(w, it, PadObj(kind, p), w.level, cc, d.tol);
        if (PadPad(w, item, p, true)) return true;
      } else {
        Prepare(w, PadObj(kind, p), it, w.level, cc, d.tol);
        if (PadPad(w, p, item, false)) return true;
      }
    }
    return false;
  };
  switch (row) {
    case RtRow::V1: return padLines(w.lines, kObjLine, false);
    case RtRow::V2: return !w.fillLists.empty() && padFills(w.fillLists.back(), kObjFill, false);
    case RtRow::V3: return padPads(w.pins, kObjPin, kMaxViaPin, true);
    case RtRow::V4: return padLines(w.pinLines, kObjPinLine, true);
    case RtRow::V5: return padFills(w.pinFills, kObjPinFill, true);
    case RtRow::V6: return padPads(w.vias, kObjVia, kMaxViaVia, false);
    default: return false;
  }
}
