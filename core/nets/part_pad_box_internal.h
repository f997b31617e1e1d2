// The pad of a pin figure record level by level, as the connection
// collections and the overlap check read it.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/tables/via_level_apertures.h"

struct PinPad {
  int32_t table[kAptNoTblEntries] = {};  // aperture number by level
  int32_t x = 0, y = 0;
  // The pad's box on a level (each side at most 30000), false when the level
  // has no land pad (no aperture, or one of a class other than 0 or 1).
  bool Box(DDMContext* ctx, int32_t level, int32_t* w, int32_t* h) const;
  bool Holds(DDMContext* ctx, int32_t level, int32_t px, int32_t py) const;
};

// The pad of a pin figure record (its own side mark), or of a via number at a
// point with a given side.
void PinPadOf(DDMContext* ctx, const void* pinRec, PinPad* pad);
void PinPadAt(DDMContext* ctx, int mirrored, int32_t viaNo, int32_t x, int32_t y, PinPad* pad);
