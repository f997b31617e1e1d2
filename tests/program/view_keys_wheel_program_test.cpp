// The keyboard's Y and N on the questions, the question before a finished
// make-up route is taken back, and the mouse wheel's zoom, in the running
// program with synthesised key and wheel events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <cctype>
#include <cstdlib>

#include "editor/shell/din_request.h"
#include "editor/shell/screen_port.h"
#include "editor/shell/view_area.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"
#include "tests/program/sample_board_editor.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::program::SampleBoardEditor;

// A key typed while the main window has the focus, as the keyboard gives it.
void Type(Editor& editor, char c) {
  QWidget* to = editor.MainWindow()->findChild<QWidget*>("client");
  const int key = Qt::Key_A + (std::toupper(static_cast<unsigned char>(c)) - 'A');
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(c)));
  QApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(c)));
  QApplication::sendEvent(to, &release);
}

// The wheel turned by 'eighths' of a degree over the view pixel.
void Wheel(Editor& editor, QPoint at, int eighths) {
  QWidget* v = editor.View();
  QWheelEvent e(at, v->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(v, &e);
}

// Waits for the zoom to leave 'from' and the engine to wait again.
bool ZoomLeaves(Editor& editor, double from) {
  return tolva::test::PumpEventsUntil([from] { return VIEW_EnvZoom() != from; }) && editor.WaitIdle();
}

// The design units one pixel spans now.
double UnitsPerPixel() {
  const ViewWndState* st = VIEW_GetState();
  return double(st->x2 - st->x1) / st->clientWidth;
}

TEST(ProgramViewWheel, ANotchZoomsOneStepAboutThePointer) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const QPoint at = editor.Pixel(kViaX, kViaY);  // away from the view's centre
  int32_t before[2], after[2];
  editor.Design(at, &before[0], &before[1]);
  const double zoom = VIEW_EnvZoom(), step = (VIEW_EnvRate() + 100) / 100.0;

  Wheel(editor, at, 120);
  ASSERT_TRUE(ZoomLeaves(editor, zoom));
  EXPECT_DOUBLE_EQ(VIEW_EnvZoom(), zoom * step) << "one step of the ＋ button";
  editor.Design(at, &after[0], &after[1]);
  EXPECT_LE(std::abs(after[0] - before[0]), 2 * UnitsPerPixel()) << "the point under the pointer stays";
  EXPECT_LE(std::abs(after[1] - before[1]), 2 * UnitsPerPixel());

  // Half notches add up to one.
  const double in = VIEW_EnvZoom();
  Wheel(editor, at, -60);
  editor.Settle();
  EXPECT_EQ(VIEW_EnvZoom(), in);
  Wheel(editor, at, -60);
  ASSERT_TRUE(ZoomLeaves(editor, in));
  EXPECT_DOUBLE_EQ(VIEW_EnvZoom(), zoom);
  editor.Design(at, &after[0], &after[1]);
  EXPECT_LE(std::abs(after[0] - before[0]), 2 * UnitsPerPixel());
  EXPECT_LE(std::abs(after[1] - before[1]), 2 * UnitsPerPixel());

  // The ＋ button still zooms about the view's centre: the point moves.
  ASSERT_TRUE(editor.Button(117));
  ASSERT_TRUE(ZoomLeaves(editor, zoom));
  editor.Design(at, &after[0], &after[1]);
  EXPECT_GT(std::abs(after[0] - before[0]) + std::abs(after[1] - before[1]), 20 * UnitsPerPixel());
}

// A finished make-up route stays pending under the idle request: a right
// click there asks before it is taken back, and the keys answer the question.
TEST(ProgramMakeupBack, ARightClickAfterAFinishedRouteAsksAndTheKeysAnswer) {
  using route_program::kMm;
  ASSERT_TRUE(MakeWorkFile(route_program::RatsBetweenTwoPins));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  const QPoint free = editor.Pixel(20 * kMm, 10 * kMm);

  ASSERT_TRUE(editor.Menu("メイクアップ"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(14 * kMm, 12 * kMm));  // on the rats line
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  editor.Click(free);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  editor.Click(free, true, true);  // on to the far end: finished, pending
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));

  editor.Click(free, true);  // back: the question
  ASSERT_TRUE(editor.WaitPrompt("オペレーションバックしますか？[Y|N]")) << editor.Prompt();
  Type(editor, 'n');  // No: the route stays
  ASSERT_TRUE(editor.WaitPrompt("ラインを指定して下さい")) << editor.Prompt();

  editor.Click(free, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  Type(editor, 'Y');  // Yes: the route reopens at its last corner
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));

  editor.Click(free, true, true);  // on to the far end again
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(free, true, true);  // the end commits
  ASSERT_TRUE(editor.WaitIdle());
  const route_program::Counts c = route_program::NetCounts();
  EXPECT_EQ(c.rats, 0);
  EXPECT_GE(c.strings, 1);
}

// The make-up panel's level list shows each level's name whole, with no
// scroll bar across it.
struct ProgramMakeupPanel : SampleBoardEditor {};

TEST_F(ProgramMakeupPanel, TheLevelListShowsEveryNameWhole) {
  ASSERT_TRUE(editor->Menu("メイクアップ"));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  editor->Settle();
  QListWidget* list = nullptr;
  for (QListWidget* l : editor->MainWindow()->findChildren<QListWidget*>("1397"))
    if (l->isVisible()) list = l;
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "1 TOP");
  EXPECT_EQ(list->item(1)->text(), "2 BOTTOM");
  const int room = list->viewport()->width();
  for (int i = 0; i < list->count(); ++i) {
    const QRect r = list->visualItemRect(list->item(i));
    EXPECT_LE(r.left() + list->fontMetrics().horizontalAdvance(list->item(i)->text()), room)
        << list->item(i)->text().toStdString();
  }
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
  editor->Click(editor->Pixel(0, 0), true);  // back: the command ends
  ASSERT_TRUE(editor->WaitIdle());
}

}  // namespace
