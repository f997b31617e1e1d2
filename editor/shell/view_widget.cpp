// The drawing view over Qt.
//
// NOTES ON THE DESIGN
// (1) Every drawing goes into the backing image under the surface lock, on
//     the thread that asks for it; the paint event only puts the exposed
//     part of the image on the screen, under the lock. The UI thread never
//     waits for the lock: when it is busy the paint leaves the screen as it
//     was and tries again shortly.
// (2) An invalidated area is painted into the backing image from the design
//     (its kept drawing, kept_view.h, drawn afresh where the store was
//     written or the mapping changed; then the running command's work data
//     and the work-area border over it); invalidations from other threads
//     are collected and painted on the UI thread, which only tries the
//     design's lock.
// (3) Holding the pointer is a mouse grab; clipping the pointer to the view
//     is not done (the held flag is kept all the same).
// (4) Records painted at once (the paint message) are drawn over whatever
//     lies there, and painted away they leave gaps in what crosses them:
//     the box of a painted line list is invalidated too, so the design's
//     own order is restored there. Those invalidations wait while a
//     command's step runs (VIEW_HoldPaints), since a step may delete and
//     register records between its paints: the view is painted as the step
//     left the design.
#include "editor/shell/view_widget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/store/db_lock.h"
#include "core/db/store/design_context.h"
#include "core/display/paint.h"
#include "core/display/redraw.h"
#include "core/display/transform_context.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/kept_view.h"
#include "editor/shell/main_command.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/side_menu_widget.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_input.h"
#include "platform/cursor.h"
#include "platform/dc_painter.h"
#include "platform/resource_images.h"
#include "platform/sync.h"
#include "platform/ui_thread.h"

namespace {

constexpr QRgb kCrossHairColour = 0xA0A0A0;
constexpr int kRetryMs = 20;
constexpr int kWheelNotch = 120;

class ViewWidget;
ViewWidget* g_view = nullptr;
std::atomic<bool> g_paints_held{false};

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
    image_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    image_.fill(Qt::black);
    VIEW_InitState(state_, VIEW_ScreenUnitsPerPixel(), width(), height(), 0);
    VIEW_SetState(state_);
    VIEW_SetInputOps(this);
    VPT_Register(this, this);
    g_view = this;
    // A new view paints from the start: a hold is a running step's, and a
    // step of an earlier view that ended mid-way must not keep this one blank.
    g_paints_held.store(false);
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
    const QRect area = r ? QRect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1)).normalized()
                         : QRect(0, 0, INT32_MAX / 2, INT32_MAX / 2);
    bool post = false;
    {
      std::lock_guard<std::mutex> g(dirty_mutex_);
      dirty_ |= area;
      post = !paint_posted_;
      paint_posted_ = true;
    }
    if (!post) return;
    QPointer<QWidget> self(this);
    plat::PostToUiThread([self] {
      if (self) static_cast<ViewWidget*>(self.data())->PaintPending();
    });
  }
  // Message 1124: one record painted at once on the calling thread.
  intptr_t Paint(uint32_t wParam, const void* lParam) override {
    WPSHandle store = ENGENV_WorkStore();
    DDMContext* ctx = store ? DDM_OpenReader(store) : nullptr;  // paint writes no string
    if (!ctx) return 0;
    const bool ui = plat::IsUiThread();
    if (ui) state_->painting = 1;
    intptr_t result = 0;
    if (DisplaySC* sc = DSP_GetDisplaySC(this, nullptr, state_)) {
      result = DDM_RealtimePaint(ctx, this, sc, static_cast<int>(wParam & 0xF), wParam & ~0xFu, lParam);
      DSP_ReleaseSC(this, sc);
    }
    // Lines painted at once lie over what the design draws over them, and
    // painted away leave gaps in what crosses them: their box is painted
    // again from the design.
    if (int32_t box[4]; DDM_RealtimePaintBox(ctx, wParam & ~0xFu, lParam, box)) {
      int ax = 0, ay = 0, bx = 0, by = 0;
      VIEW_DesignToPixel(state_, box[0], box[1], &ax, &ay);
      VIEW_DesignToPixel(state_, box[2], box[3], &bx, &by);
      const plat::Rect r{std::min(ax, bx) - 1, std::min(ay, by) - 1, std::max(ax, bx) + 2, std::max(ay, by) + 2};
      Invalidate(&r, false);
    }
    if (ui) state_->painting = 0;
    DDM_Close(ctx);
    return result;
  }

  // Paints the invalidated area into the backing image (UI thread). When the
  // image or the design is busy the view keeps showing its last image and
  // tries again shortly.
  void PaintPending() {
    QRect area;
    {
      std::lock_guard<std::mutex> g(dirty_mutex_);
      paint_posted_ = false;
      // A command's step is under way: its changes are painted once it waits
      // again, not half done (VIEW_HoldPaints).
      if (g_paints_held.load()) return;
      area = dirty_.boundingRect() & rect();
      if (area.isEmpty()) {
        dirty_ = QRegion();
        return;
      }
    }
    if (!lock_.TryEnter()) return RetryPaint();
    if (!DDM_TryEnterCriticalSection()) {
      lock_.Leave();
      return RetryPaint();
    }
    {
      std::lock_guard<std::mutex> g(dirty_mutex_);
      area = dirty_.boundingRect() & rect();
      dirty_ = QRegion();
    }
    PaintDesign(area);
    DDM_LeaveCriticalSection();
    lock_.Leave();
    update(area);
  }

  int64_t DrawnPixels() const { return kept_.DrawnPixels(); }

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
    // The flag already tells a draw (1) from an erase (0); an erase inverts
    // what its draw did, so it takes the cross-hair the draw saw.
    if (state_->rubberBandShown)
      band_cross_ = state_->crossHairShown ? QPoint(state_->crossHairX, state_->crossHairY) : QPoint(-1, -1);
    for (const RubberStroke& s : strokes) {
      const QRgb rgb = qRgb(s.colour & 0xFF, (s.colour >> 8) & 0xFF, (s.colour >> 16) & 0xFF);
      if (s.kind == RubberStroke::kPolyline) {
        // One path: each segment leaves out its last pixel, the path's end
        // is drawn once, so no shared vertex is inverted twice.
        for (size_t i = 0; i + 3 < s.points.size(); i += 2) {
          const QPoint a = Pixel(s.points[i], s.points[i + 1]).toPoint();
          const QPoint b = Pixel(s.points[i + 2], s.points[i + 3]).toPoint();
          XorSpan(a.x(), a.y(), b.x(), b.y(), rgb, s.dotted, i + 4 >= s.points.size(), band_cross_);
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
    if (!lock_.TryEnter()) {
      QTimer::singleShot(kRetryMs, this, [this] { update(); });
      return;
    }
    // Straight from the backing image, only the exposed part.
    QPainter p(this);
    p.drawImage(e->rect(), image_, e->rect());
    p.end();
    lock_.Leave();
  }
  void resizeEvent(QResizeEvent*) override {
    if (!state_) return;
    lock_.Enter();
    image_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    image_.fill(Qt::black);
    state_->crossHairShown = 0;
    state_->rubberBandShown = 0;
    lock_.Leave();
    VIEW_Resize(state_, width(), height());
    Invalidate(nullptr, true);
    PaintPending();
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
  // One zoom step per notch (120 eighths of a degree; finer wheels add up),
  // about the pointer.
  void wheelEvent(QWheelEvent* e) override {
    wheel_ += e->angleDelta().y();
    const QPoint q = e->position().toPoint();
    for (; wheel_ >= kWheelNotch; wheel_ -= kWheelNotch) ROUTE_WheelZoom(window(), true, q.x(), q.y());
    for (; wheel_ <= -kWheelNotch; wheel_ += kWheelNotch) ROUTE_WheelZoom(window(), false, q.x(), q.y());
    e->accept();
  }

 private:
  struct Held {
    QPainter painter;
    std::unique_ptr<plat::PainterDc> dc;
  };

  QPointF Pixel(int32_t x, int32_t y) const {
    int px = 0, py = 0;
    VIEW_DesignToPixel(state_, x, y, &px, &py);
    return {double(px), double(py)};
  }
  void RetryPaint() {
    {
      std::lock_guard<std::mutex> g(dirty_mutex_);
      if (paint_posted_) return;
      paint_posted_ = true;
    }
    QTimer::singleShot(kRetryMs, this, [this] { PaintPending(); });
  }
  // The design over the background in area (client pixels), under both
  // locks: the draw area is area grown by a pixel, in design units.
  void PaintDesign(const QRect& area) {
    plat::WaitCursor wait;
    WPSHandle store = ENGENV_WorkStore();
    // Paint writes no string: a routing command's kept reading outlives it.
    DDMContext* ctx = store ? DDM_OpenReader(store) : nullptr;
    DisplaySC mapping{};
    if (ctx && state_->clientWidth >= 2 && state_->clientHeight >= 2 && DSP_TransformSC(this, state_, &mapping)) {
      mapping.paletteFlag = 1;
      kept_.Put(ctx, mapping, &image_, area);
    } else {
      KEEP_FillBlack(&image_, area);
    }
    QPainter painter(&image_);
    plat::PainterDc dc(&painter);
    // Nothing outside the area is touched: the context knows its clip, so
    // that what it writes into the image directly keeps to it too.
    const plat::GdiObject clip = plat::CreateRectRgn(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
    dc.SelectClipRgn(clip);
    plat::DeleteObject(clip);
    DisplaySC* sc = ctx ? DSP_GetDisplaySC(this, &dc, state_) : nullptr;
    // Without a design the border is still drawn, through the view's mapping.
    DisplaySC plain{};
    DisplaySC* use = sc;
    const int w = state_->clientWidth, h = state_->clientHeight;
    if (!use && w >= 2 && h >= 2 && VIEW_Transform(state_, &plain)) {
      plain.dc = &dc;
      DSP_MapCentred(&dc, w, h);
      use = &plain;
    }
    if (use) KEEP_SetDrawArea(use, area, w, h);
    if (sc && kShellEntries.displayWorkData) kShellEntries.displayWorkData(ctx, sc);
    if (use) DrawWorkAreaBorder(use);
    if (sc) DSP_ReleaseSC(this, sc);
    if (ctx) DDM_Close(ctx);
  }
  // The border of the work area where the draw area crosses it: white,
  // dashed, each side clipped to the draw area.
  static void DrawWorkAreaBorder(DisplaySC* sc) {
    const plat::GdiObject pen = plat::CreatePen(plat::PS_DASH, 0, 0xFFFFFF);
    const plat::GdiObject old = sc->dc->SelectObject(pen);
    auto line = [&](int32_t ax, int32_t ay, int32_t bx, int32_t by) {
      DSP_MoveToEx(sc, ax, ay, nullptr);
      DSP_LineTo(sc, bx, by);
    };
    if (sc->x2 > kWorkAreaLimit) line(kWorkAreaLimit, sc->y2, kWorkAreaLimit, sc->y1);
    if (sc->x1 < -kWorkAreaLimit) line(-kWorkAreaLimit, sc->y2, -kWorkAreaLimit, sc->y1);
    if (sc->y1 > kWorkAreaLimit) line(sc->x1, kWorkAreaLimit, sc->x2, kWorkAreaLimit);
    if (sc->y2 < -kWorkAreaLimit) line(sc->x1, -kWorkAreaLimit, sc->x2, -kWorkAreaLimit);
    sc->dc->SelectObject(old);
    plat::DeleteObject(pen);
  }
  // Inverts the pixels of the line a -> b (last pixel only when last) in
  // colour, every other pixel when dotted; the caller holds the lock. With a
  // cross-hair at 'cross', a pixel on one of its two lines is inverted so
  // that it shows the colour over the cross-hair's: a band along a line of
  // the cross-hair would otherwise only dim it and could not be seen.
  void XorSpan(int x0, int y0, int x1, int y1, QRgb colour, bool dotted, bool last, QPoint cross = QPoint(-1, -1)) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy, n = 0;
    const QRgb plain = colour & 0xFFFFFF, over = plain ^ kCrossHairColour;
    // The centre lies on both lines: the cross-hair left it as it was.
    auto bitsAt = [&](int x, int y) { return (x == cross.x()) != (y == cross.y()) ? over : plain; };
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
        row[horizontal ? v : fixed] ^= horizontal ? bitsAt(v, fixed) : bitsAt(fixed, v);
      }
      return;
    }
    for (;;) {
      const bool end = x0 == x1 && y0 == y1;
      if ((!end || last) && (!dotted || n % 2 == 0) && x0 >= 0 && y0 >= 0 && x0 < w && y0 < h)
        reinterpret_cast<QRgb*>(base + y0 * stride)[x0] ^= bitsAt(x0, y0);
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
  QPoint band_cross_{-1, -1};  // the cross-hair when the band was last drawn
  plat::CriticalSection lock_;
  QImage image_;
  KeptDrawing kept_;  // the design's drawing between paints
  std::vector<Held*> held_;
  // What was invalidated and not yet painted; a paint is posted or timed.
  std::mutex dirty_mutex_;
  QRegion dirty_;
  bool paint_posted_ = false;
  int wheel_ = 0;  // wheel turn not yet a whole notch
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

plat::Hwnd VIEW_GetHwnd() { return static_cast<QWidget*>(g_view); }

void VIEW_PaintNow() {
  if (g_view && plat::IsUiThread()) g_view->PaintPending();
}

bool VIEW_PaintsHeld() { return g_paints_held.load(); }

int64_t VIEW_DrawnPixels() { return g_view ? g_view->DrawnPixels() : 0; }

void VIEW_HoldPaints(bool hold) {
  g_paints_held.store(hold);
  if (!hold) VIEW_PaintNow();
}
