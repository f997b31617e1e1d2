/*
 * Paints the small overview into an off-screen image and turns mouse drags into a frame in design
 * units. Redraw builds the image and the display context that later drawing and pixel conversion
 * rely on; paint events just copy the image. The frame lives in the model, and since it is drawn
 * by exclusive-or, each change draws the old frame once more to remove it, stores the new one,
 * then draws that.
 */
#include "dialogs/tools/map_mini_view.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/db_lock.h"
#include "core/display/map_draw.h"
#include "platform/dc_painter.h"

namespace zev {

MapMiniView::MapMiniView(MapModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName("Mini");
  setCursor(Qt::CrossCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

MapMiniView::~MapMiniView() = default;

// A missing screen, or one reporting no physical size, falls back to a fixed scale, so the result
// stays usable.
int32_t MapMiniView::UnitsPerPixel(const QWidget* w, bool vertical) {
  const QScreen* s = w->screen() ? w->screen() : QApplication::primaryScreen();
  if (!s) return 26458;  // 96 pixels an inch
  const double mm = vertical ? s->physicalSize().height() : s->physicalSize().width();
  const int px = vertical ? s->geometry().height() : s->geometry().width();
  return mm > 0 && px > 0 ? static_cast<int32_t>(kUnitsPerMm * mm / px) : 26458;
}

void MapMiniView::Redraw() {
  // The design is drawn under the database lock, which the UI never waits
  // for: while another thread holds it the last picture stays and the
  // drawing is tried again shortly.
  if (!DDM_TryEnterCriticalSection()) {
    if (!retrying_) {
      // One timer at a time: further calls while the lock is busy find the flag set and add no
      // second retry.
      retrying_ = true;
      QTimer::singleShot(100, this, [this] {
        retrying_ = false;
        Redraw();
      });
    }
    update();
    return;
  }
  // Gives the lock back on every way out of the function, after the last drawing into the image.
  struct Leave {
    ~Leave() { DDM_LeaveCriticalSection(); }
  } leave;
  const int w = std::max(width(), 1), h = std::max(height(), 1);
  // The new image replaces the one sc_ pointed at, so MapDisplaySC must run before anything draws
  // through sc_ again.
  canvas_ = std::make_unique<plat::ImageDc>(w, h);
  plat::Dc* dc = canvas_.get();
  dc->SetBkColor(0);
  const plat::Rect all{0, 0, w, h};
  dc->ExtTextOut(0, 0, plat::ETO_OPAQUE, &all, "");
  MapDisplaySC(&sc_, dc, w, h, model_.Area(), model_.MirrorMode(), UnitsPerPixel(this, false),
               UnitsPerPixel(this, true));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (WPSHandle wf = model_.WorkFile())
    if (DDMContext* ctx = DDM_Open(wf)) {
      DDM_MapDraw(ctx, ctx, &sc_);
      DDM_Close(ctx);
    }
  QApplication::restoreOverrideCursor();
  if (WindowMapPage* page = model_.Page())
    for (int n = 0; n < kMapSlots; ++n) MapDrawFrame(&sc_, MapSlotOf(*page, n), MapSlotColour(n), plat::R2_COPYPEN);
  // The fresh image holds no frame, so a pending one is drawn back to keep later exclusive-or
  // erasing in step.
  if (!model_.Frame().Zero()) XorFrame(model_.Frame());
  update();
}

void MapMiniView::Apply(const MapDrawing& d) {
  // Without an image there is nothing to patch; a full redraw takes slots and frame from the
  // model, which already holds the step's result.
  if (!canvas_) return Redraw();
  if (d.eraseFrame) XorFrame(d.frame);
  if (d.slot >= 0) {
    MapDrawFrame(&sc_, d.oldSlot, 0, plat::R2_COPYPEN);
    MapDrawFrame(&sc_, d.newSlot, MapSlotColour(d.slot), plat::R2_COPYPEN);
  }
  update();
}

void MapMiniView::XorFrame(const MapRect& r) {
  if (!canvas_) return;
  MapDrawFrame(&sc_, r, kMapFrameColour, plat::R2_XORPEN);
  update();
}

QImage MapMiniView::Picture() const { return canvas_ ? canvas_->Image() : QImage(); }

void MapMiniView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (canvas_)
    p.drawImage(0, 0, canvas_->Image());
  else
    p.fillRect(rect(), Qt::black);
}

void MapMiniView::resizeEvent(QResizeEvent*) {
  // A layout that hides the view gives it height 0; the old image is then kept.
  if (width() > 0 && height() > 0) Redraw();
}

void MapMiniView::Point(const QPoint& p, int32_t* x, int32_t* y) const {
  MapPixelToDesign(&sc_, std::max(width(), 1), std::max(height(), 1), p.x(), p.y(), x, y);
}

// The pointer is kept inside the view while a frame is dragged (the grab
// holds it; positions outside count as the nearest edge).
QPoint MapMiniView::Clamped(const QPoint& p) const {
  // The inner max keeps the upper bound from going below 0, which std::clamp requires. A view 300
  // wide holds x to 0..298.
  return {std::clamp(p.x(), 0, std::max(width() - 2, 0)), std::clamp(p.y(), 0, std::max(height() - 2, 0))};
}

void MapMiniView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !canvas_) return;
  if (onPress) onPress();
  if (!model_.Frame().Zero()) XorFrame(model_.Frame());
  grabMouse();
  dragging_ = true;
  // The pressed point becomes left and top and stays the anchor; moves rewrite right and bottom
  // only, so the corners may be out of order until release.
  MapRect f;
  Point(Clamped(e->position().toPoint()), &f.left, &f.top);
  f.right = f.left, f.bottom = f.top;
  model_.SetFrame(f);
}

void MapMiniView::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  MapRect f = model_.Frame();
  XorFrame(f);
  Point(Clamped(e->position().toPoint()), &f.right, &f.bottom);
  model_.SetFrame(f);
  XorFrame(f);
}

void MapMiniView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    if (model_.Owner()) model_.Owner()->FocusOwner();
    return;
  }
  if (e->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  releaseMouse();
  // Focus goes back to the editor before the final frame is taken from the release position.
  if (model_.Owner()) model_.Owner()->FocusOwner();
  MapRect f = model_.Frame();
  XorFrame(f);
  Point(Clamped(e->position().toPoint()), &f.right, &f.bottom);
  // The frame stays drawn as the user left it; only its corners are ordered.
  f = MapOrdered(f);
  model_.SetFrame(f);
  XorFrame(f);
}

}  // namespace zev
