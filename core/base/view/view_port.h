// The view port: how the core library reaches a drawing view without knowing
// widgets. The view registers itself per window; the core paints single
// records on the calling thread straight into the view's backing image and
// asks the view to show it, so no thread waits for the user-interface thread.
//
// The view's side of the contract:
// - AcquireDc gives a device context on the backing image with the surface
//   lock held, or null when the surface cannot be had: on the UI thread a
//   busy surface is never waited for; the view then invalidates itself so
//   the next paint shows the change. ReleaseDc leaves the lock and posts
//   "show the image".
// - Paint runs the handler of message 1124 (paint one record at once) on the
//   calling thread: it opens a design context and a display context on the
//   backing image, paints and releases both. The caller still owns the item
//   and frees it after Paint returns.
#pragma once
#include <cstdint>

#include "core/base/view/view_state.h"
#include "core/qnt_api.h"
#include "platform/dc.h"
#include "platform/msgbox.h"

// Message of the drawing view: paint one record at once. The first parameter
// is a data code with a paint mode in its low four bits.
inline constexpr unsigned kViewPaintMessage = 1124;

class ViewPort {
 public:
  virtual ~ViewPort() = default;
  // The view's state record; it stays the view's.
  virtual ViewWndState* State() = 0;
  // Client rectangle {0, 0, width, height} in pixels.
  virtual plat::Rect ClientRect() = 0;
  virtual plat::Dc* AcquireDc() = 0;
  virtual void ReleaseDc(plat::Dc* dc) = 0;
  // Invalidates a device rectangle, or the whole client area for null.
  virtual void Invalidate(const plat::Rect* rect, bool erase) = 0;
  // The handler of message 1124; its result is the message's result.
  virtual intptr_t Paint(uint32_t wParam, const void* lParam) = 0;
};

// Registers the port of a window (null removes it); returns the one
// registered before. Any thread may call.
QNT_API ViewPort* VPT_Register(plat::Hwnd window, ViewPort* port);
// The port of a window, or null.
QNT_API ViewPort* VPT_Find(plat::Hwnd window);
// The window registered first among those still registered (the program has
// one drawing view), or null.
QNT_API plat::Hwnd VPT_DefaultWindow();
// Sends message 1124 to the window's view: its handler runs on the calling
// thread. 0 when the window has no port.
QNT_API intptr_t VPT_SendPaint(plat::Hwnd window, uint32_t wParam, const void* lParam);
// Invalidates a device rectangle (null: all) of the window's view; false when
// the window has no port.
QNT_API bool VPT_Invalidate(plat::Hwnd window, const plat::Rect* rect, bool erase);
