// Hints for the walks that look for room among one net's data pages. Each
// registration into a net used to walk every earlier page of it, so filling
// one net grew with the square of its records; the hint lets the walk start
// where the previous one found the first page that could still take a record.
//
// NOTES ON THE DESIGN
// (1) A hint never changes which page is chosen, only where the looking
//     starts, so it is trusted only while nothing could have changed the pages
//     it skips: the same context (its serial, not its address), no store
//     opened, cleared or closed and no other context opened or closed since
//     (anyone else could have written), the same net group page, a list at
//     least as long, and the same page number just before the start.
// (2) A group's list only grows at its end or has entries blanked; a blanked
//     or deleted page is skipped by the walk too, so neither breaks a hint.
// (3) Full pages are skipped only by the string walk: no code lowers the
//     count of a string page or grows one, and pages are put back whole only
//     by loading a design, which clears the store and so drops every hint
//     (note 1). The walks of fixed-size records skip only pages of other
//     codes, whatever their counts.
#include "core/nets/net_page_hint_internal.h"

#include <mutex>
#include <unordered_map>

#include "core/db/store/work_file_internal.h"
#include "core/nets/net_walk_internal.h"

namespace {

struct Key {
  WPSHandle store;
  int32_t netNo;
  uint32_t pageCode;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  size_t operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.store);
    h = h * 1000003u ^ std::hash<int32_t>()(k.netNo);
    return h * 1000003u ^ std::hash<uint32_t>()(k.pageCode);
  }
};

struct Hint {
  uint64_t ctxSerial;
  uint64_t generation;
  uint64_t events;
  DAMPageNo group;
  int32_t from;
  DAMPageNo before;  // the list entry at from - 1 (empty when from is 0)
};

// Hints are dropped all at once past this many, so a long session cannot
// pile them up; one is rebuilt by the next walk of its net.
constexpr size_t kMaxHints = size_t{1} << 20;

std::mutex g_mutex;
std::unordered_map<Key, Hint, KeyHash>& Hints() {
  static auto* m = new std::unordered_map<Key, Hint, KeyHash>;
  return *m;
}

DAMPageNo EntryBefore(const NetGrpData* grp, int32_t from) {
  return from > 0 ? NetGrpPageAt(grp, from - 1) : DAMPageNo{};
}

}  // namespace

int32_t NetPageHintFrom(DDMContext* ctx, const NetGrpData* grp, uint32_t pageCode) {
  if (!ctx || !ctx->dam || !grp) return 0;
  const uint64_t events = DDM_ContextEvents(ctx->dam->store).events;
  const uint64_t generation = WPS_Generation();
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Hints().find(Key{ctx->dam->store, grp->netNo, pageCode});
  if (it == Hints().end()) return 0;
  const Hint& h = it->second;
  if (h.ctxSerial != ctx->serial || h.generation != generation || h.events != events) return 0;
  if (!IsEqualPageNo(h.group, DAM_GetPageNo(ctx->dam, grp))) return 0;
  if (h.from > grp->count || h.from > NetGrpListRoom(grp)) return 0;
  if (!IsEqualPageNo(h.before, EntryBefore(grp, h.from))) return 0;
  return h.from;
}

void NetPageHintKeep(DDMContext* ctx, const NetGrpData* grp, uint32_t pageCode, int32_t from) {
  if (!ctx || !ctx->dam || !grp || from < 0 || from > grp->count || from > NetGrpListRoom(grp)) return;
  Hint h{ctx->serial, WPS_Generation(), DDM_ContextEvents(ctx->dam->store).events,
         DAM_GetPageNo(ctx->dam, grp), from, EntryBefore(grp, from)};
  std::lock_guard<std::mutex> lock(g_mutex);
  if (Hints().size() >= kMaxHints) Hints().clear();
  Hints()[Key{ctx->dam->store, grp->netNo, pageCode}] = h;
}
