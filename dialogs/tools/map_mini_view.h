// The window map's overview: the design's map levels drawn small, the six
// view slots in their colours and the frame the user drags (dotted white,
// exclusive-or, so drawing it again erases it). The picture is kept in an
// image and shown at every paint; it is drawn again only when the map asks,
// and kept as it is while the design is busy.
#pragma once
#include <QWidget>
#include <memory>

#include "dialogs/tools/map_model.h"

namespace plat {
class ImageDc;
}

namespace zev {

class MapMiniView : public QWidget {
 public:
  MapMiniView(MapModel& model, QWidget* parent);
  ~MapMiniView() override;

  // The whole picture drawn again (overview, slots, pending frame).
  void Redraw();
  // A step's drawing: the frame erased, the old slot black, the new one in
  // its colour.
  void Apply(const MapDrawing& d);
  // The frame (dotted white, XOR) drawn or erased.
  void XorFrame(const MapRect& r);
  // The picture as shown (tests).
  QImage Picture() const;
  // Design units per screen pixel (from the screen's size in millimetres).
  static int32_t UnitsPerPixel(const QWidget* w, bool vertical);

  // Called when the user starts a drag (the map's caption is reset).
  std::function<void()> onPress;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  void Point(const QPoint& p, int32_t* x, int32_t* y) const;
  QPoint Clamped(const QPoint& p) const;

  MapModel& model_;
  std::unique_ptr<plat::ImageDc> canvas_;
  DisplaySC sc_{};
  bool dragging_ = false;
  bool retrying_ = false;
};

}  // namespace zev
