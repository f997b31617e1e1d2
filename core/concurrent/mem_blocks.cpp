/*
 * Builds and reads a run of headed blocks in one contiguous buffer. Storing appends at the used
 * count while reading advances a separate cursor, so the two do not disturb each other. A stream
 * laid over a caller's buffer starts out full and can be read but not extended; an owned one grows
 * as blocks are stored.
 */
#include "core/concurrent/mem_blocks.h"

#include <cstring>

#include "core/base/heap/heap.h"

namespace {
constexpr char kTag[8] = "MemBlks";
constexpr int32_t kHeadBytes = static_cast<int32_t>(sizeof(MemBlockHead));
}  // namespace

MemBlocks* MBLK_Create(void* buffer, int32_t length) {
  auto* s = static_cast<MemBlocks*>(MemAlloc(nullptr, sizeof(MemBlocks), "MBLK_Create()"));
  if (!s) return nullptr;
  if (buffer) {
    // Used equals capacity so that the caller's bytes are readable at once; a negative length
    // counts as empty.
    s->used = s->capacity = length < 0 ? 0 : length;
    s->buffer = static_cast<unsigned char*>(buffer);
  } else {
    s->buffer = static_cast<unsigned char*>(MemAlloc(nullptr, kMemBlocksDefaultBytes, "MBLK_Create()"));
    if (!s->buffer) {
      MemFree(nullptr, s, "MBLK_Create()");
      return nullptr;
    }
    s->capacity = kMemBlocksDefaultBytes;
    s->ownsBuffer = 1;
  }
  s->cursor = s->buffer;
  return s;
}

MemBlocks* MBLK_StoreMemBlock(MemBlocks* s, const void* data, int32_t length, int32_t value1, int32_t value2) {
  if (!s || length < 0 || !s->ownsBuffer) return s;
  // The sum is taken in 64 bits because used plus length can pass the int32 range.
  const int64_t need = int64_t{s->used} + kHeadBytes + length;
  if (need > s->capacity) {
    // Doubling as a rule; a block larger than that gets room for itself.
    int64_t grown = int64_t{s->capacity} * 2;
    // With 131072 bytes used and 200000 to store, 331092 are needed; doubling gives 262144, so the
    // capacity becomes 331092.
    if (grown < need) grown = need;
    if (grown > INT32_MAX) return s;
    // Growing may move the buffer, so the read position is kept as an offset and rebuilt
    // afterwards.
    const ptrdiff_t at = s->cursor - s->buffer;
    auto* b = static_cast<unsigned char*>(MemReAlloc(nullptr, s->buffer, static_cast<size_t>(grown), "StoreMemBlock()-1"));
    if (!b) return s;
    s->buffer = b;
    s->cursor = b + at;
    s->capacity = static_cast<int32_t>(grown);
  }
  MemBlockHead head{};
  std::memcpy(head.tag, kTag, sizeof kTag);
  head.dataLength = length, head.value1 = value1, head.value2 = value2;
  std::memcpy(s->buffer + s->used, &head, sizeof head);
  s->used += kHeadBytes;
  if (length) std::memcpy(s->buffer + s->used, data, static_cast<size_t>(length));
  s->used += length;
  return s;
}

void* MBLK_GetNextMemBlock(MemBlocks* s, MemBlockHead* head) {
  if (!s) return nullptr;
  const int64_t at = s->cursor - s->buffer;
  if (s->used - at < kHeadBytes) return nullptr;
  MemBlockHead h;
  std::memcpy(&h, s->cursor, sizeof h);
  // A received stream is outside input: a length running past the data ends it.
  if (std::memcmp(h.tag, kTag, sizeof kTag) != 0 || h.dataLength < 0 ||
      h.dataLength > s->used - at - kHeadBytes)
    return nullptr;
  if (head) *head = h;
  unsigned char* data = s->cursor + kHeadBytes;
  // The cursor moves after the checks have passed, so a refused block leaves it in place and the
  // next call fails the same way.
  s->cursor = data + h.dataLength;
  // This points into the stream's buffer, so a later store that grows it, or the release, makes
  // the pointer stale.
  return data;
}

int32_t MBLK_GetSize(const MemBlocks* s) { return s ? s->used : 0; }
void* MBLK_GetBlock(const MemBlocks* s) { return s ? s->buffer : nullptr; }

int MBLK_Release(MemBlocks* s) {
  if (!s) return 0;
  if (s->ownsBuffer) MemFree(nullptr, s->buffer, "MBLK_Release()");
  MemFree(nullptr, s, "MBLK_Release()");
  return 0;
}
