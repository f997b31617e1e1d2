// Marshalling of work onto the UI thread.
//
// NOTES ON THE DESIGN
// (1) Posted work is a queued call on the application object, so it runs from
//     the UI thread's event loop (also from a modal dialog's nested loop).
// (2) A blocking call from another thread is a blocking queued call: the caller
//     sleeps until the UI thread has run the work. The work runs in an ActingFor
//     scope of the caller, so it may enter the locks the caller holds.
// (3) A blocking call made on the UI thread runs the work directly; queuing it
//     would wait for itself.
#include "platform/ui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <thread>

#include "platform/sync.h"

namespace plat {

bool IsUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void PostToUiThread(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void CallOnUiThread(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || IsUiThread()) {
    work();
    return;
  }
  const std::thread::id caller = std::this_thread::get_id();
  QMetaObject::invokeMethod(
      app,
      [&work, caller] {
        ActingFor acting(caller);
        work();
      },
      Qt::BlockingQueuedConnection);
}

}  // namespace plat
