// The view of the running program shows the design it holds, as the core
// draws it with the view's area and mapping: after a start with 継続, after
// ファイル → ＰＣＢ読み込み of a design file and of a board of the earlier
// product.
#include <gtest/gtest.h>

#include <QImage>

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "editor/shell/btn_bar.h"
#include "tests/editor/files/pcb_board_writer.h"
#include "tests/program/board_fixture.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/program_harness.h"
#include <fstream>
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

void ExpectDrawnAsTheCoreDrawsIt(Editor& editor) {
  const QImage shown = editor.ViewImage();
  EXPECT_GT(LitPixels(shown), 1000) << "the design is drawn";
  EXPECT_EQ(DifferentPixels(shown, editor.DrawnDesign()), 0);
}

TEST(ProgramView, ADesignOpenedFromTheMenuIsDrawnAsTheCoreDrawsIt) {
  const std::string file = tolva::test::TempDir() + "board.tpw";
  ASSERT_TRUE(SaveDesign(BuildBoard, file));
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(editor.OpenDesign(file));
  // A design read reports nothing to the other members; the whole view is
  // repainted once.
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()), (std::vector<std::string>{}));
  EXPECT_EQ(port.wholes.load(), 1);
  EXPECT_EQ(port.parts.load(), 0);
  ExpectDrawnAsTheCoreDrawsIt(editor);
}

TEST(ProgramView, TheDesignOfTheWorkFileIsDrawnAfterAStartWithContinue) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    // The view shows the board's middle at its start.
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{kBoardW / 2, kBoardH / 2});
    return BuildBoard(ctx);
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ExpectDrawnAsTheCoreDrawsIt(editor);
  // The bars show the held design's tables as after an open (empty before).
  EXPECT_FALSE(BTNBAR_ListRows(BTNBAR_LEVEL_LIST).empty());
  EXPECT_GE(BTNBAR_ListSelection(BTNBAR_LEVEL_LIST), 0);
  EXPECT_FALSE(BTNBAR_ListRows(BTNBAR_LINE_LIST).empty());
}

TEST(ProgramView, ABoardOfTheEarlierProductIsDrawnAfterItsImport) {
  pcb_test::Board board;
  board.Add<PcbLineRec>(kPcbLines, {pcb_test::Line(1, 0, 0, 4000000, 0), pcb_test::Line(1, 4000000, 0, 4000000, 3000000),
                                    pcb_test::Line(2, 0, 0, 4000000, 3000000)});
  const std::string file = tolva::test::TempDir() + "old.PCB";
  std::ofstream(file, std::ios::binary) << board.File();
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.OpenDesign(file, true));
  ExpectDrawnAsTheCoreDrawsIt(editor);
}

}  // namespace
