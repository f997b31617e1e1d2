// Heap blocks of a count followed by that many fixed-size entries, grown one
// entry at a time.
#pragma once
#include <cstdint>

#include "core/base/heap/heap.h"

// Appends a zeroed entry to *block (made when null) and counts it: the entry,
// or null when the heap refuses (the block then stays as it was).
template <typename Entry, typename Head>
Entry* CountedBlockAppend(Head*& block, plat::Hwnd owner, const char* caption) {
  const int32_t n = block ? block->count : 0;
  const size_t bytes = sizeof(Head) + sizeof(Entry) * size_t(n + 1);
  auto* grown = static_cast<Head*>(block ? MemReAlloc(owner, block, bytes, caption) : MemAlloc(owner, bytes, caption));
  if (!grown) return nullptr;
  block = grown;
  block->count = n + 1;
  return reinterpret_cast<Entry*>(block + 1) + n;
}
