// The single line move's band in the running program: a vertical line moved
// runs its band along the cross-hair's vertical line, and the band must be
// seen there in its own colour, not as a dimmed piece of the cross-hair.
#include <gtest/gtest.h>

#include <QImage>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "editor/shell/din_request.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr QRgb kBand = 0xFFFFFF, kCrossHair = 0xA0A0A0;

QRgb Rgb(const QImage& image, QPoint p) { return image.pixel(p) & 0xFFFFFF; }

// The board with a vertical line on level 1, (40, 10) to (40, 30) mm.
bool BoardWithUpright(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 40 * kMm, 10 * kMm, 40 * kMm, 30 * kMm);
  DataPH* page = nullptr;
  return PDL_InsertNewData(1, &r, &page) != nullptr;
}

TEST(ProgramFigLineMoveBand, AVerticalLinesBandShowsOverTheCrossHair) {
  ASSERT_TRUE(MakeWorkFile(BoardWithUpright));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  const QImage design = editor.DrawnDesign();

  ASSERT_TRUE(editor.Menu("単線移動"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // Taken by its upper end.
  editor.Click(editor.Pixel(40 * kMm, 25 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const QPoint at = editor.Pixel(45 * kMm, 28 * kMm);
  editor.MouseMove(at);
  editor.Settle();
  const QImage shown = editor.ViewImage();
  // The band hangs 20 mm down from the cursor on the cross-hair's column;
  // above the cursor the column is the cross-hair's alone.
  const int below = (editor.Pixel(45 * kMm, 20 * kMm) - at).y();
  ASSERT_GT(below, 4);
  const QPoint onBand = at + QPoint(0, below), onCross = at - QPoint(0, below);
  ASSERT_TRUE(shown.rect().contains(onBand) && shown.rect().contains(onCross));
  EXPECT_EQ(Rgb(shown, onBand), Rgb(design, onBand) ^ kBand) << "the band over the cross-hair";
  EXPECT_EQ(Rgb(shown, onCross), Rgb(design, onCross) ^ kCrossHair) << "the cross-hair";
  // Beside the column the band's line has no other pixel.
  EXPECT_EQ(Rgb(shown, onBand + QPoint(1, 0)), Rgb(design, onBand + QPoint(1, 0)));

  editor.Click(at, true, false);  // back to the pick
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0) << "the band and the cross-hair are gone";
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm), true, false);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
