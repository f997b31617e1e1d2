// Display marks of the net display: a flag word of three bits picks marks
// that are set or cleared in the status words of the signal data and of the
// board's figure records, fills, pin figures and texts, for one net or all;
// the view's painters read them. Marks are this member's display state only:
// nothing is reported to the concurrent-design client.
//
// flag bit   signal records   figure records   fill page status
//   1          0x400            0x40000          -
//   2          0x4              0x20000000       0x2000
//   4          0x2              0x40000000       0x4000
// Texts take only bits 2 and 4, as figure marks.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Families of DDM_SigNetDataDisp_FlagSet's kinds word (-1: all).
inline constexpr uint32_t kNetDispSigVias = 0x1;
inline constexpr uint32_t kNetDispSigStrings = 0x2;  // with their tapers
inline constexpr uint32_t kNetDispFigVias = 0x10000;
inline constexpr uint32_t kNetDispFigLines = 0x20000;
inline constexpr uint32_t kNetDispPinFigures = 0x40000;
inline constexpr uint32_t kNetDispFills = 0x80000;

// Which records a step takes: type 1 those of logical net 'netNo', type 2 of
// physical net 'netNo', any other type every record.
struct NetDispFilter {
  int32_t type;
  int32_t netNo;
};
inline constexpr int32_t kNetDispLogical = 1;
inline constexpr int32_t kNetDispPhysical = 2;

// Sets (set not 0) or clears the marks of 'flags' on the matching records of
// the chosen families and grows the extent [*min, *max] (started afresh)
// over them. The number of records changed (0: nothing matched).
QNT_API int32_t DDM_SigNetDataDisp_FlagSet(DDMContext* ctx, int32_t netNo, int32_t type, uint32_t flags, int set,
                                           uint32_t kinds, FmtXY* min, FmtXY* max);
// Every live text of every level; the number changed.
QNT_API int32_t DDM_SigNetDataDisp_FlagSet_QnText(DDMContext* ctx, uint32_t flags, int set);
// Every live rats of every net; the number changed.
QNT_API int32_t DDM_SigNetDataDisp_FlagSet_SigRats(DDMContext* ctx, uint32_t flags, int set);

// The steps on one data page, each giving the number of records changed. The
// string and via steps filter by physical net only (type 2). A string point
// whose marks have bit 0 is left alone; a taper page of a point that is
// missing or empty makes the string step answer 0.
QNT_API int32_t dDM_SigNetDataDisp_FlagSet_SigLine(DDMContext* ctx, void* page, uint32_t mask, int set,
                                                   NetDispFilter filter, FmtXY* min, FmtXY* max);
QNT_API int32_t dDM_SigNetDataDisp_FlagSet_SigVia(DDMContext* ctx, void* page, uint32_t mask, int set,
                                                  NetDispFilter filter, FmtXY* min, FmtXY* max);
QNT_API int32_t dDM_SigNetDataDisp_FlagSet_QnVia(DDMContext* ctx, void* page, uint32_t mask, int set,
                                                 NetDispFilter filter, FmtXY* min, FmtXY* max);
QNT_API int32_t dDM_SigNetDataDisp_FlagSet_QnPin(DDMContext* ctx, void* page, uint32_t mask, int set,
                                                 NetDispFilter filter, FmtXY* min, FmtXY* max);
QNT_API int32_t dDM_SigNetDataDisp_FlagSet_QnLine(DDMContext* ctx, void* page, uint32_t mask, int set,
                                                  NetDispFilter filter, FmtXY* min, FmtXY* max);
// A fill page counts 1 when changed; a deleted fill (page status 0x8000) never.
QNT_API int32_t dDM_SigNetDataDisp_FlagSet_QnPln(DDMContext* ctx, void* page, uint32_t mask, int set,
                                                 NetDispFilter filter, FmtXY* min, FmtXY* max);
// Lowers min and raises max, each coordinate on its own, to take in (x, y).
QNT_API void dDM_MinMaxPointAdd(int32_t x, int32_t y, FmtXY* min, FmtXY* max);
