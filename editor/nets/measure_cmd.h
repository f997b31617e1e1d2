// The distance and angle measurements: points picked one after another, the
// result shown in the command's option panel. The handlers are declared in
// nets_commands.h; the arithmetic is offered here for the tests.
#pragma once
#include <cstdint>

// The straight distance between two design points in millimetres (rounded
// to the nearest design unit first).
double Measure_DistanceMm(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The direction from (ax, ay) to (bx, by) in degrees, in [0, 360).
double MeasureDirAngle(int32_t ax, int32_t ay, int32_t bx, int32_t by);
// The counter-clockwise sweep at vertex v from the leg to s to the leg to e,
// in degrees, in [0, 360).
double Measure_AngleDeg(const int32_t s[2], const int32_t v[2], const int32_t e[2]);
