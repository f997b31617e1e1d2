// Pad shapes of the design rule check's recorders, built in the order the
// recorders need: a hole record, the aperture's copper, the drill larger than
// the copper, and the hole size of a clearance pad.
#include "editor/drc/drc_pad_shape.h"

#include <algorithm>

#include "core/tables/aperture_table.h"
#include "editor/drc/drc_recorders_internal.h"
#include "editor/drc/drc_shapes.h"

namespace {

// The pad's aperture in the design under check.
const TszTblRec* ApertureRow(const DrcFlashRec& pad) {
  return pad.aperture >= 1 ? TSZ_Get_TszTblRec(TSZ_Of(DrcRec_Design()), pad.aperture) : nullptr;
}

// The drill as a pad: an oblong when it is not round, else 'roundForm'.
DrcPadShape HoleShape(const DrcFlashRec& pad, int16_t roundForm) {
  const int32_t hw = pad.holeX / 2, hh = pad.holeY / 2;
  return {hh > 0 && hh != hw ? kPadOblong : roundForm, hw, hh, pad.x, pad.y};
}

DrcPadShape CopperShape(const DrcFlashRec& pad, unsigned rules) {
  DrcPadShape s{kPadRound, 0, 0, pad.x, pad.y};
  const TszTblRec* ap = ApertureRow(pad);
  if (!ap) return s;
  const int32_t hw = ap->outX / 2, hh = ap->outY / 2;
  const uint16_t code = TSZ_Get_ShpCode(ap);
  if (code > kDrcMaxApertureShape) return s;
  if (code % 2 == 0) {
    s.shape = hh < 1 || hh == hw ? kPadRound : kPadOblong;
    s.u = hw, s.v = hh;
  } else {
    s.shape = kPadRect;
    s.u = hw, s.v = hh == 0 && !(rules & kDrcPadNoSquareDefault) ? hw : hh;
  }
  return s;
}

}  // namespace

DrcPadView DrcPad_Shape(const DrcFlashRec& pad, unsigned rules) {
  const uint16_t cls = pad.kindWord & kDrcFlashClassMask;
  if (cls == kDrcFlashHoleRec || ((rules & kDrcPadClearAsHole) && cls == kDrcFlashClass3))
    return {HoleShape(pad, (rules & kDrcPadFirstOfPair) ? kPadRound : kPadHole), kDrcFlashHoleRec};
  DrcPadShape s = CopperShape(pad, rules);
  const int32_t holeW = pad.holeX / 2, holeH = pad.holeY / 2;
  const bool larger = (rules & kDrcPadEitherAxis) ? s.u < holeW || (s.v == 0 ? s.u : s.v) < holeH
                                                  : s.u < holeW && s.v < holeH;
  if (larger) return {HoleShape(pad, kPadHole), kDrcFlashHoleRec};
  if (cls == kDrcFlashClass3 && (rules & kDrcPadClearHalves)) {
    s.u = holeW, s.v = holeH;
    if (holeH > 0 && holeH != holeW) s.shape = kPadOblong;
  }
  return {s, cls};
}

int32_t DrcPad_RingWidth(const DrcFlashRec& pad) {
  const TszTblRec* ap = ApertureRow(pad);
  const int32_t outX = ap ? ap->outX : 0, outY = ap ? (ap->outY == 0 ? ap->outX : ap->outY) : 0;
  return std::min(outX / 2 - pad.holeX / 2, outY / 2 - pad.holeY / 2);
}
