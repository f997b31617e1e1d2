// Whether a part's pin carries a status bit (the surface-mount bit 0x4000).
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

// 1 when a live pin of the part (pin pages with key 4 = partKey) with that
// pin number has any bit of the mask in its status; a page without records
// ends the walk.
QNT_API int IsThisSMDPin(int32_t pinNo, uint32_t mask, int32_t partKey);
