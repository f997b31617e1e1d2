// The drawing view over Qt.
//
// NOTES ON THE DESIGN
// (1) Every drawing goes into the backing image under the surface lock, on
//     the thread that asks for it; the paint event only copies the image.
//     The UI thread never waits for the lock: when it is busy the paint shows
//     the last copy and tries again shortly.
// (2) Until the design's drawing exists the view paints its background only.
// (3) Holding the pointer is a mouse grab; clipping the pointer to the view
//     is not done (the held flag is kept all the same).
#include "editor/shell/view_widget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/side_menu_widget.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_input.h"
#include "platform/dc_painter.h"
#include "platform/resource_images.h"
#include "platform/sync.h"
#include "platform/ui_thread.h"

namespace {

constexpr QRgb kCrossHairColour = 0xA0A0A0;
constexpr int kRetryMs = 20;

QWidget* g_view = nullptr;

class ViewWidget : public QWidget, public ViewPort, public ViewInputOps {
 public:
  explicit ViewWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("PLUME_CLASS");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    plat::SetWindowCursor(this, MAIN_CURSOR_CROSS);
  }
  ~ViewWidget() override {
    if (g_view == this) g_view = nullptr;
    VPT_Register(this, nullptr);
    VIEW_SetInputOps(nullptr);
    if (VIEW_GetState() == state_) VIEW_SetState(nullptr);
    MemFree(nullptr, state_, "Plume ending");
  }

  bool Init() {
    state_ = static_cast<ViewWndState*>(MemAlloc(nullptr, sizeof(ViewWndState), "Plume initializing"));
    if (!state_) return false;
    const MainWndState* m = MAIN_GetState();
    const int mm = m && m->screenMmWidth > 0 ? m->screenMmWidth : 270;
    const int px = m && m->screenWidth > 0 ? m->screenWidth : 1024;
    image_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    image_.fill(Qt::black);
    shown_ = image_.copy();
    VIEW_InitState(state_, mm * 100000 / px, width(), height(), 0);
    VIEW_SetState(state_);
    VIEW_SetInputOps(this);
    VPT_Register(this, this);
    g_view = this;
    return true;
  }

  // ---- ViewPort
  ViewWndState* State() override { return state_; }
  plat::Rect ClientRect() override { return {0, 0, width(), height()}; }
  plat::Dc* AcquireDc() override {
    if (!plat::IsUiThread()) {
      lock_.Enter();
    } else if (!lock_.TryEnter()) {
      Invalidate(nullptr, false);
      return nullptr;
    }
    auto* held = new Held;
    held->painter.begin(&image_);
    held->dc = std::make_unique<plat::PainterDc>(&held->painter);
    held_.push_back(held);
    return held->dc.get();
  }
  void ReleaseDc(plat::Dc* dc) override {
    for (auto it = held_.begin(); it != held_.end(); ++it) {
      if ((*it)->dc.get() != dc) continue;
      (*it)->dc.reset();
      (*it)->painter.end();
      delete *it;
      held_.erase(it);
      lock_.Leave();
      ShowImage(rect());
      return;
    }
  }
  void Invalidate(const plat::Rect* r, bool) override {
    const QRect area = r ? QRect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1)) : rect();
    if (plat::IsUiThread() ? lock_.TryEnter() : (lock_.Enter(), true)) {
      PaintBackground(area);
      lock_.Leave();
    }
    ShowImage(area);
  }
  intptr_t Paint(uint32_t, const void*) override { return 0; }

  // ---- ViewInputOps
  bool PointOverView(int x, int y) override { return rect().contains(x, y); }
  void HoldPointer(bool hold) override {
    if (hold) grabMouse();
    else releaseMouse();
  }
  void XorCrossHair(int x, int y) override {
    lock_.Enter();
    XorSpan(0, y, width(), y, kCrossHairColour, false, true);
    XorSpan(x, 0, x, height(), kCrossHairColour, false, true);
    lock_.Leave();
    ShowImage(QRect(0, y, width(), 1));
    ShowImage(QRect(x, 0, 1, height()));
  }
  void XorRubber(const std::vector<RubberStroke>& strokes) override {
    QRect dirty;
    lock_.Enter();
    for (const RubberStroke& s : strokes) {
      const QRgb rgb = qRgb(s.colour & 0xFF, (s.colour >> 8) & 0xFF, (s.colour >> 16) & 0xFF);
      if (s.kind == RubberStroke::kPolyline) {
        // One path: each segment leaves out its last pixel, the path's end
        // is drawn once, so no shared vertex is inverted twice.
        for (size_t i = 0; i + 3 < s.points.size(); i += 2) {
          const QPoint a = Pixel(s.points[i], s.points[i + 1]).toPoint();
          const QPoint b = Pixel(s.points[i + 2], s.points[i + 3]).toPoint();
          XorSpan(a.x(), a.y(), b.x(), b.y(), rgb, s.dotted, i + 4 >= s.points.size());
          dirty |= QRect(a, b).normalized().adjusted(-1, -1, 1, 1);
        }
      } else {
        QPainter p(&image_);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(QColor(rgb), 0, s.dotted ? Qt::DotLine : Qt::SolidLine));
        const QPointF c0 = Pixel(s.cx, s.cy);
        const double r = double(s.radius) / std::max(1, state_->unitsPerPixel);
        if (s.kind == RubberStroke::kCircle) {
          p.drawEllipse(c0, r, r);
        } else {
          // Counter-clockwise from -> to as the user sees it (angles in
          // sixteenths of a degree, y pointing up on the screen).
          auto angle = [&](int32_t x, int32_t y) {
            const QPointF q = Pixel(x, y);
            return std::atan2(-(q.y() - c0.y()), q.x() - c0.x()) * 180.0 / M_PI;
          };
          const double a = angle(s.fromX, s.fromY);
          double span = angle(s.toX, s.toY) - a;
          while (span <= 0) span += 360.0;
          p.drawArc(QRectF(c0.x() - r, c0.y() - r, 2 * r, 2 * r), int(std::lround(a * 16)), int(std::lround(span * 16)));
        }
        dirty |= QRectF(c0.x() - r, c0.y() - r, 2 * r, 2 * r).toAlignedRect().adjusted(-1, -1, 1, 1);
      }
    }
    lock_.Leave();
    ShowImage(dirty);
  }
  void StartPopupTimer(int ms) override { QTimer::singleShot(ms, this, [] { VIEW_OnPopupTimer(); }); }
  void ShowPopupMenu(int x, int y) override {
    const QPoint at = mapToGlobal(QPoint(x, y));
    SIDEMENU_ShowPopup(at.x(), at.y());
  }
  void ShowCursorXY(int32_t x, int32_t y) override { ATRBAR_ShowCursorXY(x, y); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    if (lock_.TryEnter()) {
      CopyShown(e->rect());
      lock_.Leave();
    } else {
      QTimer::singleShot(kRetryMs, this, [this] { update(); });
    }
    p.drawImage(e->rect(), shown_, e->rect());
  }
  void resizeEvent(QResizeEvent*) override {
    if (!state_) return;
    lock_.Enter();
    image_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    PaintBackground(rect());
    state_->crossHairShown = 0;
    state_->rubberBandShown = 0;
    lock_.Leave();
    VIEW_Resize(state_, width(), height());
    update();
  }
  void mouseMoveEvent(QMouseEvent* e) override { VIEW_OnMouseMove(e->position().toPoint().x(), e->position().toPoint().y()); }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint q = e->position().toPoint();
    if (e->button() == Qt::LeftButton) VIEW_OnLButtonDown(q.x(), q.y());
    if (e->button() == Qt::RightButton) VIEW_OnRButtonDown(q.x(), q.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint q = e->position().toPoint();
    if (e->button() == Qt::LeftButton) VIEW_OnLButtonUp(q.x(), q.y());
    if (e->button() == Qt::RightButton) VIEW_OnRButtonUp(q.x(), q.y(), e->modifiers() & Qt::ShiftModifier);
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {}

 private:
  struct Held {
    QPainter painter;
    std::unique_ptr<plat::PainterDc> dc;
  };

  QPointF Pixel(int32_t x, int32_t y) const {
    const double u = std::max(1, state_->unitsPerPixel);
    const double px = state_->viewMode == 1 ? (state_->x2 - x) / u : (x - state_->x1) / u;
    const double py = state_->viewMode == 2 ? (y - state_->y2) / u : (state_->y1 - y) / u;
    return {px, py};
  }
  // Takes the part of the backing image to be painted into the shown copy,
  // row by row: sharing the whole image would make the next drawing copy it.
  void CopyShown(const QRect& r) {
    if (shown_.size() != image_.size()) shown_ = QImage(image_.size(), image_.format());
    const QRect area = r.intersected(image_.rect());
    if (area.isEmpty()) return;
    const qsizetype bytes = qsizetype(area.width()) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y)
      std::memcpy(shown_.scanLine(y) + area.left() * 4, image_.constScanLine(y) + area.left() * 4, bytes);
  }
  // The background, and the border of the work area where it crosses the
  // area (white, dashed).
  void PaintBackground(const QRect& area) {
    QPainter p(&image_);
    p.fillRect(area, Qt::black);
    p.setClipRect(area);
    p.setPen(QPen(Qt::white, 0, Qt::DashLine));
    const QPointF lt = Pixel(-kWorkAreaLimit, kWorkAreaLimit), rb = Pixel(kWorkAreaLimit, -kWorkAreaLimit);
    for (double x : {lt.x(), rb.x()})
      if (x >= 0 && x < width()) p.drawLine(QPointF(x, std::max(0.0, lt.y())), QPointF(x, std::min<double>(height(), rb.y())));
    for (double y : {lt.y(), rb.y()})
      if (y >= 0 && y < height()) p.drawLine(QPointF(std::max(0.0, lt.x()), y), QPointF(std::min<double>(width(), rb.x()), y));
  }
  // Inverts the pixels of the line a -> b (last pixel only when last) in
  // colour, every other pixel when dotted; the caller holds the lock.
  void XorSpan(int x0, int y0, int x1, int y1, QRgb colour, bool dotted, bool last) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy, n = 0;
    const QRgb bits = colour & 0xFFFFFF;
    uchar* base = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const int w = image_.width(), h = image_.height();
    if (y0 == y1 || x0 == x1) {
      // Axis-aligned (cross-hair, boxes): walk the clipped run directly.
      const bool horizontal = y0 == y1;
      const int fixed = horizontal ? y0 : x0, limit = horizontal ? w : h;
      if (fixed < 0 || fixed >= (horizontal ? h : w)) return;
      const int from = horizontal ? x0 : y0, to = horizontal ? x1 : y1, step = from <= to ? 1 : -1;
      const int count = std::abs(to - from) + (last ? 1 : 0);
      for (int k = 0; k < count; k += dotted ? 2 : 1) {
        const int v = from + k * step;
        if (v < 0 || v >= limit) continue;
        auto* row = reinterpret_cast<QRgb*>(base + (horizontal ? fixed : v) * stride);
        row[horizontal ? v : fixed] ^= bits;
      }
      return;
    }
    for (;;) {
      const bool end = x0 == x1 && y0 == y1;
      if ((!end || last) && (!dotted || n % 2 == 0) && x0 >= 0 && y0 >= 0 && x0 < w && y0 < h)
        reinterpret_cast<QRgb*>(base + y0 * stride)[x0] ^= bits;
      if (end) break;
      ++n;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  // Tells the window to show the image: posted from other threads.
  void ShowImage(const QRect& r) {
    if (plat::IsUiThread()) {
      update(r);
      return;
    }
    QPointer<QWidget> self(this);
    plat::PostToUiThread([self, r] {
      if (self) self->update(r);
    });
  }

  ViewWndState* state_ = nullptr;
  plat::CriticalSection lock_;
  QImage image_, shown_;
  std::vector<Held*> held_;
};

}  // namespace

plat::Hwnd VIEW_CreateWindow(plat::Hwnd parent) {
  auto* w = new ViewWidget(static_cast<QWidget*>(parent));
  if (!w->Init()) {
    delete w;
    return nullptr;
  }
  return static_cast<QWidget*>(w);
}

plat::Hwnd VIEW_GetHwnd() { return g_view; }
