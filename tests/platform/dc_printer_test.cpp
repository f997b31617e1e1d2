/*
 * Prints three pages to a PDF in the system's temporary folder, counts the page objects once the
 * context is gone, then aborts a second document under the same path and expects no file there.
 */
#include "platform/dc_printer.h"
#include "tests/platform/pdf_pages.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(PrinterDc, PagesOfADocumentAndAnAbortedOne) {
  const std::string path = (std::filesystem::temp_directory_path() / "tolva_printer_test.pdf").string();
  {
    plat::PrinterDc dc(path, 100, 50, 300);
    // 100 / 25.4 * 300 = 1181.1; the tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(dc.PrintableWidth(), 1181, 2);  // 100 mm at 300 dpi
    ASSERT_TRUE(dc.StartDoc());
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(dc.StartPage());
      dc.MoveTo(10, 10);
      dc.LineTo(100, 100);
      EXPECT_TRUE(dc.EndPage());
    }
    EXPECT_TRUE(dc.EndDoc());
  }
  EXPECT_EQ(tolva::test::PdfPageCount(path), 3);
  {
    // The path still holds the first block's PDF, so the last check covers that file too.
    plat::PrinterDc dc(path, 100, 50, 300);
    ASSERT_TRUE(dc.StartDoc());
    dc.StartPage();
    dc.EndPage();
    dc.AbortDoc();
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
