// The inside-at-a-distance test's edge distances, for the tests.
#pragma once
#include <cstdint>

#include "core/void/heiro.h"

// The least distance between edge i of contour a and edge j of contour b:
// the exact one (long double), and the quick one (double) that passes over
// pairs beyond the least distance by more than the margin.
long double OffsetCheckEdgeDistance(const Heiro* a, int32_t i, const Heiro* b, int32_t j);
double OffsetCheckQuickDistance(const Heiro* a, int32_t i, const Heiro* b, int32_t j);
double OffsetCheckQuickMargin();
// Whether the edge test passes the pair over, before any distance, as
// surely further apart than CLEAR.
bool OffsetCheckSurelyClear(const Heiro* a, int32_t i, const Heiro* b, int32_t j, double clear);
