// The apertures of a via row level by level.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

inline constexpr int32_t kAptNoTblEntries = 1001;  // indexed by level; entry 0 unused

// For each level 1 to the levels in use, the via row's aperture on that level
// at the level's index, or at its swap level's index when mirrored is set,
// the via number is below 1024 (a swap level outside the levels in use is
// passed over). Entry 0 and the entries of levels not in use are left as
// they were.
QNT_API void DDM_Get_AptNoTbl(DDMContext* ctx, int mirrored, int32_t viaNo, int32_t table[kAptNoTblEntries]);
