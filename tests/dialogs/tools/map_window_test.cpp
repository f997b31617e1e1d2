// The window map's window offscreen: opened and closed through its exports,
// its width, its buttons driven by clicks and a frame dragged in the mini
// view, and the layout of 168 and 169.
#include "tests/dialogs/tools/map_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/db/store/db_lock.h"
#include "dialogs/tools/map_mini_view.h"
#include "dialogs/tools/map_settings_dialog.h"
#include "dialogs/tools/map_window.h"
#include "dialogs/tools/tool_tip_window.h"
#include "tests/dialogs/layout_check.h"

namespace {

using zev::MapRect;
using zev::MapWindow;

// Each test opens the real map window through MAP_ButtonClick on the fixture's page and view, then
// checks what reaches the recording owner port: close requests, focus hand-overs and the
// rectangles to show. The window leaves its own destruction to the owner, so SetUp installs the
// port before a window exists, and TearDown deletes whichever window is still open while the port
// is in place. The settings hook is static and shared between tests, so TearDown also puts back
// the value it had when the fixture was built.
struct MapWindowTest : tolva::test::MapDesignTest {
  void SetUp() override {
    MapDesignTest::SetUp();
    MAP_SetOwnerPort(&owner_);
    view_.viewMode = 0;
  }
  void TearDown() override {
    delete zev::MapOpenWindow();
    MAP_SetOwnerPort(nullptr);
    MapWindow::runSettings = saved_;
    MapDesignTest::TearDown();
  }
  // The size passed is the view's, not the window's; it sets the proportion of the mini view. The
  // check is an EXPECT because the ASSERT macros return without a value and would not compile in a
  // function that returns a pointer.
  MapWindow* Open(int w = 800, int h = 400) {
    auto* win = static_cast<MapWindow*>(MAP_ButtonClick(nullptr, nullptr, &view_, w, h, 0));
    EXPECT_NE(win, nullptr);
    return win;
  }
  void Click(MapWindow* w, int id) { QTest::mouseClick(w->Button(id), Qt::LeftButton); }

  std::function<bool(MapWindow*)> saved_ = MapWindow::runSettings;
};

TEST_F(MapWindowTest, ASecondClickAsksTheOpenMapToCloseAndReturnsNull) {
  MapWindow* w = Open();
  EXPECT_EQ(MAP_GetWindow(), w);
  EXPECT_EQ(MAP_ButtonClick(nullptr, nullptr, &view_, 800, 400, 0), nullptr);
  // The second click only sends a request; the window still exists, and the test plays the owner
  // by deleting it below.
  EXPECT_EQ(owner_.closes, 1);
  // The owner destroys it; the map is then gone.
  delete w;
  EXPECT_EQ(MAP_GetWindow(), nullptr);
  EXPECT_NE(Open(), nullptr) << "and opens again";
}

TEST_F(MapWindowTest, TheCloseBoxAsksTheOwnerAndEnterOrEscapeNeverClose) {
  MapWindow* w = Open();
  w->close();
  EXPECT_EQ(owner_.closes, 1);
  EXPECT_TRUE(w->isVisible());
  QTest::keyClick(w, Qt::Key_Escape);
  QTest::keyClick(w, Qt::Key_Return);
  EXPECT_TRUE(w->isVisible());
}

// A release of the left button or a move on the frame gives the keyboard to
// the editor; other frame messages do not.
TEST_F(MapWindowTest, ReleaseOrMoveOnTheFrameGivesTheFocusToTheOwner) {
  MapWindow* w = Open();
  const struct {
    QEvent::Type type;
    Qt::MouseButton button;
    int focus;
  } cases[] = {
      {QEvent::NonClientAreaMouseButtonRelease, Qt::LeftButton, 1},
      {QEvent::NonClientAreaMouseMove, Qt::NoButton, 1},
      {QEvent::NonClientAreaMouseButtonRelease, Qt::RightButton, 0},
      {QEvent::NonClientAreaMouseButtonPress, Qt::LeftButton, 0},
  };
  for (const auto& c : cases) {
    // The port's counter runs on through the cases, so each case looks only at its own increase.
    const int before = owner_.focus;
    QMouseEvent e(c.type, QPointF(5, -5), QPointF(5, -5), c.button, c.button, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack.
    QApplication::sendEvent(w, &e);
    EXPECT_EQ(owner_.focus - before, c.focus) << c.type << " " << c.button;
  }
}

// The map holds an active tooltip with no tools; every mouse message of the
// map and its children reaches it, so a tool added shows on a move.
TEST_F(MapWindowTest, TheTooltipIsActiveWithoutToolsAndHearsTheMapsMouse) {
  MapWindow* w = Open();
  zev::ToolTipWindow* tip = w->Tip();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->Active());
  EXPECT_EQ(tip->ToolCount(), 0);
  QPushButton* slot = w->Button(zev::kMapSlotFirstId);
  QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), slot->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(slot, &move);
  EXPECT_TRUE(tip->Shown().isEmpty());
  tip->AddTool(slot, QStringLiteral("slot"));
  QApplication::sendEvent(slot, &move);
  EXPECT_EQ(tip->Shown(), QStringLiteral("slot"));
  // sendEvent reaches the button whether or not it tracks the mouse, but Qt sends real moves with
  // no button held only to widgets that do. The moves above cannot show that, hence this check.
  EXPECT_TRUE(slot->hasMouseTracking()) << "moves without a button come too";
  QMouseEvent miniMove(QEvent::MouseMove, QPointF(3, 3), w->Mini()->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w->Mini(), &miniMove);
  EXPECT_TRUE(tip->Shown().isEmpty()) << "the mini view is no tool";
}

TEST_F(MapWindowTest, TheWidthStays873) {
  MapWindow* w = Open(800, 400);
  EXPECT_EQ(w->width(), 873);
  // Integer division drops the half: 349200 / 800 is 436.5, so the height is 436.
  EXPECT_EQ(w->Mini()->height(), 873 * 400 / 800);
  w->resize(1200, 700);
  EXPECT_EQ(w->width(), 873);
  Click(w, zev::kMapRowId);
  EXPECT_EQ(w->width(), 873);
  EXPECT_TRUE(w->Button(zev::MapDisplaySetId(30))->isVisible()) << "the second row shows";
  Click(w, zev::kMapDropId);
  EXPECT_FALSE(w->Mini()->isVisible()) << "buttons only";
  EXPECT_EQ(w->width(), 873);
  // A square view arrives while the mini view is hidden; the width must not follow that proportion
  // either.
  w->ViewResized(400, 400);
  EXPECT_EQ(w->width(), 873);
}

TEST_F(MapWindowTest, TheViewsNewSizeGivesTheMiniViewItsProportion) {
  MapWindow* w = Open(800, 400);
  MAP_ViewSize(800, 200);
  // 174600 / 800 is 218.25, cut to 218.
  EXPECT_EQ(w->Mini()->height(), 873 * 200 / 800);
  EXPECT_EQ(w->width(), 873);
}

TEST_F(MapWindowTest, MovedToTheTopEdgeItSitsOnePixelLower) {
  MapWindow* w = Open();
  w->move(40, 0);
  QApplication::processEvents();
  EXPECT_EQ(w->frameGeometry().top(), 1);
  // y() includes the window frame, as frameGeometry() does, so the page holds the corrected 1 and
  // not the 0 asked for.
  EXPECT_EQ(MapPage()->rect[1], w->y()) << "the page keeps where it is";
}

TEST_F(MapWindowTest, ASlotButtonRegistersAndJumpsThroughTheOwner) {
  MapWindow* w = Open();
  Click(w, zev::kMapSlotFirstId + 4);
  EXPECT_TRUE(owner_.shown.empty()) << "a free slot with no frame";
  // Registering arms a single slot click: the next one stores the frame in the slot, jumps to it
  // and disarms the model.
  Click(w, zev::kMapRegisterId);
  EXPECT_TRUE(w->Model().Registering());
  Click(w, zev::kMapSlotFirstId + 4);
  ASSERT_EQ(owner_.shown.size(), 1u);
  // The expected rectangle measures 4000 by 2000, the 2:1 of the 800 by 400 view.
  EXPECT_EQ(owner_.shown[0].r, (MapRect{0, 1000, 4000, 3000}));
  EXPECT_EQ(zev::MapSlotOf(*MapPage(), 4), owner_.shown[0].r);
  EXPECT_FALSE(w->Model().Registering());
}

TEST_F(MapWindowTest, AFrameDraggedInTheMiniViewIsOrderedAndJumpedTo) {
  MapWindow* w = Open();
  zev::MapMiniView* mini = w->Mini();
  const QImage clean = mini->Picture().copy();
  // Dragged from lower right to upper left.
  QTest::mousePress(mini, Qt::LeftButton, {}, QPoint(300, 250));
  // A move names no button as its cause; the held one goes into the buttons state, which makes
  // this a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(120, 80), mini->mapToGlobal(QPointF(120, 80)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(mini, &move);
  QTest::mouseRelease(mini, Qt::LeftButton, {}, QPoint(120, 80));
  const MapRect f = w->Model().Frame();
  EXPECT_LT(f.left, f.right);
  EXPECT_LT(f.top, f.bottom);
  EXPECT_NE(mini->Picture(), clean) << "the frame shows";
  Click(w, zev::kMapJumpId);
  ASSERT_EQ(owner_.shown.size(), 1u);
  const MapRect r = owner_.shown[0].r;
  // The drag spans 180 by 170 pixels, about 1.06:1, so a ratio of 2 shows that the jump adjusts
  // the frame to the view's 800:400. The cast avoids an integer division, and the tolerance leaves
  // room for rounding.
  EXPECT_NEAR(double(r.right - r.left) / (r.bottom - r.top), 2.0, 0.01) << "to the view's proportion";
}

TEST_F(MapWindowTest, WhileTheDesignIsBusyTheMiniViewKeepsItsPictureAndDrawsLater) {
  MapWindow* w = Open();
  const QImage before = w->Mini()->Picture().copy();
  // Without a visible change on the page, the last check could not tell a new drawing from the old
  // one.
  zev::MapSetSlot(*MapPage(), 0, w->Model().Area());  // a new blue frame round everything
  std::atomic<bool> held{false}, release{false};
  // A second thread holds the lock because Redraw runs on this one. 'held' tells this thread that
  // the lock is taken, 'release' tells the other to let go.
  std::thread other([&] {
    DDM_EnterCriticalSection();
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    DDM_LeaveCriticalSection();
  });
  while (!held) std::this_thread::yield();
  // Redraw has to return without waiting for the lock: 'release' is set further down on this same
  // thread, so a blocking call would hang the test.
  w->Mini()->Redraw();
  // This must stay an EXPECT: an early return before join() would destroy a joinable thread, which
  // terminates the program.
  EXPECT_EQ(w->Mini()->Picture(), before) << "the last picture stays";
  release = true;
  other.join();
  // The test does not call Redraw again; the later drawing has to come out of the event loop,
  // which gets up to 3000 ms.
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return w->Mini()->Picture() != before; }, 3000))
      << "drawn again once the lock is free";
}

TEST_F(MapWindowTest, SettingsOkRelaysOutAndCancelChangesNothing) {
  MapWindow* w = Open();
  // The hook fills and closes the dialog in code instead of running it modally. Both controls are
  // changed before reject(), so the unchanged page shows that edits are held back until accept().
  MapWindow::runSettings = [](MapWindow* win) {
    zev::MapSettingsModel model(win->Model().WorkFile());
    zev::MapSettingsDialog dlg(model, win);
    static_cast<QCheckBox*>(dlg.Control(zev::kMapButtonsOnlyId))->setChecked(true);
    static_cast<QComboBox*>(dlg.Control(zev::MapSettingsLevelId(3)))->setCurrentIndex(1);
    dlg.reject();
    return false;
  };
  Click(w, zev::kMapSettingsId);
  EXPECT_EQ(MapPage()->collapsed, 0);
  EXPECT_EQ(zev::MapLevelOf(*MapPage(), 3), 0);
  // The same two edits, now accepted. The model works on the window's own work file, so the page
  // checks below see the result, and true reports the acceptance to the window.
  MapWindow::runSettings = [](MapWindow* win) {
    zev::MapSettingsModel model(win->Model().WorkFile());
    zev::MapSettingsDialog dlg(model, win);
    static_cast<QCheckBox*>(dlg.Control(zev::kMapButtonsOnlyId))->setChecked(true);
    static_cast<QComboBox*>(dlg.Control(zev::MapSettingsLevelId(3)))->setCurrentIndex(1);
    dlg.accept();
    return true;
  };
  Click(w, zev::kMapSettingsId);
  EXPECT_EQ(MapPage()->collapsed, 1);
  EXPECT_EQ(zev::MapLevelOf(*MapPage(), 3), 1);
  EXPECT_FALSE(w->Mini()->isVisible());
}

TEST_F(MapWindowTest, LayoutOfTheMapAndItsSettings) {
  MapWindow* w = Open();
  // The second row is opened first so that its buttons take part in the layout check.
  Click(w, zev::kMapRowId);
  EXPECT_EQ(tolva::test::LayoutFaults(w), std::vector<std::string>{});
  zev::MapSettingsModel model(store_);
  zev::MapSettingsDialog dlg(model, nullptr);
  EXPECT_EQ(tolva::test::LayoutFaults(&dlg), std::vector<std::string>{});
}

}  // namespace
