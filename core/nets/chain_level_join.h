// Whether a part pin joins two levels at a point, for the chain length: a
// pin not deleted standing exactly there whose via row has a pad on both.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// 1 when a pin figure record not deleted lies exactly at (x, y) and its via
// row has a pad on the via layers of both levels, else 0. For a pin of a part
// on the far side (status 0x8000) with a row below 1024 the swap levels are
// asked instead. Every placed part's pin pages are walked in list order.
QNT_API int DDM_ChainPinJoinsLevels(DDMContext* ctx, int32_t x, int32_t y, int16_t a, int16_t b);
