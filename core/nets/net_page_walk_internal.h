// Walks over every data page of one page code in every net group of the root's
// net list, and over the string records of a string page.
#pragma once
#include <cstdint>

#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"

// Calls each(group, list slot, page data) for every listed page of the code
// in every net group, in list order; stops when each returns true (and then
// returns true).
template <typename Each>
bool ForEachNetPage(DDMContext* ctx, uint32_t pageCode, Each each) {
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp) continue;
    for (int32_t i = 0; i < NetGrpListRoom(grp); ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, pageCode))
        if (each(grp, i, page)) return true;
  }
  return false;
}

// Calls each(string) for every string record of a string page up to its end
// record; stops when each returns true (and then returns true).
template <typename Each>
bool ForEachStringOf(DDMContext* ctx, void* page, Each each) {
  for (int32_t n = 0;; ++n) {
    void* s = DDM_GetSigStringData(ctx, page, n);
    if (!s || static_cast<SigStringData*>(s)->kind != kSigKindString) return false;
    if (each(static_cast<SigStringData*>(s))) return true;
  }
}

// Used points of a string, bounded by its capacity and by its own length.
inline int32_t StringUsedPoints(const void* s) {
  const auto* head = static_cast<const SigStringData*>(s);
  int32_t used = head->used;
  const int32_t room = (int32_t(head->length) - kSigStringHeadBytes) / kSigPointBytes;
  if (used > head->capacity) used = head->capacity;
  if (used > room) used = room;
  return used < 0 ? 0 : used;
}
