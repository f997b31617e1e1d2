// What the text-extent service reads of a text record, until the text kind's
// own record type is in this tree: the stored 200-byte record's text-line
// number (offset 6) and its four corners (offset 30: (0, h), (0, 0), (w, h),
// (w, 0)), read at their stored offsets. Swap for the record type's named
// fields when both are in one tree.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/base/font/geometry_seam.h"

namespace text_rec_seam {

inline constexpr size_t kTextLineOffset = 6;
inline constexpr size_t kCornersOffset = 30;

inline int32_t TextLineNo(const void* rec) {
  int32_t v;
  std::memcpy(&v, static_cast<const char*>(rec) + kTextLineOffset, sizeof v);
  return v;
}

inline FmtXY Corner(const void* rec, int i) {
  FmtXY p;
  std::memcpy(&p, static_cast<const char*>(rec) + kCornersOffset + 8 * i, sizeof p);
  return p;
}

}  // namespace text_rec_seam
