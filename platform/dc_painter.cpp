// The Qt back end of the device context.
//
// NOTES ON THE DESIGN
// (1) Painting is aliased, so a rectangle of whole pixels fills exactly those
//     pixels, as GDI does.
// (3) Coordinates are mapped to device pixels here and the painter draws
//     with no transform of its own; colours resolve against the selected
//     palette and the raster operation becomes the composition mode each
//     time something is drawn.
// (4) A path is kept in device coordinates; shapes drawn while it is open
//     are added to it instead of being painted.
// (2) GDI leaves out the last pixel of a line. Qt draws it, so a line is drawn
//     to the point one step before its end along its longer axis; the pixels
//     in between are Qt's own choice and may differ from GDI's by one pixel
//     on slanted lines.
#include "platform/dc_painter.h"

#include <QFontMetrics>
#include <QPolygon>
#include <QString>
#include <QTransform>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/dc_ellipse_stamp.h"
#include "platform/dc_objects.h"
#include "platform/dc_raster.h"

namespace plat {

// A value with anything in its top byte is not plain RGB and comes out black, so such colours have
// to go through Resolve first.
QColor ToQColor(ColorRef color) {
  if ((color >> 24) != 0) return QColor(0, 0, 0);
  return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

namespace {

// Set when this thread's spare is destroyed. A bool has no destructor, so a
// context destroyed later (with the objects of static storage, after the
// thread's own) can still read it.
thread_local bool t_spareGone = false;

}  // namespace

// Buffers one thread keeps between contexts, so that a new context starts with vectors that have
// already grown.
struct PainterDc::Spare {
  HeldLines held;
  ~Spare() { t_spareGone = true; }
};

thread_local PainterDc::Spare PainterDc::spare_;

// The swap leaves this context's fresh vectors in the spare until the destructor hands larger ones
// back. The painter must not be null, as SetPainter uses it at once.
PainterDc::PainterDc(QPainter* painter) {
  if (!t_spareGone) std::swap(held_, spare_.held);
  SetPainter(painter);
}

PainterDc::~PainterDc() {
  if (painter_ && painter_->isActive()) FlushLines();
  if (t_spareGone) return;
  // clear() keeps the capacity, which is what the spare is for.
  held_.lines.clear();
  held_.points.clear();
  held_.rects.clear();
  const HeldLines& spare = spare_.held;
  // The thread keeps whichever set has more room; the other is freed with this object.
  if (held_.lines.capacity() + held_.points.capacity() + held_.rects.capacity() >
      spare.lines.capacity() + spare.points.capacity() + spare.rects.capacity())
    std::swap(held_, spare_.held);
}

// For an owner whose painter dies before this object does: with the pointer null, the destructor
// no longer touches it.
void PainterDc::ReleasePainter() {
  if (painter_ && painter_->isActive()) FlushLines();
  painter_ = nullptr;
}

void PainterDc::SetPainter(QPainter* painter) {
  // Held items belong to the old painter, so they are drawn there before the switch. If it is no
  // longer active they are dropped.
  if (painter_ && painter_->isActive()) FlushLines();
  held_.lines.clear();
  held_.points.clear();
  held_.rects.clear();
  painter_ = painter;
  // A clip the painter came with is not known here: its held items go
  // through the painter.
  clipKnown_ = !painter_->hasClipping();
  clipRect_.reset();
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

// Code that paints directly gets the painter here, so that items held earlier reach the device
// first and the drawing order is kept.
QPainter* PainterDc::Painter() {
  if (!held_.Empty()) FlushLines();
  return painter_;
}

// Describes the painter's image for direct pixel writes. This needs a clip that is absent or one
// rectangle, a known raster operation, no transform and an RGB32 image; otherwise it returns false
// and FlushLines goes through DrawHeld.
bool PainterDc::RasterInto(RasterTarget* t) {
  if (!clipKnown_ || !RasterRopKnown(held_.rop) || painter_->device()->devType() != QInternal::Image ||
      painter_->transform().type() != QTransform::TxNone)
    return false;
  auto* image = static_cast<QImage*>(painter_->device());
  if (image->format() != QImage::Format_RGB32) return false;
  t->bits = reinterpret_cast<uint32_t*>(image->bits());
  // The stride counts pixels, not bytes: 400 bytes per line are 100 pixels of 4 bytes.
  t->stride = int(image->bytesPerLine() / 4);
  t->width = image->width(), t->height = image->height();
  // SelectClipRgn may have recorded a rectangle larger than the image, so it is cut to the image
  // here.
  t->clip = clipRect_ ? *clipRect_ & image->rect() : image->rect();
  t->rop = held_.rop;
  t->colour = ToQColor(held_.color).rgb();
  return true;
}

// Draws lines, points and rectangles group by group instead of in call order. That gives the same
// pixels because HoldFor lets only items of one colour and one raster operation be held together.
void PainterDc::FlushLines() {
  if (held_.Empty()) return;
  if (RasterTarget t; RasterInto(&t)) {
    for (const QLine& l : held_.lines) RasterLine(t, l.p1(), l.p2());
    for (const QPoint& p : held_.points) RasterPoint(t, p);
    for (const QRect& r : held_.rects) RasterFill(t, r);
  } else {
    DrawHeld();
  }
  held_.lines.clear();
  held_.points.clear();
  held_.rects.clear();
}

// Uses painter_ directly: Painter() would see the items still held and call FlushLines again
// without end. It leaves its own mode, pen and brush on the painter, so direct drawing must set
// them after Painter() has flushed.
void PainterDc::DrawHeld() {
  switch (held_.rop) {
    case R2_XORPEN: painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case R2_MERGEPEN: painter_->setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    default: painter_->setCompositionMode(QPainter::CompositionMode_SourceOver); break;
  }
  QPen pen(ToQColor(held_.color));
  // Width 0 is Qt's cosmetic pen, one pixel wide.
  pen.setWidth(0);
  painter_->setPen(pen);
  if (!held_.lines.empty()) painter_->drawLines(held_.lines.data(), static_cast<int>(held_.lines.size()));
  if (!held_.points.empty()) painter_->drawPoints(held_.points.data(), static_cast<int>(held_.points.size()));
  if (!held_.rects.empty()) {
    // A pen would add an outline beyond the rectangles' own pixels.
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(ToQColor(held_.color));
    painter_->drawRects(held_.rects.data(), static_cast<int>(held_.rects.size()));
    painter_->setBrush(Qt::NoBrush);
  }
}

// Call this before adding to held_: it flushes what has another colour or raster operation, then
// notes the new ones for the whole batch.
void PainterDc::HoldFor(ColorRef resolved) {
  // A few thousand at a time: enough to save the calls, little to keep.
  constexpr size_t kMostHeld = 4096;
  // The limit is tested before items are added, so a batch may pass it by the runs of one stamp.
  if (!held_.Empty() && (held_.color != resolved || held_.rop != state_.rop ||
                         held_.lines.size() + held_.points.size() + held_.rects.size() >= kMostHeld))
    FlushLines();
  held_.color = resolved;
  held_.rop = state_.rop;
}

// Both ends are drawn. A segment of one pixel is kept as a point.
void PainterDc::HoldSegment(QPoint from, QPoint to, ColorRef resolved) {
  HoldFor(resolved);
  if (from == to)
    held_.points.push_back(from);
  else
    held_.lines.emplace_back(from, to);
}

// Call this before setting pen or brush. Its Painter() call may flush held items, which changes
// both.
void PainterDc::ApplyRop() {
  switch (state_.rop) {
    case R2_XORPEN: Painter()->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case R2_MERGEPEN: Painter()->setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    // Raster operations other than these two are drawn as a plain copy.
    default: Painter()->setCompositionMode(QPainter::CompositionMode_SourceOver); break;
  }
}

// Takes device pixels with right and bottom excluded; an empty or inverted rectangle paints
// nothing, which Rectangle relies on for its sides.
void PainterDc::Fill(const Rect& r, ColorRef color) {
  if (r.right > r.left && r.bottom > r.top) {
    ApplyRop();
    Painter()->fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), ToQColor(Resolve(color)));
  }
}

QPointF PainterDc::Dev(int x, int y) const {
  Point d = LPtoDP(Point{x, y});
  return QPointF(d.x, d.y);
}

// Builds the selected pen in device units, since the painter has no transform to scale it.
QPen PainterDc::MakePen() const {
  const PenState& p = state_.pen;
  if (p.null) return QPen(Qt::NoPen);
  QPen pen(ToQColor(Resolve(p.color)));
  const unsigned style = p.style & PS_STYLE_MASK;
  if (!p.geometric) {
    pen.setWidth(0);
    // Qt counts dashes in pen widths, and a cosmetic pen counts as one pixel: 18 pixels on, 6 off.
    if (style == PS_DASH) pen.setDashPattern({18, 6});
    else if (style == PS_DOT) pen.setDashPattern({3, 3});
    return pen;
  }
  // The width is scaled along the x axis, and subtracting the mapped origin removes the offset:
  // width 5 at 2 pixels per unit gives 10.
  double sx = std::fabs(static_cast<double>(LPtoDP(Point{p.width, 0}).x - LPtoDP(Point{0, 0}).x));
  pen.setWidthF(std::max(1.0, sx));
  switch (p.style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: pen.setCapStyle(Qt::SquareCap); break;
    case PS_ENDCAP_FLAT: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
  }
  switch (p.style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: pen.setJoinStyle(Qt::BevelJoin); break;
    case PS_JOIN_MITER: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
  }
  if (!p.dashes.empty()) {
    QList<qreal> d;
    // The entries are taken as pixels and divided by the pen width, Qt's unit: 30 with a 10-pixel
    // pen becomes 3. The floor keeps a zero entry from giving an empty dash.
    for (uint32_t v : p.dashes) d << std::max<qreal>(v / pen.widthF(), 0.01);
    // Qt needs an even number of entries, so {4, 2, 1} becomes {4, 2, 1, 1}.
    if (d.size() % 2) d << d.back();
    pen.setDashPattern(d);
  } else if (style == PS_DASH) {
    pen.setStyle(Qt::DashLine);
  } else if (style == PS_DOT) {
    pen.setStyle(Qt::DotLine);
  }
  return pen;
}

QBrush PainterDc::MakeBrush(const BrushState& b) const {
  if (b.null || b.style == BS_NULL) return QBrush(Qt::NoBrush);
  // A pattern that does not have 64 colours falls through to a solid brush of b.color.
  if (b.style == BS_PATTERN && b.pattern.size() == 64) {
    QImage img(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        ColorRef c = Resolve(b.pattern[static_cast<size_t>(y * 8 + x)]);
        img.setPixel(x, y, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
      }
    QBrush brush(img);
    // Tiles start at the brush origin instead of the device corner: with origin x = 3 a tile
    // begins at column 3, then at 11.
    brush.setTransform(QTransform::fromTranslate(state_.brushOrigin.x, state_.brushOrigin.y));
    return brush;
  }
  QColor c = ToQColor(Resolve(b.color));
  if (b.style == BS_HATCHED) {
    static constexpr Qt::BrushStyle kHatch[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // Hatch numbers beyond the table give a solid brush.
    QBrush brush(c, b.hatch < 6 ? kHatch[b.hatch] : Qt::SolidPattern);
    brush.setTransform(QTransform::fromTranslate(state_.brushOrigin.x, state_.brushOrigin.y));
    return brush;
  }
  return QBrush(c);
}

namespace {

// Device coordinates are kept inside this square before Qt sees them: its
// rasteriser works in fixed point, and at the highest zoom a line's far end
// lies beyond what that holds. The square is far larger than any view, so
// what is visible does not change.
constexpr double kGuard = 1 << 22;

bool Outside(const QRectF& r) {
  return r.left() < -kGuard || r.top() < -kGuard || r.right() > kGuard || r.bottom() > kGuard;
}

// Liang-Barsky clipping of a segment to the guard square; false when none of
// it is inside.
bool ClipToGuard(QPointF& a, QPointF& b) {
  // t0 to t1 is the part of the segment still inside, as fractions of the way from a to b.
  double t0 = 0, t1 = 1;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  // For each side, q is the distance to it and p the movement towards it. From (0, 0) to (2 *
  // kGuard, 0) the right side gives t = 0.5, so b is cut to (kGuard, 0).
  const double q[4] = {a.x() + kGuard, kGuard - a.x(), a.y() + kGuard, kGuard - a.y()};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side, so it lies wholly within it or wholly beyond it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // Both new ends are computed from the original start, so it is saved before a changes.
  const QPointF a0 = a;
  a = QPointF(a0.x() + t0 * dx, a0.y() + t0 * dy);
  b = QPointF(a0.x() + t1 * dx, a0.y() + t1 * dy);
  return true;
}

// The path with every segment clipped to the guard square (for strokes).
QPainterPath GuardedStroke(const QPainterPath& path) {
  QPainterPath out;
  // Curves come back as straight pieces here, because the clipping only knows segments.
  for (const QPolygonF& poly : path.toSubpathPolygons()) {
    for (int i = 1; i < poly.size(); ++i) {
      QPointF a = poly[i - 1], b = poly[i];
      if (!ClipToGuard(a, b)) continue;
      // A new subpath begins only where clipping left a gap. Pieces that still meet stay connected
      // and keep their joins, and no line is drawn across a gap.
      if (out.elementCount() == 0 || out.currentPosition() != a) out.moveTo(a);
      out.lineTo(b);
    }
  }
  return out;
}

}  // namespace

// Draws a one-pixel line in device coordinates without its last pixel. Solid lines are held for a
// later batch; dashed ones are painted at once, since held items carry no dash pattern.
void PainterDc::CosmeticSegment(QPoint from, QPoint to) {
  const unsigned style = state_.pen.style & PS_STYLE_MASK;
  const bool solid = style != PS_DASH && style != PS_DOT;
  auto draw = [&](QPoint a, QPoint b) {
    if (solid) {
      HoldSegment(a, b, Resolve(state_.pen.color));
      return;
    }
    ApplyRop();
    Painter()->setPen(MakePen());
    if (a == b)
      Painter()->drawPoint(a);
    else
      Painter()->drawLine(a, b);
  };
  auto beyond = [](QPoint p) { return p.x() < -kGuard || p.x() > kGuard || p.y() < -kGuard || p.y() > kGuard; };
  if (beyond(from) || beyond(to)) {
    QPointF a(from), b(to);
    if (!ClipToGuard(a, b)) return;
    from = a.toPoint();
    // If only the start was cut, the real end is still in reach and the code below leaves out its
    // last pixel.
    if (b.toPoint() != to) {  // the end is far outside: no last pixel to leave out
      if (from != b.toPoint()) draw(from, b.toPoint());
      return;
    }
  }
  const int dx = to.x() - from.x(), dy = to.y() - from.y();
  const int n = std::max(std::abs(dx), std::abs(dy));
  // A line without length has only the end pixel, which is left out, so nothing is drawn.
  if (n == 0) return;
  // The last pixel drawn: one step before the end along the longer axis.
  auto back = [n](int f, int d) {
    // From (0, 0) to (10, 4), n is 10. For y, num is 4 * 9 = 36 and q is (72 + 10) / 20 = 4; for
    // x, q is 9. The line is drawn to (9, 4). Adding n with the sign of num makes the truncating
    // division round to nearest for both directions.
    long num = static_cast<long>(d) * (n - 1);
    long q = (2 * num + (num >= 0 ? n : -n)) / (2L * n);  // rounded to nearest
    return f + static_cast<int>(q);
  };
  draw(from, QPoint(back(from.x(), dx), back(from.y(), dy)));
}

// Adds a device-space piece to the open path. With connect it continues the current figure, unless
// a MoveTo since the last piece has asked for a new one.
void PainterDc::AddToPath(const QPainterPath& piece, bool connect) {
  if (piece.elementCount() == 0) return;
  if (path_.elementCount() == 0 || !connect || newFigure_) {
    // A figure of its own (connectPath would join it to the one before).
    path_.addPath(piece);
  } else {
    QPointF start(piece.elementAt(0).x, piece.elementAt(0).y);
    // Bridges a gap between the figure's end and the piece with a straight line.
    if (path_.currentPosition() != start) path_.lineTo(start);
    path_.connectPath(piece);
  }
  newFigure_ = false;
}

// While a path is open this records the shape and paints nothing, so callers need not test for
// that themselves.
void PainterDc::StrokeDevice(const QPainterPath& path) {
  if (state_.inPath) {
    AddToPath(path, false);
    return;
  }
  if (state_.pen.null) return;
  ApplyRop();
  Painter()->setBrush(Qt::NoBrush);
  Painter()->setPen(MakePen());
  // The clipped form flattens curves, so it is used only when the path reaches beyond the guard
  // square.
  Painter()->drawPath(Outside(path.controlPointRect()) ? GuardedStroke(path) : path);
}

void PainterDc::FillDevice(const QPainterPath& path, const QBrush& brush) {
  if (brush.style() == Qt::NoBrush) return;
  ApplyRop();
  Painter()->setPen(Qt::NoPen);
  Painter()->setBrush(brush);
  if (Outside(path.controlPointRect())) {
    // Cutting the outline segment by segment, as for strokes, would lose the enclosed area, so the
    // filled shape itself is intersected with the square.
    QPainterPath guard;
    guard.addRect(QRectF(-kGuard, -kGuard, 2 * kGuard, 2 * kGuard));
    Painter()->drawPath(path.intersected(guard));
  } else {
    Painter()->drawPath(path);
  }
  Painter()->setBrush(Qt::NoBrush);
}

bool PainterDc::ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view utf8) {
  if ((options & ETO_OPAQUE) && rect) Fill(Normalized(*rect), state_.bk_color);
  if (utf8.empty()) return true;
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  const QFont font = TextFont();
  QFontMetrics fm(font);
  // Font, pen and clip are set for this text only. Restoring them also keeps the painter's clip in
  // step with clipRect_, which this clip does not update.
  Painter()->save();
  Painter()->setFont(font);
  if ((options & ETO_CLIPPED) && rect) {
    Rect c = Normalized(*rect);
    Painter()->setClipRect(QRect(c.left, c.top, c.right - c.left, c.bottom - c.top));
  }
  // With ETO_OPAQUE the background belongs to the rectangle filled above, so the text gets no box
  // of its own.
  if (state_.bk_mode == OPAQUE && !(options & ETO_OPAQUE))
    Painter()->fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), ToQColor(state_.bk_color));
  Painter()->setPen(ToQColor(state_.text_color));
  // Qt places text by its baseline while y is the top of the line: y = 100 with an ascent of 12
  // draws at 112.
  Painter()->drawText(QPoint(x, y + fm.ascent()), text);
  Painter()->restore();
  return true;
}

bool PainterDc::Rectangle(int left, int top, int right, int bottom) {
  const Point a = LPtoDP(Point{left, top}), b = LPtoDP(Point{right, bottom});
  Rect r = Normalized(Rect{a.x, a.y, b.x, b.y});
  if (state_.inPath) {
    QPainterPath p;
    // Right and bottom are excluded, so the recorded edges run through the last pixels: 0 to 10 is
    // recorded as 0 to 9.
    p.addRect(QRectF(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
    AddToPath(p, false);
    return true;
  }
  // With the null pen the filled area is one pixel narrower and lower;
  // otherwise the pen takes the outermost pixels and the brush the rest.
  const int in = state_.pen.null ? 0 : 1;
  // For a box from 0 to 10 the brush covers pixels 1 to 8 with a pen and 0 to 8 without one.
  const Rect inside{r.left + in, r.top + in, r.right - 1, r.bottom - 1};
  if (!state_.brush.null && inside.right > inside.left && inside.bottom > inside.top) {
    ApplyRop();
    Painter()->fillRect(QRect(inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top),
                       MakeBrush(state_.brush));
  }
  if (state_.pen.null || r.right - r.left < 1 || r.bottom - r.top < 1) return true;
  const ColorRef pen = state_.pen.color;
  // The top and bottom rows take the corners and the sides run between them, so no pixel is
  // painted twice. With R2_XORPEN a second pass would undo the first. The tests for a size above 1
  // do the same for boxes one pixel high or wide.
  Fill(Rect{r.left, r.top, r.right, r.top + 1}, pen);
  if (r.bottom - r.top > 1) Fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, pen);
  Fill(Rect{r.left, r.top + 1, r.left + 1, r.bottom - 1}, pen);
  if (r.right - r.left > 1) Fill(Rect{r.right - 1, r.top + 1, r.right, r.bottom - 1}, pen);
  return true;
}

bool PainterDc::MoveTo(int x, int y) {
  // As in a path of the system the drawing code was written for, a move
  // ends the figure: the next line starts a new one instead of joining it.
  if (state_.inPath) newFigure_ = true;
  return Dc::MoveTo(x, y);
}

bool PainterDc::LineTo(int x, int y) {
  const Point p = Point{x, y};
  if (!state_.inPath && !state_.pen.null && !state_.pen.geometric) {
    // The common case of a redraw, without building a polyline.
    const Point a = LPtoDP(Point{state_.x, state_.y}), b = LPtoDP(p);
    CosmeticSegment(QPoint(a.x, a.y), QPoint(b.x, b.y));
    return Dc::MoveTo(x, y);
  }
  // The position is moved by Dc::MoveTo, not by this class's MoveTo, which would set newFigure_
  // and split an open figure after each line.
  return Polyline(std::array<Point, 2>{Point{state_.x, state_.y}, p}.data(), 2) && Dc::MoveTo(x, y);
}

bool PainterDc::Polyline(const Point* points, int count) {
  // One point or none draws nothing but succeeds; a negative count fails.
  if (count < 2) return count >= 0;
  QVarLengthArray<QPoint, 8> dev(count);
  for (int i = 0; i < count; ++i) {
    Point d = LPtoDP(points[i]);
    dev[i] = QPoint(d.x, d.y);
  }
  if (state_.inPath) {
    QPainterPath p;
    p.moveTo(dev[0]);
    for (int i = 1; i < count; ++i) p.lineTo(dev[i]);
    // Connected, so that consecutive LineTo and Polyline calls build one figure.
    AddToPath(p, true);
    return true;
  }
  if (state_.pen.null) return true;
  if (!state_.pen.geometric) {
    // Each segment leaves out its end, which the next one paints as its start. Joints are painted
    // once, and the very last point not at all.
    for (int i = 1; i < count; ++i) CosmeticSegment(dev[i - 1], dev[i]);
    return true;
  }
  QPainterPath p;
  p.moveTo(dev[0]);
  for (int i = 1; i < count; ++i) p.lineTo(dev[i]);
  StrokeDevice(p);
  return true;
}

bool PainterDc::Polygon(const Point* points, int count) {
  if (count < 2) return false;
  QPolygonF dev;
  for (int i = 0; i < count; ++i) dev << Dev(points[i].x, points[i].y);
  QPainterPath p;
  p.addPolygon(dev);
  p.closeSubpath();
  if (state_.inPath) {
    AddToPath(p, false);
    return true;
  }
  // Needed only when painting now; for a recorded path UsePath sets the fill rule when the path is
  // used.
  p.setFillRule(state_.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  FillDevice(p, MakeBrush(state_.brush));
  if (state_.pen.null) return true;
  if (!state_.pen.geometric) {
    // The index wraps to close the outline: with 4 points the last segment runs from 3 to 0.
    for (int i = 0; i < count; ++i) CosmeticSegment(dev[i].toPoint(), dev[(i + 1) % count].toPoint());
    return true;
  }
  StrokeDevice(p);
  return true;
}

// Draws an ellipse as the held runs of a stamp. It returns false, with nothing held, when the
// size, brush or pen does not suit, and Ellipse then draws the path itself.
bool PainterDc::HoldEllipse(const Rect& r) {
  constexpr int kMostStamped = 256;  // pixels across: pads up close, not planes
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w < 1 || h < 1 || w > kMostStamped || h > kMostStamped || Outside(QRectF(r.left, r.top, w, h))) return false;
  const BrushState& brush = state_.brush;
  const PenState& pen = state_.pen;
  const bool fill = !brush.null && brush.style != BS_NULL;
  const unsigned penStyle = pen.style & PS_STYLE_MASK;
  if ((fill && brush.style != BS_SOLID) ||
      (!pen.null && (pen.geometric || penStyle == PS_DASH || penStyle == PS_DOT)))
    return false;
  // The size alone is the key, because colour and position are applied when the runs are held.
  auto at = stamps_.find({w, h});
  if (at == stamps_.end()) at = stamps_.emplace(std::make_pair(w, h), MakeEllipseStamp(w, h)).first;
  const EllipseStamp& stamp = at->second;
  auto hold = [&](const std::vector<QRect>& runs, ColorRef colour) {
    HoldFor(Resolve(colour));
    for (const QRect& run : runs) held_.rects.push_back(run.translated(r.left, r.top));
  };
  // Fill before outline: if their colours differ, the second HoldFor flushes the fill first, so
  // the outline ends up on top.
  if (fill) hold(stamp.fill, brush.color);
  if (!pen.null) hold(stamp.outline, pen.color);
  return true;
}

bool PainterDc::Ellipse(int left, int top, int right, int bottom) {
  const Point a = LPtoDP(Point{left, top}), b = LPtoDP(Point{right, bottom});
  Rect r = Normalized(Rect{a.x, a.y, b.x, b.y});
  if (!state_.inPath && HoldEllipse(r)) return true;
  QPainterPath p;
  // The curve runs through the centres of the edge pixels, as in MakeEllipseStamp, so both ways
  // cover the same box: 0 to 10 gives 0.5 to 9.5.
  p.addEllipse(QRectF(r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1));
  if (state_.inPath) {
    AddToPath(p, false);
    return true;
  }
  FillDevice(p, MakeBrush(state_.brush));
  StrokeDevice(p);
  return true;
}

// Builds an arc in the device box r, with the angles taken from the start and end points and the
// current arc direction. With leadIn, a straight line from there to the arc's start comes first.
QPainterPath PainterDc::DeviceArcPath(const Rect& r, Point start, Point end, const QPointF* leadIn, bool inPath) const {
  ArcAngles ang = DeviceArcAngles(r, start, end, state_.arcDirection);
  const double w = r.right - r.left - 1, h = r.bottom - r.top - 1;  // right and bottom are outside
  const QRectF box = inPath ? QRectF(r.left, r.top, w, h) : QRectF(r.left + 0.5, r.top + 0.5, w, h);
  QPainterPath p;
  if (leadIn) {
    p.moveTo(*leadIn);
    // A scratch path finds the point at the start angle. Calling arcMoveTo on p itself would begin
    // a new subpath and cut the lead-in off from the arc.
    QPainterPath arc;
    arc.arcMoveTo(box, ang.start);
    p.lineTo(arc.currentPosition());
  } else {
    p.arcMoveTo(box, ang.start);
  }
  p.arcTo(box, ang.start, ang.sweep);
  return p;
}

QPainterPath PainterDc::ArcPath(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye,
                                bool withLeadIn) {
  const Point a = LPtoDP(Point{left, top}), b = LPtoDP(Point{right, bottom});
  // The lead-in starts at the current position, mapped to device pixels.
  const QPointF from = Dev(state_.x, state_.y);
  return DeviceArcPath(Normalized(Rect{a.x, a.y, b.x, b.y}), LPtoDP(Point{xs, ys}), LPtoDP(Point{xe, ye}),
                       withLeadIn ? &from : nullptr, state_.inPath);
}

// The stamp version of ArcTo for small arcs with a solid one-pixel pen. It returns false before
// holding or moving anything, and ArcTo then strokes the path.
bool PainterDc::HoldArcTo(const Rect& r, Point from, Point start, Point end) {
  constexpr int kMostStamped = 32, kLeadIn = 8, kEdge = kLeadIn + 2;
  const int w = r.right - r.left, h = r.bottom - r.top;
  const PenState& pen = state_.pen;
  const unsigned style = pen.style & PS_STYLE_MASK;
  if (state_.inPath || pen.null || pen.geometric || style == PS_DASH || style == PS_DOT ||
      (state_.rop != R2_COPYPEN && state_.rop != R2_MERGEPEN) || w < 1 || h < 1 || w > kMostStamped ||
      h > kMostStamped)
    return false;
  // Well inside the device: the stroker cuts lines at its edges, which
  // changes their pixels.
  const QPaintDevice* device = painter_->device();
  // kEdge is the reach of a lead-in plus 2 pixels, so the box has to start at column and row 11 or
  // later.
  if (r.left - kEdge < 1 || r.top - kEdge < 1 || r.right + kEdge > device->width() - 2 ||
      r.bottom + kEdge > device->height() - 2)
    return false;
  // Points are taken relative to the box, so equal arcs at different places share one stamp.
  const Point c{from.x - r.left, from.y - r.top}, s{start.x - r.left, start.y - r.top},
      e{end.x - r.left, end.y - r.top};
  auto near = [&](Point p) { return p.x >= -kLeadIn && p.y >= -kLeadIn && p.x <= w + kLeadIn && p.y <= h + kLeadIn; };
  if (!near(c) || !near(s) || !near(e)) return false;
  // The key has to hold everything the arc's shape depends on; a value left out would bring back
  // the runs of a different arc.
  const std::array<int, 9> key{w, h, c.x, c.y, s.x, s.y, e.x, e.y, state_.arcDirection};
  auto at = arcStamps_.find(key);
  if (at == arcStamps_.end()) {
    const QPointF lead(c.x, c.y);
    const QPainterPath path = DeviceArcPath(Rect{0, 0, w, h}, s, e, &lead);
    at = arcStamps_.emplace(key, ArcStamp{MakeStrokeStamp(path, w, h), path.currentPosition()}).first;
  }
  HoldFor(Resolve(pen.color));
  for (const QRect& run : at->second.runs) held_.rects.push_back(run.translated(r.left, r.top));
  // The stored end is relative to the box as well. It is shifted back, rounded to a pixel and
  // mapped to logical units, as DrawToAndMove does for a stroked arc.
  const Point to = DPtoLP(Point{static_cast<int32_t>(std::lround(r.left + at->second.end.x())),
                                static_cast<int32_t>(std::lround(r.top + at->second.end.y()))});
  return Dc::MoveTo(to.x, to.y);
}

// No lead-in is drawn, and the current position neither matters nor changes.
bool PainterDc::Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  StrokeDevice(ArcPath(left, top, right, bottom, xs, ys, xe, ye, false));
  return true;
}

// Strokes (or records, inside a path bracket) a figure that continues from
// the current position, which then moves to where the figure ends.
bool PainterDc::DrawToAndMove(const QPainterPath& p) {
  if (state_.inPath)
    AddToPath(p, true);
  else
    StrokeDevice(p);
  Point end = DPtoLP(Point{static_cast<int32_t>(std::lround(p.currentPosition().x())),
                           static_cast<int32_t>(std::lround(p.currentPosition().y()))});
  // Dc::MoveTo again, so that the figure stays open for the next piece.
  return Dc::MoveTo(end.x, end.y);
}

bool PainterDc::ArcTo(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  if (!state_.inPath) {
    const Point a = LPtoDP(Point{left, top}), b = LPtoDP(Point{right, bottom});
    if (HoldArcTo(Normalized(Rect{a.x, a.y, b.x, b.y}), LPtoDP(Point{state_.x, state_.y}), LPtoDP(Point{xs, ys}),
                  LPtoDP(Point{xe, ye})))
      return true;
  }
  QPainterPath p = ArcPath(left, top, right, bottom, xs, ys, xe, ye, true);
  return DrawToAndMove(p);
}

bool PainterDc::AngleArc(int x, int y, uint32_t radius, float start, float sweep) {
  const QPointF c = Dev(x, y);
  // The radius is scaled along the x axis, with the mapped origin subtracted: 50 at half a pixel
  // per unit gives 25.
  const double r = std::fabs(Dev(static_cast<int>(radius), 0).x() - Dev(0, 0).x());
  QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
  QPainterPath p;
  p.moveTo(Dev(state_.x, state_.y));
  QPainterPath arc;
  arc.arcMoveTo(box, start);
  // The line from the current position to the arc's start belongs to the figure.
  p.lineTo(arc.currentPosition());
  p.arcTo(box, start, sweep);
  return DrawToAndMove(p);
}

ColorRef PainterDc::SetPixel(int x, int y, ColorRef color) {
  const Point d = LPtoDP(Point{x, y});
  const ColorRef c = Resolve(color);
  // A single pixel is set as a plain copy, whatever raster operation is selected.
  Painter()->setCompositionMode(QPainter::CompositionMode_SourceOver);
  Painter()->fillRect(QRect(d.x, d.y, 1, 1), ToQColor(c));
  return c;
}

// Starting a path discards an earlier one, finished or not.
bool PainterDc::BeginPath() {
  AbortPath();
  state_.inPath = true;
  return true;
}

bool PainterDc::EndPath() {
  if (!state_.inPath) return false;
  state_.inPath = false;
  // Only a finished path can be stroked or filled; UsePath tests this flag.
  pathDone_ = true;
  return true;
}

bool PainterDc::AbortPath() {
  path_ = QPainterPath();
  newFigure_ = false;
  state_.inPath = false;
  pathDone_ = false;
  return true;
}

bool PainterDc::CloseFigure() {
  if (!state_.inPath) return false;
  path_.closeSubpath();
  return true;
}

bool PainterDc::UsePath(bool fill, bool stroke) {
  // EndPath has to come first. It also clears inPath, without which StrokeDevice would record the
  // path again instead of painting it.
  if (!pathDone_) return false;
  QPainterPath p = path_;
  p.setFillRule(state_.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  if (fill) FillDevice(p, MakeBrush(state_.brush));
  if (stroke) StrokeDevice(p);
  // Using the path consumes it, so a second call fails until a new one is recorded.
  return AbortPath();
}

bool PainterDc::StrokePath() { return UsePath(false, true); }
bool PainterDc::FillPath() { return UsePath(true, false); }
bool PainterDc::StrokeAndFillPath() { return UsePath(true, true); }

// Maps a region to device pixels rectangle by rectangle; an unknown handle gives an empty region.
QRegion PainterDc::DeviceRegion(GdiObject region) const {
  QRegion logical, out;
  if (!GetRegion(region, &logical)) return out;
  for (const QRect& r : logical) {
    // Pixel (x, y) maps to the pixel at its device point, also on a flipped axis.
    Point a = LPtoDP(Point{r.left(), r.top()}), b = LPtoDP(Point{r.left() + r.width(), r.top() + r.height()});
    // On a flipped axis the excluded edge changes sides, hence the shift by one. With x mapped to
    // -x, columns 2 to 4 give a = -2 and b = -5, so x0 is -4 and x1 is -1: pixels -4 to -2.
    int x0 = std::min(a.x, b.x) + (b.x < a.x ? 1 : 0), x1 = std::max(a.x, b.x) + (b.x < a.x ? 1 : 0);
    int y0 = std::min(a.y, b.y) + (b.y < a.y ? 1 : 0), y1 = std::max(a.y, b.y) + (b.y < a.y ? 1 : 0);
    out += QRect(x0, y0, x1 - x0, y1 - y0);
  }
  return out;
}

bool PainterDc::FillRgn(GdiObject region, GdiObject brush) {
  BrushState b;
  return GetBrushState(brush, &b) && FillRegion(region, b);
}

bool PainterDc::PaintRgn(GdiObject region) { return FillRegion(region, state_.brush); }

int PainterDc::SelectClipRgn(GdiObject region) {
  QRegion clip;
  if (!region || !GetRegion(region, &clip) || clip.isEmpty()) {
    // Painter() flushes first, so held items are still drawn under the clip they were made with.
    Painter()->setClipping(false);
    clipKnown_ = true;
    clipRect_.reset();
    return region && !GetRegion(region, &clip) ? RGN_ERROR : NULLREGION;
  }
  // The region is taken in device pixels as it stands, unlike in FillRegion, which maps it.
  Painter()->setClipRegion(clip);
  // clipRect_ can describe only one rectangle. With more, held items go through the painter, which
  // applies the full region.
  clipKnown_ = clip.rectCount() == 1;
  clipRect_ = clip.boundingRect();
  return clip.rectCount() > 1 ? COMPLEXREGION : SIMPLEREGION;
}

bool PainterDc::FillRegion(GdiObject region, const BrushState& brush) {
  QRegion probe;
  // The probe tells an unknown handle, which fails, from a region that covers no pixels, which
  // succeeds.
  if (!GetRegion(region, &probe)) return false;
  QRegion dev = DeviceRegion(region);
  if (dev.isEmpty() || brush.null) return true;
  const QBrush qb = MakeBrush(brush);
  ApplyRop();
  // The rectangles of a QRegion do not overlap, so R2_XORPEN touches each pixel once.
  for (const QRect& r : dev) Painter()->fillRect(r, qb);
  return true;
}

int PainterDc::DrawText(std::string_view utf8, const Rect& rect, unsigned format) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  int flags = 0;
  // DT_CENTER wins if DT_RIGHT is given too.
  flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  if (format & DT_SINGLELINE)
    flags |= Qt::TextSingleLine | ((format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop);
  else
    flags |= Qt::AlignTop | Qt::TextWordWrap;
  // Unless DT_NOPREFIX is given, an ampersand marks the next letter for underlining instead of
  // being drawn.
  if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
  if (format & DT_NOCLIP) flags |= Qt::TextDontClip;  // Qt clips to the box unless told
  Rect r = Normalized(rect);
  QRect box(r.left, r.top, r.right - r.left, r.bottom - r.top);
  Painter()->save();
  Painter()->setFont(TextFont());
  // Measured before drawing, so that the opaque background covers just the text. Its height is
  // also the return value.
  QRect used = Painter()->boundingRect(box, flags, text);
  if (!(format & DT_NOCLIP)) Painter()->setClipRect(box);
  if (state_.bk_mode == OPAQUE) Painter()->fillRect(used, ToQColor(state_.bk_color));
  Painter()->setPen(ToQColor(state_.text_color));
  Painter()->drawText(box, flags, text);
  Painter()->restore();
  return used.height();
}

// The line height includes the font's leading, so it is the distance from one line to the next.
void PainterDc::GetTextMetrics(int* averageWidth, int* lineHeight) {
  QFontMetrics fm(TextFont());
  *averageWidth = fm.averageCharWidth();
  *lineHeight = fm.height() + fm.leading();
}

// The painter is begun before SetPainter, which already reads and changes its state. painter_ here
// is this class's own QPainter, not the base class's pointer.
ImageDc::ImageDc(int width, int height) : image_(width, height, QImage::Format_RGB32) {
  image_.fill(Qt::white);
  painter_.begin(&image_);
  SetPainter(&painter_);
}

ImageDc::~ImageDc() {
  // Members are destroyed before the base class's destructor runs, so the base has to flush and
  // let go of the painter while it is still active.
  ReleasePainter();
  painter_.end();
}

const QImage& ImageDc::Image() {
  // The raster engine draws straight into the image once held-back
  // segments are out.
  FlushLines();
  return image_;
}

ColorRef ImageDc::PixelAt(int x, int y) {
  // Held items are not in the image yet and would be missed by the read. x and y are image pixels
  // and are not mapped.
  FlushLines();
  QRgb p = image_.pixel(x, y);
  return Rgb(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p)));
}

}  // namespace plat
