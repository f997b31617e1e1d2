/*
 * Checks solid fills and the two-colour frame built from them, each in two ways. A recording
 * device context pins down the exact calls and their order, and an image one shows which pixels
 * those calls leave. Both views matter for the frame, because its fills overlap at small sizes and
 * the later ones win.
 */
#include "core/base/gdi/gdi_rect.h"

#include <gtest/gtest.h>

#include "platform/dc_painter.h"
#include "platform/dc_recording.h"

namespace {

// Three different colours, so a pixel shows whether the first edges, the last edges or nothing
// painted it.
constexpr plat::ColorRef kTl = 0x00FFFFFF, kBr = 0x00808080, kPaper = 0x00C0C0C0;

TEST(FillSolidRect, SetsTheBackgroundAndFillsOpaquely) {
  plat::RecordingDc dc;
  EXPECT_TRUE(FillSolidRect(&dc, 5, 6, 10, -3, 0x000000FF));
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"SetBkColor 0x000000ff", "ExtTextOut 0 0 OPAQUE {5,6,15,3} \"\""}));
  EXPECT_EQ(dc.State().bk_color, 0x000000FFu);  // left as set

  // The height of -3 gives a rectangle with its top at 6 and its bottom at 3. It still paints rows
  // 3 to 5 and columns 5 to 14; the right edge and the larger y are left out.
  plat::ImageDc image(20, 10);
  FillSolidRect(&image, 5, 6, 10, -3, 0x000000FF);
  EXPECT_EQ(image.PixelAt(5, 3), 0x000000FFu);
  EXPECT_EQ(image.PixelAt(14, 5), 0x000000FFu);
  EXPECT_EQ(image.PixelAt(15, 5), 0x00FFFFFFu);
  EXPECT_EQ(image.PixelAt(5, 6), 0x00FFFFFFu);
}

struct FrameCase {
  const char* name;
  int x, y, w, h;
  std::vector<std::string> fills;
};

// Lets a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class Draw3dRectTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(Draw3dRectTest, MakesFourFillsInOrder) {
  const FrameCase& c = GetParam();
  plat::RecordingDc dc;
  Draw3dRect(&dc, c.x, c.y, c.w, c.h, kTl, kBr);
  std::vector<std::string> expected;
  // The top and left fills come first in kTl, then right and bottom in kBr, and each fill sets the
  // background colour again.
  for (size_t i = 0; i < c.fills.size(); ++i) {
    expected.push_back(i < 2 ? "SetBkColor 0x00ffffff" : "SetBkColor 0x00808080");
    expected.push_back("ExtTextOut 0 0 OPAQUE " + c.fills[i] + " \"\"");
  }
  EXPECT_EQ(dc.Calls(), expected);
}

// Top and left are one pixel short of the full size, 10 to 14 for a width of 5. Right and bottom
// start at the far edge with a thickness of -1. At width 1 the top fill is empty, {3,3,3,4}, and
// the right fill covers the same column as the left one.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Draw3dRectTest,
    ::testing::Values(
        FrameCase{"Normal", 10, 20, 5, 4, {"{10,20,14,21}", "{10,20,11,23}", "{15,20,14,24}", "{10,24,15,23}"}},
        FrameCase{"WidthOne", 3, 3, 1, 4, {"{3,3,3,4}", "{3,3,4,6}", "{4,3,3,7}", "{3,7,4,6}"}},
        FrameCase{"HeightOne", 3, 3, 4, 1, {"{3,3,6,4}", "{3,3,4,3}", "{7,3,6,4}", "{3,4,7,3}"}}),
    [](const auto& info) { return info.param.name; });

// What the fills leave on the screen: the top and left edges in the first
// colour, right and bottom (with both their corners) in the second.
std::vector<std::string> Drawn(int w, int h) {
  plat::ImageDc dc(12, 12);
  FillSolidRect(&dc, 0, 0, 12, 12, kPaper);
  Draw3dRect(&dc, 2, 2, w, h, kTl, kBr);
  std::vector<std::string> rows;
  for (int y = 0; y < 12; ++y) {
    std::string row;
    for (int x = 0; x < 12; ++x) {
      plat::ColorRef p = dc.PixelAt(x, y);
      row += p == kTl ? 'T' : p == kBr ? 'B' : p == kPaper ? '.' : '?';
    }
    rows.push_back(row);
  }
  // Keeps the frame's rows and one blank row on each side, h + 2 in all. The frame starts at row 2
  // of 12, so h may be at most 9.
  return std::vector<std::string>(rows.begin() + 1, rows.begin() + 2 + h + 1);
}

TEST(Draw3dRect, DrawsTheFrameOnScreen) {
  EXPECT_EQ(Drawn(4, 3), (std::vector<std::string>{
                             "............",
                             "..TTTB......",
                             "..T..B......",
                             "..BBBB......",
                             "............",
                         }));
  // At width 1 the right edge paints over the left one, so no 'T' remains.
  EXPECT_EQ(Drawn(1, 3), (std::vector<std::string>{
                             "............",
                             "..B.........",
                             "..B.........",
                             "..B.........",
                             "............",
                         }));
  EXPECT_EQ(Drawn(3, 1), (std::vector<std::string>{
                             "............",
                             "..BBB.......",
                             "............",
                         }));
}

}  // namespace
