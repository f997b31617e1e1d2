// Lines and fill pieces for the tests of the line and fill checks: level 1,
// the fixture's 0.2 mm line width, no nets unless given.
#pragma once
#include <cmath>

#include "editor/drc/drc_shapes.h"
#include "tests/core/editops/rt_board.h"
#include "tests/editor/drc/drc_prims.h"

namespace drc_test {

inline DRCLA Wire(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width = rt_board::kLineWidth) {
  DRCLA d = Line(x1, y1, x2, y2);
  d.length = static_cast<int32_t>(std::lround(std::hypot(double(x2 - x1), double(y2 - y1))));
  d.width = width;
  d.level = 1;
  d.lineTable = 1;
  d.net = d.logicalNet = -1;
  d.pin = -1;
  return d;
}

// A square fill piece (outline of 0.2 mm lines) of a part (0 none) and a net.
inline DrcFillPiece Piece(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t part, int32_t net = -1) {
  DrcFillPiece p;
  p.prims = {Wire(x0, y0, x1, y0), Wire(x1, y0, x1, y1), Wire(x1, y1, x0, y1), Wire(x0, y1, x0, y0)};
  for (DRCLA& d : p.prims) d.part = part, d.net = net;
  p.prims.back().flags |= kDrclaFlagLastEdge;
  p.secondCount = 3;
  p.level = 1;
  p.part = part;
  return p;
}

}  // namespace drc_test
