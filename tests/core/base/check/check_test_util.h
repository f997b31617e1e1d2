// Builders of check records for the clearance check tests.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"

inline DrcPadShape Pad(int16_t shape, int32_t u, int32_t v, int32_t x, int32_t y) {
  return DrcPadShape{shape, u, v, x, y};
}
inline DrcPadShape Round(int32_t r, int32_t x, int32_t y) { return Pad(kPadRound, r, 0, x, y); }

// A pair record with clearance C and tolerance T and no finding yet.
inline DrcCheckResult Result(int32_t c, int32_t t = 0) {
  DrcCheckResult r{};
  r.clearance = c;
  r.tolerance = t;
  r.distance = INT32_MAX;
  return r;
}

inline DRCLA Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, uint16_t aperture = 0,
                  int32_t table = 1) {
  DRCLA l{};
  l.kind = kDrclaLine;
  l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
  l.dx = x2 - x1, l.dy = y2 - y1;
  l.width = width;
  l.aperture = aperture;
  l.lineTable = table;
  l.net = l.logicalNet = -1;
  l.pin = -1;
  return l;
}

// Counterclockwise from (x1, y1) to (x2, y2) about (cx, cy).
inline DRCLA Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r, int32_t width,
                 uint16_t aperture = 0) {
  DRCLA a = Line(x1, y1, x2, y2, width, aperture);
  a.kind = kDrclaArc;
  a.flags = kDrclaFlagArc;
  a.dx = cx, a.dy = cy;
  a.length = r;
  return a;
}
