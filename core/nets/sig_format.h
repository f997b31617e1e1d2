// Building signal records in caller-owned buffers before they are registered:
// strings from bare points or from edited copies of their points, vias, rats,
// pin references and tapers. The formatters trust the caller's buffers and
// counts (a string buffer holds 54 + 26 x capacity bytes).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/base/records/sig_point.h"
#include "core/qnt_api.h"

// A new string of 'used' points from bare points (at least capacity of them),
// kinds first/line, with fresh element numbers: the string's first, then one
// per point slot in order. Returns 1.
QNT_API int DDM_MakeFmtSigLine(DDMContext* ctx, int32_t lineNo, int16_t level, int32_t physNet, int32_t lgpin,
                               int32_t capacity, int32_t used, const FmtXY* points, void* out);
// Rebuilds a string from capacity existing points: straight lengths are
// recomputed, straight and fillet marks cleared, other kinds copied as they
// are. The string's element number is left as the out buffer held it.
QNT_API int DDM_MakeFmtSigLine2(DDMContext* ctx, int32_t lineNo, int16_t level, int32_t physNet, int32_t lgpin,
                                int32_t capacity, int32_t used, const SigPoint* points, void* out);
// As DDM_MakeFmtSigLine2, keeping the marks of straight and fillet points
// that are in 'mask'.
QNT_API int DDM_MakeFmtSigLine3(DDMContext* ctx, int32_t lineNo, int16_t level, int32_t physNet, int32_t lgpin,
                                int32_t capacity, int32_t used, const SigPoint* points, uint16_t mask, void* out);
// As DDM_MakeFmtSigLine2, then drops every taper link and the taper marks
// 0x200 and 0x400 of the used points.
QNT_API int DDM_MakeFmtSigLine4(DDMContext* ctx, int32_t lineNo, int16_t level, int32_t physNet, int32_t lgpin,
                                int32_t capacity, int32_t used, const SigPoint* points, void* out);
// A via record (element number 0: the caller requests and stores it).
QNT_API void DDM_MakeFmtSigVia(DDMContext* ctx, int32_t viaNo, int32_t physNet, int32_t lgpin, int32_t x, int32_t y,
                               void* out);
// A rats record, lgpin the smaller end value; the element number is not
// written. Returns the record's length (46).
QNT_API int DDM_MakeFmtRats(DDMContext* ctx, int16_t level, int32_t lineNo, int32_t x1, int32_t y1, int32_t x2,
                            int32_t y2, int32_t end1, int32_t end2, void* out);
// A pin reference; its slot index words are written by DDM_RegistorPinRef.
// Returns out.
QNT_API void* DDM_MakeFmtPinRef(void* out, DDMContext* ctx, DAMPageNo partPage, int32_t pinIndex, int32_t physNet);
// A taper record, fields in record order; the element number is not written.
QNT_API void DDM_MakeFmtSigTaper(DDMContext* ctx, int16_t level, int32_t lineNo, int32_t setting1, int32_t setting2,
                                 int32_t reserved22, int32_t farX, int32_t farY, int32_t padX, int32_t padY,
                                 int32_t x3, int32_t y3, int32_t reserved50, int32_t halfLineWidth, int32_t cx,
                                 int32_t cy, int32_t halfPadWidth, uint32_t status, void* out);
// The rectangle of the drawn string (fillet arcs and chamfer cuts included);
// {INT_MAX, INT_MAX, INT_MIN, INT_MIN} for fewer than two points. Returns out.
QNT_API MinMaxRect* DDM_GetStringMinMax(MinMaxRect* out, DDMContext* ctx, const void* string);
