/*
 * Both calls copy the hook first and, when it is set, leave the work to it; otherwise they check
 * for null and treat the handle as a QWidget inside CallOnUiThread.
 */
#include "platform/window_enable.h"

#include <QWidget>
#include <mutex>

#include "platform/ui_thread.h"

namespace plat {
namespace {

std::mutex g_hook_mutex;
WindowHook g_hook;

// The hook when one is set (copied, so that it runs without the mutex).
WindowHook CurrentHook() {
  std::lock_guard<std::mutex> lock(g_hook_mutex);
  return g_hook;
}

}  // namespace

void SetWindowHook(WindowHook hook) {
  std::lock_guard<std::mutex> lock(g_hook_mutex);
  g_hook = std::move(hook);
}

Hwnd GetParent(Hwnd wnd) {
  // The hook comes before the null check, so it sees null windows too.
  if (WindowHook hook = CurrentHook()) return hook(WindowCall::GetParent, wnd);
  if (!wnd) return nullptr;
  Hwnd parent = nullptr;
  CallOnUiThread([&] { parent = static_cast<QWidget*>(wnd)->parentWidget(); });
  return parent;
}

void EnableWindow(Hwnd wnd, bool enable) {
  if (WindowHook hook = CurrentHook()) {
    hook(enable ? WindowCall::Enable : WindowCall::Disable, wnd);
    return;
  }
  if (!wnd) return;
  CallOnUiThread([&] { static_cast<QWidget*>(wnd)->setEnabled(enable); });
}

}  // namespace plat
