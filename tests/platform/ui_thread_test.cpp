/*
 * Tests handing work to the UI thread, either waiting for its end or just posting it. The test
 * body is itself the UI thread, so handed-over work runs only while the body pumps events. A body
 * that joins a worker still waiting in CallOnUiThread would therefore hang, which is why the pump
 * comes before the join. The last test ties this to the locks of the waiting worker.
 */
#include "platform/ui_thread.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <thread>

#include "platform/sync.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PumpEventsUntil;

TEST(UiThread, TheTestBodyRunsOnTheUiThread) {
  EXPECT_TRUE(plat::IsUiThread());
  bool worker_is_ui = true;
  std::thread([&] { worker_is_ui = plat::IsUiThread(); }).join();
  EXPECT_FALSE(worker_is_ui);
}

TEST(UiThread, WorkerCallRunsOnTheUiThreadWhileTheWorkerWaits) {
  std::atomic<bool> ran_on_ui{false}, worker_done{false}, work_finished{false};
  std::atomic<bool> worker_waited_for_work{false};
  std::thread worker([&] {
    plat::CallOnUiThread([&] {
      ran_on_ui = plat::IsUiThread();
      QThread::msleep(50);  // the worker must still be waiting when this ends
      work_finished = true;
    });
    // Read directly after the call returns, so it is true only if the call lasted through the 50
    // ms sleep.
    worker_waited_for_work = work_finished.load();
    worker_done = true;
  });
  // Until the UI thread runs its events, the worker stays blocked.
  QThread::msleep(50);
  EXPECT_FALSE(worker_done.load());
  ASSERT_TRUE(PumpEventsUntil([&] { return worker_done.load(); }));
  worker.join();
  EXPECT_TRUE(ran_on_ui.load());
  EXPECT_TRUE(worker_waited_for_work.load());
}

TEST(UiThread, CallOnTheUiThreadRunsDirectly) {
  bool ran = false;
  // Queueing the work and waiting for it here would hang, as the thread would wait for itself.
  plat::CallOnUiThread([&] { ran = true; });
  EXPECT_TRUE(ran);  // no event loop was needed
}

TEST(UiThread, PostNeverBlocksAndRunsInOrder) {
  std::vector<int> order;
  plat::PostToUiThread([&] { order.push_back(1); });
  plat::PostToUiThread([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty()) << "posted work runs from the event loop, not at once";
  // A worker's post returns while the UI thread is busy (not running events).
  std::atomic<bool> posted{false};
  std::thread worker([&] {
    // The vector needs no lock, because the push itself runs on the UI thread like the other two.
    plat::PostToUiThread([&] { order.push_back(3); });
    posted = true;
  });
  // Joined without pumping events, so a post that waited for the UI thread would hang here.
  worker.join();
  EXPECT_TRUE(posted.load());
  ASSERT_TRUE(PumpEventsUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(UiThread, WorkForAWaitingWorkerMayEnterTheWorkersLocks) {
  plat::CriticalSection design_lock;
  std::atomic<bool> done{false}, entered{false}, actsForWorker{false};
  std::thread worker([&] {
    // The worker keeps this lock during the whole call, so the UI thread can enter only by
    // counting as the worker.
    std::lock_guard<plat::CriticalSection> g(design_lock);
    const std::thread::id me = std::this_thread::get_id();
    plat::CallOnUiThread([&] {
      // A handler's dialog changing the design its handler has locked.
      entered = design_lock.TryEnter();
      if (entered) design_lock.Leave();
      actsForWorker = plat::ActsFor(me) && plat::ActedFor() == me;
    });
    done = true;
  });
  ASSERT_TRUE(PumpEventsUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_TRUE(entered.load());
  EXPECT_TRUE(actsForWorker.load());
  // Outside such work a thread acts for itself, so ActedFor gives its own id.
  EXPECT_EQ(plat::ActedFor(), std::this_thread::get_id()) << "the scope ended with the work";
  EXPECT_TRUE(design_lock.TryEnter()) << "the worker's hold ended with its scope";
  design_lock.Leave();
}

}  // namespace
