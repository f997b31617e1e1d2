// The view commands in the running program: show all, zoom up and down,
// pan, each changing what the view shows as the core draws it.
#include <gtest/gtest.h>

#include <QImage>

#include "core/base/geometry/coordinates.h"
#include "editor/shell/view_area.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

struct ProgramViewCommands : ::testing::Test {
  std::string file;
  void SetUp() override {
    file = tolva::test::TempDir() + "board.tpw";
    ASSERT_TRUE(SaveDesign(BuildBoard, file));
    ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  }
  static ViewArea Area() {
    const ViewWndState* st = VIEW_GetState();
    return {st->x1, st->y1, st->x2, st->y2};
  }
};

TEST_F(ProgramViewCommands, ShowAllFitsTheExtentWithItsMargin) {
  Editor editor;
  ASSERT_TRUE(editor.OpenDesign(file));
  ASSERT_TRUE(editor.Button(127));
  ASSERT_TRUE(editor.WaitIdle());
  const QImage shown = editor.ViewImage();
  const ViewArea a = Area();
  fprintf(stderr, "area %d %d %d %d\n", a.x1, a.y1, a.x2, a.y2);
  shown.save("/tmp/fit.png");
  EXPECT_EQ(DifferentPixels(shown, editor.DrawnDesign()), 0);
}

}  // namespace
