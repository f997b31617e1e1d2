// Check primitives for the tests of the design rule check.
#pragma once
#include "core/base/check/drc_records.h"

namespace drc_test {

inline DRCLA Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DRCLA d{};
  d.kind = kDrclaLine;
  d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2;
  d.dx = x2 - x1, d.dy = y2 - y1;
  return d;
}

// Counter-clockwise from (x1, y1) to (x2, y2) about (cx, cy).
inline DRCLA Arc(int32_t cx, int32_t cy, int32_t r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DRCLA d = Line(x1, y1, x2, y2);
  d.flags = kDrclaFlagArc;
  d.kind = kDrclaArc;
  d.dx = cx, d.dy = cy, d.length = r;
  return d;
}

}  // namespace drc_test
