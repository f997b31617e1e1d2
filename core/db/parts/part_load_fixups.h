// Load fix-ups of parts and shapes: angles of older files, the range of part
// angles, and repeated entries of the shape list.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Files up to this version keep angles in tenths of a degree.
inline constexpr int32_t kLastTenthDegreeVersion = 3030000;

// For a file of version 3030000 or older: multiplies the angle field (bits
// 8-31) of every live part placement, part record, shape text (once per
// shape, however many parts use it) and free text by 100. For every version:
// brings a part's angle into 0..360 degrees, its placement word with it.
// Returns 1.
QNT_API int FilLoad_SymRotCorrect(DDMContext* ctx, int32_t fileVersion);
// Empties every entry of the shape list that a later entry repeats, so the
// last occurrence of a page stays. Returns 1.
QNT_API int DDM_Load_SLIBCheck(DDMContext* ctx);
