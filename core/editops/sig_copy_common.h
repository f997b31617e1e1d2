// Small helpers every part of the trace copy uses.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_string.h"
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

// fn(string, k) for the records of a string page that SigVarRecord(page, 0),
// SigVarRecord(page, 1) and so on give up to the first null, in one pass
// (fn must not change the page's records).
template <typename Fn>
void SigCopyEachRecord(void* page, Fn fn) {
  const int64_t end = SigPageDataBytes(page);
  int64_t at = kSigPageFirstRecord;
  for (int32_t k = 0; at + 4 <= end; ++k) {
    char* rec = static_cast<char*>(page) + at;
    int16_t length;
    uint16_t kind;
    std::memcpy(&length, rec, 2);
    std::memcpy(&kind, rec + 2, 2);
    if (kind == kSigKindEnd || length < 4 || at + length > end) return;
    fn(reinterpret_cast<SigStringData*>(rec), k);
    at += length;
  }
}
