// The running program's view keeps the elements a figure command holds in
// its placement work list: a whole repaint of the view draws them over the
// design, and once the list is erased the view shows the design alone.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_work_list.h"
#include "editor/shell/view_area.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

TEST(ProgramFigureWork, AWholeRepaintOfTheViewKeepsTheRunningPlacement) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{kBoardW / 2, kBoardH / 2});
    return BuildBoard(ctx);
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const QImage design = editor.DrawnDesign();
  ASSERT_EQ(DifferentPixels(editor.ViewImage(), design), 0);

  // What a figure command holds while it waits for the next point: one line
  // across the board's upper half on level 2.
  const int32_t y = 25 * kMm;
  ASSERT_EQ(PdlWorkAlloc(nullptr), 1);
  PdlWorkReset();
  ASSERT_EQ(PdlWorkAddLine(0, 2, 1, -1, -1, {10 * kMm, y}, {25 * kMm, y}, 0), 1);
  VIEW_Invalidate(nullptr, 1, 1);
  editor.Settle();
  const QImage kept = editor.ViewImage();
  const int rowOfLine = editor.Pixel(10 * kMm, y).y();
  int changed = 0, offLine = 0;
  for (int py = 0; py < kept.height(); ++py)
    for (int px = 0; px < kept.width(); ++px)
      if (kept.pixel(px, py) != design.pixel(px, py)) {
        ++changed;
        offLine += std::abs(py - rowOfLine) > 3;
      }
  EXPECT_GE(changed, editor.Pixel(25 * kMm, y).x() - editor.Pixel(10 * kMm, y).x()) << "the line is drawn whole";
  EXPECT_EQ(offLine, 0) << "and nothing else";

  // The command gives the list up: erased, and a repaint shows the design.
  PdlWorkErase();
  PdlWorkReset();
  VIEW_Invalidate(nullptr, 1, 1);
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), design), 0);
  PdlWorkFree(nullptr);
}

}  // namespace
