// The store's change journal (see store_journal.h).
//
// NOTES ON THE DESIGN
//
// (1) The store is watched in cards of 64 KB. A sync takes the cards
//     written since the previous one, arms them again and stamps them with
//     its generation; "written since g" is every card stamped after g. So
//     the journal keeps one stamp per card, not a history, and any number of
//     readers at any generations share it.
// (2) Watching starts at the first sync after the store was opened or
//     cleared, over the blocks below the used mark; blocks handed out later
//     are noted by the allocator (never beyond the used mark is anything of
//     the design). Until then, and after a clear, the store is not watched
//     and costs its writers nothing: a load runs unwatched.
// (3) The generation counter is one for all stores, so a generation of one
//     journal is never taken for one of another.
// (4) Arming a card and its first write after cost the writer a fault and
//     two changes of the mapping (dear under a hypervisor). A card found
//     written by several syncs in a row (the header's card, the one the
//     allocator fills, a table edited over and over) is left writable for
//     good and taken as written at every sync: its readers compare the few
//     pages in it again instead.
#include "core/db/store/store_journal.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/write_watch.h"

namespace {

constexpr uint32_t kCardBytes = 64 * 1024;
constexpr uint8_t kHotAfter = 3;  // syncs in a row that found a card written before it stays writable (note 4)
constexpr size_t kMostHot = 16;
// Faults between two syncs before the watch gives up until the next sync,
// and its readers read everything again: a command writing all over the
// store pays about this many faults, not one per card.
constexpr size_t kMostFaults = 32;

struct Journal {
  plat::WriteWatch* watch = nullptr;
  uint64_t base = 0;             // the generation watching started at
  uint64_t changed = 0;          // the last sync that found anything written (hot cards count)
  std::vector<uint64_t> stamps;  // per card: the sync that found it written
  std::vector<uint8_t> streak;   // per card: syncs in a row that found it written
  std::vector<uint8_t> isHot;
  std::vector<uint32_t> hot, lastWritten;
};

// Arms the cards of 'cards' (ascending), a run of neighbours by one call.
bool ArmRuns(plat::WriteWatch* w, const std::vector<uint32_t>& cards) {
  for (size_t i = 0; i < cards.size();) {
    size_t j = i + 1;
    while (j < cards.size() && cards[j] == cards[j - 1] + 1) ++j;
    if (!plat::ArmCards(w, cards[i], size_t{cards[j - 1]} + 1)) return false;
    i = j;
  }
  return true;
}

std::mutex g_mutex;
std::atomic<uint64_t> g_generation{0};
std::atomic<int> g_watched{0};

std::map<WPSHandle, Journal>& Journals() {
  static auto* m = new std::map<WPSHandle, Journal>;
  return *m;
}

size_t CardsBelow(uint32_t offset) { return (size_t{offset} + kCardBytes - 1) / kCardBytes; }

void Stop(Journal& j) {
  if (j.watch) {
    plat::UnwatchWrites(j.watch);
    --g_watched;
  }
  j = Journal{};
}

}  // namespace

uint64_t WPS_JournalSync(WPSHandle store) {
  if (!store) return 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  Journal& j = Journals()[store];
  if (j.watch && plat::WatchLost(j.watch)) Stop(j);
  const uint64_t generation = ++g_generation;
  if (!j.watch) {  // note 2
    j.watch = plat::WatchWrites(store, store->size, kCardBytes, kMostFaults);
    if (!j.watch) return 0;
    ++g_watched;
    j.base = j.changed = generation;
    j.stamps.assign(CardsBelow(store->size), 0);
    j.streak.assign(j.stamps.size(), 0);
    j.isHot.assign(j.stamps.size(), 0);
    if (!plat::ArmCards(j.watch, 0, CardsBelow(store->used))) {
      Stop(j);
      return 0;
    }
    return generation;
  }
  std::vector<uint32_t> cards;
  if (!plat::TakeWritten(j.watch, &cards)) {
    Stop(j);
    return 0;
  }
  for (uint32_t c : j.lastWritten)
    if (!std::binary_search(cards.begin(), cards.end(), c)) j.streak[c] = 0;
  std::vector<uint32_t> arm;
  for (uint32_t c : cards) {
    j.stamps[c] = generation;
    if (j.streak[c] < UINT8_MAX) ++j.streak[c];
    if (j.isHot[c]) continue;
    if (j.streak[c] >= kHotAfter && j.hot.size() < kMostHot) {  // note 4
      j.isHot[c] = 1;
      j.hot.push_back(c);
      continue;
    }
    arm.push_back(c);
  }
  for (uint32_t c : j.hot) j.stamps[c] = generation;
  if (!cards.empty() || !j.hot.empty()) j.changed = generation;
  j.lastWritten = std::move(cards);
  if (!ArmRuns(j.watch, arm)) {
    Stop(j);
    return 0;
  }
  return generation;
}

bool WPS_JournalWrittenSince(WPSHandle store, uint64_t since, std::vector<WpsRange>* ranges) {
  ranges->clear();
  if (!store || since == 0) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Journals().find(store);
  if (it == Journals().end() || !it->second.watch || since < it->second.base || plat::WatchLost(it->second.watch))
    return false;
  if (it->second.changed <= since) return true;  // a reader right after a reader: nothing to look for
  const std::vector<uint64_t>& stamps = it->second.stamps;
  const size_t cards = std::min(stamps.size(), CardsBelow(store->used));
  for (size_t c = 0; c < cards; ++c) {
    if (stamps[c] <= since) continue;
    const auto from = uint32_t(c * kCardBytes);
    const auto to = uint32_t(std::min<uint64_t>(uint64_t{from} + kCardBytes, store->size));
    if (!ranges->empty() && ranges->back().to == from)
      ranges->back().to = to;
    else
      ranges->push_back(WpsRange{from, to});
  }
  return true;
}

void WPS_JournalRestart(WPSHandle store) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Journals().find(store);
  if (it != Journals().end()) Stop(it->second);
}

void WPS_JournalForget(WPSHandle store) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Journals().find(store);
  if (it == Journals().end()) return;
  Stop(it->second);
  Journals().erase(it);
}

void WPS_JournalNoteBlock(WPSHandle store, uint32_t offset, uint32_t bytes) {
  if (g_watched.load(std::memory_order_relaxed) == 0) return;  // note 2
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Journals().find(store);
  if (it != Journals().end() && it->second.watch) plat::NoteWritten(it->second.watch, offset, bytes);
}
