/*
 * Checks printing at rising depth: how an area is cut into pages, what one page paints, how a
 * whole job starts, ends or is dropped, and what the finished PDF holds. The PrintPage tests call
 * the page routines directly, while the PrintJob tests run DDM_Print over a six-page setup. Both
 * read the results from the calls a recording context has noted. The PDF tests point
 * setup.printerDc at a real PDF printer instead, open the document themselves before DDM_Print,
 * and look at the file after the printer object has gone out of scope.
 */
#include "core/display/print_passes.h"
#include "core/display/print_contexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/store/table_page_list.h"
#include "core/display/hatch_display.h"
#include "core/tables/system_table.h"
#include "core/tables/work_list.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/display/redraw_fixture.h"

namespace {

// At zoom 2.0 a page covers 1600 / 2 = 800 by 2200 / 2 = 1100 units. Going down from 3000 the rows
// end at 1900, 800 and -300, the last cut to the area's 0; the second column would end at 1600 and
// is cut to 1500.
TEST(PrintTiling, PagesRunDownEachColumnAndStopAtTheAreasLimits) {
  PrintSetup s{};
  // The y axis points up, so the top of the area is the larger number.
  s.areaLeft = 0, s.areaTop = 3000, s.areaRight = 1500, s.areaBottom = 0;
  s.pageWidth = 1600, s.pageHeight = 2200;
  s.columns = 2, s.rows = 3;
  std::vector<DspRect> pages;
  const int32_t n = DDM_ForPrintPages(s, 2.0, [&](int32_t number, const PrintPageRect& p) {
    // The check comes before the push, so the size is the number of pages already seen and page
    // numbers count from 1.
    EXPECT_EQ(number, int32_t(pages.size()) + 1);
    pages.push_back(p.rect);
    return true;
  });
  // Fatal on a mismatch, because the loop below indexes six entries without looking at the
  // vector's size.
  ASSERT_EQ(n, 6);
  const DspRect want[6] = {{0, 3000, 800, 1900},    {0, 1900, 800, 800},    {0, 800, 800, 0},
                           {800, 3000, 1500, 1900}, {800, 1900, 1500, 800}, {800, 800, 1500, 0}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pages[i].x1, want[i].x1);
    EXPECT_EQ(pages[i].y1, want[i].y1);
    EXPECT_EQ(pages[i].x2, want[i].x2);
    EXPECT_EQ(pages[i].y2, want[i].y2);
  }
  // Returning false stops the walk, and the page that stopped it is counted: the callback refuses
  // number 4 and the result is 4.
  EXPECT_EQ(DDM_ForPrintPages(s, 2.0, [](int32_t number, const PrintPageRect&) { return number < 4; }), 4);
}

struct PrintPage : tolva::test::RedrawFixture {
  DrawState ds = NewDrawState();
  PrintSetup setup{};
  std::vector<char> hatch;

  void SetUp() override {
    RedrawFixture::SetUp();
    // The base fixture gives this row a width of 10. At width 0 the line is drawn with LineTo, the
    // call WorkPlaneDrawn looks for.
    LineRow(5)->width = 0;
    // A hatching record of the display in the work list: one line at y = 30.
    hatch.assign(30 + sizeof(QNFigRec), 0);
    const int32_t count = 1;
    // The count fills bytes 26 to 29 and the figure record follows at 30. Neither offset suits the
    // alignment of its type, hence memcpy instead of a cast pointer.
    std::memcpy(hatch.data() + 26, &count, 4);
    QNFigRec r = Line(-50, 50);
    // Line() sets just the x ends and leaves y at 0, so both ends need the height to make the line
    // level.
    r.u.ends.y1 = r.u.ends.y2 = 30;
    std::memcpy(hatch.data() + 30, &r, sizeof r);
    WRK_SetKind(ctx, WRK_AppendData(ctx, hatch.data()), kWorkKindPlane);
  }
  void TearDown() override {
    // Must come before the base TearDown, since the work list is reached through the ctx that the
    // base fixture set up.
    WRK_EmptyWorkList(ctx);
    RedrawFixture::TearDown();
  }
  bool WorkPlaneDrawn() const {
    // Compares the whole call text, which works because the fixture's context is one unit a pixel:
    // the line's end (50, 30) is recorded with its own numbers.
    return std::find(dc.Calls().begin(), dc.Calls().end(), "LineTo 50 30") != dc.Calls().end();
  }
};

// paintOn stays set for the second page, so that page has both methods switched on and shows which
// one is followed. The calls are cleared in between, or the first page's LineTo would be found
// again.
TEST_F(PrintPage, TheOutlineMethodWinsAndLeavesTheWorkListPlanesOut) {
  setup.paintOn = 1;
  DDM_PrintPage(ctx, ctx, &sc, &ds, setup, 1);
  EXPECT_TRUE(WorkPlaneDrawn());
  dc.Clear();
  setup.outlineOn = 1;
  DDM_PrintPage(ctx, ctx, &sc, &ds, setup, 1);
  EXPECT_FALSE(WorkPlaneDrawn());
}

TEST_F(PrintPage, OutlineMethodPrintsOutlineAndHatchLines) {
  // Steps over the page header, 16 bytes of table head and one row of 72 bytes, which lands on row
  // 1.
  char* row = static_cast<char*>(DDM_Open_PlaneLineTable(ctx)) + kDataPHBytes + 16 + 72;
  tables2_test::Put<int32_t>(row, 4, 7);  // aperture 7: 300 round
  DataPH* h = plane_test::BuildPlanePage(
      {{kPzbOutlineHead, 0, 0, {{kPzbPoint, -40, -40}, {kPzbStartPoint, -40, -40}, {kPzbPoint, 40, -40},
                                {kPzbPoint, 40, 40}, {kPzbPoint, -40, 40}}}},
      1, 1);
  // Brings the bounds in the page header into line with the corner points just built, before the
  // plane is printed.
  PZB_ReCalcArea(reinterpret_cast<MinMaxRect*>(h->area), h);
  // Replaces the 300 round pad of the base fixture with a width of 10, narrow against the 80-unit
  // square.
  SetAperture(7, 10, 0);
  DDM_PrintPlaneOffset(ctx, ctx, &sc, &ds);
  // A lower bound: the square's four sides take at least four lines, and hatch lines come on top.
  EXPECT_GE(Count("LineTo"), 4);
  EXPECT_EQ(WRK_GetKind(ctx, 2), 0);  // the temporary record is gone again
}

}  // namespace

namespace {

// Six pages of 2 x 3 on a recording printer.
struct PrintJob : tolva::test::RedrawFixture {
  PrintSetup setup{};
  void SetUp() override {
    RedrawFixture::SetUp();
    setup.printerDc = &dc;
    setup.paperWidth = 100, setup.paperHeight = 100;
    setup.printableWidth = setup.printableHeight = 1000;
    setup.zoom = 1.0;
    // 20000000 / 10000000 gives two columns and 30000000 / 10000000 three rows at zoom 1.0. A page
    // is 100 mm in units of 10 nm, the same as the paper.
    setup.areaLeft = 0, setup.areaTop = 30000000, setup.areaRight = 20000000, setup.areaBottom = 0;
    setup.pageWidth = setup.pageHeight = 10000000;
    setup.columns = 2, setup.rows = 3;
  }
};

TEST_F(PrintJob, EveryPageIsPrintedAndTheDocumentEnded) {
  // The null last argument means the job has no abort flag to watch.
  EXPECT_EQ(DDM_Print(ctx, nullptr, setup, nullptr), 1);
  EXPECT_EQ(Count("StartPage"), 6);
  EXPECT_EQ(Count("EndPage"), 6);
  EXPECT_EQ(Count("EndDoc"), 1);
  EXPECT_EQ(Count("AbortDoc"), 0);
  EXPECT_EQ(Count("SelectClipRgn none"), 6);
}

TEST_F(PrintJob, AnAbortAfterAPageAbortsTheDocument) {
  // The flag is up before the job begins, yet one page is still started: it takes effect after a
  // page, not before the first.
  volatile int abort = 1;
  EXPECT_EQ(DDM_Print(ctx, nullptr, setup, &abort), 0);
  EXPECT_EQ(Count("StartPage"), 1);
  EXPECT_EQ(Count("AbortDoc"), 1);
  EXPECT_EQ(Count("EndDoc"), 0);
}

// A printer that refuses a page or the end of the document.
struct RefusingPrinter : plat::RecordingDc {
  bool refusePage = false, refuseEnd = false;
  // The base is called first so that a refused call is still recorded. With the operands swapped,
  // a refused page would count as 0 pages started instead of 1.
  bool StartPage() override { return RecordingDc::StartPage() && !refusePage; }
  bool EndDoc() override { return RecordingDc::EndDoc() && !refuseEnd; }
};

// However the document ends unfinished, it is dropped and the print fails,
// so the caller's "not completed" message follows.
TEST_F(PrintJob, AnUnfinishedDocumentIsAbortedAndFails) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below capture nothing and get the fixture and the
    // printer as arguments.
    void (*spoil)(PrintJob*, RefusingPrinter*);
    long pagesStarted;
  };
  const Case cases[] = {
      {"no printer context", [](PrintJob* t, RefusingPrinter*) { t->setup.paperWidth = 0; }, 0},
      {"no table page list", [](PrintJob* t, RefusingPrinter*) { t->ctx = nullptr; }, 0},
      {"a drawing table missing",
       [](PrintJob* t, RefusingPrinter*) {
         TablePageList* list = DDM_Open_TablePageList(t->ctx);
         for (int32_t i = 0; i < DDM_TablePageList_Count(list); ++i) {
           // A reference into the list, so that setting it to 0 drops the table from the design
           // itself. Entries that are already 0 are passed over before their page is fetched.
           DAMPageNo& no = TablePageListEntries(list)[i];
           if (no && dAM_GetPage(t->ctx->dam, no)->dataCode == 0x2300) no = 0;
         }
       },
       0},
      {"a page refused", [](PrintJob*, RefusingPrinter* p) { p->refusePage = true; }, 1},
      {"the end refused", [](PrintJob*, RefusingPrinter* p) { p->refuseEnd = true; }, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages the design or the setup, so it starts from a fresh one. Ending on SetUp
    // also leaves a live fixture for the framework's own TearDown.
    TearDown();
    SetUp();
    RefusingPrinter printer;
    // Has to follow SetUp, which points printerDc back at the fixture's recording context.
    setup.printerDc = &printer;
    // One case sets ctx to null. The pointer is kept here and put back after the print, because
    // the next TearDown needs it.
    DDMContext* const design = ctx;
    c.spoil(this, &printer);
    EXPECT_EQ(DDM_Print(ctx, nullptr, setup, nullptr), 0);
    ctx = design;
    const std::vector<std::string>& calls = printer.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "AbortDoc"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "StartPage"), c.pagesStarted);
  }
}

}  // namespace

namespace {

TEST_F(PrintJob, TheHeaderLineJoinsTextDateAndTimeByTheirSwitches) {
  std::strcpy(setup.headerText, "text");
  std::strcpy(setup.year, "2024"), std::strcpy(setup.month, "1"), std::strcpy(setup.day, "2");
  std::strcpy(setup.hour, "3"), std::strcpy(setup.minute, "4"), std::strcpy(setup.second, "5");
  EXPECT_EQ(PRN_HeaderText(setup), "");
  setup.headerOn = setup.dateOn = setup.timeOn = 1;
  EXPECT_EQ(PRN_HeaderText(setup), "text 2024年1月2日 3時4分5秒");
  std::memset(setup.headerText, 'x', sizeof setup.headerText);  // no terminator: read within its size
  // Exactly 32 x's and then the joining space show that the text ended with its field and did not
  // run on into the one behind it.
  EXPECT_EQ(PRN_HeaderText(setup).substr(0, 33), std::string(32, 'x') + " ");
}

TEST_F(PrintJob, TheHeaderIsPlacedInTwipsAndNeedsNoFontWithoutText) {
  // Hides the fixture's sc with an empty one, so the header has to manage with nothing but the
  // device context.
  DisplaySC sc{};
  sc.dc = &dc;
  setup.marginRight = setup.marginTop = 5;
  PRN_DrawHeader(&sc, setup);
  EXPECT_EQ(Count("SelectObject font"), 0);  // every switch off: no font, no text
  EXPECT_EQ(Count("TextOut"), 0);
  std::strcpy(setup.headerText, "text");
  setup.headerOn = 1;
  dc.Clear();
  PRN_DrawHeader(&sc, setup);
  EXPECT_EQ(dc.State().mapMode, plat::MM_TWIPS);
  // The recording context measures 200 twips a character: right at 93 mm
  // (5272 twips) less 800, top 6.5625 mm (372 twips) down.
  const std::vector<std::string> want = {"SelectObject font", "TextOut 4472 -372 \"text\"", "SelectObject font"};
  // Keeps font selections and text output in their order, so the comparison also proves that a
  // font is chosen before the text and another selected after it.
  std::vector<std::string> got;
  for (const std::string& c : dc.Calls())
    if (c.rfind("SelectObject font", 0) == 0 || c.rfind("TextOut", 0) == 0) got.push_back(c);
  EXPECT_EQ(got, want);
  EXPECT_TRUE(dc.State().font.face.empty());  // the context's own font is back
}

}  // namespace

// Qt's headers last: their keywords would clash with the design records.
#include <filesystem>

#include "platform/dc_printer.h"
#include "tests/platform/pdf_pages.h"

namespace {

TEST_F(PrintJob, APdfOfSixPagesOrNoneWhenAborted) {
  const std::string path = (std::filesystem::temp_directory_path() / "tolva_print_job_test.pdf").string();
  {
    // The inner scope destroys the printer before the file is counted below.
    plat::PrinterDc pdf(path, 100, 100, 150);
    setup.printerDc = &pdf;
    // Replaces the fixture's made-up 1000 with the size this printer reports.
    setup.printableWidth = pdf.PrintableWidth();
    setup.printableHeight = pdf.PrintableHeight();
    setup.headerOn = 1;
    std::strcpy(setup.headerText, "text");
    ASSERT_TRUE(pdf.StartDoc());
    EXPECT_EQ(DDM_Print(ctx, nullptr, setup, nullptr), 1);
  }
  EXPECT_EQ(tolva::test::PdfPageCount(path), 6);
  {
    // Uses the same path again, where the first print left a file, so the check at the end also
    // shows that no earlier PDF survives an aborted job.
    plat::PrinterDc pdf(path, 100, 100, 150);
    setup.printerDc = &pdf;
    ASSERT_TRUE(pdf.StartDoc());
    volatile int abort = 1;
    EXPECT_EQ(DDM_Print(ctx, nullptr, setup, &abort), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PrintJob, ThePdfReadsBackItsPagesAndTheHeaderLine) {
  if (!tolva::test::HaveTool("pdfinfo") || !tolva::test::HaveTool("pdftotext") || !tolva::test::HaveTool("pdffonts"))
    GTEST_SKIP() << "the PDF tools (poppler-utils) are not installed";
  const auto dir = std::filesystem::temp_directory_path();
  const std::string path = (dir / "tolva_print_header_test.pdf").string();
  const std::string out = (dir / "tolva_print_header_test.txt").string();
  {
    plat::PrinterDc pdf(path, 100, 100, 150);
    setup.printerDc = &pdf;
    setup.printableWidth = pdf.PrintableWidth();
    setup.printableHeight = pdf.PrintableHeight();
    setup.marginTop = setup.marginRight = 5;
    setup.headerOn = setup.dateOn = setup.timeOn = 1;
    std::strcpy(setup.headerText, "text");
    std::strcpy(setup.year, "2024"), std::strcpy(setup.month, "1"), std::strcpy(setup.day, "2");
    std::strcpy(setup.hour, "3"), std::strcpy(setup.minute, "4"), std::strcpy(setup.second, "5");
    ASSERT_TRUE(pdf.StartDoc());
    EXPECT_EQ(DDM_Print(ctx, nullptr, setup, nullptr), 1);
  }
  const std::string info = tolva::test::RunTool({"pdfinfo", path}, out);
  EXPECT_NE(info.find("Pages:           6"), std::string::npos) << info;
  // Reads the last page alone, which shows that the header is not confined to page 1.
  const std::string text = tolva::test::RunTool({"pdftotext", "-f", "6", "-l", "6", path, "-"}, out);
  EXPECT_NE(text.find("text 2024年1月2日 3時4分5秒"), std::string::npos) << text;
  // In the Gothic face, its first word's top 6.5625 mm (18.6 points) down
  // and its last word ending 93 mm (263.6 points) from the left edge.
  const std::string fonts = tolva::test::RunTool({"pdffonts", path}, out);
  EXPECT_NE(fonts.find("IPAGothic"), std::string::npos) << fonts;
  const std::string boxes = tolva::test::RunTool({"pdftotext", "-bbox", "-f", "1", "-l", "1", path, "-"}, out);
  // lastRight at 0 doubles as the mark that no word has been read yet, so the top is checked for
  // the first word alone. If the page has no words it stays 0 and the final check fails.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, lastRight = 0;
  for (size_t at = boxes.find("<word "); at != std::string::npos; at = boxes.find("<word ", at + 1)) {
    if (std::sscanf(boxes.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x1, &y1,
                    &x2, &y2) != 4)
      continue;
    if (lastRight == 0) {
      EXPECT_NEAR(y1, 18.6, 1.0) << boxes;
    }
    lastRight = x2;
  }
  EXPECT_NEAR(lastRight, 263.6, 1.5) << boxes;
  std::filesystem::remove(path);
  std::filesystem::remove(out);
}

// Page 1 of the print to PDF, as a grey image read back by the PDF tools.
struct PrintedPage {
  int w = 0, h = 0;
  std::string pgm;
  size_t at = 0;
  // Pixels lie row by row from the top. The cast matters where char is signed: a light grey such
  // as 200 would otherwise come out negative.
  int Grey(int x, int y) const { return static_cast<unsigned char>(pgm[at + size_t(y) * size_t(w) + size_t(x)]); }
};

struct PrintToPdf : PrintJob {
  // A 20 mm round flash in the middle of page 1 (the top left page).
  void SetUp() override {
    PrintJob::SetUp();
    SetAperture(8, 2000000, 0);
    // Page 1 spans x 0 to 10000000 and y 30000000 down to 20000000, so its middle is (5000000,
    // 25000000). Flash() sets x; y is filled in next.
    QNFigRec pad = Flash(8, 5000000);
    pad.p.pos.y = 25000000;
    LevelData(1, kDamFigVias, 0x840B0, std::vector<QNFigRec>{pad}, 1);
  }
  // Returns nothing and fills *page, because the ASSERT macros need a void function. Callers wrap
  // it in ASSERT_NO_FATAL_FAILURE, or they would go on to read an unfilled page.
  void Print(int monochrome, PrintedPage* page) {
    // Named after the test: the tests of this fixture run at once under ctest.
    const auto dir = std::filesystem::temp_directory_path();
    const std::string name =
        std::string("tolva_print_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string path = (dir / (name + ".pdf")).string();
    const std::string out = (dir / (name + ".pgm")).string();
    {
      plat::PrinterDc pdf(path, 100, 100, 150);
      setup.printerDc = &pdf;
      setup.printableWidth = pdf.PrintableWidth();
      setup.printableHeight = pdf.PrintableHeight();
      setup.monochrome = monochrome;
      ASSERT_TRUE(pdf.StartDoc());
      EXPECT_EQ(DDM_Print(ctx, nullptr, setup, nullptr), 1);
    }
    page->pgm = tolva::test::RunTool({"pdftoppm", "-f", "1", "-l", "1", "-r", "50", "-gray", path}, out);
    std::filesystem::remove(path);
    std::filesystem::remove(out);
    // "P5\n<w> <h>\n255\n" and a byte a pixel.
    int max = 0, used = 0;
    // %n stores the number of characters read but is not counted in the result, hence 3 and not 4.
    ASSERT_EQ(std::sscanf(page->pgm.c_str(), "P5 %d %d %d%n", &page->w, &page->h, &max, &used), 3)
        << page->pgm.substr(0, 20);
    // One whitespace byte parts the header from the pixels. For a 197 x 197 image the header text
    // is 14 characters long and the pixels begin at 15.
    page->at = size_t(used) + 1;
    // Grey() indexes without a check, so a short image has to stop the test here.
    ASSERT_GE(page->pgm.size(), page->at + size_t(page->w) * size_t(page->h));
  }
};

TEST_F(PrintToPdf, APadPrintsBlackAtItsPlaceOnThePage) {
  if (!tolva::test::HaveTool("pdftoppm")) GTEST_SKIP() << "the PDF tools (poppler-utils) are not installed";
  PrintedPage page;
  ASSERT_NO_FATAL_FAILURE(Print(1, &page));
  EXPECT_LT(page.Grey(page.w / 2, page.h / 2), 64);  // the pad
  // A tenth of the way in is 10 mm from the edges, well clear of the pad, which covers 40 to 60
  // mm.
  EXPECT_GT(page.Grey(page.w / 10, page.h / 10), 192);  // paper
}

// Colours chosen to show on the view's black ground: white prints black on
// the white sheet, a colour that shows on paper as it is.
TEST_F(PrintToPdf, WhiteLevelsPrintBlackInColour) {
  if (!tolva::test::HaveTool("pdftoppm")) GTEST_SKIP() << "the PDF tools (poppler-utils) are not installed";
  SystemTable* t = DDM_Open_SystemTable(ctx);
  ASSERT_NE(t, nullptr);
  struct Case {
    // Red sits in the low byte. Pure red weighs about 0.3 in a grey image, giving roughly 76,
    // inside its range of 40 to 120.
    uint32_t colour;
    int lo, hi;  // the pad's grey
  } cases[] = {{0xFFFFFF, 0, 64}, {0xF0F8F4, 0, 64}, {0x0000FF, 40, 120}};  // white, near white, red
  for (const Case& c : cases) {
    // Sets every entry, so the test need not know which one the pad's level uses.
    for (SysPaletteEntry& e : t->palette) e.colour = c.colour;
    PrintedPage page;
    ASSERT_NO_FATAL_FAILURE(Print(0, &page));
    const int pad = page.Grey(page.w / 2, page.h / 2);
    EXPECT_GE(pad, c.lo) << std::hex << c.colour;
    EXPECT_LE(pad, c.hi) << std::hex << c.colour;
    EXPECT_GT(page.Grey(page.w / 10, page.h / 10), 192);  // paper
  }
}

}  // namespace
