// Device contexts that draw with Qt: PainterDc over any QPainter (a widget
// being painted), ImageDc over an image it owns (a view's backing image, tests).
// The one platform header that shows Qt types (QPainter, QImage, QColor): plat
// does not pass Qt on, so whoever includes it links Qt6::Gui itself.
#pragma once
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dc.h"
#include "platform/dc_ellipse_stamp.h"

namespace plat {

struct RasterTarget;

// The Qt colour of a colour word (palette indices resolve once palettes exist;
// until then they draw black).
QColor ToQColor(ColorRef color);

class PainterDc : public Dc {
 public:
  // The painter stays the caller's and must outlive this context.
  explicit PainterDc(QPainter* painter);
  ~PainterDc() override;

  bool ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view utf8) override;
  int SelectClipRgn(GdiObject region) override;
  bool Rectangle(int left, int top, int right, int bottom) override;
  bool MoveTo(int x, int y) override;
  bool LineTo(int x, int y) override;
  int DrawText(std::string_view utf8, const Rect& rect, unsigned format) override;
  void GetTextMetrics(int* averageWidth, int* lineHeight) override;
  bool TextOut(int x, int y, std::string_view utf8) override;
  bool GetTextExtentPoint32(std::string_view utf8, int* width, int* height) override;
  bool Polyline(const Point* points, int count) override;
  bool Polygon(const Point* points, int count) override;
  bool Ellipse(int left, int top, int right, int bottom) override;
  bool Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) override;
  bool ArcTo(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) override;
  bool AngleArc(int x, int y, uint32_t radius, float start, float sweep) override;
  ColorRef SetPixel(int x, int y, ColorRef color) override;
  bool BeginPath() override;
  bool EndPath() override;
  bool AbortPath() override;
  bool CloseFigure() override;
  bool StrokePath() override;
  bool FillPath() override;
  bool StrokeAndFillPath() override;
  bool FillRgn(GdiObject region, GdiObject brush) override;
  bool PaintRgn(GdiObject region) override;

 protected:
  PainterDc() = default;
  void SetPainter(QPainter* painter);
  // Draws what is held back and lets go of the painter: a derived context
  // calls it before the painter it owns goes (its members die before this
  // base's destructor runs).
  void ReleasePainter();
  // Draws the one-pixel segments still held back (see Painter()); the
  // painter must be active.
  void FlushLines();

 private:
  void Fill(const Rect& normalized, ColorRef color);
  void ApplyRop();
  QPen MakePen() const;
  QBrush MakeBrush(const BrushState& brush) const;
  QPointF Dev(int x, int y) const;
  // The selected font at its device size (the painter's own without one).
  QFont TextFont();
  // A segment of a cosmetic pen without its end pixel.
  void CosmeticSegment(QPoint from, QPoint to);
  // Draws or, inside a path bracket, records a device path.
  void StrokeDevice(const QPainterPath& path);
  void FillDevice(const QPainterPath& path, const QBrush& brush);
  // The arc of the box through the radials as a device path; its end point.
  QPainterPath ArcPath(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, bool withLeadIn);
  // The same in device pixels: the box, the radial points and, with a
  // lead-in, the point it starts from. A stroked arc runs through pixel
  // centres (half a pixel in from the box's corner); an arc recorded in a
  // path runs through pixel corners, as the path's other points do, so that
  // a side joining it to a point stays straight.
  QPainterPath DeviceArcPath(const Rect& box, Point start, Point end, const QPointF* leadIn, bool inPath = false) const;
  // Holds back a small ArcTo of a one-pixel solid pen under an operation
  // that may touch a pixel twice (copy, merge) as pixel runs, and moves to
  // its end; false when it must be stroked as a path.
  bool HoldArcTo(const Rect& box, Point from, Point start, Point end);
  // Adds a piece to the open path; 'connect' joins it to the figure so far
  // unless a move started a new figure since.
  void AddToPath(const QPainterPath& piece, bool connect);
  bool DrawToAndMove(const QPainterPath& p);
  QRegion DeviceRegion(GdiObject region) const;
  bool FillRegion(GdiObject region, const BrushState& brush);
  // Fills and/or strokes the closed path and discards it; false without one.
  bool UsePath(bool fill, bool stroke);

  // The painter for anything but a held-back segment: what is held back is
  // drawn first, so everything reaches the device in call order.
  QPainter* Painter();
  // The image and clip the held items can be written into directly; false
  // when they must go through the painter.
  bool RasterInto(RasterTarget* t);
  void DrawHeld();
  // Holds back a one-pixel solid segment (from == to: a point) of the
  // resolved colour under the current raster operation.
  void HoldSegment(QPoint from, QPoint to, ColorRef resolved);
  // Makes the held items those of the resolved colour under the current
  // raster operation, drawing what is held first when they differ.
  void HoldFor(ColorRef resolved);
  // Holds back a small ellipse of a solid (or no) brush and a one-pixel
  // solid (or null) pen as runs of pixels; false when it must be drawn as
  // a path.
  bool HoldEllipse(const Rect& box);

  QPainter* painter_ = nullptr;
  // Runs of one-pixel solid segments and filled pixel runs of one colour
  // and raster operation go to the painter together: a call per segment
  // costs more than drawing it, and as copying, merging and XOR of one
  // colour do not depend on the order, the pixels come out the same.
  struct HeldLines {
    ColorRef color = 0;
    int rop = 0;
    std::vector<QLine> lines;
    std::vector<QPoint> points;
    std::vector<QRect> rects;  // filled
    bool Empty() const { return lines.empty() && points.empty() && rects.empty(); }
  } held_;
  // The held items' storage outlives a context: a view paints through a
  // new one each time, and when zoomed in, giving back the large blocks
  // each time costs more than a good part of the drawing. A context that
  // outlives its thread's spare (one held by an object of static storage)
  // keeps its storage to itself.
  struct Spare;
  static thread_local Spare spare_;
  std::map<std::pair<int, int>, EllipseStamp> stamps_;  // by width and height
  // Small ArcTo strokes by box size, the current, start and end points
  // relative to the box and the direction: their pixels and end point.
  struct ArcStamp {
    std::vector<QRect> runs;
    QPointF end;
  };
  std::map<std::array<int, 9>, ArcStamp> arcStamps_;
  bool clipKnown_ = true;          // the painter's clip is none or clipRect_
  std::optional<QRect> clipRect_;  // a clip of one rectangle
  QPainterPath path_;     // device coordinates
  bool pathDone_ = false;  // EndPath was called and the path not used yet
  bool newFigure_ = false;  // a move inside the path: the next piece starts a figure
};

// A context drawing into its own image (32-bit RGB), initially filled white.
class ImageDc : public PainterDc {
 public:
  ImageDc(int width, int height);
  ~ImageDc() override;
  // The image as drawn so far.
  const QImage& Image();
  // The colour word at a pixel.
  ColorRef PixelAt(int x, int y);

 private:
  QImage image_;
  QPainter painter_;
};

}  // namespace plat
