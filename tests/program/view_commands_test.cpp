// The view commands in the running program: show all, zoom up and down,
// pan and the grid and origin displays, each changing what the view shows,
// which stays the core's drawing of the design.
#include <gtest/gtest.h>

#include <QImage>

#include "core/base/geometry/coordinates.h"
#include "editor/shell/din_request.h"
#include "editor/shell/view_area.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

ViewArea Area() {
  const ViewWndState* st = VIEW_GetState();
  return {st->x1, st->y1, st->x2, st->y2};
}

bool operator==(const ViewArea& a, const ViewArea& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

struct ProgramViewCommands : ::testing::Test {
  std::unique_ptr<Editor> editor;
  // Opens the board (or an empty design) through the menu.
  void Open(bool empty = false) {
    const std::string file = tolva::test::TempDir() + "board.tpw";
    ASSERT_TRUE(SaveDesign(empty ? [](DDMContext*) { return true; } : BuildBoard, file));
    ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->OpenDesign(file));
  }
  // Clicks a button of the button bar and waits for the command to end.
  void PressButton(int id) {
    ASSERT_TRUE(editor->Button(id));
    ASSERT_TRUE(editor->WaitIdle());
  }
  void ExpectTheCoresDrawing(const char* after) {
    const QImage shown = editor->ViewImage();
    EXPECT_GT(LitPixels(shown), 1000) << after;
    EXPECT_EQ(DifferentPixels(shown, editor->DrawnDesign()), 0) << after;
  }
};

TEST_F(ProgramViewCommands, ShowAllFitsTheExtentWithItsMarginAndZoomingUpAndDownComesBack) {
  Open();
  PressButton(117);  // away from the load's fit first
  PressButton(127);
  // The extent: the outline's lines with half their width and a unit around
  // (-75,001 to 6,075,001 by -75,001 to 4,075,001); 1.05 times it is
  // 6,457,502 by 4,357,502 about (3,000,000, 2,000,000), and the view, wider
  // than the board, takes its scale from the width.
  const ViewWndState* st = VIEW_GetState();
  const double scale = st->visibleWidth / 6457502.0;
  ASSERT_LT(scale, st->visibleHeight / 4357502.0);
  const int32_t h = dtol(st->visibleHeight / scale);
  const ViewArea fitted = Area();
  EXPECT_EQ(fitted.x1, 3000000 - 3228751);
  EXPECT_EQ(fitted.x2, 3000000 + 3228751);
  EXPECT_EQ(fitted.y1, 2000000 + h / 2);
  EXPECT_EQ(fitted.y2, 2000000 + h / 2 - h);
  ExpectTheCoresDrawing("after show all");

  const QImage before = editor->ViewImage();
  PressButton(117);
  EXPECT_LT(Area().x2 - Area().x1, fitted.x2 - fitted.x1);
  EXPECT_GT(DifferentPixels(editor->ViewImage(), before), 1000) << "zoomed in";
  ExpectTheCoresDrawing("after zoom up");
  PressButton(134);
  EXPECT_TRUE(Area() == fitted) << Area().x1 << " " << Area().y1 << " " << Area().x2 << " " << Area().y2 << " / "
                                << fitted.x1 << " " << fitted.y1 << " " << fitted.x2 << " " << fitted.y2;
  ExpectTheCoresDrawing("after zoom down");
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), before), 0);
}

TEST_F(ProgramViewCommands, ShowAllOnAnEmptyDesignKeepsTheArea) {
  Open(true);
  const ViewArea shown = Area();
  PressButton(127);
  EXPECT_TRUE(Area() == shown);
}

TEST_F(ProgramViewCommands, PanCentresOnTheClickAndTheImageMovesByThatMany) {
  Open();
  PressButton(127);
  const QImage before = editor->ViewImage();
  const int w = before.width(), h = before.height();
  const int dx = 120, dy = -40;
  ASSERT_TRUE(editor->Button(132));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  editor->Click(QPoint(w / 2 + dx, h / 2 + dy));
  ASSERT_TRUE(editor->WaitIdle());
  const QImage after = editor->ViewImage();
  // What stays in view lies dx, dy pixels further up and left.
  int moved = 0, differ = 0;
  for (int y = 2; y < h - 2; ++y)
    for (int x = 2; x < w - 2; ++x) {
      const int sx = x + dx, sy = y + dy;
      if (sx < 2 || sy < 2 || sx >= w - 2 || sy >= h - 2) continue;
      ++moved;
      differ += (after.pixel(x, y) & 0xFFFFFF) != (before.pixel(sx, sy) & 0xFFFFFF);
    }
  EXPECT_GT(moved, w * h / 2);
  EXPECT_EQ(differ, 0);
  ExpectTheCoresDrawing("after the pan");
}

TEST_F(ProgramViewCommands, TheGridAndTheOriginMarkAreDrawnWhileTheirSwitchesAreOn) {
  struct Toggle {
    const char* menu;
  };
  for (const Toggle toggle : {Toggle{.menu = "グリッド表示切り替え"}, Toggle{.menu = "原点表示切り替え"}}) {
    SCOPED_TRACE(toggle.menu);
    Open();
    PressButton(127);
    const int lit = LitPixels(editor->ViewImage());
    ASSERT_TRUE(editor->Menu(toggle.menu));
    ASSERT_TRUE(editor->WaitIdle());
    EXPECT_NE(LitPixels(editor->ViewImage()), lit);
    ExpectTheCoresDrawing("after the switch");
    ASSERT_TRUE(editor->Menu(toggle.menu));
    ASSERT_TRUE(editor->WaitIdle());
    EXPECT_EQ(LitPixels(editor->ViewImage()), lit);
    editor.reset();
  }
}

}  // namespace
