// Points of signal strings by element number (see the header).
#include "core/nets/sig_point_index.h"

#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/string_record_walk_internal.h"

namespace {

// The deleted bit alone makes a string dead; with the held bit set as well it still counts.
bool Live(const SigStringData& s) { return !(s.status & kSigStsDeleted) || (s.status & kSigStsHeld); }

// fn(page number, string place, string) for every live string, until fn
// returns true.
template <typename Fn>
void ForEachLiveString(DDMContext* ctx, Fn fn) {
  ForEachNetDataPage(ctx, [&](NetGrpData&, void* page, uint32_t code) {
    if (code != kPageCodeSigString) return false;
    const DAMPageNo no = DAM_GetPageNo(ctx->dam, page);
    int32_t place = -1;
    return ForEachStringRecordUntil(ctx, page, [&](SigStringData* s) {
      // Dead strings take a place too, so the place agrees with the plain record count that
      // SigPointKeyIndex::String repeats.
      ++place;
      return Live(*s) && fn(no, place, s);
    });
  });
}

}  // namespace

int32_t SigStringPointIndex(DDMContext* ctx, int32_t key) {
  if (!ctx || key == 0) return -1;
  int32_t found = -1;
  ForEachLiveString(ctx, [&](DAMPageNo, int32_t, SigStringData* s) {
    // Stops at the used count, since the slots behind it can keep element numbers of earlier
    // contents.
    for (int32_t i = 0, n = StringUsedPoints(s); i < n; ++i)
      if (SigStringPoint(s, i)->elementNo == key) {
        found = i;
        return true;
      }
    return false;
  });
  return found;
}

SigPointKeyIndex::SigPointKeyIndex(DDMContext* ctx) : ctx_(ctx) {
  if (!ctx) return;
  ForEachLiveString(ctx, [&](DAMPageNo page, int32_t place, SigStringData* s) {
    // try_emplace leaves an existing entry alone; as both walks run in the same order, the index
    // gives the same point as SigStringPointIndex.
    for (int32_t i = 0, n = StringUsedPoints(s); i < n; ++i)
      if (const int32_t key = SigStringPoint(s, i)->elementNo; key != 0) at_.try_emplace(key, SigPointAt{page, place, i});
    return false;
  });
}

int32_t SigPointKeyIndex::PointIndex(int32_t key) const {
  const SigPointAt* at = Find(key);
  return at ? at->point : -1;
}

const SigPointAt* SigPointKeyIndex::Find(int32_t key) const {
  if (key == 0) return nullptr;
  const auto it = at_.find(key);
  return it == at_.end() ? nullptr : &it->second;
}

SigStringData* SigPointKeyIndex::String(int32_t key) const {
  const SigPointAt* at = Find(key);
  if (!at) return nullptr;
  void* page = DAM_GetPage(ctx_->dam, at->page);
  if (!page || DAM_GetPageCode(page) != kPageCodeSigString) return nullptr;
  SigStringData* found = nullptr;
  int32_t place = -1;
  ForEachStringRecordUntil(ctx_, page, [&](SigStringData* s) {
    // Skips the records before the stored place: for place 2 the counter reads 0, then 1, and the
    // third record is taken.
    if (++place < at->string) return false;
    found = s;
    return true;
  });
  // The point must still be among the used ones: a string shortened to 3 points gives null for
  // stored point 3.
  return found && at->point < StringUsedPoints(found) ? found : nullptr;
}
