// The view's kept drawing in the running program: after an edit through a
// command, a pan, zooms and a level hidden in the level table, the view is
// the core's drawing of the whole design from scratch, pixel for pixel; a
// repaint of the whole view with nothing changed takes the kept pixels.
#include <gtest/gtest.h>

#include <QTest>

#include "dialogs/tables/column_list_widget.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_widget.h"
#include "tests/program/board_fixture.h"
#include "tests/program/level_table_steps.h"
#include "tests/program/program_harness.h"
#include "tests/program/rectangle_steps.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using zev::LevelTableDialog;

constexpr const char* kPanPrompt = "中心を指定して下さい";
constexpr int kZoomUp = 117, kZoomDown = 134, kRedraw = 130;
constexpr int kLevelTableMenu = 40133;

// The view as it shows, with the pointer off it (no cross-hair), against
// the whole design drawn from scratch.
int DifferingFromScratch(Editor& editor) {
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  return DifferentPixels(editor.ViewImage(), editor.DrawnDesign());
}

// A repaint of the whole view (the bar's redraw button), nothing changed:
// the view takes every pixel from its kept drawing.
void RepaintsUnchangedFromWhatItKept(Editor& editor) {
  const int64_t drawn = VIEW_DrawnPixels();
  ASSERT_TRUE(editor.Button(kRedraw));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(DifferingFromScratch(editor), 0);
  EXPECT_EQ(VIEW_DrawnPixels(), drawn) << "the unchanged design was drawn again";
}

void Zoom(Editor& editor, int button) {
  const double zoom = VIEW_EnvZoom();
  ASSERT_TRUE(editor.Button(button));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([zoom] { return VIEW_EnvZoom() != zoom; }) && editor.WaitIdle());
}

// Level 'row' hidden (or shown) with a click in the level table's name
// column, then OK.
void ToggleLevel(Editor& editor, int row) {
  LevelTableFromMenu(editor, kLevelTableMenu, [row](LevelTableDialog* dlg) {
    int x = 5;
    for (int i = 0; i < 3; ++i) x += zev::kLevelColumns[i].width * zev::kLbCharWidth;
    QTest::mouseClick(dlg->List()->viewport(), Qt::LeftButton, {}, QPoint(x, (row - 1) * zev::kLbItemHeight + 5));
    tolva::test::Click(dlg, 1);
  });
}

TEST(ProgramKeptView, EditsPansZoomsAndALevelHiddenShowAsTheDrawingFromScratch) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  editor.Settle();
  ASSERT_EQ(DifferingFromScratch(editor), 0);
  // The first command's run writes pieces of the store the view has not
  // seen written before: their bytes are learnt then, and the view drawn.
  ASSERT_TRUE(editor.Button(kRedraw));
  ASSERT_TRUE(editor.WaitIdle());
  RepaintsUnchangedFromWhatItKept(editor);
  const QImage start = editor.ViewImage();

  // An edit through the engine: a rectangle drawn and kept.
  ASSERT_TRUE(editor.Menu("長方形"));
  DrawRectangle(editor, editor.Pixel(10 * kMm, 20 * kMm), editor.Pixel(20 * kMm, 30 * kMm));
  editor.Click(editor.Pixel(20 * kMm, 30 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(DifferingFromScratch(editor), 0) << "after the rectangle";
  EXPECT_GT(DifferentPixels(editor.ViewImage(), start), 50) << "the rectangle is in view";

  // A pan about the diagonal's start, then zooms in and back out.
  ASSERT_TRUE(editor.Menu("パン"));
  ASSERT_TRUE(editor.WaitPrompt(kPanPrompt)) << editor.Prompt();
  editor.Click(editor.Pixel(kDiagX1, kDiagY1));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(DifferingFromScratch(editor), 0) << "after the pan";
  for (int i = 0; i < 3; ++i) {
    Zoom(editor, kZoomUp);
    EXPECT_EQ(DifferingFromScratch(editor), 0) << "zoomed in " << i + 1;
  }
  RepaintsUnchangedFromWhatItKept(editor);
  Zoom(editor, kZoomDown);
  EXPECT_EQ(DifferingFromScratch(editor), 0) << "zoomed out";

  // Level 2 (the diagonal's) hidden, then shown again.
  const QImage shown = editor.ViewImage();
  ToggleLevel(editor, 2);
  EXPECT_EQ(DifferingFromScratch(editor), 0) << "level 2 hidden";
  EXPECT_GT(DifferentPixels(editor.ViewImage(), shown), 20) << "the diagonal went";
  ToggleLevel(editor, 2);
  EXPECT_EQ(DifferingFromScratch(editor), 0) << "level 2 shown";
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), shown), 0);
  RepaintsUnchangedFromWhatItKept(editor);
}

}  // namespace
