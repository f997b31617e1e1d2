// A window's parent and enabling and disabling windows: a long operation
// disables the window that owns its progress box while it runs. Any thread may call them; the
// work is done on the UI thread while the caller waits. Tests install a hook
// that records every call instead of touching windows.
#pragma once
#include <functional>

#include "platform/msgbox.h"

namespace plat {

// The parent of the window, or null (no window, a top-level window).
Hwnd GetParent(Hwnd wnd);
// Enables or disables input to the window; a null window is left alone.
void EnableWindow(Hwnd wnd, bool enable);

// What the hook sees: the call and its window.
enum class WindowCall { GetParent, Enable, Disable };
// While set, every call goes to the hook (GetParent answers with its result;
// the others ignore it). Pass an empty function to remove it.
using WindowHook = std::function<Hwnd(WindowCall call, Hwnd wnd)>;
void SetWindowHook(WindowHook hook);

}  // namespace plat
