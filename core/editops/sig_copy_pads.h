// Pads of a via number, level by level, as the copy's boundary and crossing
// tests see them: round (even shape codes) or rectangular (odd codes up to 7).
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"

struct SigCopyPad {
  int16_t level;
  bool round;
  int32_t w, h;
};

// The pad of the via number on every used level (ascending) whose aperture is
// above 0 and whose size row has a shape code of at most 7; with mirrored,
// pin pads on the swap side.
std::vector<SigCopyPad> SigCopyViaPads(DDMContext* ctx, int32_t viaNo, int mirrored);
// The pad on one level, false when there is none to test.
bool SigCopyViaPadOn(DDMContext* ctx, int32_t viaNo, int mirrored, int16_t level, SigCopyPad* pad);
// The four corners of a w x h rectangle about c, in the order the tests use.
void SigCopyRectCorners(FmtXY c, int32_t w, int32_t h, FmtXY out[4]);
