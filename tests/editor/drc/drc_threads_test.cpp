// The ordered loop of the check's workers: every first item produced once,
// consumed in ascending order on the calling thread after its block, on one
// thread and on several, and a worker's exception thrown on the caller.
#include "editor/drc/drc_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct DrcThreadsLoop : ::testing::Test {
  void TearDown() override {
    DrcThreads_Set(0);
    DrcThreads_SetSplit({});
  }
};

TEST_F(DrcThreadsLoop, EveryItemIsProducedOnceAndConsumedInOrderOnTheCallingThread) {
  const struct {
    int threads;
    DrcThreadsSplit split;
    int32_t count;
  } cases[] = {
      {1, {}, 1000},          // one thread: produce and consume alternate
      {4, {}, 1000},          // under the minimum: still one thread
      {4, {1, 7}, 0},         // nothing to do
      {4, {1, 7}, 1},         // one item, one block
      {4, {1, 7}, 1000},      // many blocks, workers on each
      {3, {10, 1000}, 999},   // one block, chunks spread over three threads
      {8, {1, 1}, 50},        // blocks of one item
  };
  const std::thread::id caller = std::this_thread::get_id();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.count << " items, blocks of " << c.split.block);
    DrcThreads_Set(c.threads);
    DrcThreads_SetSplit(c.split);
    std::vector<std::atomic<int>> produced(static_cast<size_t>(c.count));
    std::vector<int32_t> consumed;
    bool consumedAway = false, producedAfterConsume = false;
    DrcThreads_Ordered<int64_t>(
        c.count,
        [&](int32_t i, int64_t& out) {
          // A later item's produce never runs after an earlier block was
          // consumed past it: the produce sees no consumer's writes of its block.
          if (!consumed.empty() && consumed.back() >= i) producedAfterConsume = true;
          produced[static_cast<size_t>(i)]++;
          out = int64_t{i} * 3;
        },
        [&](int32_t i, int64_t& out) {
          if (std::this_thread::get_id() != caller) consumedAway = true;
          EXPECT_EQ(out, int64_t{i} * 3);
          consumed.push_back(i);
        });
    ASSERT_EQ(consumed.size(), static_cast<size_t>(c.count));
    for (int32_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(consumed[static_cast<size_t>(i)], i);
      EXPECT_EQ(produced[static_cast<size_t>(i)].load(), 1) << i;
    }
    EXPECT_FALSE(consumedAway);
    EXPECT_FALSE(producedAfterConsume);
  }
}

TEST_F(DrcThreadsLoop, AWorkersExceptionIsThrownOnTheCallerAndNothingOfItsBlockIsConsumed) {
  for (int threads : {1, 4}) {
    DrcThreads_Set(threads);
    DrcThreads_SetSplit({1, 64});
    std::vector<int32_t> consumed;
    EXPECT_THROW(DrcThreads_Ordered<int>(
                     500, [](int32_t i, int&) { if (i == 300) throw std::runtime_error("out of memory"); },
                     [&](int32_t i, int&) { consumed.push_back(i); }),
                 std::runtime_error);
    // One thread consumes up to the failing item, workers up to its block.
    EXPECT_EQ(consumed.size(), threads == 1 ? 300u : 256u) << threads;
  }
}

TEST_F(DrcThreadsLoop, ZeroMeansTheFreeCores) {
  DrcThreads_Set(0);
  // The free cores change from moment to moment; they stay within the processors.
  EXPECT_GE(DrcThreads_Count(), 1);
  EXPECT_LE(DrcThreads_Count(), std::max(1, static_cast<int>(std::thread::hardware_concurrency())));
  EXPECT_EQ(DrcThreads_Set(1), 0);
  EXPECT_EQ(DrcThreads_Count(), 1);
}

}  // namespace
