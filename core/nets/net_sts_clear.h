// Clearing status bits of every net group of the design.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Clears the bits in the status of every net group of the root's net list.
QNT_API void DDM_NetStsClear(DDMContext* ctx, uint32_t bits);
