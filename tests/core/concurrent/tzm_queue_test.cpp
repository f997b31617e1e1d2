/*
 * Exercises a bounded packet queue, alone and with a second thread. A put returns 0 when stored,
 * -1 when the queue stays full and -3 when refused; a get returns the packet's length, -1 when
 * empty or -3 when refused. Two events link the sides: the caller's hasData, set by a stored
 * packet, and the queue's own notFull.
 */
#include "core/concurrent/tzm_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/base/heap/heap_internal.h"

namespace {

struct QueueHolder {
  explicit QueueHolder(int max_bytes = 64, int slots = kQueSlots, int attempts = 3)
      : q(QUE_Create(max_bytes, slots, kQueWaitMs, &hasData)) {
    if (q) {
      q->putAttempts = attempts;
      q->fullWaitMs = 20;
    }
  }
  ~QueueHolder() { QUE_Free(q); }
  // Must stay declared before q: members are built in declaration order, and q's initialiser hands
  // this event's address to QUE_Create.
  plat::FdEvent hasData;
  QUE* q;
};

TEST(TzmQueue, WaitTimeOutMustBeOneToAThousand) {
  for (int ms : {0, 1001, -1}) EXPECT_EQ(QUE_Create(10, 10, ms, nullptr), nullptr) << ms;
  for (int ms : {1, 1000}) {
    QUE* q = QUE_Create(10, 10, ms, nullptr);
    EXPECT_NE(q, nullptr) << ms;
    QUE_Free(q);
  }
}

TEST(TzmQueue, PacketsUpToTheMaximumAreQueuedAndNoneLonger) {
  QueueHolder h(16);
  std::vector<unsigned char> p(17, 0xAB);
  EXPECT_EQ(QUE_Put(h.q, 17, p.data()), -3);
  EXPECT_FALSE(h.hasData.Wait(0)) << "a refused packet wakes nobody";
  EXPECT_EQ(QUE_Put(h.q, 16, p.data()), 0);
  EXPECT_TRUE(h.hasData.Wait(0));
  unsigned char out[16];
  EXPECT_EQ(QUE_Get(h.q, out, 16), 16);
  EXPECT_EQ(QUE_Put(nullptr, 1, p.data()), -3);
  QUE fake{};
  EXPECT_EQ(QUE_Put(&fake, 1, p.data()), -3) << "no tag";
  EXPECT_EQ(QUE_Get(&fake, out, 16), -3);
  QUE_Free(&fake);  // left alone
}

TEST(TzmQueue, FullQueueGivesUpAfterItsAttemptsUnlessATakerMakesRoom) {
  QueueHolder h(8, kQueSlots, 3);
  unsigned char p[8] = {1};
  for (int i = 0; i < kQueSlots; ++i) ASSERT_EQ(QUE_Put(h.q, 8, p), 0);
  // Clears the signal left by the filling puts, so the check below sees only what the refused put
  // does.
  h.hasData.Reset();
  EXPECT_TRUE(QUE_IsFull(h.q));
  EXPECT_EQ(QUE_Put(h.q, 8, p), -1);
  EXPECT_FALSE(h.hasData.Wait(0)) << "nothing stored, nothing signalled";

  // Allows far more than the taker's 50 ms pause, so this put waits for room instead of giving up.
  h.q->putAttempts = 300;
  h.q->fullWaitMs = 1000;
  unsigned char last[8] = {9, 9};
  std::thread taker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    unsigned char out[8];
    EXPECT_EQ(QUE_Get(h.q, out, 8), 8);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(QUE_Put(h.q, 8, last), 0);
  taker.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the get woke the put";
  unsigned char out[8];
  // The queue is full again: kQueSlots - 1 packets of the first fill, then the one starting with
  // 9.
  for (int i = 0; i < kQueSlots - 1; ++i) ASSERT_EQ(QUE_Get(h.q, out, 8), 8);
  EXPECT_EQ(QUE_Get(h.q, out, 8), 8);
  EXPECT_EQ(out[0], 9) << "stored last";
}

TEST(TzmQueue, EmptyGetSignalsNothing) {
  QueueHolder h;
  unsigned char out[8];
  EXPECT_EQ(QUE_Get(h.q, out, 8), -1);
  EXPECT_FALSE(h.q->notFull->IsSet());
  EXPECT_FALSE(h.hasData.Wait(0));
}

// A ring of three slots: lengths and contents come out in order through
// several wraps, and an oldest packet that does not fit stays first.
TEST(TzmQueue, OrderHoldsAcrossTheWrapAndAPacketTooLongStays) {
  QueueHolder h(64, 3);
  int next_in = 0, next_out = 0;
  // Packet n is 1 + n % 7 bytes of value n: packet 6 has 7 bytes, packet 7 has 1.
  auto put = [&] {
    std::vector<unsigned char> p(static_cast<size_t>(1 + next_in % 7), static_cast<unsigned char>(next_in));
    ASSERT_EQ(QUE_Put(h.q, static_cast<int>(p.size()), p.data()), 0);
    ++next_in;
  };
  auto get = [&] {
    unsigned char out[64];
    ASSERT_EQ(QUE_Get(h.q, out, 64), 1 + next_out % 7);
    EXPECT_EQ(out[0], static_cast<unsigned char>(next_out));
    ++next_out;
  };
  // At most two packets wait at once, so no put meets a full queue; fifteen packets through three
  // slots go five times round the ring.
  for (int round = 0; round < 5; ++round) {
    put();
    put();
    get();
    put();
    get();
    get();
  }
  std::vector<unsigned char> big(40, 7);
  ASSERT_EQ(QUE_Put(h.q, 40, big.data()), 0);
  unsigned char small[39];
  EXPECT_EQ(QUE_Get(h.q, small, 39), -3);
  unsigned char out[64];
  EXPECT_EQ(QUE_Get(h.q, out, 64), 40);
}

TEST(TzmQueue, FreeGivesBackEveryBlockStillQueued) {
  const long before = MemTestLiveBlocks();
  QUE* q = QUE_Create(32, 5, 10, nullptr);
  unsigned char p[32] = {};
  for (int i = 0; i < 4; ++i) ASSERT_EQ(QUE_Put(q, 32, p), 0);
  QUE_Free(q);
  EXPECT_EQ(MemTestLiveBlocks(), before);
}

// The health beat asks whether the send queue is full without its mutex
// while the send and socket threads fill and empty it (a race the thread
// sanitizer reports if the count is not read as an atomic).
TEST(TzmQueue, FullnessMayBeAskedWhileOtherThreadsPutAndGet) {
  QueueHolder h(8, 4, 1);
  std::atomic<bool> stop{false};
  std::thread filler([&] {
    unsigned char p[8] = {2}, out[8];
    // Three puts to one get keep the four slots nearly full: from i = 5 the count moves between 4
    // and 3, so fullness keeps changing.
    for (int i = 0; i < 20000; ++i) {
      QUE_TryPut(h.q, 8, p);
      if (i % 3 == 0) QUE_Get(h.q, out, 8);
    }
    while (QUE_Get(h.q, out, 8) >= 0) {
    }
    // Set only once the queue is drained, so the check after the join finds it empty.
    stop = true;
  });
  while (!stop) (void)QUE_IsFull(h.q);
  filler.join();
  EXPECT_FALSE(QUE_IsFull(h.q));
}

}  // namespace
