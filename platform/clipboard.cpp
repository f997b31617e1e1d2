/*
 * Sends clipboard text and pointer calls to a hook member when that one is set, and to Qt
 * otherwise. Each call works on its own copy of the hooks taken under the mutex, so a hook runs
 * unlocked and may call back into these functions or replace the hooks.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>

#include <mutex>

namespace plat {
namespace {

std::mutex g_mutex;
ClipboardHooks g_hooks;

ClipboardHooks Hooks() {
  std::lock_guard<std::mutex> g(g_mutex);
  return g_hooks;
}

}  // namespace

void SetClipboardHooks(ClipboardHooks hooks) {
  std::lock_guard<std::mutex> g(g_mutex);
  g_hooks = std::move(hooks);
}

std::string GetClipboardText() {
  ClipboardHooks h = Hooks();
  if (h.get) return h.get();
  // Without an application object there is no clipboard to ask: reading gives an empty text, and
  // writing does nothing.
  if (!QGuiApplication::instance()) return {};
  return QGuiApplication::clipboard()->text().toStdString();
}

void SetClipboardText(const std::string& utf8) {
  ClipboardHooks h = Hooks();
  if (h.set) {
    h.set(utf8);
    return;
  }
  if (QGuiApplication::instance()) QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
}

void SetPointerPos(int x, int y) {
  ClipboardHooks h = Hooks();
  if (h.pointer) {
    h.pointer(x, y);
    return;
  }
  QCursor::setPos(x, y);
}

void GetPointerPos(int* x, int* y) {
  ClipboardHooks h = Hooks();
  if (h.pointerPos) {
    h.pointerPos(x, y);
    return;
  }
  const QPoint p = QCursor::pos();
  *x = p.x();
  *y = p.y();
}

}  // namespace plat
