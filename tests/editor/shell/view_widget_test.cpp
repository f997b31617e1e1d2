/*
 * Creates the real view widget and compares the pixels it shows. The tests place the view in a
 * parent, process events so that sizes and paints take effect, change the view state or draw
 * through the port, and then grab an image. Creating the window registers its state and port, and
 * deleting it removes both, so every test deletes its view before the next one makes another. A
 * shown design point depends on the environment's zoom and centre as well as on the edges in the
 * state, so the drawing tests set them together.
 */
#include "editor/shell/view_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <thread>

#include "core/base/view/view_port.h"
#include "editor/shell/view_area.h"
#include "editor/shell/rubber_band.h"
#include "editor/shell/view_input.h"
#include "tests/support/test_env.h"

namespace {

// A 200 x 100 view in a shown parent.
QWidget* ShownView(QWidget* parent) {
  auto* view = static_cast<QWidget*>(VIEW_CreateWindow(parent));
  view->setGeometry(0, 0, 200, 100);
  parent->show();
  // Lets the resize and the first paint happen before the caller uses the state or grabs an image.
  QApplication::processEvents();
  return view;
}

TEST(ViewWidget, RegistersItsPortAndPaintsItsBackground) {
  QWidget parent;
  parent.resize(400, 300);
  auto* view = static_cast<QWidget*>(VIEW_CreateWindow(&parent));
  ASSERT_NE(view, nullptr);
  view->setGeometry(10, 10, 320, 200);
  parent.show();
  QApplication::processEvents();
  EXPECT_EQ(view->objectName(), "PLUME_CLASS");
  ViewPort* port = VPT_Find(view);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->State(), VIEW_GetState());
  EXPECT_EQ(port->ClientRect(), (plat::Rect{0, 0, 320, 200}));
  EXPECT_EQ(VIEW_GetState()->clientWidth, 320);
  const QImage shot = view->grab().toImage();
  EXPECT_EQ(shot.pixelColor(100, 100), QColor(Qt::black));

  // A paint from another thread: the context is on the backing image and its
  // release shows it.
  std::thread worker([&] {
    plat::Dc* dc = port->AcquireDc();
    ASSERT_NE(dc, nullptr);
    dc->Rectangle(0, 0, 50, 50);
    port->ReleaseDc(dc);
  });
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return worker.joinable(); }));
  worker.join();
  QApplication::processEvents();
  EXPECT_EQ(view->grab().toImage().pixelColor(20, 20), QColor(Qt::white));
  delete view;
  // Deleting the view must end both registrations, or later calls would reach a widget that is
  // gone.
  EXPECT_EQ(VPT_Find(view), nullptr);
  EXPECT_EQ(VIEW_GetState(), nullptr);
}

TEST(ViewWidget, CrossHairIsDrawnInXorAndRemovedAgain) {
  QWidget parent;
  QWidget* view = ShownView(&parent);
  ViewWndState* st = VIEW_GetState();
  st->pointerHeld = 1;
  st->crossHairX = 30;
  st->crossHairY = 40;
  VIEW_ShowCrossHair(st, 1);
  QApplication::processEvents();
  // Pixel (100, 40) lies on the horizontal arm, well away from the vertical one at x 30. XOR on
  // black leaves the line colour itself, and the second draw brings back 0. The mask drops the
  // alpha byte.
  EXPECT_EQ(view->grab().toImage().pixel(100, 40) & 0xFFFFFF, 0xA0A0A0u);
  VIEW_ShowCrossHair(st, 0);
  QApplication::processEvents();
  EXPECT_EQ(view->grab().toImage().pixel(100, 40) & 0xFFFFFF, 0u);
  st->pointerHeld = 0;
  delete view;
}

}  // namespace

namespace {

TEST(ViewWidget, TheWorkAreaBorderIsDrawnWhereTheAreaCrossesIt) {
  QWidget parent;
  QWidget* view = ShownView(&parent);
  ViewWndState* st = VIEW_GetState();
  // Put the right edge of the work area at pixel 50.
  VIEW_EnvSetZoom(1.0);
  // The view is 200 pixels wide, so its centre is pixel 100. With the centre 50 pixels beyond the
  // limit, the border falls on pixel 50.
  VIEW_EnvSetCenter(kWorkAreaLimit + 50 * st->unitsPerPixel, 0);
  VIEW_SetArea(st, kWorkAreaLimit + 50 * st->unitsPerPixel, 0, 200 * st->unitsPerPixel, 100 * st->unitsPerPixel);
  VIEW_Invalidate(nullptr, 1, 1);
  QApplication::processEvents();
  const QImage shot = view->grab().toImage();
  int white = 0;
  for (int y = 0; y < 100; ++y) white += shot.pixelColor(50, y) == QColor(Qt::white);
  EXPECT_GT(white, 20) << "a dashed line";
  EXPECT_LT(white, 100);
  EXPECT_EQ(shot.pixelColor(120, 50), QColor(Qt::black));
  delete view;
}

}  // namespace

namespace {

TEST(ViewWidget, ARubberArcIsDrawnCounterClockwiseOnlyBetweenItsEnds) {
  QWidget parent;
  QWidget* view = ShownView(&parent);
  ViewWndState* st = VIEW_GetState();
  // Design (0, 0) at pixel (100, 50); a quarter arc of 40 pixels from +x to +y.
  VIEW_EnvSetZoom(1.0);
  VIEW_EnvSetCenter(0, 0);
  VIEW_SetArea(st, 0, 0, 200 * st->unitsPerPixel, 100 * st->unitsPerPixel);
  const int32_t r = 40 * st->unitsPerPixel;
  RubberStroke arc;
  arc.kind = RubberStroke::kArc;
  arc.radius = r;
  // The ends are (r, 0) and (0, r); their other coordinates keep the defaults.
  arc.fromX = r;
  arc.toY = r;
  auto* ops = dynamic_cast<ViewInputOps*>(view);
  ASSERT_NE(ops, nullptr);
  ops->XorRubber({arc});
  QApplication::processEvents();
  const QImage shot = view->grab().toImage();
  // Accepts a lit pixel within 2 of the expected place, which absorbs rounding of the curve.
  auto lit = [&](int x0, int y0) {
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        if (shot.pixelColor(x0 + dx, y0 + dy) != QColor(Qt::black)) return true;
    return false;
  };
  // At 45 degrees a radius of 40 reaches 40 * 0.707, about 28 pixels, along both axes. Design y
  // grows upwards and pixel y downwards, hence 50 - 28.
  EXPECT_TRUE(lit(100 + 28, 50 - 28)) << "up and right of the centre: on the arc";
  EXPECT_FALSE(lit(100 - 28, 50 + 28)) << "down and left: not drawn";
  delete view;
}

}  // namespace
