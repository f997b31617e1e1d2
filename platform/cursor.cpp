/*
 * Ties Qt's override cursor to the lifetime of a WaitCursor: construction pushes a wait cursor and
 * destruction pops it, so nested ones need matching pairs. A hook, copied under the mutex, is told
 * instead, on the calling thread.
 */
#include "platform/cursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <mutex>

#include "platform/ui_thread.h"

namespace plat {
namespace {

std::mutex g_mutex;
std::function<void(bool)> g_hook;

std::function<void(bool)> Hook() {
  std::lock_guard<std::mutex> g(g_mutex);
  return g_hook;
}

void Show(bool shown) {
  if (auto h = Hook()) {
    h(shown);
    return;
  }
  auto work = [shown] {
    // Tested when the work runs, since a posted step may run later than the call that queued it.
    if (!QGuiApplication::instance()) return;
    if (shown) {
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
      QGuiApplication::restoreOverrideCursor();
    }
  };
  if (IsUiThread()) {
    work();
  } else {
    PostToUiThread(work);
  }
}

}  // namespace

WaitCursor::WaitCursor() { Show(true); }
WaitCursor::~WaitCursor() { Show(false); }

void SetWaitCursorHook(std::function<void(bool)> hook) {
  std::lock_guard<std::mutex> g(g_mutex);
  g_hook = std::move(hook);
}

}  // namespace plat
