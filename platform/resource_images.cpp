// Resource images over Qt: the XPM arrays of res/images and their hot spots.
#include "platform/resource_images.h"

#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

#include "res/images/bitmap_340.xpm"
#include "res/images/bitmap_344.xpm"
#include "res/images/bitmap_345.xpm"
#include "res/images/bitmap_346.xpm"
#include "res/images/bitmap_342.xpm"
#include "res/images/bitmap_355.xpm"
#include "res/images/bitmap_358.xpm"
#include "res/images/bitmap_362.xpm"
#include "res/images/bitmap_415.xpm"
#include "res/images/bitmap_432.xpm"
#include "res/images/bitmap_433.xpm"
#include "res/images/bitmap_436.xpm"
#include "res/images/bitmap_438.xpm"
#include "res/images/cursor_114.xpm"
#include "res/images/cursor_115.xpm"
#include "res/images/cursor_116.xpm"
#include "res/images/cursor_117.xpm"
#include "res/images/cursor_118.xpm"
#include "res/images/cursor_119.xpm"
#include "res/images/cursor_120.xpm"
#include "res/images/cursor_121.xpm"
#include "res/images/cursor_205.xpm"
#include "res/images/cursor_206.xpm"
#include "res/images/cursor_207.xpm"
#include "res/images/cursor_208.xpm"
#include "res/images/icon_101.xpm"
#include "res/images/icon_333.xpm"

namespace plat {
namespace {

struct Image {
  int id;
  const char* const* xpm;
};

constexpr Image kImages[] = {
    {101, kIcon101},     {114, kCursor114},   {115, kCursor115},   {116, kCursor116},   {117, kCursor117},
    {118, kCursor118},   {119, kCursor119},   {120, kCursor120},   {121, kCursor121},   {205, kCursor205},   {333, kIcon333},
    {206, kCursor206},   {207, kCursor207},   {208, kCursor208},   {432, kBitmap432},   {433, kBitmap433},
    {436, kBitmap436},   {438, kBitmap438},
    {415, kBitmap415},
    {340, kBitmap340},   {344, kBitmap344},   {345, kBitmap345},   {346, kBitmap346},
    {342, kBitmap342},   {355, kBitmap355},   {358, kBitmap358},   {362, kBitmap362},
};

const char* const* Find(int id) {
  for (const Image& i : kImages)
    if (i.id == id) return i.xpm;
  return nullptr;
}

QWidget* W(Hwnd w) { return static_cast<QWidget*>(w); }

}  // namespace

bool HasImage(int id) { return Find(id) != nullptr; }

bool SetWindowCursor(Hwnd w, int id) {
  if (!w) return false;
  if (id == kWaitCursor) {
    W(w)->setCursor(Qt::WaitCursor);
    return true;
  }
  const char* const* xpm = Find(id);
  if (!xpm) return false;
  // The hot spot is the fifth and sixth number of the XPM's values line.
  int width = 0, height = 0, colours = 0, chars = 0, hx = -1, hy = -1;
  std::sscanf(xpm[0], "%d %d %d %d %d %d", &width, &height, &colours, &chars, &hx, &hy);
  W(w)->setCursor(QCursor(QPixmap(xpm), hx, hy));
  return true;
}

bool SetWindowIcon(Hwnd w, int id) {
  const char* const* xpm = Find(id);
  if (!w || !xpm) return false;
  W(w)->setWindowIcon(QIcon(QPixmap(xpm)));
  return true;
}

bool SetLabelBitmap(Hwnd w, int id) {
  const char* const* xpm = Find(id);
  auto* label = qobject_cast<QLabel*>(W(w));
  if (!label || !xpm) return false;
  label->setPixmap(QPixmap(xpm));
  return true;
}

}  // namespace plat
