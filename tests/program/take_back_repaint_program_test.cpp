// A figure taken back in the running program: the view then shows what the
// design draws, with the data the taken-back lines lay over drawn again.
#include <gtest/gtest.h>

#include <QImage>

#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/program/rectangle_steps.h"

namespace {

using namespace tolva::program;

TEST(ProgramTakeBack, ARectangleTakenBackLeavesTheOutlineItSharedOnTheView) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.Menu("長方形"));
  // Its left side lies on the board outline's left side (level 1, x = 0).
  const QPoint a = editor.Pixel(0, 10 * kMm), b = editor.Pixel(10 * kMm, 20 * kMm);
  DrawRectangle(editor, a, b);
  editor.Click(b, true);  // take the rectangle back
  ASSERT_TRUE(editor.WaitPrompt(kRectangleFirst)) << editor.Prompt();
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  const QImage shown = editor.ViewImage(), drawn = editor.DrawnDesign();
  const QPoint mid = editor.Pixel(0, 15 * kMm);
  EXPECT_NE(shown.pixel(mid), qRgb(0, 0, 0)) << "the outline under the taken-back side is shown";
  EXPECT_EQ(DifferentPixelsBesides(shown, drawn, b), 0);
  editor.Click(b, true, true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
