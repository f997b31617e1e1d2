// Printing: the page arithmetic, the dialog's rules, the command's checks and
// whole prints to a PDF file read back with the PDF tools.
#include "editor/files/print_command.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/db/files/db_init.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/work_file_internal.h"
#include "editor/files/print_dialog.h"
#include "editor/files/print_dialog_model.h"
#include "editor/files/print_levels.h"
#include "editor/shell/engine_env.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/printer_choice.h"
#include "tests/platform/pdf_pages.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// Lays out a range of w by h on A4 paper and returns the settings with the page counts filled in.
// Lengths of the range are in units of 1/100000 mm, so 40000000 is 400 mm; the paper is given in
// mm.
PrintSettings Layout(double scale, int scaleMode, int32_t w, int32_t h) {
  PrintSettings s;
  PrintSettingsDefaults(&s);
  s.setup.paperWidth = 210, s.setup.paperHeight = 297;
  s.range = 2;  // keeps the range given
  // The order is left, top, right, bottom, with top above bottom.
  s.printRange[0] = 0, s.printRange[1] = h, s.printRange[2] = w, s.printRange[3] = 0;
  s.scaleMode = scaleMode;
  s.givenScale = scale;
  PrintPageLayout(&s);
  return s;
}

TEST(PrintLayout, PagesAcrossAndDownOfTheRange) {
  struct Case {
    double scale;
    int mode;
    int32_t w, h;
    int32_t across, down;
  };
  // 400 mm over 200 printable is exactly 2 columns, and 300 mm over 287 just misses one page, so 2
  // rows. A width, height or scale that leaves nothing to print gives 0 both ways, not a single
  // empty page.
  const Case cases[] = {
      {1.0, 2, 40000000, 30000000, 2, 2},  // printable 200 x 287 mm
      {1.0, 1, 40000000, 30000000, 1, 1},  // fitted to the paper
      {1.0, 2, 0, 30000000, 0, 0},         // no width: no pages
      {0.0, 2, 40000000, 30000000, 0, 0},  // a typed scale of 0: no pages, no division by 0
      {-1.0, 2, 40000000, 30000000, 0, 0},
      {1.0, 1, 40000000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    PrintSettings s = Layout(c.scale, c.mode, c.w, c.h);
    EXPECT_EQ(s.setup.columns, c.across) << c.w << " " << c.scale;
    EXPECT_EQ(s.setup.rows, c.down) << c.w << " " << c.scale;
  }
  PrintSettings margins = Layout(1.0, 2, 40000000, 30000000);
  // Margins are in mm, so this one takes the whole width of the paper; the layout has to answer 0
  // rather than divide by what is left.
  margins.setup.marginLeft = 210;  // no printable width
  EXPECT_EQ(PrintPageLayout(&margins), 0);
  // 3000 mm at scale 50 is 150000 mm, or 750 pages of 200 mm across alone. The layout answers with
  // a number above the limit, so the caller has to compare it with kPrintMaxPages.
  PrintSettings huge = Layout(50.0, 2, 300000000, 300000000);
  EXPECT_GT(PrintPageLayout(&huge), kPrintMaxPages);
  int32_t column = -1, row = -1;
  // Pages count from 1 and run down a column before moving right: with 2 rows, pages 1 and 2 fill
  // column 0 and page 3 opens column 1.
  PrintPageCell(Layout(1.0, 2, 40000000, 30000000).setup, 3, &column, &row);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 0);
}

TEST(PrintDialogRules, ArrowsStopAtTheirLimitsAndTheFillsExcludeEachOther) {
  // A step is 1.0, cut off at 0.1 and 50: 49.5 + 1 stops at 50, and 1.0 - 1 would be 0, which the
  // layout cannot print, so it stops at 0.1.
  EXPECT_DOUBLE_EQ(PrintScaleArrow(49.5, true), 50.0);
  EXPECT_DOUBLE_EQ(PrintScaleArrow(1.0, false), 0.1);
  EXPECT_DOUBLE_EQ(PrintScaleArrow(0.1, false), 0.1);
  EXPECT_DOUBLE_EQ(PrintScaleArrow(2.5, false), 1.5);
  EXPECT_EQ(PrintMarginArrow(100, true), 100);
  EXPECT_EQ(PrintMarginArrow(0, false), 0);
  EXPECT_EQ(PrintMarginArrow(5, true), 6);
  PrintSettings s;
  // The answer says whether the other fill's box may stay enabled: false while this one is
  // checked, true once it is unchecked.
  EXPECT_FALSE(PrintFillCheck(&s, 1701, true));
  EXPECT_EQ(s.pdfFill, 1);
  EXPECT_FALSE(PrintFillCheck(&s, 1702, true));
  EXPECT_EQ(s.pdfFill, 0) << "checking one clears the other";
  EXPECT_EQ(s.camFill, 1);
  EXPECT_TRUE(PrintFillCheck(&s, 1702, false));
  // The text says that the grid display is off. It has to be announced before the call that shows
  // it; the refused check leaves printGrid at 0.
  MsgBoxScript::Expect("グリッドの表示はオフになっています");
  EXPECT_FALSE(PrintGridCheck(&s, true, false, nullptr));
  EXPECT_EQ(s.printGrid, 0);
  EXPECT_TRUE(PrintGridCheck(&s, true, true, nullptr));
  // Steps past the first or last page stay where they are.
  EXPECT_EQ(PreviewStep(1, 4, -1), 1);
  EXPECT_EQ(PreviewStep(4, 4, 1), 4);
  EXPECT_FALSE(PreviewNextEnabled(1, 1));
  EXPECT_FALSE(PreviewPrevEnabled(1));
}

// Runs the print command on a small design in memory, with a printer hook that needs no real
// printer. A test puts its own function in place of the dialog through PRINT_SetDialog, or leaves
// it out to get the real one. The two static members are there for those functions, which capture
// nothing and so cannot reach the fixture object; SetUp clears them because they outlive each
// test.
struct PrintCommand : ::testing::Test {
  WPSHandle store = nullptr;
  std::string pdf;
  static inline int dialogs = 0;
  static inline std::string dates;
  void SetUp() override {
    store = WPS_OpenInMemory(16u << 20);
    DDMContext* ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    // The design is initialised and its context closed before the store is handed to the engine as
    // the work store.
    DDM_Close(ctx);
    ENGENV_SetWorkStore(store);
    pdf = tolva::test::TempDir() + "out.pdf";
    // A file left by an earlier run would make the checks on its existence meaningless.
    std::filesystem::remove(pdf);
    plat::PrinterHooks hooks;
    // The hook holds this fixture's address, so TearDown must remove it before the object goes
    // away.
    hooks.defaultPrinter = [this](plat::PrinterChoice* c) {
      c->pdfPath = pdf;
      c->paperName = "A4";
      c->dpi = 72;
      return true;
    };
    plat::SetPrinterHooks(hooks);
    // The settings are one object shared by the whole process, and the command keeps them from one
    // print to the next. Without a reset here and in TearDown, the printer and scale of one test
    // would reach the following one.
    PrintSettingsDefaults(&PRINT_Settings());
    dialogs = 0;
    dates.clear();
  }
  void TearDown() override {
    PRINT_SetDialog(nullptr);
    plat::SetPrinterHooks({});
    PrintSettingsDefaults(&PRINT_Settings());
    // The engine lets go of the store before it is closed, so it is not left with a handle to a
    // closed one.
    ENGENV_SetWorkStore(nullptr);
    WPS_Close(store);
    // Undoes FixClock, so a time set by one test does not stay for the others.
    plat::ReleaseClock();
  }
  // The command refuses an empty design, so tests that want to get as far as the dialog call this
  // first. The line runs from corner to corner of the 400 x 300 mm range in Example.
  void AddLine() {
    DDMContext* ctx = DDM_Open(store);
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 0, 0, 40000000, 30000000);
    DataPH* page = nullptr;
    PDL_InsertNewData(1, &r, &page);
    DDM_Close(ctx);
  }
  // The range of the examples: 400 x 300 mm at scale 1.0.
  static void Example(PrintSettings* s) {
    s->range = 2;
    // Needs 2 x 2 pages on A4, the same sum as in the layout test.
    s->printRange[0] = 0, s->printRange[1] = 30000000, s->printRange[2] = 40000000, s->printRange[3] = 0;
    s->scaleMode = 2;
  }
};

TEST_F(PrintCommand, NoDataRefusesBeforeAnyDialog) {
  // The count stays 0 only if the command refuses before it asks for the dialog.
  PRINT_SetDialog([](plat::Hwnd, PrintSettings*) { return ++dialogs; });
  // The text says that there is no data to print.
  MsgBoxScript::Expect("印刷するデータがありません．");
  EXPECT_EQ(PrintMain(nullptr), 0);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "印刷");
}

TEST_F(PrintCommand, FourPagesReachThePdf) {
  if (!tolva::test::HaveTool("pdfinfo")) GTEST_SKIP() << "the PDF tools (poppler-utils) are not installed";
  AddLine();
  PRINT_SetDialog([](plat::Hwnd, PrintSettings* s) {
    Example(s);
    volatile int abort = 0;
    EXPECT_EQ(PrintRunDocument(nullptr, s, &abort), 1);
    EXPECT_EQ(s->setup.columns, 2);
    EXPECT_EQ(s->setup.rows, 2);
    return 1;
  });
  EXPECT_EQ(PrintMain(nullptr), 1);
  // Counts the pages in the file itself, independently of the settings the print left.
  const std::string info = tolva::test::RunTool({"pdfinfo", pdf}, tolva::test::TempDir() + "info.txt");
  EXPECT_NE(info.find("Pages:           4"), std::string::npos) << info;
}

TEST_F(PrintCommand, ASecondCommandKeepsPrinterAndScaleButStampsTheNewTime) {
  AddLine();
  std::tm t{};
  t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 13, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
  plat::FixClock(t);
  PRINT_SetDialog([](plat::Hwnd, PrintSettings* s) {
    // Only the first of the two dialogs changes the scale. The second must find 3.0 already there,
    // which shows that the settings survive between commands.
    if (dialogs++ == 0) {
      s->scaleMode = 2;
      s->givenScale = 3.0;
    }
    // Collected as text for one comparison at the end. The minute is padded with a space to two
    // places, so minute 5 on day 13 reads "13: 5;".
    dates += std::string(s->setup.day) + ":" + s->setup.minute + ";";
    return 1;
  });
  EXPECT_EQ(PrintMain(nullptr), 1);
  const plat::PrinterDc* first = PRINT_Settings().dc.get();
  // Day and minute both move, so a stamp kept from the first command would show in either.
  t.tm_mday = 14, t.tm_min = 6;
  plat::FixClock(t);
  EXPECT_EQ(PrintMain(nullptr), 1);
  EXPECT_EQ(PRINT_Settings().dc.get(), first) << "the printer stays";
  EXPECT_DOUBLE_EQ(PRINT_Settings().givenScale, 3.0);
  EXPECT_EQ(PRINT_Settings().scaleMode, 2);
  EXPECT_EQ(dates, "13: 5;14: 6;");
}

TEST_F(PrintCommand, AbortAfterTheFirstPageEndsTheDialogUnfinished) {
  AddLine();
  PRINT_SetDialog([](plat::Hwnd owner, PrintSettings* s) {
    Example(s);
    auto* d = static_cast<QDialog*>(PrintDlg_Create(owner, s));
    // Stays -1 until the dialog has finished, which is what the wait below looks for.
    int result = -1;
    QObject::connect(d, &QDialog::finished, [&result](int r) { result = r; });
    // The abort box answers at the first chance it gets: after page 1.
    QTimer::singleShot(0, [] {
      // Queued before the print is started, so it runs when the print first handles events. 203 is
      // the abort box and 2 its button.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "203" && w->isVisible()) w->findChild<QPushButton*>("2")->click();
    });
    // The text says that printing was not completed. It is announced before the click, because the
    // whole print runs from there.
    MsgBoxScript::Expect("印刷は完了しませんでした．");
    d->findChild<QPushButton*>("1")->click();
    // The finished handler writes to a local variable, so the function must not return before the
    // signal has come.
    EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return result >= 0; }));
    return result;
  });
  // An aborted print still makes the command answer 1; the abort shows in the message and the
  // missing file.
  EXPECT_EQ(PrintMain(nullptr), 1);
  EXPECT_EQ(MsgBoxScript::Shown().back().type, plat::MB_OK | plat::MB_ICONINFORMATION);
  EXPECT_FALSE(std::filesystem::exists(pdf)) << "the aborted document is dropped";
}

TEST_F(PrintCommand, AZeroWidthRangePrintsNothingAndTheDialogStays) {
  AddLine();
  PRINT_SetDialog([](plat::Hwnd owner, PrintSettings* s) {
    Example(s);
    // Right equals left, so the layout gives 0 pages. The output message still appears, but the
    // dialog must stay open for another try.
    s->printRange[2] = 0;
    auto* d = static_cast<QDialog*>(PrintDlg_Create(owner, s));
    tolva::test::MsgBoxScript::Expect("PDFファイルに出力しました。");  // the empty document's file
    bool finished = false;
    QObject::connect(d, &QDialog::finished, [&finished](int) { finished = true; });
    d->findChild<QPushButton*>("1")->click();
    // Gives a queued close the chance to arrive; without it, the check that the dialog is
    // unfinished would prove little.
    QApplication::processEvents();
    EXPECT_FALSE(finished);
    EXPECT_TRUE(d->isEnabled());
    // The fill switches exclude each other in the window too.
    auto* pdfFill = d->findChild<QCheckBox*>("1701");
    auto* camFill = d->findChild<QCheckBox*>("1702");
    pdfFill->click();
    // The dialog applies the answer of PrintFillCheck: checking one box disables the other, and
    // unchecking it enables it again.
    EXPECT_FALSE(camFill->isEnabled());
    pdfFill->click();
    EXPECT_TRUE(camFill->isEnabled());
    d->findChild<QPushButton*>("2")->click();
    return 1;
  });
  EXPECT_EQ(PrintMain(nullptr), 1);
}

TEST_F(PrintCommand, ThePreviewStepsThroughThePages) {
  AddLine();
  PRINT_SetDialog([](plat::Hwnd owner, PrintSettings* s) {
    Example(s);
    auto* d = static_cast<QDialog*>(PrintDlg_Create(owner, s));
    // The preview is opened directly, without the dialog's button; it must still become the active
    // modal window in front of d.
    auto* frame = static_cast<QWidget*>(PreviewOpen(d, s));
    EXPECT_EQ(QApplication::activeModalWidget(), frame) << "the dialog takes no input meanwhile";
    auto* prev = frame->findChild<QPushButton*>("160");
    auto* next = frame->findChild<QPushButton*>("161");
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    // Three steps from page 1 reach page 4, the last of the 2 x 2, where the next button has to
    // switch itself off.
    for (int i = 0; i < 3; ++i) next->click();
    EXPECT_EQ(s->setup.previewPage, 4);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(prev->isEnabled());
    QApplication::processEvents();
    frame->findChild<QPushButton*>("1")->click();
    // The dialog is checked only after the events of the preview's close have been handled.
    QApplication::processEvents();
    EXPECT_TRUE(d->isEnabled());
    d->findChild<QPushButton*>("2")->click();
    return 1;
  });
  EXPECT_EQ(PrintMain(nullptr), 1);
}

// A click as the window system delivers it: input to a window that a modal
// window blocks is dropped on the way, as on the screen.
void ClickInWindow(QWidget* w) {
  // The event goes to the native window, so the widget's centre is converted to that window's
  // coordinates. Calling click() on the button would go round the modal block and prove nothing
  // about it. The window must have been shown, or it has no handle yet.
  QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}

QWidget* ShownWindow(const char* name) {
  // Hidden windows are passed over, so null means that no window of this name is on the screen.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

// The real dialog, run modally as the command runs it: the preview opens in
// front of it and answers its own buttons and its window's close; each way of
// closing it gives the dialog back; closing the dialog's window ends the
// command with no message and no file.
TEST_F(PrintCommand, ThePreviewOfTheRunningDialogClosesBackToIt) {
  AddLine();
  // The test ends by requiring that no message was shown, so the list has to start empty.
  MsgBoxScript::Clear();
  struct Step {
    const char* what;
    void (*close)(QWidget* frame);
  };
  // Static, like failure below, because the timer's function captures nothing.
  static const Step steps[] = {
      {"its close button", [](QWidget* frame) { ClickInWindow(frame->findChild<QPushButton*>("1")); }},
      {"its window's close", [](QWidget* frame) { frame->close(); }},
  };
  static std::string failure;
  failure.clear();
  // No dialog function is set here, so PrintMain opens the real dialog and blocks in it. The timer
  // fires inside that modal loop, and failures are kept in a string to be reported once the
  // command has returned.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || dialog->objectName() != "201") {
      failure = "no print dialog";
      // Whatever modal window came up instead is closed, since PrintMain would otherwise not
      // return.
      if (dialog) dialog->close();
      return;
    }
    // The dialog is already open, so the range goes straight into the shared settings, from which
    // the preview takes its pages.
    Example(&PRINT_Settings());  // four pages
    for (const Step& step : steps) {
      ClickInWindow(dialog->findChild<QPushButton*>("3"));
      QWidget* frame = ShownWindow("QN-PreView");
      if (!frame || frame->parentWidget() != dialog || QApplication::activeModalWidget() != frame) {
        failure = std::string("the preview is not the dialog's modal window, before ") + step.what;
        break;
      }
      ClickInWindow(frame->findChild<QPushButton*>("161"));
      // Holds for both steps, so each new preview has to start again at page 1 and not where the
      // last one was left.
      if (PRINT_Settings().setup.previewPage != 2) failure = "the preview's page button is dead";
      step.close(frame);
      QApplication::processEvents();
      if (ShownWindow("QN-PreView") || QApplication::activeModalWidget() != dialog || !dialog->isEnabled())
        failure = std::string("the dialog is not back after ") + step.what;
    }
    // Reached after a failed step too, so the command always gets its dialog closed.
    dialog->close();
  });
  EXPECT_EQ(PrintMain(nullptr), 1);
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(MsgBoxScript::Shown().empty()) << MsgBoxScript::Shown().front().text;
  EXPECT_FALSE(std::filesystem::exists(pdf)) << "nothing was printed";
}

// Each print writes the PDF of the design open at the time, beside it.
TEST_F(PrintCommand, ThePdfFollowsTheDesignOpenNow) {
  if (!tolva::test::HaveTool("pdfinfo")) GTEST_SKIP() << "the PDF tools (poppler-utils) are not installed";
  AddLine();
  plat::PrinterHooks hooks;
  // Replaces the fixture's hook and leaves pdfPath alone; with a path filled in here, the one
  // proposed from the design's name would not be seen.
  hooks.defaultPrinter = [](plat::PrinterChoice* c) {
    c->paperName = "A4";
    c->dpi = 72;
    return true;  // the PDF file the command proposes
  };
  plat::SetPrinterHooks(hooks);
  PRINT_SetDialog([](plat::Hwnd, PrintSettings* s) {
    Example(s);
    volatile int abort = 0;
    EXPECT_EQ(PrintRunDocument(nullptr, s, &abort), 1);
    return 1;
  });
  const std::string folder = tolva::test::TempDir();
  DDMContext* ctx = DDM_Open(store);
  EnvironTable* env = ENV_Of(ctx);
  for (const char* name : {"first", "second"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove(folder + name + ".pdf");
    EnvPathFile path{};
    // The design's folder is stored in Windows form, while the checks below use the native path.
    // The command has to convert it back to put the file in the same place.
    std::snprintf(path.folder, sizeof path.folder, "%s", plat::WindowsPath(folder).c_str());
    std::snprintf(path.file, sizeof path.file, "%s", name);
    ENV_SetPCBpathfile(env, &path);
    // Matters in the second pass: the first design's file is removed before the print, so if it is
    // there at the end, the second print wrote it.
    std::filesystem::remove(folder + "first.pdf");
    EXPECT_EQ(PrintMain(nullptr), 1);
    EXPECT_TRUE(std::filesystem::exists(folder + name + ".pdf"));
    // The settings outlive the command, so the path of the first print must not be reused for the
    // second.
    EXPECT_EQ(PRINT_Settings().printer.pdfPath, folder + name + ".pdf");
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "first.pdf")) << "the first design's PDF was written again";
  DDM_Close(ctx);
}

TEST_F(PrintCommand, ADoubleClickOnALevelTogglesItsBrokenLines) {
  DDMContext* ctx = DDM_Open(store);
  std::vector<PrintLevelRow> rows = PrintLevelRows(ctx);
  if (rows.empty()) {
    // GTEST_SKIP leaves the function at once, so the context is closed ahead of it.
    DDM_Close(ctx);
    GTEST_SKIP() << "the empty design lists no levels";
  }
  const bool before = rows[0].dashed;
  PrintLevelRow after = PrintLevelToggle(ctx, rows[0]);
  EXPECT_NE(after.dashed, before);
  // The rows are read afresh from ctx, so this sees the stored state and not the returned copy.
  EXPECT_EQ(PrintLevelRows(ctx)[0].dashed, after.dashed) << "kept in the level table";
  // rfind with position 0 tests only the beginning: the row's text must start with the word for
  // broken line or for solid line.
  EXPECT_EQ(PrintLevelRowText(after).rfind(after.dashed ? "破線" : "実線", 0), 0u);
  // A second toggle, given the row the first one returned, leads back to the starting state.
  EXPECT_EQ(PrintLevelToggle(ctx, after).dashed, before);
  DDM_Close(ctx);
}

}  // namespace
