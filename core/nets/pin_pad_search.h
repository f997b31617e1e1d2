// The pin under a point on one level, for snapping a clicked point onto a
// pin: the placed parts' pin figure records in the order of the root's part
// list, each tested against its pad on the level.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// 1 and *at = the pin's position for the first pin figure record whose pad
// on the level holds (x, y) (a part on the other side has its through pins on
// the swap level): deleted parts and deleted pins are passed over,
// and with skipHeld so are the pins the running command holds (highlighted).
// 0 when none does or the level is 0 or below.
QNT_API int DDM_PinPadSearch(DDMContext* ctx, int16_t level, int skipHeld, int32_t x, int32_t y, FmtXY* at);
