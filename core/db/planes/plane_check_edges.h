// A plane's outlines as polygon edges for the clearance checks: one edge per
// straight side or arc, absolute coordinates, with the fill's level, nets and
// plane-line carried on every edge.
#pragma once
#include <cstdint>

#include "core/db/planes/plane_record.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Edge flags (an arc edge also carries the straight edge's marker bits).
inline constexpr int32_t kPolyEdgeLine = 0x2008;
inline constexpr int32_t kPolyEdgeArc = 0x2088;
inline constexpr int32_t kPolyEdgeArcBit = 0x80;
inline constexpr int32_t kPolyEdgeHalfTurn = 0x40;  // the arc turns 180 degrees or more
inline constexpr int32_t kPolyEdgeHole = 0x100;
inline constexpr int32_t kPolyEdgeLast = 0x200;       // last edge of its outline
inline constexpr int32_t kPolyEdgeSwapped = 0x1000;  // ends exchanged against the outline's direction

struct DrcPolyEdge {
  int32_t flags;
  int16_t zero;
  int32_t x1, y1, x2, y2;
  int32_t dx, dy;  // straight: end minus start; arc: the centre
  int32_t length;  // straight: its length; arc: the radius
  int16_t level;
  int32_t lineNo;  // plane-line
  int32_t phNet;   // -1 none
  int32_t marker;
  int16_t minusOne;
  int32_t net;
};

// Writes the edges of the contour whose head is given into out (the caller
// sizes it for the contour's sides): straight sides with their ends ordered
// (smaller x, then smaller y, first) unless keepDirection; arcs counter-
// clockwise from start to end, a clockwise one flagged as swapped. The last
// edge written is flagged as the outline's last. *records advances by the
// contour's records and its head, *edges by the edges written. Returns the
// position after the last edge.
QNT_API DrcPolyEdge* drcSetOnePolygonToQN(plat::Hwnd owner, DrcPolyEdge* out, int hole, int32_t marker,
                                          int16_t level, int32_t phNet, int32_t net, const PzbRec* head,
                                          int32_t* records, int32_t* edges, int keepDirection, int32_t lineNo);
