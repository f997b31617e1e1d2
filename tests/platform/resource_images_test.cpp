/*
 * Checks that numeric image ids give the right pictures when they are put on Qt widgets as
 * cursors, icons or bitmaps. The tests set a picture through a plat function and then read it back
 * from the widget, so size, shape and hot spot are judged by what Qt holds. Refusals count as
 * well: an unknown id or a widget of the wrong kind has to give false.
 */
#include "platform/resource_images.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QPushButton>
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
  // The widget still carries the bitmap cursor of id 208 from the loop, so this also proves the
  // change from a picture back to a stock shape.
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
  // The ids have gaps: 433 and 436 are bitmaps, but 434 between them has no image.
  EXPECT_FALSE(plat::HasImage(434));
}

// Icons and bitmaps are numbered apart: 358 is both the QFP generator's
// picture and the icon of the check and conversion dialogs.
TEST(ResourceImages, AnIconAndABitmapOfOneIdAreDifferentPictures) {
  struct Case {
    int id;
    bool icon;
    QSize size;
  } cases[] = {
      {358, true, {32, 32}},  {358, false, {140, 150}}, {333, true, {32, 32}},   {403, false, {24, 16}},
      {350, false, {32, 32}}, {347, false, {96, 48}},   {352, false, {64, 112}}, {313, false, {64, 56}},
      {312, false, {40, 160}},
  };
  for (const Case& c : cases) {
    // A fresh label for each case, so a picture left by the case before cannot satisfy the size
    // check.
    QLabel label;
    ASSERT_TRUE(c.icon ? plat::SetLabelIcon(&label, c.id) : plat::SetLabelBitmap(&label, c.id)) << c.id;
    EXPECT_EQ(label.pixmap().size(), c.size) << c.id << (c.icon ? " icon" : " bitmap");
  }
  QLabel label;
  EXPECT_FALSE(plat::SetLabelIcon(&label, 403)) << "403 is a bitmap only";
  EXPECT_FALSE(plat::SetLabelBitmap(&label, 333)) << "333 is an icon only";
}

TEST(ResourceImages, ABitmapOnAButtonTakesThePlaceOfItsCaption) {
  QPushButton button(QStringLiteral("CSV"));
  ASSERT_TRUE(plat::SetButtonBitmap(&button, 403));
  EXPECT_TRUE(button.text().isEmpty());
  // The icon size has to follow the bitmap. QIcon scales a picture down to the size asked for, so
  // a smaller icon size would shrink the 24 by 16 picture.
  EXPECT_EQ(button.iconSize(), QSize(24, 16));
  EXPECT_EQ(button.icon().pixmap(button.iconSize()).size(), QSize(24, 16));
  QLabel label;
  EXPECT_FALSE(plat::SetButtonBitmap(&label, 403)) << "a label is no button";
  EXPECT_FALSE(plat::SetButtonBitmap(&button, 434));
}

}  // namespace
