// The screen query: the primary screen of the running application.
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace plat {

ScreenSize PrimaryScreenSize() {
  constexpr ScreenSize kFallback{1024, 768};
  if (!QGuiApplication::instance()) return kFallback;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return kFallback;
  QSize size = screen->size();
  if (size.width() <= 0 || size.height() <= 0) return kFallback;
  return {size.width(), size.height()};
}

namespace {
// While g_fixed is set, PrimaryScreenMillimetres returns g_fixedMm and asks no screen.
bool g_fixed = false;
ScreenSize g_fixedMm{0, 0};
}  // namespace

ScreenSize PrimaryScreenMillimetres() {
  if (g_fixed) return g_fixedMm;
  const ScreenSize px = PrimaryScreenSize();
  // 254 / 960 is 25.4 mm over 96 pixels in integers. Multiplying first loses only the final
  // fraction: 1024 x 768 gives 270 x 203.
  const ScreenSize fallback{px.width * 254 / 960, px.height * 254 / 960};
  const QScreen* screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  if (!screen) return fallback;
  const QSizeF mm = screen->physicalSize();
  // One unusable side drops both, so width and height come from the same source. It also keeps the
  // truncated result below at 1 or more.
  if (mm.width() < 1 || mm.height() < 1) return fallback;
  return {static_cast<int>(mm.width()), static_cast<int>(mm.height())};
}

void SetScreenMillimetresForTest(const ScreenSize* size) {
  // The size is copied, so the caller's may go away after the call.
  g_fixed = size != nullptr;
  if (size) g_fixedMm = *size;
}

namespace {
bool g_virtualFixed = false;
ScreenSize g_virtual{0, 0};
}  // namespace

ScreenSize VirtualScreenSize() {
  if (g_virtualFixed) return g_virtual;
  const QScreen* screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  if (!screen) return PrimaryScreenSize();
  // This covers the whole virtual desktop the screen belongs to, so asking the primary one is
  // enough.
  const QSize size = screen->virtualSize();
  if (size.width() <= 0 || size.height() <= 0) return PrimaryScreenSize();
  return {size.width(), size.height()};
}

void SetVirtualScreenSizeForTest(const ScreenSize* size) {
  g_virtualFixed = size != nullptr;
  if (size) g_virtual = *size;
}

}  // namespace plat
