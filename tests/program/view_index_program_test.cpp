// Edits in the running program while the view shows part of the board, which
// it paints from the redraw's index: the index follows the store's change
// journal, and after a take-back and after a command the view is the core's
// drawing of the whole design.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/db_lock.h"
#include "core/db/store/design_context.h"
#include "core/display/draw_index.h"
#include "core/display/redraw.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/view_area.h"
#include "platform/dc_painter.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/program/rectangle_steps.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

constexpr const char* kPanPrompt = "中心を指定して下さい";
constexpr int kZoomUp = 117;

// The board with short lines all over it on level 2, enough for the index
// to keep them in many cells.
bool BoardWithManyLines(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  for (int32_t x = 1; x < 60; ++x)
    for (int32_t y = 1; y < 40; ++y) {
      QNFigRec r{};
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x * kMm, y * kMm, x * kMm + kMm / 4, y * kMm);
      if (!PDL_InsertNewData(2, &r, nullptr)) return false;
    }
  return true;
}

// Whether the view's paint goes by the index: a reader asking with the
// view's clip is answered from it.
bool ViewGoesByIndex(Editor& editor) {
  QWidget* v = editor.View();
  QImage image(v->width(), v->height(), QImage::Format_RGB32);
  QPainter painter(&image);
  plat::PainterDc dc(&painter);
  DDM_LockGuard lock;
  DDMContext* reader = DDM_OpenReader(ENGENV_WorkStore());
  DisplaySC* sc = DSP_GetDisplaySC(v, &dc, VIEW_GetState());
  DrawIndexHits hits;
  const bool used = sc && DDM_DrawIndexHits(reader, DDM_ClipOf(sc), &hits);
  if (sc) DSP_ReleaseSC(v, sc);
  DDM_Close(reader);
  return used;
}

TEST(ProgramViewIndex, ATakeBackAndACommandShowOnAZoomedViewAsTheWholeDrawing) {
  ASSERT_TRUE(MakeWorkFile(BoardWithManyLines));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  editor.Settle();
  // The view centred on the board's middle, then zoomed up about it.
  ASSERT_TRUE(editor.Menu("パン"));
  ASSERT_TRUE(editor.WaitPrompt(kPanPrompt)) << editor.Prompt();
  editor.Click(editor.Pixel(30 * kMm, 20 * kMm));
  ASSERT_TRUE(editor.WaitIdle());
  for (int i = 0; i < 12; ++i) {
    const double zoom = VIEW_EnvZoom();
    ASSERT_TRUE(editor.Button(kZoomUp));
    ASSERT_TRUE(tolva::test::PumpEventsUntil([zoom] { return VIEW_EnvZoom() != zoom; }) && editor.WaitIdle());
  }
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  const QImage before = editor.ViewImage();
  EXPECT_EQ(DifferentPixels(before, editor.DrawnDesign()), 0);
  ASSERT_TRUE(ViewGoesByIndex(editor));
  const uint64_t builds = DDM_DrawIndexBuilds();

  ASSERT_TRUE(editor.Menu("長方形"));
  const QPoint a = editor.Pixel(28 * kMm, 19 * kMm), b = editor.Pixel(32 * kMm, 21 * kMm);
  DrawRectangle(editor, a, b);
  editor.Click(b, true);  // taken back
  ASSERT_TRUE(editor.WaitPrompt(kRectangleFirst)) << editor.Prompt();
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  const QImage taken = editor.ViewImage();
  EXPECT_EQ(DifferentPixelsBesides(taken, editor.DrawnDesign(), b), 0);
  EXPECT_EQ(DifferentPixelsBesides(taken, before, b), 0);

  DrawRectangle(editor, a, b);
  editor.Click(b, true, true);  // the command left with the rectangle kept
  ASSERT_TRUE(editor.WaitIdle());
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  const QImage kept = editor.ViewImage();
  EXPECT_GT(DifferentPixels(kept, before), 50) << "the rectangle is in view";
  EXPECT_EQ(DifferentPixelsBesides(kept, editor.DrawnDesign(), b), 0);
  EXPECT_EQ(DDM_DrawIndexBuilds(), builds) << "the index followed the edits without a build";
}

}  // namespace
