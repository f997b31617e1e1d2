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

// How corners on the outer side of their turn are joined.
enum class OffsetJoin {
  // Mitred and cut at the limit; curves that do not meet are bridged
  // straight between V's feet on them.
  kMitre,
  // A corner whose meeting point lies further than |e| from V is joined by
  // an arc of radius |e| about V, from V's foot on the incoming curve to
  // its foot on the outgoing one; curves that do not meet are bridged
  // straight.
  kRound,
  // kRound, and curves that do not meet are joined by that arc too: what a
  // round line of half width |e| draws along the outline.
  kRoundAll,
};

OffsetCornerResult OffsetCornerLineLine(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, OffsetJoin join);
Heiro* OffsetCornerArcLine(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, OffsetJoin join);
Heiro* OffsetCornerLineArc(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, OffsetJoin join);
Heiro* OffsetCornerArcArc(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, OffsetJoin join);
// Grown round, an arc the offset shrinks to nothing (kOffsetCollapsed)
// leaves only the disks about its points: its ends' round joints, of radius
// |e| about them, meet where those circles cross beyond the arc (its centre
// when the radius is |e|). True with the point in *at when vertex i of h is
// such an arc (under half a turn).
bool OffsetArcCollapses(const Heiro* h, int32_t i, int32_t e, double oradius, FmtXY* at);
// The corner at vertex i where it or the vertex u before it is a collapsed
// arc: a round joint about V between its feet (a collapsed arc's foot being
// its meeting point). deleteVertex when the corner turns the inner way:
// the collapsed arc is then dropped and the passes restart.
OffsetCornerResult OffsetCornerCollapsed(Heiro* h, int32_t i, int32_t u, int32_t e);
// The lone arc vertex scaled about its centre onto its offset circle.
void OffsetFullCircle(Heiro* h, int32_t i);
