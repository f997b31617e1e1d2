// The view of the running program shows the design it holds: after a start
// with 継続 and after ファイル → ＰＣＢ読み込み, the view's image is the core's
// drawing of the design with the view's area and mapping.
#include <gtest/gtest.h>

#include <QImage>

#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

TEST(ProgramView, ADesignOpenedFromTheMenuIsDrawnAsTheCoreDrawsIt) {
  const std::string file = tolva::test::TempDir() + "board.tpw";
  ASSERT_TRUE(SaveDesign(BuildBoard, file));
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(file));
  const QImage shown = editor.ViewImage();
  EXPECT_GT(LitPixels(shown), 1000) << "the design is drawn";
  const QImage drawn = editor.DrawnDesign();
  EXPECT_EQ(DifferentPixels(shown, drawn), 0);
  if (getenv("TOLVA_SHOTS")) {
    shown.save("/tmp/shown.png");
    drawn.save("/tmp/drawn.png");
  }
}

}  // namespace
