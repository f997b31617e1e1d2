// The part-file print: the page read back from the PDF (name, comment, date
// switched off and remembered), the frame on a landscape page, the blank-padded
// date, the missing printer and the dialog's layout.
#include <gtest/gtest.h>

#include <QLabel>

#include <filesystem>
#include <string>

#include "editor/info/chi_preview_draw.h"
#include "editor/info/chi_print_dialog.h"
#include "editor/info/chi_print_model.h"
#include "editor/parts/preview_map.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/dc_recording.h"
#include "platform/paths.h"
#include "platform/printer_choice.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/dialogs/layout_check.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/platform/pdf_pages.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;
// Drives the part-file print from end to end and in pieces. ChiPrint_Open fetches a printer, shows
// the dialog and prints on its command; scripts stand in for the user, and printer hooks supply an
// A5 page in place of a real device. ChiPrint_Furniture (frame and texts) and ChiPrint_DrawPart
// (the part itself) are also called alone on a recording context, where pixels can be checked. One
// ChiPrintRecord is shared by successive openings and carries the date switch from one to the
// next, so the fixture resets it around each test.
constexpr int32_t kMm = 100000;

struct ChiPrint : tolva::test::SelEngineFixture {
  std::string folder;
  QuilletParam keys{};
  std::vector<plat::MessageBoxCall> boxes;
  // Read by the printer hook at the moment it is called, so a test may change these two after
  // SetUp and the next printer query follows.
  bool portrait = true;
  bool havePrinter = true;

  void SetUp() override {
    SelEngineFixture::SetUp();
    ENGENV_SetWorkStore(store);
    QuilletInitialize(nullptr, &keys, nullptr);
    // A date switch remembered from an earlier test would otherwise change what is printed here.
    ChiPrint_ResetRecord();
    folder = plat::WindowsPath(tolva::test::TempDir());
    chi_test::ChiImage img;
    img.body[0] = -5 * kMm, img.body[1] = -5 * kMm, img.body[2] = 5 * kMm, img.body[3] = 5 * kMm;
    img.lines = {chi_test::Side(-5 * kMm, 0, 5 * kMm, 0)};
    ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "PARTA.chi", img.Build()));
    plat::PrinterHooks hooks;
    hooks.defaultPrinter = [this](plat::PrinterChoice* c) {
      if (!havePrinter) return false;
      c->paperName = "A5";
      // Given upright even when portrait is false; turning the sides is left to the code under
      // test.
      c->paperWidthMm = 148, c->paperHeightMm = 210;
      c->portrait = portrait;
      c->dpi = 100;
      return true;
    };
    plat::SetPrinterHooks(hooks);
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      boxes.push_back(c);
      return plat::IDOK;
    });
  }
  // The hooks and scripts hold pointers into this fixture or a test's locals, so they are removed
  // before the object goes. The base fixture, which was set up first, is taken down last.
  void TearDown() override {
    ChiPrintDlg_SetScript({});
    plat::SetPrinterHooks({});
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    ChiPrint_ResetRecord();
    tolva::test::RestoreScriptedHooks();
    ENGENV_SetWorkStore(nullptr);
    SelEngineFixture::TearDown();
  }
  std::string PdfText(const std::string& pdf) {
    // The dash makes pdftotext write to standard output instead of a file beside the PDF.
    return tolva::test::RunTool({"pdftotext", pdf, "-"}, tolva::test::TempDir() + "page.txt");
  }
};

TEST_F(ChiPrint, ThePageCarriesTheNameTheCommentAndTheDateUnlessSwitchedOffWhichIsRemembered) {
  if (!tolva::test::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const std::string pdf = ChiPrint_PdfPath("PARTA");
  int ran = 0;
  ChiPrintDlg_SetScript([&](ChiPrintDialog& d) {
    ++ran;
    EXPECT_FALSE(d.Checked(kChiPrintNoDate));
    d.SetChecked(kChiPrintComment, true);
    d.Command(kChiPrintComment);
    // The answer must be waiting before EditComment runs, because that call asks for the text at
    // once.
    quillet::ScriptAnswer({{"REV-B NOTE"}});
    d.EditComment();
    EXPECT_EQ(d.Text(kChiPrintCommentText), "REV-B NOTE");
    d.Command(1);
  });
  ASSERT_EQ(ChiPrint_Open(nullptr, folder, "PARTA"), 1);
  // Proves that the script ran; otherwise its checks would be skipped unnoticed.
  ASSERT_EQ(ran, 1);
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  std::string text = PdfText(pdf);
  EXPECT_NE(text.find("PARTA"), std::string::npos) << text;
  EXPECT_NE(text.find("REV-B NOTE"), std::string::npos) << text;
  EXPECT_NE(text.find("印刷日"), std::string::npos) << text;
  EXPECT_TRUE(boxes.empty());

  // Without the date; the switch is there at the next opening, the comment is not.
  fs::remove(pdf);
  ChiPrintDlg_SetScript([&](ChiPrintDialog& d) {
    d.SetChecked(kChiPrintNoDate, true);
    d.Command(1);
  });
  ASSERT_EQ(ChiPrint_Open(nullptr, folder, "PARTA"), 1);
  // The first PDF was deleted above, so this text can only come from the second print.
  text = PdfText(pdf);
  EXPECT_NE(text.find("PARTA"), std::string::npos) << text;
  EXPECT_EQ(text.find("印刷日"), std::string::npos) << text;
  EXPECT_EQ(text.find("REV-B"), std::string::npos) << text;
  // Gives no print command: this opening is just to see which settings were kept.
  ChiPrintDlg_SetScript([&](ChiPrintDialog& d) {
    EXPECT_TRUE(d.Checked(kChiPrintNoDate));
    EXPECT_FALSE(d.Checked(kChiPrintComment));
    EXPECT_EQ(d.Text(kChiPrintCommentText), "");
  });
  ASSERT_EQ(ChiPrint_Open(nullptr, folder, "PARTA"), 1);
}

// Each part takes two places, so 3:04:09 is stored as a blank and a digit three times over. In
// std::tm the month counts from 0 and the year from 1900, which makes month 10 November.
TEST_F(ChiPrint, MonthAndDayBelowTenAreBlankPadded) {
  ChiPrintRecord r;
  std::tm t{};
  t.tm_year = 2027 - 1900, t.tm_mon = 0, t.tm_mday = 5, t.tm_hour = 3, t.tm_min = 4, t.tm_sec = 9;
  ChiPrint_Stamp(&r, t);
  EXPECT_EQ(ChiPrint_DateText(r), "印刷日　2027/ 1/ 5");
  EXPECT_EQ(r.hour + r.minute + r.second, " 3 4 9");
  t.tm_mon = 10, t.tm_mday = 23;
  ChiPrint_Stamp(&r, t);
  EXPECT_EQ(ChiPrint_DateText(r), "印刷日　2027/11/23");
}

TEST_F(ChiPrint, OnALandscapePageTheFrameKeepsItsSharesAndThePartTheShorterSide) {
  // 2000 x 1000 pixels: the frame 1800 x 930, a row 58 high, columns 150 wide.
  plat::RecordingDc dc;
  ChiPrint_Furniture(&dc, 2000, 1000, "P", "", "", false);
  // The frame leaves 5 % of the width and 3.5 % of the height free on each side. The rows end at
  // 35 + 58 = 93 and 93 + 58 = 151; the columns shown start at 1900 - 150 = 1750 and three widths
  // further left at 1300.
  const std::vector<std::string> expected = {"Rectangle 100 35 1900 965", "LineTo 1900 93", "LineTo 1750 93",
                                             "LineTo 1300 93", "LineTo 1900 151"};
  for (const std::string& call : expected)
    EXPECT_NE(std::find(dc.Calls().begin(), dc.Calls().end(), call), dc.Calls().end())
        << call << ::testing::PrintToString(dc.Calls());
  // The 10 mm line spans 1000 / 125 x 10 mm / 0.08 mm = 1000 pixels... of the
  // shorter side's 80 %: 800 pixels about the page centre.
  plat::RecordingDc page;
  ASSERT_EQ(ChiPrint_DrawPart(ctx, nullptr, &page, folder, "PARTA", 2000, 1000, {}, nullptr), 1);
  // The 10 mm body is 1000000 / 8000 = 125 steps, and 1000 / 125 gives 8 pixels for 0.1 mm. The
  // line's 100 such units make 800 pixels, 400 to each side of x = 1000, at half the height.
  EXPECT_NE(std::find(page.Calls().begin(), page.Calls().end(), "MoveTo 600 500"), page.Calls().end())
      << ::testing::PrintToString(page.Calls());
  EXPECT_NE(std::find(page.Calls().begin(), page.Calls().end(), "LineTo 1400 500"), page.Calls().end());
  // The printer's landscape page reaches the record turned.
  portrait = false;
  ChiPrintRecord r;
  ASSERT_TRUE(ChiPrint_GetPrinter(nullptr, true, &r));
  EXPECT_GT(r.pageWidth, r.pageHeight);
  // The hook still reports 148 by 210 mm, so a width of 210 shows that the sides were exchanged.
  EXPECT_EQ(r.pageWidthMm, 210);
  EXPECT_EQ(r.orientation, "横方向");
}

TEST_F(ChiPrint, TheMissingLandLineSitsCentredAtTheFootOfTheFrame) {
  plat::RecordingDc dc;
  ChiPrint_Furniture(&dc, 2000, 3000, "P", "C", "D", true);
  std::vector<std::string> texts;
  for (const std::string& c : dc.Calls())
    if (c.rfind("TextOut", 0) == 0) texts.push_back(c);
  // Name, comment, date and note, in that order. The count must hold before the fourth is looked
  // at, and empty texts are not drawn at all, as the second page shows.
  ASSERT_EQ(texts.size(), 4u) << ::testing::PrintToString(dc.Calls());
  EXPECT_NE(texts[3].find("指定された定義ＶＩＡ表にランドの設定が無いので,定義ＶＩＡ化できませんでした"), std::string::npos);
  plat::RecordingDc plain;
  ChiPrint_Furniture(&plain, 2000, 3000, "P", "", "", false);
  EXPECT_EQ(std::count_if(plain.Calls().begin(), plain.Calls().end(),
                          [](const std::string& c) { return c.rfind("TextOut", 0) == 0; }),
            1)
      << "the name only";
}

TEST_F(ChiPrint, ThePdfStaysInItsFolderWhateverThePartIsCalled) {
  const std::string plain = ChiPrint_PdfPath("PARTA");
  EXPECT_EQ(fs::path(plain).filename(), "PARTA.pdf");
  // A name containing a backslash, the name of the parent folder and an empty name all fall back
  // to print.pdf, so a part name cannot lead the output into another folder.
  for (const char* name : {"..\\..\\evil", "..", "a\\b", ""}) {
    const fs::path p = ChiPrint_PdfPath(name);
    EXPECT_EQ(p.filename(), "print.pdf") << name;
    EXPECT_EQ(p.parent_path(), fs::path(plain).parent_path()) << name;
  }
}

// The printer is asked for before the dialog is made, so a failure ends with one message, result 0
// and no script run.
TEST_F(ChiPrint, WithoutAPrinterTheDialogDoesNotOpen) {
  havePrinter = false;
  int ran = 0;
  ChiPrintDlg_SetScript([&](ChiPrintDialog&) { ++ran; });
  EXPECT_EQ(ChiPrint_Open(nullptr, folder, "PARTA"), 0);
  EXPECT_EQ(ran, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "印刷");
  EXPECT_NE(boxes[0].text.find("プリンタの情報が取得できません"), std::string::npos);
}

TEST_F(ChiPrint, AMissingPartPrintsNothingAndSaysSo) {
  ChiPrintDlg_SetScript([&](ChiPrintDialog& d) { d.Command(1); });
  // The result 1 means that the dialog was shown, not that a page was printed; the failure is
  // reported in a message box.
  ASSERT_EQ(ChiPrint_Open(nullptr, folder, "GONE"), 1);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, "印刷は完了しませんでした．");
}

TEST_F(ChiPrint, SetUpChangesThePrinterShownAndAnEscapedCommentBoxEmptiesTheField) {
  ChiPrintRecord& r = ChiPrint_Record();
  // Must come before the hooks are replaced, since the new set has no default printer to offer.
  ASSERT_TRUE(ChiPrint_GetPrinter(nullptr, true, &r));
  plat::PrinterHooks hooks;
  hooks.setup = [](plat::PrinterChoice* c) {
    c->printerName = "office";
    c->paperName = "B5";
    c->portrait = false;
    return true;
  };
  plat::SetPrinterHooks(hooks);
  ChiPrintDialog d(nullptr, &r);
  // The setup hook changes the choice in place, and both the dialog's labels and the shared record
  // must follow.
  d.Command(kChiPrintSetup);
  EXPECT_EQ(d.Text(kChiPrintPrinter), "office");
  EXPECT_EQ(d.Text(kChiPrintPaper), "B5");
  EXPECT_EQ(d.Text(kChiPrintOrientation), "横方向");
  EXPECT_EQ(r.printer.printerName, "office");
  d.SetChecked(kChiPrintComment, true);
  d.Command(kChiPrintComment);
  quillet::ScriptAnswer({{"FIRST"}});
  d.EditComment();
  EXPECT_EQ(d.Text(kChiPrintCommentText), "FIRST");
  // Escaping does not keep the old text: FIRST is gone afterwards.
  quillet::ScriptAnswer({{}, 1102});  // escaped
  d.EditComment();
  EXPECT_EQ(d.Text(kChiPrintCommentText), "");
}

TEST_F(ChiPrint, WindowsLayout) {
  ChiPrintRecord& r = ChiPrint_Record();
  ASSERT_TRUE(ChiPrint_GetPrinter(nullptr, true, &r));
  // A long path puts the label's width to the test in the layout check.
  r.printer.pdfPath = ChiPrint_PdfPath("A-RATHER-LONG-PART-NAME-FOR-THE-LABEL");
  ChiPrintDialog d(nullptr, &r);
  EXPECT_EQ(d.windowTitle().toStdString(), "VODOzavod-PRINT");
  EXPECT_EQ(d.Text(kChiPrintOrientation), "縦方向");
  tolva::test::ExpectCleanLayout(&d);
}

}  // namespace
