// Recorders of the pair checks that measure a pad: against another pad,
// against a line and against a fill, in the copper and the plain families.
#include <algorithm>
#include <cstdint>

#include "core/base/check/fill_geometry.h"
#include "core/base/check/line_checks.h"
#include "core/base/check/pad_checks.h"
#include "core/tables/check_clearance.h"
#include "editor/drc/drc_exact_gap.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_pad_shape.h"
#include "editor/drc/drc_recorders.h"
#include "editor/drc/drc_recorders_internal.h"
#include "editor/drc/drc_shapes.h"

namespace {

// The clearance a hole takes part with, and the check it is written under.
struct HoleClr {
  int32_t clearance;
  int32_t checkNo;
};

// Replaces the pair's clearance for a pad measured by its hole; false when
// the hole clearance is not set.
bool UseHoleClearance(DrcPairRec* p, HoleClr h) {
  if (h.clearance < 0) return false;
  p->clearance = h.clearance;
  DrcPair_CheckNo(*p) = h.checkNo;
  return true;
}

int32_t RuleClearance(const DrcPairRec& p, int32_t a, int32_t b) {
  int32_t c = -1;
  drcClearanceGet(DrcRec_Design(), static_cast<int16_t>(p.level), a, b, &c);
  return c;
}

// The hole clearance a pad-line or pad-fill pair takes when the pad is
// measured by its hole: mode 1 serves the own-part check (21) and the
// other-pin checks (25), each with its own slot; mode 0 takes 'plain'.
HoleClr PadHole(const int32_t* holes, int mode, int32_t checkNo, HoleClr plain) {
  if (mode != 1) return plain;
  return checkNo == 21 ? HoleClr{holes[kDrcHolePin], 21} : HoleClr{holes[kDrcHoleOtherPin], 25};
}

// A kernel result on a pad that is a drill hole: a finding with the drill
// check, nothing without.
int HoleResult() { return DrcRec_Option(kDrcOptDrill) ? kDrcHoleContact : kDrcNone; }

// plain: no test for identical pads, and the finding goes to the error list
// without joining nets.
int PadPair(DrcFlashRec* a, DrcFlashRec* b, DrcPairRec* p, HoleClr bothHoles, HoleClr aHole, HoleClr bHole,
            bool plain = false) {
  const DrcPadView va = DrcPad_Shape(*a, kDrcPadFirstOfPair), vb = DrcPad_Shape(*b, 0);
  if (va.shape.u < 1 || vb.shape.u < 1 || va.padClass == kDrcFlashClass3 || vb.padClass == kDrcFlashClass3 ||
      (va.padClass == kDrcFlashClass2 && vb.padClass == kDrcFlashClass2))
    return 0;
  const bool holeA = DrcPad_IsHole(va), holeB = DrcPad_IsHole(vb);
  if ((holeA || holeB) && !UseHoleClearance(p, holeA && holeB ? bothHoles : holeA ? aHole : bHole)) return 0;
  const bool bothDrilled = DrcRec_Option(kDrcOptDrill) && a->holeX > 0 && b->holeX > 0;
  const bool oneAperture = a->aperture > 0 && a->aperture == b->aperture;
  int cls = kDrcNone;
  if (!plain && DrcRec_Option(kDrcOptOverlap) && a->x == b->x && a->y == b->y && (bothDrilled || oneAperture)) {
    cls = kDrcOverlap;  // identical pads, not measured
  } else {
    cls = DrcExact_PadPad(va.shape, vb.shape, p);
    if (cls != kDrcNone && (holeA || holeB)) cls = HoleResult();
    if (cls == kDrcOverlap || cls == kDrcMisconnect) cls = va.padClass == vb.padClass ? kDrcMisconnect : kDrcContact;
  }
  p->errorClass = static_cast<int16_t>(cls);
  if (cls == kDrcNone) return 0;
  if (plain) {
    DrcErr_Add(p);
    return 0;
  }
  const int merged = DrcRec_CopperAppend(p, true);
  if (merged) {
    DrcNet_WriteBackPad(a, p->kindA, p->netA);
    DrcNet_WriteBackPad(b, p->kindB, p->netB);
  }
  return merged;
}

// Whether the edge lies beyond every test the pad-line measure makes: the
// pad's half size, the edge's half width and the clearance, with a margin
// for rounding (an arc is taken as its whole circle). Such an edge gives no
// finding; measuring every edge of a plane piece for every pad near the
// piece made the walk take pads times edges.
bool OutOfReach(const DrcPadShape& s, const DRCLA& e, int32_t clearance) {
  const int64_t reach = int64_t{std::max(s.u, s.v)} + e.width / 2 + std::max(clearance, 0) + 4;
  const bool arc = (e.flags & kDrclaFlagArc) != 0;
  const int64_t minX = arc ? int64_t{e.dx} - e.length : std::min(e.x1, e.x2);
  const int64_t maxX = arc ? int64_t{e.dx} + e.length : std::max(e.x1, e.x2);
  const int64_t minY = arc ? int64_t{e.dy} - e.length : std::min(e.y1, e.y2);
  const int64_t maxY = arc ? int64_t{e.dy} + e.length : std::max(e.y1, e.y2);
  return s.x + reach < minX || s.x - reach > maxX || s.y + reach < minY || s.y - reach > maxY;
}

// Walks the fill's outline against the pad: 7 when the centre lies inside
// the fill (voids excluded), else the highest kernel result, a crossing
// counting as an overlap. The second side's shape becomes the element of
// that result, or the first element.
int PadFillWalk(const DrcPadShape& s, DrcFillPiece* fill, DrcPairRec* p) {
  const int32_t last = fill->Last();
  if (last < 0) return kDrcNone;
  p->prim_b = &fill->prims[0];
  if (s.u < 1) return kDrcNone;
  if (DrcFill_Inside(*fill, s.x, s.y)) {
    p->errorClass = kDrcMisconnect;
    return kDrcMisconnect;
  }
  // The edges beyond the pad's reach give no finding: only those near it
  // are measured, in outline order.
  thread_local std::vector<int32_t> near;
  const int64_t reach = int64_t{std::max(s.u, s.v)} + std::max(p->clearance, 0) + 4;
  DrcFill_EdgesNear(*fill, DrcCheckArea{s.x, s.y, s.x, s.y}, reach, &near);
  for (size_t k = 0; k < near.size() && p->errorClass != kDrcMisconnect; ++k) {
    const int32_t i = near[k];
    if (OutOfReach(s, fill->prims[i], p->clearance)) continue;
    DRCLA edge = fill->prims[i];  // the kernel reorders ends; the outline keeps its direction
    int r = DrcExact_PadLin(s, &edge, p);
    if (r == kDrcCrossing) r = kDrcMisconnect;
    if (r > p->errorClass) {
      p->errorClass = static_cast<int16_t>(r);
      p->prim_b = &fill->prims[i];
    }
  }
  return p->errorClass;
}

// A walk's finding on a hole or a clearance pad.
int PadFillClass(int cls, const DrcPadView& v, const DrcFlashRec& pad, const DrcPairRec& p) {
  if (cls == kDrcNone) return cls;
  if (DrcPad_IsHole(v)) return HoleResult();
  if (v.padClass == kDrcFlashClass3) return DrcPad_RingWidth(pad) < p.clearance ? kDrcHoleContact : kDrcNone;
  return cls;
}

int32_t FirstNet(const DrcFillPiece& fill) { return fill.prims.empty() ? -1 : fill.prims[0].net; }

// The plain pad-line and pad-text measure: 3 counts as 7; a touch of a hole
// is a hole finding, of a clearance or thermal pad a clearance finding.
int PlainPadLinePair(DrcFlashRec* pad, const DrcPadView& v, DRCLA* line, DrcPairRec* p) {
  int cls = kDrcNone;
  if (v.shape.u > 0) {
    cls = DrcExact_PadLin(v.shape, line, p);
    if (cls == kDrcNone) return 0;
    if (cls == kDrcCrossing) cls = kDrcMisconnect;
    if (DrcPad_IsHole(v)) {
      cls = HoleResult();
    } else if (v.padClass == kDrcFlashClass3 || v.padClass == kDrcFlashClass2) {
      cls = kDrcContact;
    }
  }
  p->errorClass = static_cast<int16_t>(cls);
  p->netA = pad->net;
  p->netB = line->net;
  if (cls != kDrcNone) DrcErr_Add(p);
  return 0;
}

}  // namespace

int DrcCopper_PadPad(DrcFlashRec* a, DrcFlashRec* b, DrcPairRec* p, int32_t twoHoleCheck, int32_t oneHoleCheck) {
  const HoleClr both{twoHoleCheck == 22 ? DrcHoleClr_GetHoleHoleSamePin() : DrcHoleClr_GetHoleHoleOther(),
                     twoHoleCheck};
  HoleClr one{DrcHoleClr_GetViaHole(), oneHoleCheck};
  if (p->kindA == kDrcElemPin || p->kindB == kDrcElemPin) {
    if (oneHoleCheck == 21) one.clearance = DrcHoleClr_GetHolePin();
    if (oneHoleCheck == 25) one.clearance = DrcHoleClr_GetHoleOtherPin();
  }
  return PadPair(a, b, p, both, one, one);
}

int DrcPlain_PadPad(DrcFlashRec* a, DrcFlashRec* b, DrcPairRec* p, int32_t twoHoleCheck) {
  const bool pin = p->kindA == kDrcElemPin || p->kindB == kDrcElemPin;
  const HoleClr one = pin ? HoleClr{RuleClearance(*p, 19, 17), 21} : HoleClr{RuleClearance(*p, 18, 19), 3};
  return PadPair(a, b, p, {RuleClearance(*p, 19, 19), twoHoleCheck}, one, one, true);
}

int DrcCopper_PinVia(DrcFlashRec* pin, DrcFlashRec* via, DrcPairRec* p, int32_t twoHoleCheck,
                     int32_t viaHoleCheck, int32_t pinHoleCheck) {
  return PadPair(pin, via, p, {DrcHoleClr_GetHoleHoleOther(), twoHoleCheck},
                 {DrcHoleClr_GetViaHole(), pinHoleCheck}, {DrcHoleClr_GetHoleOtherPin(), viaHoleCheck});
}

int DrcCopper_PadLine(DrcFlashRec* pad, DRCLA* line, DrcPairRec* p, int mode, int32_t checkNo) {
  const DrcPadMeasure m = DrcCopper_PadLineMeasure(*pad, line, p, mode, checkNo, DrcKept_Get().params.holeClr);
  return DrcCopper_PadLineRecord(pad, line, p, mode, m);
}

DrcPadMeasure DrcCopper_PadLineMeasure(const DrcFlashRec& pad, DRCLA* line, DrcPairRec* p, int mode, int32_t checkNo,
                                       const int32_t* holes) {
  DrcPadMeasure m;
  const DrcPadView v = DrcPad_Shape(pad, kDrcPadClearAsHole);
  const bool hole = DrcPad_IsHole(v);
  if (hole && !UseHoleClearance(p, PadHole(holes, mode, checkNo, {holes[kDrcLineHole], checkNo}))) return m;
  int cls = kDrcNone;
  if (v.shape.u > 0) {
    m.linePutInOrder = true;
    cls = DrcExact_PadLin(v.shape, line, p);
    if (cls == kDrcNone) return m;
    if (cls == kDrcCrossing && !DrcRec_Option(kDrcOptCross)) cls = kDrcMisconnect;
    if (cls == kDrcContact || cls == kDrcCrossing || cls == kDrcMisconnect) {
      if (hole) {
        cls = HoleResult();
      } else if (v.padClass == kDrcFlashClass2) {
        cls = kDrcContact;
      }
    }
    if (cls == kDrcCrossing && (p->kindB == kDrcElemPartLine || p->kindB == kDrcElemPin)) cls = kDrcMisconnect;
  }
  m.recorded = true;
  m.cls = cls;
  return m;
}

int DrcCopper_PadLineRecord(DrcFlashRec* pad, DRCLA* line, DrcPairRec* p, int mode, const DrcPadMeasure& m) {
  // What the measure did to a copy of the line, done to the line itself.
  if (m.linePutInOrder) DrcShapes_PutLineInOrder(line);
  if (!m.recorded) return 0;
  p->errorClass = static_cast<int16_t>(m.cls);
  p->netA = pad->net;
  p->netB = line->net;
  if (m.cls == kDrcNone) return 0;
  const int merged = DrcRec_CopperAppend(p, mode == 1);
  if (merged) {
    DrcNet_WriteBackPad(pad, p->kindA, p->netA);
    DrcNet_WriteBackLine(line, p->kindB, p->netB);
  }
  return merged;
}

int DrcCopper_PadFill(DrcFlashRec* pad, DrcFillPiece* fill, DrcPairRec* p, int mode, int32_t checkNo) {
  const DrcPadMeasure m = DrcCopper_PadFillMeasure(*pad, fill, p, mode, checkNo, DrcKept_Get().params.holeClr);
  return DrcCopper_PadFillRecord(pad, fill, p, mode, m);
}

DrcPadMeasure DrcCopper_PadFillMeasure(const DrcFlashRec& pad, DrcFillPiece* fill, DrcPairRec* p, int mode,
                                       int32_t checkNo, const int32_t* holes) {
  DrcPadMeasure m;
  const bool positive = fill->posiNega == 0;
  const DrcPadView v =
      DrcPad_Shape(pad, kDrcPadEitherAxis | kDrcPadClearHalves | (positive ? kDrcPadClearAsHole : 0u));
  if (DrcPad_IsHole(v) && !UseHoleClearance(p, PadHole(holes, mode, checkNo, {holes[kDrcFillHole], 16}))) return m;
  m.recorded = true;
  m.cls = PadFillClass(PadFillWalk(v.shape, fill, p), v, pad, *p);
  return m;
}

int DrcCopper_PadFillRecord(DrcFlashRec* pad, DrcFillPiece* fill, DrcPairRec* p, int mode, const DrcPadMeasure& m) {
  if (!m.recorded) return 0;
  p->errorClass = static_cast<int16_t>(m.cls);
  p->netA = pad->net;
  p->netB = FirstNet(*fill);
  if (m.cls == kDrcNone) return 0;
  const int merged = DrcRec_CopperAppend(p, mode == 1);
  if (merged) {
    DrcNet_WriteBackPad(pad, p->kindA, p->netA);
    DrcNet_WriteBackFill(fill, p->kindB, p->netB);
  }
  return merged;
}

int DrcPlain_PadFill(DrcFlashRec* pad, DrcFillPiece* fill, DrcPairRec* p) {
  const DrcPadView v = DrcPad_Shape(*pad, kDrcPadClearHalves | kDrcPadNoSquareDefault);
  if (DrcPad_IsHole(v) && !UseHoleClearance(p, {RuleClearance(*p, 51, 115), 40})) return 0;
  const int cls = PadFillClass(PadFillWalk(v.shape, fill, p), v, *pad, *p);
  p->errorClass = static_cast<int16_t>(cls);
  p->netA = pad->net;
  p->netB = FirstNet(*fill);
  if (cls != kDrcNone) DrcErr_Add(p);
  return 0;
}

int DrcPlain_PadLine(DrcFlashRec* pad, DRCLA* line, DrcPairRec* p) {
  const DrcPadView v = DrcPad_Shape(*pad, 0);
  if (DrcPad_IsHole(v) && !UseHoleClearance(p, {RuleClearance(*p, 33, 115), 36})) return 0;
  return PlainPadLinePair(pad, v, line, p);
}

int DrcPlain_PadText(DrcFlashRec* pad, DRCLA* line, DrcPairRec* p, int onWiring) {
  const DrcPadView v = DrcPad_Shape(*pad, 0);
  if (DrcPad_IsHole(v)) {
    const HoleClr h = onWiring ? HoleClr{DrcHoleClr_GetHoleText(), 23} : HoleClr{RuleClearance(*p, 65, 115), 32};
    if (h.clearance == -1) return 0;
    // Another negative value leaves the check's own clearance in force.
    if (h.clearance >= 0) p->clearance = h.clearance;
    DrcPair_CheckNo(*p) = h.checkNo;
  }
  return PlainPadLinePair(pad, v, line, p);
}
