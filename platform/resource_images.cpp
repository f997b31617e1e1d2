// Resource images over Qt: the XPM arrays of res/images and their hot spots.
#include "platform/resource_images.h"

#include <QCursor>
#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

#include "res/images/bitmap_312.xpm"
#include "res/images/bitmap_313.xpm"
#include "res/images/bitmap_340.xpm"
#include "res/images/bitmap_344.xpm"
#include "res/images/bitmap_345.xpm"
#include "res/images/bitmap_346.xpm"
#include "res/images/bitmap_347.xpm"
#include "res/images/bitmap_350.xpm"
#include "res/images/bitmap_352.xpm"
#include "res/images/bitmap_342.xpm"
#include "res/images/bitmap_355.xpm"
#include "res/images/bitmap_358.xpm"
#include "res/images/bitmap_362.xpm"
#include "res/images/bitmap_403.xpm"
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
#include "res/images/icon_358.xpm"

namespace plat {
namespace {

// Cursors, icons and bitmaps are numbered apart: an icon and a bitmap may
// share an id.
enum class Kind { Cursor, Icon, Bitmap };

// One table row. The xpm pointer is not owned; it refers to an array compiled into the program and
// stays good for the whole run.
struct Image {
  int id;
  Kind kind;
  const char* const* xpm;
};

constexpr Kind C = Kind::Cursor, I = Kind::Icon, B = Kind::Bitmap;
// An id together with its kind must be unique here, since Find stops at the first match; 358
// stands twice, once as icon and once as bitmap. A new image needs its include above and a row
// here.
constexpr Image kImages[] = {
    {101, I, kIcon101},     {333, I, kIcon333},     {358, I, kIcon358},     {114, C, kCursor114},
    {115, C, kCursor115},   {116, C, kCursor116},   {117, C, kCursor117},   {118, C, kCursor118},
    {119, C, kCursor119},   {120, C, kCursor120},   {121, C, kCursor121},   {205, C, kCursor205},
    {206, C, kCursor206},   {207, C, kCursor207},   {208, C, kCursor208},   {312, B, kBitmap312},
    {313, B, kBitmap313},   {340, B, kBitmap340},   {342, B, kBitmap342},   {344, B, kBitmap344},
    {345, B, kBitmap345},   {346, B, kBitmap346},   {347, B, kBitmap347},   {350, B, kBitmap350},
    {352, B, kBitmap352},   {355, B, kBitmap355},   {358, B, kBitmap358},   {362, B, kBitmap362},
    {403, B, kBitmap403},   {415, B, kBitmap415},   {432, B, kBitmap432},   {433, B, kBitmap433},
    {436, B, kBitmap436},   {438, B, kBitmap438},
};

const char* const* Find(int id, Kind kind) {
  for (const Image& i : kImages)
    if (i.id == id && i.kind == kind) return i.xpm;
  return nullptr;
}

// The cast is not checked at run time, so w must really be a QWidget; null stays null.
QWidget* W(Hwnd w) { return static_cast<QWidget*>(w); }

}  // namespace

// True promises only that some kind has the id: 312 gives true, yet SetWindowCursor refuses it, as
// 312 is a bitmap and no cursor.
bool HasImage(int id) { return Find(id, C) || Find(id, I) || Find(id, B); }

bool SetWindowCursor(Hwnd w, int id) {
  if (!w) return false;
  // Tested before the lookup because this id has no row in the table and would be refused there.
  if (id == kWaitCursor) {
    W(w)->setCursor(Qt::WaitCursor);
    return true;
  }
  const char* const* xpm = Find(id, C);
  if (!xpm) return false;
  // The hot spot is the fifth and sixth number of the XPM's values line.
  int width = 0, height = 0, colours = 0, chars = 0, hx = -1, hy = -1;
  // A values line "32 32 3 1 5 7" gives the hot spot 5, 7. One with four numbers leaves both at
  // -1, which QCursor takes as the middle of the picture.
  std::sscanf(xpm[0], "%d %d %d %d %d %d", &width, &height, &colours, &chars, &hx, &hy);
  W(w)->setCursor(QCursor(QPixmap(xpm), hx, hy));
  return true;
}

bool SetWindowIcon(Hwnd w, int id) {
  const char* const* xpm = Find(id, I);
  if (!w || !xpm) return false;
  W(w)->setWindowIcon(QIcon(QPixmap(xpm)));
  return true;
}

namespace {

// Takes Find's result unchecked: a null xpm means an unknown id. qobject_cast gives null for a
// null window and for a widget that is no QLabel, so either case returns false with nothing
// changed.
bool SetLabelImage(Hwnd w, const char* const* xpm) {
  auto* label = qobject_cast<QLabel*>(W(w));
  if (!label || !xpm) return false;
  label->setPixmap(QPixmap(xpm));
  return true;
}

}  // namespace

bool SetLabelBitmap(Hwnd w, int id) { return SetLabelImage(w, Find(id, B)); }

bool SetLabelIcon(Hwnd w, int id) { return SetLabelImage(w, Find(id, I)); }

bool SetButtonBitmap(Hwnd w, int id) {
  const char* const* xpm = Find(id, B);
  auto* button = qobject_cast<QAbstractButton*>(W(w));
  if (!button || !xpm) return false;
  const QPixmap picture(xpm);
  // The picture takes the place of the caption.
  button->setText(QString());
  button->setIcon(QIcon(picture));
  // Without this the button would keep its style's icon size and shrink a larger picture to it.
  button->setIconSize(picture.size());
  return true;
}

}  // namespace plat
