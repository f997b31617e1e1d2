// The pad shape that the clearance kernel measures for a pad record of the
// design rule check: the pad's copper from its aperture row, or its drill hole
// when the pad is a hole record, a clearance pad measured by its hole, or a
// pad whose drill is larger than its copper.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"

struct DrcFlashRec;

// How the recorders differ in building the shape (bits, combined).
enum : unsigned {
  kDrcPadFirstOfPair = 1,      // a hole record is a circle (form 1), not a hole circle
  kDrcPadClearAsHole = 2,      // a clearance pad (class 0x10) is measured by its hole
  kDrcPadEitherAxis = 4,       // the drill is larger when it is in either axis (a half height 0 as the half width)
  kDrcPadClearHalves = 8,      // a clearance pad keeps its copper form with the hole's half sizes
  kDrcPadNoSquareDefault = 16, // a square aperture without a height stays 0 high
};

struct DrcPadView {
  DrcPadShape shape;
  uint16_t padClass;  // kind-word class bits; 0x30 when the pad is measured by its hole
};

inline bool DrcPad_IsHole(const DrcPadView& v) { return v.padClass == 0x30; }

// The shape of 'pad' under 'rules' (kDrcPad... bits), from the open design's
// aperture table. A missing aperture is a circle of size 0.
DrcPadView DrcPad_Shape(const DrcFlashRec& pad, unsigned rules);
// The copper ring around the drill of a clearance pad: the smaller of the
// aperture's half width less the hole's half width and the same in y (an
// outer height 0 counting as the outer width).
int32_t DrcPad_RingWidth(const DrcFlashRec& pad);
