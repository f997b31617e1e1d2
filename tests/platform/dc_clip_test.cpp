/*
 * Fills the same region with and without a clip on a white image, to show that the clip alone
 * decides which pixels change.
 */
#include <gtest/gtest.h>

#include "platform/dc_painter.h"

namespace {

TEST(DcClip, AClipRegionLimitsDrawingUntilRemoved) {
  plat::ImageDc dc(20, 20);
  const plat::GdiObject clip = plat::CreateRectRgn(5, 5, 10, 10);
  EXPECT_EQ(dc.SelectClipRgn(clip), plat::SIMPLEREGION);
  const plat::GdiObject all = plat::CreateRectRgn(0, 0, 20, 20);
  dc.FillRgn(all, plat::GetStockObject(plat::BLACK_BRUSH));
  EXPECT_EQ(dc.PixelAt(7, 7), 0u);
  EXPECT_EQ(dc.PixelAt(2, 2), 0xFFFFFFu);
  EXPECT_EQ(dc.PixelAt(10, 10), 0xFFFFFFu);  // right and bottom edges left out
  // Selecting 0 removes the clip, so the pixel at (2, 2) now turns black.
  EXPECT_EQ(dc.SelectClipRgn(0), plat::NULLREGION);
  dc.FillRgn(all, plat::GetStockObject(plat::BLACK_BRUSH));
  EXPECT_EQ(dc.PixelAt(2, 2), 0u);
  plat::DeleteObject(clip);
  plat::DeleteObject(all);
}

}  // namespace
