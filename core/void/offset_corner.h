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

OffsetCornerResult OffsetCornerLineLine(Heiro* h, int32_t i, int32_t u, int32_t e, double limit);
Heiro* OffsetCornerArcLine(Heiro* h, int32_t i, int32_t u, int32_t e, double limit);
Heiro* OffsetCornerLineArc(Heiro* h, int32_t i, int32_t u, int32_t e, double limit);
Heiro* OffsetCornerArcArc(Heiro* h, int32_t i, int32_t u, int32_t e, double limit);
// The lone arc vertex scaled about its centre onto its offset circle.
void OffsetFullCircle(Heiro* h, int32_t i);
