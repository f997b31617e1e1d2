// The corner steps of the region offset, shared by its passes.
#pragma once
#include <cstdint>

#include "core/void/heiro.h"

// Result of a corner step: the working contour (moved when a joint was
// inserted), or null when memory ran out (the old one is then released).
struct OffsetCornerResult {
  Heiro* h;
  bool deleteVertex;  // line-line only: V must go and the passes restart
};

// With 'round', a corner on the outer side of its turn whose meeting point
// lies further than |e| from V is joined by an arc of radius |e| about V
// (from V's foot on the incoming curve to its foot on the outgoing one)
// instead of being mitred and cut at the limit; curves that do not meet are
// bridged straight between those feet as without it.
OffsetCornerResult OffsetCornerLineLine(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, bool round = false);
Heiro* OffsetCornerArcLine(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, bool round = false);
Heiro* OffsetCornerLineArc(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, bool round = false);
Heiro* OffsetCornerArcArc(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, bool round = false);
// The lone arc vertex scaled about its centre onto its offset circle.
void OffsetFullCircle(Heiro* h, int32_t i);
