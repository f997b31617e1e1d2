// The view commands of the menu in the running program, on the board: the
// display switches show and hide what they name and come back to the first
// image when run twice; the scrolls move the shown area their way; the area
// history goes back and forward; the previous-area item, which the router
// leaves without effect, leaves the view alone. After each the view shows
// the core's drawing of the design.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

#include "editor/shell/view_area.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

struct Area {
  int32_t x1, y1, x2, y2;
  bool operator==(const Area&) const = default;
};

// Within a design unit or two: an area shown again is placed by its centre
// and scale, which rounds.
bool Near(const Area& a, const Area& b) {
  auto close = [](int32_t p, int32_t q) { return std::abs(int64_t(p) - q) <= 2; };
  return close(a.x1, b.x1) && close(a.y1, b.y1) && close(a.x2, b.x2) && close(a.y2, b.y2);
}

Area Shown() {
  const ViewWndState* st = VIEW_GetState();
  return {st->x1, st->y1, st->x2, st->y2};
}

struct ViewFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(BuildBoard));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->WaitIdle());
  }
  void RunFromMenu(int menu) {
    ASSERT_TRUE(editor->MenuId(menu));
    ASSERT_TRUE(editor->WaitIdle());
    editor->MouseMove(QPoint(-5, -5));
  }
  void ExpectTheCoresDrawing() { EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0); }
  std::unique_ptr<Editor> editor;
};

struct SwitchRow {
  int menu;
};

const SwitchRow kSwitchRows[] = {
    {.menu = 130},  // 再表示
    {.menu = 154},  // アサイン名表示切り替え
    {.menu = 155},  // ピン名表示切り替え
    {.menu = 190},  // ラッツ表示切り替え
};

TEST_F(ViewFixture, EachSwitchDrawsTheDesignAndTwiceComesBackToTheFirstImage) {
  editor->MouseMove(QPoint(-5, -5));
  const QImage first = editor->ViewImage();
  for (const SwitchRow& row : kSwitchRows) {
    SCOPED_TRACE(row.menu);
    RunFromMenu(row.menu);
    ExpectTheCoresDrawing();
    RunFromMenu(row.menu);
    ExpectTheCoresDrawing();
    EXPECT_EQ(DifferentPixels(editor->ViewImage(), first), 0);
  }
}

struct ScrollRow {
  int menu;
  int dx, dy;  // the sign of the shown area's move in design units (y up)
};

const ScrollRow kScrollRows[] = {
    {.menu = 179, .dx = 0, .dy = 1},   // 上スクロール
    {.menu = 180, .dx = 0, .dy = -1},  // 下スクロール
    {.menu = 181, .dx = -1, .dy = 0},  // 左スクロール
    {.menu = 182, .dx = 1, .dy = 0},   // 右スクロール
};

int Sign(int64_t v) { return (v > 0) - (v < 0); }

TEST_F(ViewFixture, EachScrollMovesTheShownAreaItsWay) {
  for (const ScrollRow& row : kScrollRows) {
    SCOPED_TRACE(row.menu);
    const Area before = Shown();
    RunFromMenu(row.menu);
    const Area after = Shown();
    EXPECT_EQ(Sign(int64_t(after.x1) - before.x1), row.dx);
    EXPECT_EQ(Sign(int64_t(after.y1) - before.y1), row.dy);
    EXPECT_EQ(int64_t(after.x2) - after.x1, int64_t(before.x2) - before.x1) << "the scale stays";
    ExpectTheCoresDrawing();
  }
}

TEST_F(ViewFixture, TheAreaHistoryGoesBackAndForwardAndThePreviousAreaItemDoesNothing) {
  const Area first = Shown();
  ASSERT_TRUE(editor->Button(117));  // zoom up
  ASSERT_TRUE(editor->WaitIdle());
  const Area zoomed = Shown();
  ASSERT_FALSE(zoomed == first);
  RunFromMenu(203);  // ←エリア表示
  EXPECT_TRUE(Near(Shown(), first));
  ExpectTheCoresDrawing();
  RunFromMenu(204);  // →エリア表示
  EXPECT_TRUE(Near(Shown(), zoomed));
  ExpectTheCoresDrawing();
  const QImage shown = editor->ViewImage();
  const Area forward = Shown();
  RunFromMenu(126);  // 前エリア表示
  EXPECT_TRUE(Shown() == forward);
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), shown), 0);
}

}  // namespace
