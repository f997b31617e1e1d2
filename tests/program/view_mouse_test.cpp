// The mouse over the running program's view: the cursor position in the
// attribute bar, a move driven with clicks through the command engine and
// taken back through its click request, and the work-area border.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QImage>

#include "core/db/figures/figure_counts.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_snap.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

// A start with 継続 on a work file whose view is centred on centre at zoom 1.
std::unique_ptr<Editor> StartCentredOn(FmtXY centre, bool board) {
  EXPECT_TRUE(MakeWorkFile([&](DDMContext* ctx) {
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    ENV_SetCenter(env, centre);
    ENV_SetZoom(env, 1.0);
    return !board || BuildBoard(ctx);
  }));
  auto editor = std::make_unique<Editor>();
  EXPECT_TRUE(editor->Started());
  return editor;
}

TEST(ProgramMouse, MovingOverTheViewShowsTheDesignPointInTheAttributeBar) {
  auto editor = StartCentredOn({1234500, -678900}, false);
  const QImage shown = editor->ViewImage();
  // The middle of the view is the centre.
  editor->MouseMove(QPoint(shown.width() / 2, shown.height() / 2));
  QApplication::processEvents();
  const std::string field = editor->CursorField();
  EXPECT_NE(field.find("12.345"), std::string::npos) << field;
  EXPECT_NE(field.find("-6.789"), std::string::npos) << field;
  // Every move writes it again.
  const QPoint other(shown.width() / 2 + 37, shown.height() / 2 - 11);
  editor->MouseMove(other);
  QApplication::processEvents();
  int32_t x = 0, y = 0;
  editor->Design(other, &x, &y);
  char text[64];
  std::snprintf(text, sizeof text, "%8.3lf %8.3lf", x / 100000.0, y / 100000.0);
  EXPECT_EQ(editor->CursorField(), text);
}

TEST(ProgramMouse, TheWorkAreaBorderIsADashedWhiteLineAtItsEdgeOnly) {
  auto editor = StartCentredOn({kWorkAreaLimit, 0}, false);
  const QImage shown = editor->ViewImage();
  const int edge = shown.width() / 2;  // the centre's column
  int onEdge = 0, elsewhere = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if ((shown.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) ++(x == edge ? onEdge : elsewhere);
  EXPECT_GT(onEdge, shown.height() / 4) << "drawn";
  EXPECT_LT(onEdge, shown.height()) << "dashed";
  EXPECT_EQ(elsewhere, 0);
}

// The extent of level 2's data: the diagonal.
MinMaxRect Level2() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  const int16_t levels[] = {2};
  FmtXY maxPt{}, minPt{};
  FIG_LEVDataCount(ctx, levels, 1, &maxPt, &minPt);
  DDM_Close(ctx);
  return {minPt.x, minPt.y, maxPt.x, maxPt.y};
}

TEST(ProgramMouse, AMoveDrivenByClicksMovesTheLineAndTheClickRequestTakesItBack) {
  auto editor = StartCentredOn({kBoardW / 2, kBoardH / 2}, true);
  const QImage original = editor->ViewImage();
  const MinMaxRect before = Level2();
  ASSERT_TRUE(editor->Menu("移動ＡＬＬ"));
  // The box round the diagonal alone, then the base at its start and the
  // destination 80 pixels to the right.
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_BOX));
  editor->Click(editor->Pixel(kDiagX1 - kMm, kDiagY1 - kMm));
  editor->Click(editor->Pixel(kDiagX2 + kMm, kDiagY2 + kMm));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  const QPoint base = editor->Pixel(kDiagX1, kDiagY1), to = base + QPoint(80, 0);
  editor->Click(base);
  tolva::test::PumpEventsUntil([] { return DIN_GetItemCount(DIN_TopRequest()) == 0 && DIN_IsWaiting(DIN_TopRequest()); }, 2000);
  editor->Click(to);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  // The pointer leaves the view, which takes its cross-hair off the image.
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  // The line moved by the snapped destination less the snapped base.
  int32_t b[2], d[2];
  editor->Design(base, &b[0], &b[1]);
  editor->Design(to, &d[0], &d[1]);
  const int64_t sb = SnapInputPoint(nullptr, b[0], b[1], b[0], b[1], 0, 0);
  const int64_t sd = SnapInputPoint(nullptr, d[0], d[1], d[0], d[1], 0, 0);
  const int32_t dx = static_cast<int32_t>(sd) - static_cast<int32_t>(sb);
  ASSERT_NE(dx, 0);
  const MinMaxRect moved = Level2();
  EXPECT_EQ(moved.minx, before.minx + dx);
  EXPECT_EQ(moved.maxx, kDiagX2 + 75001 + dx);  // the line's end grown by half its width and a unit
  EXPECT_EQ(moved.miny, before.miny);
  const QImage after = editor->ViewImage();
  EXPECT_GT(DifferentPixels(after, original), 100);
  EXPECT_EQ(DifferentPixels(after, editor->DrawnDesign()), 0);

  // Back (a right click with no point) asks whether to take the move back:
  // a left click answers yes (kind 1) and restores the line.
  const QPoint away(5, 5);
  editor->Click(away, true);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
  editor->Click(away);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  EXPECT_EQ(Level2().minx, before.minx);
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0);

  // Moved again, a right click on the question answers no (kind 2): the
  // move stays and the command asks for the next box.
  editor->Click(base);
  tolva::test::PumpEventsUntil([] { return DIN_GetItemCount(DIN_TopRequest()) == 0 && DIN_IsWaiting(DIN_TopRequest()); }, 2000);
  editor->Click(to);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  editor->Click(away, true);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
  editor->Click(away, true);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_BOX));
  EXPECT_EQ(Level2().minx, moved.minx);
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0);
}

}  // namespace
