// Signal strings point by point: the n-th string of a page, the drawn
// neighbours of a point (fillet-aware), cutting a string short, the branch
// test, the rectangle of a selected chain and the 45-degree angle lock.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid_object.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// String n of a string page (deleted ones counted), or null when n is at or
// beyond the page's count. Valid until the page is deleted (string pages never
// grow).
QNT_API void* DDM_GetSigStringData(DDMContext* ctx, void* page, int32_t n);

// The start of the drawn segment that ends at point i: point i-1 itself, or
// at a fillet corner the tangent point on i's side; (0, 0) when there is none.
QNT_API FmtXY SIG_GetPrevPoint(DDMContext* ctx, const void* string, int32_t i);
// As SIG_GetPrevPoint, but a fillet before point i is taken into the segment
// (the tangent point on the far side).
QNT_API FmtXY SIG_GetPrevPoint_forLinChain(DDMContext* ctx, const void* string, int32_t i);
// The end of the drawn segment that starts at point i; (0, 0) when none.
QNT_API FmtXY SIG_GetNextPoint(DDMContext* ctx, const void* string, int32_t i);
QNT_API FmtXY SIG_GetNextPoint_forLinChain(DDMContext* ctx, const void* string, int32_t i);

// {left, top, right, bottom} of everything the selection's first group names
// (rats, vias, string segments and, with the flag, their tapers). 1, or 0 for
// an empty selection or a missing page (the rectangle as far as it got).
QNT_API int DDM_Sig_GetChaineMinMax(DDMContext* ctx, SelectObj* sel, int withTapers, LtrbRect* out);

// Q snapped to the grid (the design's object, SYS_GetGridBlock) and locked to one of eight directions from P (code 0
// = +x, counted in 45-degree steps towards +y); returns the code.
QNT_API int16_t SIG_GetRoundLock(const GrdObject* grid, FmtXY p, FmtXY* q);
// Moves corner C so that A-C and C-B both follow the angle lock; may exchange
// A and B in the caller's variables. 1, or 0 when no such corner is found (C
// is then unchanged, except where the two locked lines were intersected).
QNT_API int SIG_GetRoundLock_3p(const GrdObject* grid, FmtXY* a, FmtXY* c, FmtXY* b);
