// What of a net lies near a point: a pin or signal via with a pad on a
// level, the end of a rats line, any pin or via. "Near" is closer than 100
// design units. Every test reads only; none keeps state between calls.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Results of DDM_PointPinViaCheck.
inline constexpr int kPointPinHit = 51;
inline constexpr int kPointViaHit = 52;

// 1 when via row viaNo has a pad on the level: the level's via-layer index
// is above 0 and the row's aperture there is above 0. 0 otherwise, also for
// a missing table or row.
QNT_API int DDM_ViaRowPadOnLevel(DDMContext* ctx, int32_t viaNo, int16_t level);

// 1 when a pin of the first net group with that number lies near the point
// with a pad on the level. A live pin reference naming no pin ends the test
// with 0.
QNT_API int DDM_PointPinPadCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level);
// 1 when a live signal via of the first net group with that number lies near
// the point with a pad on the level.
QNT_API int DDM_PointViaPadCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level);
// kPointPinHit when DDM_PointPinPadCheck hits, else kPointViaHit when
// DDM_PointViaPadCheck does, else 0.
QNT_API int DDM_PointPinViaCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level);

// 1 when a live rats line of the first net group with that number has an end
// near the point; rats marked in use (status 0x4) count only with
// includeMarked. The level is not read.
QNT_API int DDM_RatsPointExistCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level,
                                    int includeMarked);
// The same test over every net group with that number.
QNT_API int DDM_SigPlace_RatsPointCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level,
                                        int includeMarked);
// 1 when a pin or a signal via of the net lies near the point (the searches
// of near_pin_via.h).
QNT_API int DDM_ViaPinExistCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y);
