// The split's insertion of crossing points into a contour, all of them in
// one pass (the indexed path of HeiroSplitAtCrossings).
#pragma once
#include "core/base/geometry/geometry_types.h"
#include "core/void/heiro.h"

// The vertex the split inserts at P on the edge leaving EDGE: the edge's
// kind and arc, marked and flagged split.
HeiroVertex HeiroSplitVertex(const HeiroVertex& edge, FmtXY p);
// Inserts the N points at POINTS (in their order; BOX the box of them all)
// into H as inserting them one by one does: each into the
// first edge whose on-edge rule holds it, unless a vertex lies within 5
// units of it; the inserted vertex takes the edge's kind and arc, is marked
// and flagged split, and it and the vertex before it are updated. H comes
// out as those insertions leave it: vertices, derived data, box and slots.
// Null, H released, when memory runs out.
Heiro* HeiroInsertSplitPoints(Heiro* h, const FmtXY* points, int32_t n, const MinMaxRect& box);
