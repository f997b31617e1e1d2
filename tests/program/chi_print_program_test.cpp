// The part-file preview's print in the running program: the preview menu
// opens the chooser, a part file is selected, "印刷" opens the print dialog,
// whose "印刷(&P)" writes the page; the design keeps no trace of the part.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "editor/info/chi_preview_dialog.h"
#include "editor/info/chi_print_dialog.h"
#include "editor/info/chi_print_model.h"
#include "editor/shell/engine_env.h"
#include "platform/printer_choice.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/core/display/redraw_board.h"
#include "tests/platform/pdf_pages.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

// Counts by walking the work store's shape pages in a context of its own, closed again before
// returning. A store that does not open counts as 0.
int Shapes() {
  int n = 0;
  if (DDMContext* ctx = DDM_Open(ENGENV_WorkStore())) {
    // A null page starts the walk, and each page found is handed back to get the next, until null
    // ends it.
    for (DataPH* p = dam_NextPage(nullptr, kKindShape, 0, 0); p; p = dam_NextPage(p, kKindShape, 0, 0)) ++n;
    DDM_Close(ctx);
  }
  return n;
}

TEST(ProgramChiPrint, ThePreviewPrintsTheSelectedPartToAPdf) {
  ASSERT_TRUE(MakeWorkFile(redraw_board::PadTables));
  const std::string dir = tolva::test::TempDir() + "parts/";
  std::filesystem::create_directories(dir);
  chi_test::ChiImage img;
  img.lines = {chi_test::Side(-1000, 0, 3000, 0)};
  ASSERT_TRUE(plat::os::ReplaceFileContent(dir + "PARTP.CHI", img.Build()));
  // The hook answers for the default printer, so the run does not depend on the printers of the
  // machine.
  plat::PrinterHooks hooks;
  hooks.defaultPrinter = [](plat::PrinterChoice* c) {
    c->paperName = "A4";
    c->dpi = 100;
    return true;
  };
  plat::SetPrinterHooks(hooks);
  ChiPrint_ResetRecord();
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  // Taken before the part is previewed or printed, as the figure the last check compares with.
  const int before = Shapes();
  int printed = 0;
  std::string pdf;
  // Both scripts are set before the menu item, since this dialog opens while the chooser's script
  // is still in its print command. The path is copied out here because the record is reset before
  // the checks.
  ChiPrintDlg_SetScript([&](ChiPrintDialog& d) {
    ++printed;
    pdf = ChiPrint_Record().printer.pdfPath;
    d.Command(1);
  });
  int shown = 0;
  ChiChooser_SetScript([&](ChiChooserDialog& d) {
    ++shown;
    d.SetFolder(dir);
    ASSERT_TRUE(d.Select("PARTP.CHI"));
    d.Command(kChiPrint);
    d.Command(kChiClose);
  });
  ASSERT_TRUE(editor.MenuId(40450));
  // The count rises at the start of the chooser's script, so the wait for idle must follow to
  // cover the rest.
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return shown == 1; }));
  ASSERT_TRUE(editor.WaitIdle());
  // The scripts hold references to this test's locals and are taken off before those go.
  ChiChooser_SetScript({});
  ChiPrintDlg_SetScript({});
  plat::SetPrinterHooks({});
  ChiPrint_ResetRecord();
  EXPECT_EQ(printed, 1);
  ASSERT_FALSE(pdf.empty());
  EXPECT_NE(pdf.find("PARTP.pdf"), std::string::npos) << pdf;
  ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
  EXPECT_EQ(tolva::test::PdfPageCount(pdf), 1);
  EXPECT_EQ(Shapes(), before);
}

}  // namespace
