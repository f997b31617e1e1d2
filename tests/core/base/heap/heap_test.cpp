/*
 * Takes blocks through the heap wrapper's whole life, from allocation through resizing to release,
 * and checks the message boxes raised when a step fails. Filled and unfilled allocations are
 * compared by content, by MemSize and by the live-block count, which has to return to its starting
 * value. The failure and fill hooks outlast the call that sets them, so each use ends by passing
 * -1 again. Boxes are scripted with Expect before the failing call and read back through Shown.
 */
#include "core/base/heap/heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/heap/heap_internal.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// Limits an injected allocation failure to one scope. The destructor disarms the hook even when an
// ASSERT leaves the test early, so the tests after it can still allocate. With 0 the very next
// allocation fails.
struct FailInjection {
  explicit FailInjection(long after) { MemTestFailAfter(after); }
  ~FailInjection() { MemTestFailAfter(-1); }
};

TEST(Heap, ZeroBytesGiveAValidBlock) {
  void* p = MemAlloc(nullptr, 0, "t");
  // A null answer means failure, so an empty request still has to give a pointer that can be sized
  // and freed.
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(MemSize(p), 0u);
  EXPECT_EQ(MemFree(nullptr, p, "t"), 1);
}

TEST(Heap, BlocksAreZeroFilled) {
  auto* p = static_cast<unsigned char*>(MemAlloc(nullptr, 4096, "t"));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(p[i], 0) << i;
  MemFree(nullptr, p, "t");
}

TEST(Heap, GrowthKeepsContentAndZeroesTheRest) {
  auto* p = static_cast<char*>(MemAlloc(nullptr, 8, "t"));
  std::memcpy(p, "ABCDEFGH", 8);
  // Growing from 8 to 100000 bytes may move the block, so from here only q is used and freed.
  auto* q = static_cast<char*>(MemReAlloc(nullptr, p, 100000, "t"));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(std::memcmp(q, "ABCDEFGH", 8), 0);
  for (int i = 8; i < 100000; ++i) ASSERT_EQ(q[i], 0) << i;
  MemFree(nullptr, q, "t");
}

// The block an unfilled allocation gives is a live block like any other:
// counted, sized, grown with a zero-filled growth and freed.
TEST(Heap, UnfilledBlocksAreCountedSizedGrownAndFreedAsTheOthers) {
  // The count is compared with a baseline, not with zero, as other blocks may be live already.
  long live = MemTestLiveBlocks();
  auto* p = static_cast<char*>(MemAllocUnfilled(nullptr, 8, "t"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(MemTestLiveBlocks(), live + 1);
  EXPECT_EQ(MemSize(p), 8u);
  std::memcpy(p, "ABCDEFGH", 8);
  auto* q = static_cast<char*>(MemReAlloc(nullptr, p, 4096, "t"));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(std::memcmp(q, "ABCDEFGH", 8), 0);
  for (int i = 8; i < 4096; ++i) ASSERT_EQ(q[i], 0) << i;
  EXPECT_EQ(MemFree(nullptr, q, "t"), 1);
  EXPECT_EQ(MemTestLiveBlocks(), live);
  // The test hook fills them, and unfilled growths, with a byte of its
  // choice; an unfilled growth keeps the content.
  MemTestFillUnfilled(0xA5);
  auto* r = static_cast<unsigned char*>(MemAllocUnfilled(nullptr, 64, "t"));
  ASSERT_NE(r, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(r[i], 0xA5) << i;
  std::memcpy(r, "ABCDEFGH", 8);
  // A second fill byte tells the regions apart after growth: 0 to 7 hold the letters, 8 to 63 the
  // first fill 0xA5, 64 to 4095 the new 0x5A.
  MemTestFillUnfilled(0x5A);
  r = static_cast<unsigned char*>(MemReAllocUnfilled(nullptr, r, 4096, "t"));
  // Switched off before the ASSERT, which could otherwise return with the hook still set.
  MemTestFillUnfilled(-1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::memcmp(r, "ABCDEFGH", 8), 0);
  for (int i = 8; i < 64; ++i) ASSERT_EQ(r[i], 0xA5) << i;
  for (int i = 64; i < 4096; ++i) ASSERT_EQ(r[i], 0x5A) << i;
  EXPECT_EQ(MemSize(r), 4096u);
  MemFree(nullptr, r, "t");
}

using AllocFn = void* (*)(plat::Hwnd, size_t, const char*);

// With a null caption both allocators show "MemAlloc", the unfilled one included; a given caption
// is shown unchanged.
struct FailureCase {
  const char* name;
  AllocFn alloc;
  const char* caption;  // given caption, or null
  const char* shown;    // caption shown
};

class AllocFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AllocFailure, AllocReportsAndReturnsNull) {
  MsgBoxScript::Expect("メモリ(Heap)の確保に失敗しました．");
  long live = MemTestLiveBlocks();
  FailInjection fail(0);
  EXPECT_EQ(GetParam().alloc(nullptr, 16, GetParam().caption), nullptr);
  EXPECT_EQ(MemTestLiveBlocks(), live);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  const auto& box = MsgBoxScript::Shown()[0];
  EXPECT_EQ(box.caption, GetParam().shown);
  EXPECT_EQ(box.type, plat::MB_OK | plat::MB_ICONSTOP);
}

INSTANTIATE_TEST_SUITE_P(Captions, AllocFailure,
                         ::testing::Values(FailureCase{"NullCaption", MemAlloc, nullptr, "MemAlloc"},
                                           FailureCase{"GivenCaption", MemAlloc, "DDM Open", "DDM Open"},
                                           FailureCase{"UnfilledNullCaption", MemAllocUnfilled, nullptr, "MemAlloc"},
                                           FailureCase{"UnfilledGivenCaption", MemAllocUnfilled, "DDM Open", "DDM Open"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Heap, FailedReAllocKeepsTheOldBlock) {
  using ReAllocFn = void* (*)(plat::Hwnd, void*, size_t, const char*);
  for (ReAllocFn resize : {MemReAlloc, MemReAllocUnfilled}) {
    auto* p = static_cast<char*>(MemAlloc(nullptr, 4, "t"));
    // Four bytes take in the terminator, which the string comparison after the failed resize
    // needs.
    std::memcpy(p, "xyz", 4);
    MsgBoxScript::Expect("メモリ(Heap)の再確保に失敗しました．");
    {
      // The inner scope disarms the failure before the next pass of the loop allocates again.
      FailInjection fail(0);
      EXPECT_EQ(resize(nullptr, p, 64, nullptr), nullptr);
    }
    // Both resizers use this one caption. The last box is read because the second pass adds to the
    // first one's.
    EXPECT_EQ(MsgBoxScript::Shown().back().caption, "MemReAlloc");
    EXPECT_STREQ(p, "xyz");
    EXPECT_EQ(MemSize(p), 4u);
    EXPECT_EQ(MemFree(nullptr, p, "t"), 1);
  }
}

TEST(Heap, FreeingAForeignPointerIsReported) {
  alignas(16) char not_a_block[64] = {};
  MsgBoxScript::Expect("メモリ(Heap)の解放に失敗しました．");
  // An address 16 bytes into the array leaves readable zero bytes in front of it.
  EXPECT_EQ(MemFree(nullptr, not_a_block + 16, nullptr), 0);
  EXPECT_EQ(MsgBoxScript::Shown().at(0).caption, "MemFree");
}

TEST(Heap, ErrMsgFormatShowsTheSystemTextWithDebugCaption) {
  MsgBoxScript::Expect("");
  ErrMsgFormat(nullptr, ENOENT, nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "debug");
  EXPECT_FALSE(MsgBoxScript::Shown()[0].text.empty());
  // The mask keeps the icon bits of the type and leaves the buttons out of the comparison.
  EXPECT_EQ(MsgBoxScript::Shown()[0].type & 0xF0, plat::MB_ICONSTOP);
  ASSERT_EQ(tolva::test::Beeps().size(), 1u);
  EXPECT_EQ(tolva::test::Beeps()[0], plat::MB_ICONSTOP);
}

}  // namespace
