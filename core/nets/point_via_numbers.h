// The via rows of the pins and signal vias exactly at a routing point: whether
// they have a pad on a level, and, with defined vias, their generated rows
// derived again once a line ends on them at a level. Also run by the
// concurrent-design apply thread: nothing here keeps state between calls.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Result of DDM_SigPlace_PntViaNoUpdate when a pin at the point lacks a pad.
inline constexpr int kPntViaNoPinLacksPad = -51;

// The pin update, then (with viaFlag) the via update; -51 when the pin
// update gives 1, else 0 (a failed via update shows its message first).
QNT_API int DDM_SigPlace_PntViaNoUpdate(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level,
                                        int32_t* pinElement, int32_t* viaElement, int viaFlag);
// Every present pin figure record exactly at the point whose row is not of
// set mode 4xx: one of the net on a generated row gets its row derived again
// (reported, part pin kept equal); a failure there shows its message and
// gives 0. Any such pin gives 1 at once when the level has no via layer, or
// when it has no net, its row's set mode is 3xx and it has no pad on the
// level. 0 after all pins.
QNT_API int DDM_SigPlace_PinViaNoUpdate(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level,
                                        int32_t* pinElement);
// Every signal via exactly at the point (not deleted, not marked 0x4, row not
// of set mode 3xx or 4xx): a user row ends the walk with 0; one of the net
// gets its generated row derived again and reported. 1 when a derivation
// failed, else 0.
QNT_API int DDM_SigPlace_SigViaNoUpdate(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level,
                                        int32_t* viaElement);
// 1 when a present pin of the net exactly at the point (a pin without net
// whose row is of set mode 3xx counts too) has no pad on the level.
QNT_API int DDM_SigPlace_PinPadLackCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level);
// 1 when a live signal via of the net exactly at the point has a pad on the
// level.
QNT_API int DDM_SigPlace_ViaPadOnLevelCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level);
