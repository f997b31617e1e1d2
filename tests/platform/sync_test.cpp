/*
 * Tests the event and the lock that threads use to wait for each other. The event tests cover both
 * kinds of reset, with a set that comes before the wait and one that comes during it. The lock
 * tests try to enter from helper threads, since the owner itself would always get in, and then
 * check who holds the lock after each Leave.
 */
#include "platform/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using plat::Event;
using plat::kWaitObject0;
using plat::kWaitTimeout;

TEST(Event, AutoResetSetWhileNobodyWaitsEndsTheNextWaitOnly) {
  Event e(false, false);
  e.Set();
  EXPECT_TRUE(e.IsSet());
  EXPECT_EQ(e.Wait(0), kWaitObject0);     // stays set until a wait takes it...
  EXPECT_FALSE(e.IsSet());                // ...which resets it
  EXPECT_EQ(e.Wait(20), kWaitTimeout);
}

TEST(Event, AutoResetReleasesOneOfTwoWaiters) {
  Event e(false, false);
  std::atomic<int> released{0};
  auto waiter = [&] {
    if (e.Wait(2000) == kWaitObject0) ++released;
  };
  std::thread a(waiter), b(waiter);
  // Gives both threads time to reach their wait, so that one Set meets two waiters.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  e.Set();
  // Time for a second waiter to count itself if it was wrongly released.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(released.load(), 1);
  e.Set();
  a.join();
  b.join();
  EXPECT_EQ(released.load(), 2);
}

TEST(Event, ManualResetStaysSetForEveryWaitUntilReset) {
  Event e(true, false);
  EXPECT_EQ(e.Wait(10), kWaitTimeout);
  e.Set();
  EXPECT_EQ(e.Wait(0), kWaitObject0);
  EXPECT_EQ(e.Wait(0), kWaitObject0);
  std::atomic<int> released{0};
  // Adds 1 for a signalled wait and 0 for a timeout. The event was set before either thread began,
  // so a total of 2 shows that no wait used it up.
  std::thread a([&] { released += e.Wait(2000) == kWaitObject0; });
  std::thread b([&] { released += e.Wait(2000) == kWaitObject0; });
  a.join();
  b.join();
  EXPECT_EQ(released.load(), 2);
  e.Reset();
  EXPECT_EQ(e.Wait(10), kWaitTimeout);
}

TEST(Event, InitiallySetAndWakingAWaiter) {
  Event initially(false, true);
  EXPECT_EQ(initially.Wait(0), kWaitObject0);
  Event e;
  std::thread t([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    e.Set();
  });
  EXPECT_EQ(e.Wait(plat::kInfinite), kWaitObject0);
  t.join();
}

TEST(CriticalSection, IsReentrantAndExcludesOtherThreads) {
  plat::CriticalSection cs;
  cs.Enter();
  cs.Enter();  // the owner enters again
  bool other_got_it = true;
  // Joined at once, so the plain bool is written before it is read.
  std::thread([&] { other_got_it = cs.TryEnter(); }).join();
  EXPECT_FALSE(other_got_it);
  // One Leave undoes one Enter: the count goes from 2 to 1 and the lock stays held.
  cs.Leave();
  std::thread([&] { other_got_it = cs.TryEnter(); }).join();
  EXPECT_FALSE(other_got_it) << "still held once";
  cs.Leave();
  std::thread([&] {
    other_got_it = cs.TryEnter();
    if (other_got_it) cs.Leave();
  }).join();
  EXPECT_TRUE(other_got_it);
}

TEST(CriticalSection, WaiterGetsTheLockWhenTheOwnerLeaves) {
  plat::CriticalSection cs;
  int counter = 0;
  auto work = [&] {
    for (int i = 0; i < 10000; ++i) {
      // Without exclusion, two threads could read the same counter value and lose an increment,
      // leaving the total below 20000.
      std::lock_guard<plat::CriticalSection> g(cs);
      ++counter;
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 20000);
}

TEST(CriticalSection, WorkDoneForABlockedCallerMayEnterItsLocks) {
  plat::CriticalSection cs;
  cs.Enter();  // this thread is the "caller" and holds the lock
  const auto caller = std::this_thread::get_id();
  bool entered = false, third_entered = true;
  std::thread helper([&] {
    // From here to the end of the lambda the helper counts as the caller, so TryEnter is a
    // repeated entry by the owner and not a rival's attempt.
    plat::ActingFor acting(caller);
    entered = cs.TryEnter();
    if (entered) {
      // A third thread still cannot enter: the hold is the caller's.
      std::thread([&] { third_entered = cs.TryEnter(); }).join();
      // Takes back only the helper's own entry; the caller's first one lasts until its Leave after
      // the join.
      cs.Leave();
    }
  });
  helper.join();
  EXPECT_TRUE(entered);
  EXPECT_FALSE(third_entered);
  cs.Leave();
  bool free_now = false;
  std::thread([&] {
    free_now = cs.TryEnter();
    if (free_now) cs.Leave();
  }).join();
  EXPECT_TRUE(free_now);
}

}  // namespace
