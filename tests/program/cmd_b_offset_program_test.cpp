// The corner offset in the running program: two sides of the board's outline
// picked counter-clockwise, the run finished and confirmed, then the step
// back answered no, which registers the offset lines and ends the command;
// the design holds two more lines and the view shows the design.
#include <gtest/gtest.h>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_b_steps.h"

namespace {

using namespace tolva::program;

int LevelOneLines() {
  int n = 0;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    n += level == 1 && !FigIsDeleted(r);
    return true;
  });
  return n;
}

TEST(ProgramCornerOffset, TwoOutlineSidesGetTheirOffsetLinesFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  PdlSetCOffset(PDL_Get_PdlClass(), 2 * kMm);
  const int before = LevelOneLines();
  constexpr const char* kPick = "連続する図形を反時計回りに指定して下さい";
  ASSERT_TRUE(editor.MenuId(40077));  // Ｃオフセット
  QPoint last;
  ASSERT_TRUE(Play(editor,
                   {{kPick, 20 * kMm, 0},
                    {kPick, kBoardW, 20 * kMm},
                    {kPick, kBoardW, 20 * kMm, Press::kFinish},
                    {"よろしいですか？[Y|N]", kBoardW, 20 * kMm},
                    {kPick, kBoardW, 20 * kMm, Press::kRight},
                    {"オペレーションバックしますか？[Y|N]", kBoardW, 20 * kMm, Press::kRight}},
                   &last));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(LevelOneLines() - before, 2);
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

}  // namespace
