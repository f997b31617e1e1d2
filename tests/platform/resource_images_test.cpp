#include "platform/resource_images.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QWidget>

namespace {

TEST(ResourceImages, EveryCursorOfTheProgramHasItsImageAndHotSpot) {
  struct Case {
    int id, hx, hy;
  } cases[] = {
      {114, 2, 16},  {115, 6, 6},   {116, 6, 25},  {117, 16, 28}, {118, 25, 25}, {119, 28, 16},
      {120, 25, 6},  {121, 16, 2},  {205, 15, 15}, {206, 15, 15}, {207, 15, 15}, {208, 15, 15},
  };
  QWidget w;
  for (const Case& c : cases) {
    ASSERT_TRUE(plat::SetWindowCursor(&w, c.id)) << c.id;
    const QCursor cursor = w.cursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << c.id;
    EXPECT_EQ(cursor.hotSpot(), QPoint(c.hx, c.hy)) << c.id << ": the hot spot is the arrow's tip";
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << c.id;
  }
  EXPECT_TRUE(plat::SetWindowCursor(&w, plat::kWaitCursor));
  EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
  EXPECT_FALSE(plat::SetWindowCursor(&w, 999));
  EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor) << "an unknown id leaves the cursor";
}

TEST(ResourceImages, IconAndBitmaps) {
  QWidget top;
  EXPECT_TRUE(plat::SetWindowIcon(&top, 101));
  EXPECT_FALSE(top.windowIcon().isNull());
  QLabel label;
  for (int id : {432, 433, 436, 438}) {
    ASSERT_TRUE(plat::SetLabelBitmap(&label, id)) << id;
    EXPECT_EQ(label.pixmap().size(), QSize(32, 32));
  }
  EXPECT_FALSE(plat::SetLabelBitmap(&top, 432)) << "only a label shows a bitmap";
  EXPECT_FALSE(plat::HasImage(434));
}

}  // namespace
