// The bulletin board from the attribute bar's button (command 200): a note
// typed into the board through the keyboard box and registered is in the
// design's board texts afterwards; a row with a registered display moves the
// view to its area when clicked.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/base/view/view_state.h"
#include "dialogs/grid_widget.h"
#include "dialogs/tools/bbs_window.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/shell/bulletin_board.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_widget.h"
#include "keyin/quillet_test_hook.h"
#include "platform/sjis.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

zev::BbsWindow* Board() { return static_cast<zev::BbsWindow*>(static_cast<QWidget*>(BBS_GetWindow())); }

bool OpenBoard(Editor& editor) {
  if (!editor.Button(200)) return false;
  return tolva::test::PumpEventsUntil([] { return Board() && Board()->isVisible(); }) && editor.WaitIdle();
}

QPoint Cell(zev::ZevGrid* g, int r, int c) {
  g->scrollToItem(g->item(r, c));
  return g->visualItemRect(g->item(r, c)).center();
}

// The design's board rows as the editor collects them.
struct Collected {
  char date[kBbsDateBytes] = "";
  void* block = CollectBBSData(nullptr, date);
  ~Collected() { MemFree(nullptr, block, "test"); }
};

TEST(ProgramBulletinBoard, ATypedNoteIsRegisteredInTheDesignAndARowShowsItsDisplay) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();

  ASSERT_TRUE(OpenBoard(editor));
  zev::ZevGrid* g = Board()->Grid();
  // Typed through the box's checks: kanji the stroke font lacks are taken.
  quillet::ScriptAnswer({{"部品 OK"}});
  const QPoint explanation = Cell(g, 2, 3);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, explanation);
  QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, explanation);
  QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, explanation);
  EXPECT_EQ(g->CellText(2, 3).toStdString(), "部品 OK");
  // The display of row 2 is the view's area now.
  tolva::test::Click(Board(), zev::kBbsRegisterDisplayId);
  EXPECT_EQ(g->CellText(2, 5).toStdString(), "有");
  tolva::test::Click(Board(), 1);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return BBS_GetWindow() == nullptr; }));
  ASSERT_TRUE(editor.WaitIdle());
  ViewArea registered{};
  {
    Collected c;
    ASSERT_NE(c.block, nullptr);
    EXPECT_EQ(std::string(BBS_Cell(c.block, 2, 2)), plat::ToSjis("部品 OK"));
    EXPECT_NE(c.date[0], 0) << "the registration's date";
    EXPECT_NE(BBS_Number(c.block, 2, 6), 0) << "the display's width is kept";
    const ViewWndState* v = VIEW_GetState();
    registered = ViewArea{v->x1, v->y1, v->x2, v->y2};
  }

  // Zoomed elsewhere, a click on the row brings its area back.
  const ViewWndState* v = VIEW_GetState();
  const int32_t w = v->x2 - v->x1, h = v->y1 - v->y2;
  VIEW_ShowArea(ViewArea{v->x1, v->y1, v->x1 + w / 4, v->y1 - h / 4});
  editor.Settle();
  ASSERT_NE(VIEW_GetState()->x2, registered.x2);
  ASSERT_TRUE(OpenBoard(editor));
  g = Board()->Grid();
  EXPECT_EQ(g->CellText(2, 3).toStdString(), "部品 OK");
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Cell(g, 2, 1));
  editor.Settle();
  const int32_t tolerance = VIEW_GetState()->unitsPerPixel * 2;
  EXPECT_NEAR((VIEW_GetState()->x1 + VIEW_GetState()->x2) / 2.0, (registered.x1 + registered.x2) / 2.0, tolerance);
  EXPECT_NEAR(VIEW_GetState()->x2 - VIEW_GetState()->x1, registered.x2 - registered.x1, 4 * tolerance);
  tolva::test::Click(Board(), 2);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return BBS_GetWindow() == nullptr; }));
  quillet::ClearScript();
}

}  // namespace
