// Fonts selected into a context and text placed in logical units.
#include "platform/dc_font.h"

#include <gtest/gtest.h>

#include "platform/dc.h"
#include "platform/dc_objects.h"
#include "platform/dc_painter.h"

namespace {

TEST(DcFont, TheWindowsGothicFaceIsAskedForAsIpaGothic) {
  EXPECT_EQ(plat::FontFamilyFor("ＭＳ ゴシック"), "IPAGothic");
  EXPECT_EQ(plat::FontFamilyFor("DejaVu Sans"), "DejaVu Sans");
}

TEST(DcFont, TextIsPlacedAndMeasuredInTwips) {
  plat::ImageDc dc(400, 200);  // 96 pixels an inch
  dc.SetMapMode(plat::MM_TWIPS);
  EXPECT_EQ(dc.LPtoDP(plat::Point{1440, -720}), (plat::Point{96, 48}));
  plat::LogFont lf;
  lf.height = -300;  // 20 pixels
  lf.face = "ＭＳ ゴシック";
  const plat::GdiObject font = plat::CreateFontIndirect(lf);
  const plat::GdiObject old = dc.SelectObject(font);
  EXPECT_EQ(old, plat::GetStockObject(plat::SYSTEM_FONT));
  int w = 0, h = 0;
  ASSERT_TRUE(dc.GetTextExtentPoint32("MMMM", &w, &h));
  EXPECT_GE(w, 4 * 150);  // a Gothic M is at least half its height wide
  EXPECT_LT(w, 4 * 330);
  EXPECT_GE(h, 300);
  EXPECT_LT(h, 450);
  dc.SetBkMode(plat::TRANSPARENT);
  dc.TextOut(1440, -720, "MMMM");
  // Ink inside the text's box from (96, 48), none above or left of it.
  int inside = 0, outside = 0;
  const int right = 96 + w * 96 / 1440, bottom = 48 + h * 96 / 1440;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x) {
      const bool ink = dc.PixelAt(x, y) != plat::Rgb(255, 255, 255);
      const bool in = x >= 96 && x <= right && y >= 48 && y <= bottom;
      (in ? inside : outside) += ink;
    }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(dc.SelectObject(old), font);
  EXPECT_TRUE(dc.State().font.face.empty());
  plat::DeleteObject(font);
}

}  // namespace
