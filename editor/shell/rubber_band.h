// The rubber band of the waiting request: the built-in figure of its type
// (bent line, line, box, three-point line) and its attached rubber list, as
// strokes in design units that the view draws in XOR.
//
// Drawing the same strokes twice removes them; the view keeps the shown flag
// (DrawRubberBand) so that showing or removing twice changes nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "editor/shell/din_request.h"

struct RubberStroke {
  enum Kind { kPolyline, kCircle, kArc } kind = kPolyline;
  uint32_t colour = 0xFFFFFF;  // Windows colour value
  bool dotted = false;
  std::vector<int32_t> points;  // polyline: x, y pairs (one path, so XOR shares its vertices)
  int32_t cx = 0, cy = 0, radius = 0;  // circle and arc
  int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;  // arc: counter-clockwise from -> to
};

// The strokes of the request's rubber band with rubber points p1 (base), p2
// (cursor) and p3 (bend), as if items points were entered.
std::vector<RubberStroke> RubberBandStrokes(const DinRequest* req, int items, int32_t x1, int32_t y1, int32_t x2,
                                            int32_t y2, int32_t x3, int32_t y3);

// Shows (state 1) or removes (0) the rubber band: 0 for a null request; the
// flag unchanged when it already equals state; otherwise the flag becomes
// state, draw gets the strokes once, and 1 is returned.
template <class Draw>
int DrawRubberBand(int32_t* shown_flag, const DinRequest* req, int items, int state, Draw&& draw) {
  if (!req) return 0;
  if ((state != 0) == (*shown_flag != 0)) return *shown_flag;
  *shown_flag = state != 0;
  draw(RubberBandStrokes(req, items, req->rubberBaseX, req->rubberBaseY, req->rubberCursorX, req->rubberCursorY,
                         req->rubberLockX, req->rubberLockY));
  return 1;
}
