/*
 * Exercises a growable stream of tagged memory blocks from both ends. A stream created without
 * data takes blocks through store calls, while one created over existing bytes hands its blocks
 * out in order until it returns null. The tests write and read back, fill the buffer to its edge,
 * and feed in bytes that hold no valid block.
 */
#include "core/concurrent/mem_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/heap/heap_internal.h"

namespace {

TEST(MemBlocks, BlocksComeBackInOrderWithTheirHeadersThenNone) {
  const long live = MemTestLiveBlocks();
  MemBlocks* s = MBLK_Create(nullptr, 0);
  ASSERT_NE(s, nullptr);
  const int32_t a[2] = {10, -20};
  const uint32_t w = 0x12345678;
  MBLK_StoreMemBlock(s, a, 8, 1, 0);
  MBLK_StoreMemBlock(s, nullptr, 0, 2, 7);
  MBLK_StoreMemBlock(s, &w, 4, 3, 9);
  EXPECT_EQ(MBLK_StoreMemBlock(s, a, -1, 4, 0), s);  // negative length: nothing
  // Each stored block costs a 20-byte head plus its data, 72 bytes in all here. The refused block
  // adds nothing, which the returned pointer alone would not show.
  EXPECT_EQ(MBLK_GetSize(s), 20 + 8 + 20 + 20 + 4);

  MemBlocks* r = MBLK_Create(MBLK_GetBlock(s), MBLK_GetSize(s));
  MemBlockHead h{};
  auto* d = static_cast<int32_t*>(MBLK_GetNextMemBlock(r, &h));
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(h.tag, "MemBlks");
  EXPECT_EQ(h.dataLength, 8);
  EXPECT_EQ(h.value1, 1);
  EXPECT_EQ(d[0], 10);
  EXPECT_EQ(d[1], -20);
  // An empty block still gives a non-null pointer, so callers must take its length from the head.
  ASSERT_NE(MBLK_GetNextMemBlock(r, &h), nullptr);
  EXPECT_EQ(h.dataLength, 0);
  EXPECT_EQ(h.value2, 7);
  auto* e = static_cast<uint32_t*>(MBLK_GetNextMemBlock(r, &h));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(*e, w);
  EXPECT_EQ(h.value1, 3);
  EXPECT_EQ(MBLK_GetNextMemBlock(r, &h), nullptr);
  MBLK_Release(r);
  MBLK_Release(s);
  EXPECT_EQ(MemTestLiveBlocks(), live);
}

TEST(MemBlocks, AFullBufferDoublesOnTheNextByte) {
  MemBlocks* s = MBLK_Create(nullptr, 0);
  std::vector<unsigned char> big(131052 + 1, 0xAB);
  // 131052 data bytes and the 20-byte head come to exactly 131072, so the buffer is full but has
  // not grown.
  MBLK_StoreMemBlock(s, big.data(), 131052, 1, 0);
  EXPECT_EQ(MBLK_GetSize(s), 131072);
  EXPECT_EQ(s->capacity, 131072);
  MBLK_StoreMemBlock(s, big.data(), 1, 2, 0);
  EXPECT_EQ(s->capacity, 262144);
  EXPECT_EQ(MBLK_GetSize(s), 131072 + 21);
  // A block larger than twice the buffer still fits.
  std::vector<unsigned char> huge(600000, 1);
  // The stream needs 131093 + 600020 = 731113 bytes, more than the 524288 a single doubling would
  // give.
  MBLK_StoreMemBlock(s, huge.data(), 600000, 3, 0);
  EXPECT_EQ(MBLK_GetSize(s), 131072 + 21 + 600020);
  MBLK_Release(s);
}

TEST(MemBlocks, ReceivedDataWithoutTagOrWithAnOverlongLengthYieldsNoBlock) {
  unsigned char raw[40] = "NotBlks";
  MemBlocks* r = MBLK_Create(raw, sizeof raw);
  EXPECT_EQ(MBLK_GetNextMemBlock(r, nullptr), nullptr);
  MBLK_Release(r);

  MemBlockHead h{};
  std::memcpy(h.tag, "MemBlks", 8);
  h.dataLength = 21;  // only 20 bytes follow
  std::memcpy(raw, &h, sizeof h);
  r = MBLK_Create(raw, sizeof raw);
  EXPECT_EQ(MBLK_GetNextMemBlock(r, nullptr), nullptr);
  // A read stream is not written to.
  EXPECT_EQ(MBLK_StoreMemBlock(r, raw, 4, 1, 0), r);
  EXPECT_EQ(MBLK_GetSize(r), 40);
  MBLK_Release(r);
}

}  // namespace
