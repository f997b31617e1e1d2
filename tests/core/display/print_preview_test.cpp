#include "core/display/print_contexts.h"

#include <gtest/gtest.h>

#include "platform/screen.h"
#include "tests/core/display/redraw_fixture.h"
// Qt's headers last: their keywords would clash with the design records.
#include "platform/dc_painter.h"

namespace {

constexpr uint32_t kBlue = 0xFF0000;  // the window's own background (BGR)
constexpr uint32_t kDarkGrey = 0x404040;

// A 100 x 100 mm sheet of one page previewed in a 200 x 240 window (room
// below for the shadow).
struct PrintPreview : tolva::test::RedrawFixture {
  plat::ImageDc image{200, 240};
  PrintSetup setup{};
  const plat::Rect client{0, 0, 200, 240};

  void SetUp() override {
    RedrawFixture::SetUp();
    // A screen of 96 pixels an inch on both axes.
    const plat::ScreenSize px = plat::PrimaryScreenSize();
    const plat::ScreenSize mm{px.width * 254 / 960, px.height * 254 / 960};
    plat::SetScreenMillimetresForTest(&mm);
    setup.paperWidth = setup.paperHeight = 100;
    setup.zoom = 1.0;
    setup.areaLeft = 0, setup.areaTop = 10000000, setup.areaRight = 10000000, setup.areaBottom = 0;
    setup.pageWidth = setup.pageHeight = 10000000;
    setup.columns = 1, setup.rows = 3;
    setup.previewPage = 1;
    image.SetROP2(plat::R2_COPYPEN);
    const plat::GdiObject r = plat::CreateRectRgn(0, 0, 200, 240);
    image.FillRgn(r, plat::CreateSolidBrush(kBlue));
    plat::DeleteObject(r);
  }
  void TearDown() override {
    plat::SetScreenMillimetresForTest(nullptr);
    RedrawFixture::TearDown();
  }
  // The run of pixels along a row or column after the last white one.
  static int RunAfterWhite(const std::vector<uint32_t>& line, uint32_t colour) {
    int lastWhite = -1;
    for (int i = 0; i < int(line.size()); ++i)
      if (line[i] == 0xFFFFFF) lastWhite = i;
    int run = 0;
    while (lastWhite + 1 + run < int(line.size()) && line[lastWhite + 1 + run] == colour) ++run;
    return run;
  }
};

TEST_F(PrintPreview, ASheetWithItsShadowFivePixelsRightAndBelow) {
  setup.previewZoom = 0;
  EXPECT_EQ(DDM_PrintPreview(ctx, nullptr, setup, &image, client), 1);
  EXPECT_EQ(setup.previewZoom, setup.zoom);  // written back
  EXPECT_EQ(image.PixelAt(100, 120), 0xFFFFFFu);
  std::vector<uint32_t> row, column;
  for (int i = 0; i < 200; ++i) row.push_back(image.PixelAt(i, 120));
  for (int i = 0; i < 240; ++i) column.push_back(image.PixelAt(100, i));
  EXPECT_EQ(RunAfterWhite(row, kDarkGrey), 5);
  EXPECT_EQ(RunAfterWhite(column, kDarkGrey), 5);
  EXPECT_EQ(image.PixelAt(2, 2), kBlue);  // the window outside the sheet
}

TEST_F(PrintPreview, APageBeyondTheJobDrawsNothing) {
  setup.previewPage = 4;
  EXPECT_EQ(DDM_PrintPreview(ctx, nullptr, setup, &image, client), 1);
  for (int y = 0; y < 240; y += 7)
    for (int x = 0; x < 200; x += 7) ASSERT_EQ(image.PixelAt(x, y), kBlue) << x << "," << y;
}

TEST_F(PrintPreview, ContextsNeedAPaperAndATinyWindowKeepsAPositiveZoom) {
  PrintSetup none = setup;
  none.paperWidth = 0;
  EXPECT_EQ(PRN_GetPreviewSC(nullptr, &image, none, client), nullptr);
  EXPECT_EQ(PRN_GetPrinterSC(nullptr, &image, none), nullptr);
  DisplaySC* sc = PRN_GetPreviewSC(nullptr, &image, setup, plat::Rect{0, 0, 8, 8});
  ASSERT_NE(sc, nullptr);
  EXPECT_GT(sc->zoom, 0.0);
  EXPECT_EQ(PRN_ReleaseSC(nullptr, sc), 1);
}

}  // namespace
