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

}  // namespace plat
