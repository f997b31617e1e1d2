// The plane module's operations on one plane page: allocation, record and
// side counts, side lengths, extents, and turning every contour
// counterclockwise.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// An empty plane page sized for the outline's N + 1 records and each
// island's Ni + 1 (key 1 level, key 3 net, status 0, count 0, area zero), its
// header; null when the page store cannot append one or a count is negative.
QNT_API DataPH* PZB_AllocNewDataArea(int16_t level, int32_t net, int32_t outlineN, int32_t islandCount,
                                     const int32_t* islandN);
// Every record of the page that is not a head.
QNT_API int32_t PZB_GetPntSuu(const DataPH* page);
// The sides (straight or arc) of all contours together.
QNT_API int32_t PZB_GetSideNum(const DataPH* page);
// The extent of every contour, islands included; the page is not changed.
// {0x7fffffff, 0x7fffffff, 0x80000000, 0x80000000} for a page without
// points. Returns rect.
QNT_API MinMaxRect* PZB_ReCalcArea(MinMaxRect* rect, const DataPH* page);

// The functions on one contour take its head; its N records must follow it.
// Rewrites the distance word of every point record. Returns 1.
QNT_API int PZB_ReCalcSideLength(PzbRec* head);
// 1 when the contour runs clockwise (negative area), else 0. A full circle
// is stored counterclockwise (its centre becomes 306) and gives 0.
QNT_API int PZB_IsClockwise(PzbRec* head);
// The same question without touching the page: 1 when the contour runs
// clockwise, a full circle included when it is stored clockwise (the one case
// PZB_IsClockwise settles by rewriting instead of reversing).
QNT_API int PZB_IsClockwiseOf(const PzbRec* head);
// Reverses the contour in place, keeping its closing and start records.
// Returns 1.
QNT_API int PZB_ReverseContour(PzbRec* head);
// Reverses every contour of the page that runs clockwise. Returns 1.
QNT_API int PZB_TurnRegular(DataPH* page);

// The extent of the outline alone (islands never count), every point placed
// by the part placement (a placed-part page's data, or null for none).
// Returns rect.
QNT_API MinMaxRect* PZB_GetMinMaxPoint_Placed(MinMaxRect* rect, DDMContext* ctx, const void* placement,
                                              const PzbRec* pageData);
