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
#include <memory>

#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/shell_seams.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_input.h"
#include "platform/dc_painter.h"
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
    setCursor(Qt::CrossCursor);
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
    shown_ = image_;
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
    Xor([&](QPainter& p) {
      p.setPen(QPen(QColor::fromRgb(kCrossHairColour), 0));
      p.drawLine(0, y, width(), y);
      p.drawLine(x, 0, x, height());
    }, {QRect(0, y, width(), 1), QRect(x, 0, 1, height())});
  }
  void XorRubber(const std::vector<RubberStroke>& strokes) override {
    QRect dirty;
    Xor([&](QPainter& p) {
      for (const RubberStroke& s : strokes) {
        const QColor c(s.colour & 0xFF, (s.colour >> 8) & 0xFF, (s.colour >> 16) & 0xFF);
        p.setPen(QPen(c, 0, s.dotted ? Qt::DotLine : Qt::SolidLine));
        QPainterPath path;
        if (s.kind == RubberStroke::kPolyline) {
          for (size_t i = 0; i + 1 < s.points.size(); i += 2) {
            const QPointF q = Pixel(s.points[i], s.points[i + 1]);
            i == 0 ? path.moveTo(q) : path.lineTo(q);
          }
        } else {
          const QPointF c0 = Pixel(s.cx, s.cy);
          const double r = double(s.radius) / std::max(1, state_->unitsPerPixel);
          path.addEllipse(c0, r, r);
        }
        p.drawPath(path);
        dirty |= path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
      }
    }, {});
    ShowImage(dirty);
  }
  void StartPopupTimer(int ms) override { QTimer::singleShot(ms, this, [] { VIEW_OnPopupTimer(); }); }
  void ShowPopupMenu(int x, int y) override { SEAM_Record("ViewPopupMenu", x, y); }
  void ShowCursorXY(int32_t x, int32_t y) override { cursorX_ = x, cursorY_ = y; }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    if (lock_.TryEnter()) {
      shown_ = image_;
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
  void PaintBackground(const QRect& area) {
    QPainter p(&image_);
    p.fillRect(area, Qt::black);
  }
  template <class F>
  void Xor(F draw, std::initializer_list<QRect> dirty) {
    lock_.Enter();
    {
      QPainter p(&image_);
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      draw(p);
    }
    lock_.Leave();
    for (const QRect& r : dirty) ShowImage(r);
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
  int32_t cursorX_ = 0, cursorY_ = 0;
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
