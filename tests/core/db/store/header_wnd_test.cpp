/*
 * Checks the window class that draws column headers, from its registration to the pixels of a
 * finished window. The same painting is tested in two ways: against a recording device, which
 * fixes the calls and their order, and in a grabbed image of a real window. The text limit is
 * checked apart from both.
 */
#include "core/db/store/header_wnd.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/store/header_wnd_internal.h"
#include "platform/dc_recording.h"
#include "platform/window_class.h"

namespace {

TEST(HeaderWnd, TheLibraryRegistersTheClassWhenLoaded) {
  ASSERT_NE(DLL_GetInstance(), nullptr);
  EXPECT_STREQ(QNT_LoadString(10), "QNWheader");
  EXPECT_GE(plat::FindWindowClass("QNWheader"), 0xC000);
  EXPECT_EQ(DDM_RegisterHeaderWndClass(DLL_GetInstance()), 1);  // registered before
}

TEST(HeaderWnd, PaintsGreyFaceBottomAndRightLinesAndCentredText) {
  plat::RecordingDc dc;
  DDM_PaintHeader(dc, "番号", plat::Rect{0, 0, 60, 24});
  // The right and bottom edges are exclusive, so the lines of a 60 by 24 cell lie at x = 59 and y
  // = 23. The face starts at 1, which leaves the left column and top row to the class background.
  // A line omits its end point, so it has to run to -1 to colour row 0.
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{
                            "SelectStockObject NULL_PEN",
                            "SelectStockObject LTGRAY_BRUSH",
                            "Rectangle 1 1 60 24",
                            "SetBkMode TRANSPARENT",
                            "SelectStockObject BLACK_PEN",
                            "SelectStockObject NULL_BRUSH",
                            "MoveTo 0 23",
                            "LineTo 59 23",
                            "LineTo 59 -1",
                            "DrawText \"番号\" {0,0,60,24} CENTER|VCENTER|SINGLELINE",
                        }));
}

TEST(HeaderWnd, ShowsAtMost255Characters) {
  std::string long_text;
  for (int i = 0; i < 300; ++i) long_text += "表";
  std::string_view shown = DDM_HeaderText(long_text);
  // The limit counts characters, not bytes. Each of these takes 3 bytes in UTF-8, so 255 of them
  // make 765 bytes and none is cut in half.
  EXPECT_EQ(shown.size(), 255u * 3);
  EXPECT_EQ(DDM_HeaderText("ネット名"), "ネット名");
}

TEST(HeaderWnd, AWindowOfTheClassLooksAsPainted) {
  QWidget parent;
  parent.resize(200, 100);
  plat::Hwnd header = plat::CreateClassWindow(QNT_LoadString(10), "ｺｰﾄﾞ", 0, 0, 60, 24, &parent, 1001);
  ASSERT_NE(header, nullptr);
  QImage shot = static_cast<QWidget*>(header)->grab().toImage();
  auto at = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
  EXPECT_EQ(at(0, 5), QColor(Qt::white));             // left column: the class background
  EXPECT_EQ(at(5, 0), QColor(Qt::white));             // top row too
  EXPECT_EQ(at(3, 3), QColor(192, 192, 192));         // the face
  EXPECT_EQ(at(5, 23), QColor(Qt::black));            // bottom line
  EXPECT_EQ(at(59, 5), QColor(Qt::black));            // right line
  EXPECT_EQ(at(59, 0), QColor(Qt::black));            // up to the top
  // The glyphs depend on the installed font, so dark pixels are counted instead of comparing an
  // image. The range stays inside the black lines, and the grey face at 192 is well above the
  // limit of 96.
  int dark = 0;
  for (int y = 2; y < 22; ++y)
    for (int x = 2; x < 58; ++x) dark += at(x, y).lightness() < 96;
  EXPECT_GT(dark, 5) << "the text is drawn";
  plat::DestroyWindow(header);
}

}  // namespace
