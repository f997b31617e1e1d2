// The part pass of the multi-part move's check.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/progress/progress.h"
#include "core/db/store/design_context.h"
#include "core/editops/move_multi_check.h"

struct SelectObj;

// How a check moves a point: by the vector, or turned about the centre when
// the angle is not 0.
struct MoveMultiMotion {
  double angle;
  FmtXY centre;
  FmtXY vector;
  FmtXY Apply(FmtXY p) const;
};

// Whether the rectangle holds the point, edges included.
inline bool MoveInBox(const LtrbRect& r, int32_t x, int32_t y) {
  return x >= r.left && x <= r.right && y >= r.bottom && y <= r.top;
}

// Gathers the unmoved pins, vias and line ends inside dest, then tests every
// pin of every caught part at its new place against them: a check result
// (negative) or 0. half is half the largest via size.
int DDM_MoveSymMulti_SymCheck(ProgressPort* port, DDMContext* ctx, const SelectObj* parts, const MoveMultiMotion& m,
                              const LtrbRect& dest, FmtXY half);
