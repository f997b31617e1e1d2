// The memo of plane outline offsets: each copy OFFSET makes, kept under the
// exact bytes it was made from, so that the view, the design rule check and
// the outputs, which ask in turn for the copies of the same planes, have
// each one computed once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

// Everything a copy depends on: the direction, the plane line's width, and
// what OFFSET reads of the page (its record count, level, key 3 and the
// records themselves, less the contour heads' net, work and element words,
// which it never reads). Two pages with the same key have the same copy.
QNT_API std::string OffsetMemoKey(const DataPH* page, int32_t width, bool inward);

struct OffsetMemoCounts {
  uint64_t hits = 0;    // answers given from the memo
  uint64_t misses = 0;  // asked for and not kept
  size_t bytes = 0;     // kept, keys included
  size_t entries = 0;
};

// Copies kept by key, least recently used dropped beyond a byte limit. Safe
// for any number of threads; a copy is made outside the memo and handed to
// Keep, so one thread's offset never holds up another's look-up.
class QNT_API OffsetMemo {
 public:
  // Picks the bucket of a key. A hit compares the whole key, so two keys of
  // one bucket never answer for each other.
  using Hasher = size_t (*)(std::string_view key);
  static size_t DefaultHash(std::string_view key);

  explicit OffsetMemo(size_t limitBytes, Hasher hash = &DefaultHash);
  OffsetMemo(const OffsetMemo&) = delete;
  OffsetMemo& operator=(const OffsetMemo&) = delete;

  // A fresh heap block (MemFree it) byte for byte the copy kept under the
  // key, or null when none is kept or memory ran out.
  DataPH* Find(const std::string& key);
  // Keeps a copy of 'copy' (pageSize bytes) under the key; the caller keeps
  // its own. A copy larger than the limit is not kept, nor one memory is
  // short for.
  void Keep(const std::string& key, const DataPH* copy);
  void Clear();
  // Empties the memo when 'generation' differs from the last one given: what
  // was kept for one design is of no use in the next.
  void Follow(uint64_t generation);
  OffsetMemoCounts Counts() const;

 private:
  struct Hash {
    Hasher fn;
    size_t operator()(const std::string& key) const { return fn(key); }
  };
  struct Entry {
    std::string copy;                             // the copy's bytes
    std::list<const std::string*>::iterator use;  // its place in 'uses_'
  };
  static size_t Bytes(const std::string& key, const Entry& e) { return key.size() + e.copy.size(); }
  void DropOldest();

  const size_t limit_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry, Hash> entries_;
  std::list<const std::string*> uses_;  // keys of entries_, most recent first
  OffsetMemoCounts counts_;
  uint64_t generation_ = 0;
};

// The memo OFFSET answers from.
QNT_API OffsetMemo& PlaneOffsetMemo();
