// Grids: the input grid every clicked point snaps to, the origins that every
// shown coordinate is relative to, and the display grid's settings, all read
// from the grid object the caller gives: the one of the design it works on
// (SYS_GetGridBlock). Without a grid object (or where the object holds an
// index out of range) every function answers with the fallback given with it.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid_object.h"
#include "core/qnt_api.h"

// Current group number; -1 without object.
QNT_API int GRD_GetCurrentGridGroupNo(const GrdObject* obj);
// Stores the current group (0-7); 1, or 0 (nothing stored) out of range.
QNT_API int GRD_SetCurrentGridGroupNo(GrdObject* obj, int group);
// Group 0-7, or null.
QNT_API GrdGroup* GRD_GetInpGridGroup(GrdObject* obj, int group);
// A group's origin; (0, 0) without object.
QNT_API FmtXY GRD_GetGenten(const GrdObject* obj, int group);
// Stores a group's origin and returns the previous one; (0, 0) and nothing
// stored without object.
QNT_API FmtXY GRD_SetGenten(GrdObject* obj, int group, int32_t x, int32_t y);
// The current group's origin, and its absolute-value origin; (0, 0) without.
QNT_API FmtXY GRD_GetCurrentGenten(const GrdObject* obj);
QNT_API FmtXY GRD_GetCurrentAbsGenten(const GrdObject* obj);
// 'A' + the current group's letter index; '@' without object.
QNT_API int GRD_GetCurrentGridGroupChar(const GrdObject* obj);
// The current group's active slot (0-4); -1 without object.
QNT_API int GRD_GetCurrentCrrInpGridNo(const GrdObject* obj);
// The active input grid's number; -1 without object.
QNT_API int GRD_GetCurrentInpGridNo(const GrdObject* obj);
// The active input grid's pitch; (0, 0) without object.
QNT_API FmtXY GRD_GetCurrentInpPitch(const GrdObject* obj);
// Input grid n and display grid n (0-15), or null.
QNT_API GrdInpGrid* GRD_GetInpGrid(GrdObject* obj, int n);
QNT_API GrdDspGrid* GRD_GetDspGrid(GrdObject* obj, int n);
// The current display grid's number (-1 without), name (null without) and
// main pitch ((0, 0) without).
QNT_API int GRD_GetCurrentDspGridNo(const GrdObject* obj);
QNT_API const char* GRD_GetCurrentDspGridName(const GrdObject* obj);
QNT_API FmtXY GRD_GetCurrentDspPitch(const GrdObject* obj);
// Copies the current display grid's non-empty sub-grid points, in order, into
// out (room for 8) and returns their count; -1 without object.
QNT_API int GRD_GetCurrentDspSubPoints(const GrdObject* obj, FmtXY* out);
// The automatic sub-grid flag (the style word's tens digit); 0 without object.
QNT_API int GRD_GetCurrentDspAutoSub(const GrdObject* obj);

// Absolute and logical (relative to the current origin) points; (0, 0) or an
// all-zero box without object.
QNT_API FmtXY GRD_Conv2LogicalPoint(const GrdObject* obj, int32_t x, int32_t y);
QNT_API FmtXY GRD_Conv2AbsolutePoint(const GrdObject* obj, int32_t x, int32_t y);
// box = {x1, y1, x2, y2} less the current origin.
QNT_API void GRD_Conv2LogicalRect(const GrdObject* obj, int32_t box[4], int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The point snapped to the active input grid, whose lattice is anchored at the
// current origin (halves away from zero); (0, 0) without object. An axis whose
// pitch is not positive (or a group without a valid active grid) is not snapped.
QNT_API FmtXY GRD_RoundInGrid(const GrdObject* obj, int32_t x, int32_t y);

// The display limits of the main grid and the sub-grid (0 until set).
QNT_API void SetDspMainGrdLimit(double limit);
QNT_API void SetDspSubGrdLimit(double limit);
