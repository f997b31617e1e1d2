// Lines in coefficient form (a·x + b·y + c = 0), points along a direction and
// directions of vectors.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// The line through two points in normal form: a horizontal line is
// (0, 1, c), a vertical one (1, 0, c), any other has a >= 0 and is not scaled.
// Returns 0 with (0, 0, 0) when the points coincide, else 1.
QNT_API int Chokusen(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double* a, double* b, double* c);
// The line through p perpendicular to the segment; 0 (and a zero line) when
// the segment has no length.
QNT_API int ChokkouSen(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double* a,
                       double* b, double* c);
QNT_API int ChokkouSenF(double px, double py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double* a, double* b,
                        double* c);
// The line through p parallel to the segment; 0 when it has no length.
QNT_API int HeikouSen(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double* a, double* b,
                      double* c);

// The point at distance d from point 1 toward point 2 (d may be negative or
// beyond point 2), rounded. Equal points give point 1.
QNT_API FmtXY XYfromPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d);
// The same point unrounded, written to out[0], out[1]; returns out.
QNT_API double* XYfromPointF(double out[2], int32_t x1, int32_t y1, int32_t x2, int32_t y2, double d);
// The point at distance d from (x, y) in the direction given in degrees.
QNT_API FmtXY XYDistAngle(int32_t x, int32_t y, int32_t d, double degrees);
// (bx, by) plus (or, per axis whose flag is set, minus) (vx, vy)·n/m, rounded.
// A zero denominator gives the base point.
QNT_API FmtXY Get_SimilarPoint(int flag_x, int flag_y, int32_t vx, int32_t vy, int32_t n, int32_t m, int32_t bx,
                               int32_t by);

// Direction of the vector from point 1 to point 2 in degrees [0, 360); a zero
// vector gives 0. AngleDirection is the same function.
QNT_API double GetAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
QNT_API double AngleDirection(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// 16-direction code: 0 right, 4 up, 8 left, 12 down, even codes the exact
// eight directions, odd codes the sectors between them. Vectors shorter than
// 100 units across an axis count as that axis.
QNT_API int Get_AngleCode16(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
