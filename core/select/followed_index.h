// Keeping a picks' index per store, brought up to date with the store's
// change journal (core/db/store/journal_follower.h) on each use, so it may
// be asked from inside a command's own writing context.
//
// An index that answered one pick only before a write it cannot follow (a
// page added to a list, say) is not built again at once: the picks walk
// every record instead, the next 1, 2, 4 ... 64 of them, and only then
// build it (a command that changes the lists between any two picks pays a
// walk a pick, not a build). An index that answers two picks ends the
// back-off.
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "core/db/store/journal_follower.h"
#include "core/db/store/store_journal.h"

// Ix has a JournalFollower 'follow'. Not locked: the owner locks.
template <class Ix>
class FollowedIndexes {
 public:
  // The store's index, up to date: 'same' says whether the kept one is of
  // what is asked (the store's root, say), refresh(ix, journal) follows the
  // journal (false: build again), build(journal) makes a new one. Null:
  // walk every record this time.
  template <class Same, class Refresh, class Build>
  Ix* Get(WPSHandle store, const Same& same, const Refresh& refresh, const Build& build) {
    std::erase_if(slots_, [&](const auto& e) { return e.first != store && (!e.second.ix || !e.second.ix->follow.Current()); });
    Slot& slot = slots_[store];
    if (slot.walks > 0) {
      --slot.walks;
      return nullptr;
    }
    const uint64_t journal = WPS_JournalSync(store);  // before anything is read
    if (!journal) return nullptr;
    const bool kept = slot.ix && slot.ix->follow.Current() && same(*slot.ix);
    if (!kept || !refresh(*slot.ix, journal)) {
      if (kept && slot.uses < 2) {
        slot.backOff = std::min(std::max(2 * slot.backOff, 1u), kMostBackOff);
        slot.walks = slot.backOff - 1;
        slot.ix.reset();
        return nullptr;
      }
      slot.ix = build(journal);
      slot.uses = 0;
    }
    if (++slot.uses >= 2) slot.backOff = 0;
    return slot.ix.get();
  }

 private:
  static constexpr uint32_t kMostBackOff = 64;
  struct Slot {
    std::unique_ptr<Ix> ix;
    uint32_t uses = 0;  // picks the index answered since its build
    uint32_t backOff = 0, walks = 0;
  };
  std::map<WPSHandle, Slot> slots_;
};
