// Catches of a signal line (a segment of a signal string) or a rats line
// under a point. Each walks the net scan with the condition's cursor and
// returns a one-entry list (data page, record, hit segment for a string, net
// group as owner) or null. Held nets and hidden levels are never caught
// (route change excepted for levels); deleted and in-use records neither.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelCondition;
struct SelectObj;

// Rats lines only; locked nets caught.
QNT_API SelectObj* DDM_NetRatsCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                    int32_t ry);
// Rats and straight segments; a hit in a locked net beeps and is refused.
QNT_API SelectObj* DDM_NetLineOrRatsCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                          int32_t ry);
// As DDM_NetLineOrRatsCatch, and a refused hit sets *locked (never cleared).
QNT_API SelectObj* DDM_NetLineOrRatsCatchRetLock(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y,
                                                 int32_t rx, int32_t ry, int32_t* locked);
// As DDM_NetLineOrRatsCatch with locked nets caught silently.
QNT_API SelectObj* DDM_NetLineOrRatsCatch_WithLock(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y,
                                                   int32_t rx, int32_t ry);
// Straight segments of the filter's net (1 or more) on the filter's level
// (above 0); locked nets refused with a beep. *net: the last net entered;
// *level: the level of the last hit string, refused or not.
QNT_API SelectObj* DDM_NetLineOrRatsCatch_forCDelChain(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y,
                                                       int32_t rx, int32_t ry, int32_t* net, int16_t* level);
// Rats and fillet-aware segments of the filter's net, strings on the filter's
// level; locked nets refused with a beep (_WithLock: caught silently).
QNT_API SelectObj* DDM_NetLineOrRatsCatch2(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                           int32_t ry);
QNT_API SelectObj* DDM_NetLineOrRatsCatch2_WithLock(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y,
                                                    int32_t rx, int32_t ry);
// Selected rats (0x40000000) of the filter's net hit at (x, y) whose ends are
// (x, y) and (x2, y2) in either order; hidden levels and the rats display
// are not consulted. *net: the last net entered.
QNT_API SelectObj* DDM_NetLineOrRatsCatch2_forRouteChange(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y,
                                                          int32_t x2, int32_t y2, int32_t rx, int32_t ry,
                                                          int32_t* net);
// Rats and fillet-aware segments of every net except the filter's, strings
// on the filter's level; locked nets caught.
QNT_API SelectObj* DDM_NetLineOrRatsCatch3(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                           int32_t ry);
// Fillet-aware segments of every net except the filter's; with a level
// filter, strings on that level or (exactLevel 0) on a level of the same
// layer and data type, whose level is then stored in *level.
QNT_API SelectObj* DDM_NetLineCatch_SkipLevel(DDMContext* ctx, SelCondition* cond, int16_t* level, int32_t x,
                                              int32_t y, int32_t rx, int32_t ry, int exactLevel);
