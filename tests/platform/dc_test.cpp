/*
 * Draws on small in-memory images and compares their pixels, or makes calls on a recording context
 * and compares their text and the state they leave. The images start out white, so a pixel of
 * another colour counts as ink. Each test builds its own contexts, so no pen, brush or position
 * carries over. The text tests look only at how far the ink reaches, not at the shapes of the
 * glyphs.
 */
#include "platform/dc.h"

#include <gtest/gtest.h>

#include "platform/dc_painter.h"
#include "platform/dc_recording.h"

namespace {

using plat::ColorRef;
using plat::Rect;
using plat::Rgb;

constexpr ColorRef kWhite = Rgb(255, 255, 255);

// Pixels of the image that are not white, as "x,y" in row order.
std::vector<std::string> Inked(plat::ImageDc& dc, int w, int h) {
  std::vector<std::string> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (dc.PixelAt(x, y) != kWhite) out.push_back(std::to_string(x) + "," + std::to_string(y));
  return out;
}

TEST(Dc, ColourWordsAreBgr) {
  // Red is the low byte: 0x12 + (0x34 << 8) + (0x56 << 16) = 0x563412.
  EXPECT_EQ(Rgb(0x12, 0x34, 0x56), 0x00563412u);
  EXPECT_EQ(plat::ToQColor(0x000000FF), QColor(255, 0, 0));
  EXPECT_EQ(plat::ToQColor(0x00FF0000), QColor(0, 0, 255));
}

TEST(Dc, OpaqueTextOutFillsTheRectangleWithTheBackgroundColour) {
  plat::ImageDc dc(10, 10);
  EXPECT_EQ(dc.SetBkColor(0x000000FF), kWhite);  // previous value back
  dc.SetBkMode(plat::TRANSPARENT);                // does not matter for the opaque rectangle
  Rect r{6, 5, 2, 3};                             // given backwards: filled all the same
  EXPECT_TRUE(dc.ExtTextOut(0, 0, plat::ETO_OPAQUE, &r, ""));
  // Left 6, top 5, right 2, bottom 3 are put in order and fill x 2 to 5 and y 3 to 4; the right
  // and bottom edges stay white.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(dc.PixelAt(x, y), (x >= 2 && x < 6 && y >= 3 && y < 5) ? 0x000000FFu : kWhite) << x << "," << y;
}

TEST(Dc, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  plat::ImageDc dc(8, 8);
  dc.SelectStockObject(plat::BLACK_BRUSH);
  dc.SelectStockObject(plat::NULL_PEN);
  dc.Rectangle(1, 1, 4, 4);  // null pen: one pixel narrower and lower
  // With a pen the box would cover 1 to 3 both ways; without one it covers 1 to 2, which leaves
  // four pixels.
  EXPECT_EQ(Inked(dc, 8, 8), (std::vector<std::string>{"1,1", "2,1", "1,2", "2,2"}));

  plat::ImageDc framed(8, 8);
  framed.SelectStockObject(plat::LTGRAY_BRUSH);
  framed.Rectangle(1, 1, 5, 5);
  EXPECT_EQ(framed.PixelAt(1, 1), 0u);            // pen on the outermost pixels
  EXPECT_EQ(framed.PixelAt(4, 4), 0u);
  EXPECT_EQ(framed.PixelAt(2, 2), Rgb(192, 192, 192));
  EXPECT_EQ(framed.PixelAt(5, 5), kWhite);        // right and bottom edges excluded
}

TEST(Dc, LineToLeavesOutTheLastPixel) {
  plat::ImageDc dc(8, 8);
  dc.MoveTo(1, 6);
  dc.LineTo(5, 6);
  dc.LineTo(5, 2);
  // Row order lists the upright stroke first. The first line stops before (5,6), but the second
  // starts there and inks it; (5,2), the end of the second, stays white though it becomes the
  // current position.
  EXPECT_EQ(Inked(dc, 8, 8), (std::vector<std::string>{"5,3", "5,4", "5,5", "1,6", "2,6", "3,6", "4,6", "5,6"}));
  EXPECT_EQ(dc.State().x, 5);
  EXPECT_EQ(dc.State().y, 2);
}

TEST(Dc, StockObjectsReturnThePreviousOfTheirKind) {
  plat::RecordingDc dc;
  // Pens and brushes are remembered apart: the brush selected in between does not show in the
  // third answer, which is the NULL_PEN chosen here.
  EXPECT_EQ(dc.SelectStockObject(plat::NULL_PEN), plat::BLACK_PEN);
  EXPECT_EQ(dc.SelectStockObject(plat::LTGRAY_BRUSH), plat::WHITE_BRUSH);
  EXPECT_EQ(dc.SelectStockObject(plat::BLACK_PEN), plat::NULL_PEN);
  // An unknown index answers -1 and changes nothing: the checks below still find the black pen and
  // the light grey brush.
  EXPECT_EQ(dc.SelectStockObject(99), -1);
  EXPECT_TRUE(dc.State().pen.color == 0 && !dc.State().pen.null);
  EXPECT_EQ(dc.State().brush.color, Rgb(192, 192, 192));
}

TEST(Dc, RecordingListsEveryCall) {
  plat::RecordingDc dc;
  Rect r{1, 2, 3, 4};
  dc.SetBkColor(0x00C0C0C0);
  dc.ExtTextOut(0, 0, plat::ETO_OPAQUE, &r, "");
  dc.SetBkMode(plat::TRANSPARENT);
  dc.MoveTo(0, 9);
  dc.LineTo(9, 9);
  dc.DrawText("番号", Rect{0, 0, 10, 10}, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{
                            "SetBkColor 0x00c0c0c0",
                            "ExtTextOut 0 0 OPAQUE {1,2,3,4} \"\"",
                            "SetBkMode TRANSPARENT",
                            "MoveTo 0 9",
                            "LineTo 9 9",
                            "DrawText \"番号\" {0,0,10,10} CENTER|VCENTER|SINGLELINE",
                        }));
  // Recording a call also applies it to the state, so code that reads the state back works on this
  // context as well.
  EXPECT_EQ(dc.State().bk_color, 0x00C0C0C0u);
}

TEST(Dc, DrawTextCentresInTheRectangle) {
  plat::ImageDc dc(60, 20);
  dc.SetBkMode(plat::TRANSPARENT);
  dc.DrawText("MM", Rect{0, 0, 60, 20}, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
  // An empty range to start with. If nothing is inked, the average would be (60 - 1) / 2 = 29,
  // close enough to the centre to pass, so the assertion on max_x has to come first.
  int min_x = 60, max_x = -1;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x)
      if (dc.PixelAt(x, y) != kWhite) {
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
      }
  ASSERT_GE(max_x, 0) << "no text drawn";
  EXPECT_LE(std::abs((min_x + max_x) / 2 - 30), 2);
}

// Text wider than its box: cut at the box, or drawn whole with DT_NOCLIP
// (a right-aligned number then runs to the left instead of losing digits).
TEST(Dc, DrawTextIsCutAtItsBoxUnlessNoClip) {
  const auto leftmostInk = [](unsigned extra) {
    plat::ImageDc dc(80, 20);
    dc.SetBkMode(plat::TRANSPARENT);
    // The box is 15 pixels wide, too narrow for six digits. They are aligned to its right edge at
    // 75, so what does not fit sticks out to the left, past 60.
    dc.DrawText("888888", Rect{60, 0, 75, 20}, plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE | extra);
    int min_x = 80;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 80; ++x)
        if (dc.PixelAt(x, y) != kWhite) min_x = std::min(min_x, x);
    return min_x;
  };
  EXPECT_GE(leftmostInk(0), 60);
  // Ink at 54 or less lies at least six pixels outside the box, more than a stray edge pixel would
  // explain.
  EXPECT_LT(leftmostInk(plat::DT_NOCLIP), 55);
}

}  // namespace
