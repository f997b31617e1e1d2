// The physical net numbers present on the board, in the order the physical
// net display lists them: part pins, figure vias and signal vias of every
// level, then the signal lines, figure lines and fills of the levels the
// board check covers.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Appends every number of 0 or more as it is found (repeats kept).
QNT_API void DDM_PhysNetNumbers(DDMContext* ctx, std::vector<int32_t>* out);
