// Window classes: a name with a paint procedure, and windows made from it.
//
// The core library knows no widgets; where it owns the look of a window (the
// header strips above list columns) it registers a class here with a procedure
// that paints through a Dc, and callers create windows of that class by name.
// Registering only records the class, so it may happen before the application
// object exists; windows are made on the UI thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dc.h"
#include "platform/msgbox.h"

namespace plat {

// Paints the window: the context has been cleared to the class background.
using WindowPaintProc = std::function<void(Hwnd window, Dc& dc)>;

struct WindowClass {
  std::string name;                          // matched without regard to ASCII case
  WindowPaintProc paint;                     // may be empty (background only)
  ColorRef background = Rgb(255, 255, 255);
};

// Registers the class: its atom (nonzero), or 0 when the name is empty or a
// class of that name is registered already.
uint16_t RegisterWindowClass(const WindowClass& window_class);
// The atom of a registered class, or 0.
uint16_t FindWindowClass(std::string_view name);

// Creates a visible child window of a registered class at (x, y) with the
// given size, text (UTF-8) and control id (kept as its object name, "id<N>").
// Any thread may call (the window is made on the UI thread). Null for an
// unknown class or without an application object.
Hwnd CreateClassWindow(std::string_view class_name, std::string_view text, int x, int y, int width, int height,
                       Hwnd parent, int id);
void DestroyWindow(Hwnd window);

// The window's text (UTF-8) and its client rectangle {0, 0, width, height}.
std::string GetWindowText(Hwnd window);
void SetWindowText(Hwnd window, std::string_view text);
Rect GetClientRect(Hwnd window);
// The class name a window was made from ("" when it has none).
std::string GetClassName(Hwnd window);

}  // namespace plat
