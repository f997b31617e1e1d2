// Memory-block streams: tagged blocks back to back in one buffer, the form in
// which data of more than one record travels as an update payload.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/qnt_api.h"

inline constexpr int32_t kMemBlocksDefaultBytes = 131072;

#pragma pack(push, 1)
// The 20-byte header in front of every block's data.
struct MemBlockHead {
  char tag[8];  // "MemBlks" and a NUL
  int32_t dataLength;
  int32_t value1;  // the block type, chosen per data code
  int32_t value2;  // as a rule the index of the object the block belongs to
};
#pragma pack(pop)
static_assert(sizeof(MemBlockHead) == 20);
static_assert(offsetof(MemBlockHead, dataLength) == 8);
static_assert(offsetof(MemBlockHead, value1) == 12);
static_assert(offsetof(MemBlockHead, value2) == 16);

struct MemBlocks {
  int32_t used;
  int32_t capacity;
  int32_t ownsBuffer;
  unsigned char* cursor;
  unsigned char* buffer;
};

// With no buffer: a new stream owning an empty buffer of 131,072 bytes. With a
// buffer: a stream reading its 'length' bytes (not owned). Null when the heap
// gives nothing.
QNT_API MemBlocks* MBLK_Create(void* buffer, int32_t length);
// Appends one block; a negative length, or a block the stream cannot grow to
// hold, changes nothing. The stream (null for none).
QNT_API MemBlocks* MBLK_StoreMemBlock(MemBlocks* s, const void* data, int32_t length, int32_t value1,
                                      int32_t value2);
// The next block's data with its header copied to 'head'; null at the end of
// the stream or where no tagged header follows.
QNT_API void* MBLK_GetNextMemBlock(MemBlocks* s, MemBlockHead* head);
QNT_API int32_t MBLK_GetSize(const MemBlocks* s);
QNT_API void* MBLK_GetBlock(const MemBlocks* s);
// Frees the buffer when the stream owns it, then the stream. 0.
QNT_API int MBLK_Release(MemBlocks* s);
