// Building QN-form part data: a placed part's record with its body and
// pad-area corners, its pin page from the shape's pads, the extents of a
// shape, the repaint box of a part being placed, and the expansion of a shape
// straight into board figure data.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// A rectangle computed here starts empty: min 0x7FFFFFFF, max 0x80000000.
inline constexpr MinMaxRect kPdpEmptyRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
// Half pad size where a via has no size in an axis.
inline constexpr int32_t kPdpDefaultHalfPad = 50000;

// Fills the part record (head 0, names, placement, shape key, corners); the
// element number is left to the caller. Returns the part page.
QNT_API DataPH* PDP_MakeQnSymbolData(DDMContext* ctx, DataPH* part, DataPH* shape, const char* partName,
                                     const char* assignName, int32_t x, int32_t y, PlaceFlags placement,
                                     int16_t side);
// The body and pad-area corners of a part from its shape's extents, its
// placement word and its point.
QNT_API void PDP_ReCalcSymbolCorners(DDMContext* ctx, SymbolRec* part);
// The part's pin page from the shape's pads, placed, with element numbers in
// pad order; null when the shape has no pad page.
QNT_API DataPH* PDP_MakeQnSymbolViaData(DDMContext* ctx, DataPH* part, DataPH* shape, int32_t x, int32_t y,
                                        PlaceFlags placement);
// The box of the shape's body corners placed, as {min x, max y, max x, min y}.
QNT_API LtrbRect* PDP_GetQnSymbolRepaintRect(LtrbRect* out, DataPH* shape, int32_t x, int32_t y,
                                             PlaceFlags placement);
// Copies the shape's lines, arcs, texts, pads and planes into free board data.
QNT_API DataPH* PDP_MakeQnSymbolDataInFig(DDMContext* ctx, DataPH* shape, int32_t x, int32_t y, PlaceFlags placement);
// Extents of a shape (empty when it has nothing).
QNT_API MinMaxRect* PDP_ReCalcShpDataMinMax(MinMaxRect* out, DDMContext* ctx, int32_t shapeKey);
// Pad area: pads, and the lines, arcs and planes on 'level' or of a pin; the
// 1 mm square about the origin when that is empty.
QNT_API MinMaxRect* PDP_ReCalcShpDataViaMinMax(MinMaxRect* out, DDMContext* ctx, int32_t shapeKey, int32_t level);
// Extents from the pages an index page lists.
QNT_API MinMaxRect* PDP_ReCalcShapeMinMax(MinMaxRect* out, DDMContext* ctx, FmtSymShape* index);
