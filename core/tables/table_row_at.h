// Row k of a table page by its place (row 0 first), for writers that fill
// whole rows whatever number they held.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

// The row at data offset rowsOffset + k x rowBytes of the page whose header is
// 'page'; null when k is negative or the page does not hold that row whole.
QNT_API void* TBL_PageRowAt(void* page, uint32_t rowsOffset, uint32_t rowBytes, int32_t k);
