// Small helpers every part of the trace copy uses.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/select/select_obj.h"

inline bool SigCopySame(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }
// Entries of a list's first group; 0 for a null or empty list.
inline int32_t SigCopyCount(const SelectObj* s) { return s && s->grpNum > 0 && s->grp[0] ? s->grp[0]->count : 0; }
// p moved by k times the offset. Coordinates beyond the 32-bit range (a large
// copy count) stop at its ends, which lie outside the work area.
inline FmtXY SigCopyMoved(FmtXY p, FmtXY offset, int32_t k) {
  const auto at = [&](int32_t v, int32_t d) {
    const int64_t r = int64_t(v) + int64_t(k) * d;
    return int32_t(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
  };
  return {at(p.x, offset.x), at(p.y, offset.y)};
}
