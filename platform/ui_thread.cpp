// Marshalling of work onto the UI thread.
//
// NOTES ON THE DESIGN
// (1) One queue of work items under a mutex, drained on the UI thread by a
//     dispatcher object that lives there. Each post or call adds an item and
//     posts a wake-up event to the dispatcher; the dispatcher runs the items
//     one at a time, so a modal loop inside one item keeps draining the rest.
//     Posts and calls therefore run in the order they were made.
// (2) A blocking call from another thread adds an item with a waiter and
//     sleeps on the waiter's condition until the UI thread has run the work.
//     The work runs in an ActingFor scope of the caller, so it may enter the
//     locks the caller holds.
// (3) Every hand-over between threads goes through our own mutexes (not only
//     through Qt's event queue), so the thread checker sees each one: the
//     wake-up event is even allocated under the queue's mutex.
// (4) A blocking call made on the UI thread runs the work directly; queuing it
//     would wait for itself.
#include "platform/ui_thread.h"

#include <QApplication>

#include <atomic>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/sync.h"

namespace plat {
namespace {

struct Waiter {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
};

struct Item {
  std::function<void()> work;
  Waiter* waiter = nullptr;  // null for posted work
  std::thread::id caller;
};

const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

std::mutex g_mutex;
std::deque<Item> g_queue;
std::mutex g_wake;  // held while a wake-up event is made

// Runs the queued items on the UI thread.
class Dispatcher : public QObject {
 public:
  bool event(QEvent* e) override {
    // The wake-up event was made under g_wake by the posting thread: taking
    // it before the event is read shows the thread checker the hand-over
    // that Qt's own queue lock (which it cannot see) makes (3). Not g_mutex:
    // moving the dispatcher to its thread sends it an event under that one.
    { std::lock_guard<std::mutex> g(g_wake); }
    if (e->type() != kWakeEvent) return QObject::event(e);
    for (;;) {
      Item item;
      {
        std::lock_guard<std::mutex> g(g_mutex);
        if (g_queue.empty()) break;
        item = std::move(g_queue.front());
        g_queue.pop_front();
      }
      if (!item.waiter) {
        item.work();
        continue;
      }
      {
        ActingFor acting(item.caller);
        item.work();
      }
      std::lock_guard<std::mutex> g(item.waiter->m);
      item.waiter->done = true;
      item.waiter->cv.notify_all();
    }
    return true;
  }
};

// The dispatcher of the running application, made on first use and moved to
// its thread. Called with g_mutex held.
QObject* DispatcherFor(QCoreApplication* app) {
  static QCoreApplication* owner = nullptr;
  static Dispatcher* dispatcher = nullptr;
  if (owner != app) {
    dispatcher = new Dispatcher;  // kept for the process: items may arrive while it exits
    dispatcher->moveToThread(app->thread());
    owner = app;
  }
  return dispatcher;
}

// Adds the item and wakes the UI thread.
void Enqueue(QCoreApplication* app, Item item) {
  QObject* target = nullptr;
  QEvent* wake = nullptr;
  {
    std::lock_guard<std::mutex> g(g_mutex);
    g_queue.push_back(std::move(item));
    target = DispatcherFor(app);
    std::lock_guard<std::mutex> w(g_wake);
    wake = new QEvent(kWakeEvent);
  }
  QCoreApplication::postEvent(target, wake);
}

}  // namespace

bool IsUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void PostToUiThread(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  Enqueue(app, Item{std::move(work), nullptr, std::thread::id()});
}

void CallOnUiThread(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || IsUiThread()) {
    work();
    return;
  }
  Waiter waiter;
  Enqueue(app, Item{[&work] { work(); }, &waiter, std::this_thread::get_id()});
  std::unique_lock<std::mutex> lk(waiter.m);
  waiter.cv.wait(lk, [&] { return waiter.done; });
}

}  // namespace plat

namespace plat {
namespace {
std::atomic<int> g_main_loops{0};
}  // namespace

int RunMainLoop() {
  // The program ends its loop itself (QuitMainLoop). Qt's own quit on the
  // last closed window arrives as a posted event that would instead end the
  // next modal loop to run.
  QApplication::setQuitOnLastWindowClosed(false);
  ++g_main_loops;
  const int rc = QApplication::exec();
  --g_main_loops;
  return rc;
}

void QuitMainLoop(int code) {
  if (g_main_loops.load() > 0) QCoreApplication::exit(code);
}

}  // namespace plat
