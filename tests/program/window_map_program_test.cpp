// The window map in the running program: menu 175 opens it over the design
// through the shell's entry, a press on a stored view slot zooms the view to
// the slot's area, and with keep open off the map is closed by the editor
// afterwards; the menu again opens it anew, and once more closes it. Its
// slot deletion state, its tooltip and a release on its frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>

#include "core/db/pages/window_map_page.h"
#include "dialogs/tools/map_model.h"
#include "dialogs/tools/map_window.h"
#include "dialogs/tools/tool_tip_window.h"
#include "core/db/store/design_context.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "editor/shell/view_area.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

QWidget* Map() {
  MainWndState* st = MAIN_GetState();
  return st ? static_cast<QWidget*>(st->windowMap) : nullptr;
}

TEST(ProgramWindowMap, MenuOpensTheMapAndASlotMovesTheView) {
  // Slot 2 holds a 2 : 1 area far from where the view starts; keep open off.
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WindowMapPage* p = DDM_Open_WindowMap(ctx);
    if (!p) p = DDM_Create_WindowMap(nullptr, ctx);
    if (!p) return false;
    p->mode = 0;
    zev::MapSetSlot(*p, 2, {3000000, 1000000, 5000000, 2000000});
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();

  ASSERT_TRUE(editor.MenuId(175));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return Map() != nullptr; }));
  QWidget* map = Map();
  EXPECT_EQ(map, MAP_GetWindow());
  EXPECT_EQ(map->width(), 873);

  auto* slot = map->findChild<QPushButton*>("1468");
  ASSERT_NE(slot, nullptr);
  slot->click();
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return Map() == nullptr && MAP_GetWindow() == nullptr; }))
      << "keep open off: the editor closed the map after the jump";
  const ViewWndState* v = VIEW_GetState();
  ASSERT_NE(v, nullptr);
  const int64_t cx = (int64_t(v->x1) + v->x2) / 2, cy = (int64_t(v->y1) + v->y2) / 2;
  EXPECT_NEAR(double(cx), 4000000.0, 20000.0) << "the view shows the slot's area";
  EXPECT_NEAR(double(cy), 1500000.0, 20000.0);
  EXPECT_GE(v->x2 - v->x1, 2000000 - 20000) << "all of it";
  editor.Settle();

  ASSERT_TRUE(editor.MenuId(175));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return Map() != nullptr; })) << "opens again";
  // The menu while the map is open closes it.
  ASSERT_TRUE(editor.MenuId(175));
  EXPECT_TRUE(tolva::test::PumpEventsUntil([] { return Map() == nullptr && MAP_GetWindow() == nullptr; }));
}

// "録" twice asks for the slot to delete in the caption; the slot pressed
// then is freed in the design and the view stays where it was.
TEST(ProgramWindowMap, RegisterTwiceAndASlotDeletesTheSlot) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WindowMapPage* p = DDM_Open_WindowMap(ctx);
    if (!p) p = DDM_Create_WindowMap(nullptr, ctx);
    if (!p) return false;
    p->mode = 1;  // keep open
    zev::MapSetSlot(*p, 2, {3000000, 1000000, 5000000, 2000000});
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.MenuId(175));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return Map() != nullptr; }));
  QWidget* map = Map();
  const ViewWndState* v = VIEW_GetState();
  ASSERT_NE(v, nullptr);
  const int32_t x1 = v->x1, y1 = v->y1;

  auto* reg = map->findChild<QPushButton*>("1472");
  ASSERT_NE(reg, nullptr);
  reg->click();
  reg->click();
  EXPECT_EQ(map->windowTitle(), QStringLiteral("登録を抹消するボタンを選んで下さい"));
  map->findChild<QPushButton*>("1468")->click();
  editor.Settle();
  EXPECT_EQ(map->windowTitle(), QStringLiteral("ウィンドーマップ"));
  EXPECT_EQ(v->x1, x1) << "the view did not move";
  EXPECT_EQ(v->y1, y1);
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  EXPECT_TRUE(zev::MapSlotOf(*DDM_Open_WindowMap(ctx), 2).Zero()) << "slot 3 is free";
  DDM_Close(ctx);
  ASSERT_TRUE(editor.MenuId(175));
  EXPECT_TRUE(tolva::test::PumpEventsUntil([] { return Map() == nullptr; }));
}

// The map holds an active tooltip without tools; a left-button release on its
// frame gives the keyboard back to the drawing area of the main window.
TEST(ProgramWindowMap, TheTooltipHasNoToolsAndAFrameReleaseFocusesTheEditor) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.MenuId(175));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return Map() != nullptr; }));
  auto* map = static_cast<zev::MapWindow*>(Map());
  ASSERT_NE(map->Tip(), nullptr);
  EXPECT_TRUE(map->Tip()->Active());
  EXPECT_EQ(map->Tip()->ToolCount(), 0);

  QWidget* client = editor.MainWindow()->findChild<QWidget*>("client");
  ASSERT_NE(client, nullptr);
  auto* other = editor.MainWindow()->findChild<QComboBox*>();
  ASSERT_NE(other, nullptr);
  other->setFocus();
  ASSERT_NE(editor.MainWindow()->focusWidget(), client);
  QMouseEvent release(QEvent::NonClientAreaMouseButtonRelease, QPointF(10, -8), map->mapToGlobal(QPointF(10, -8)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(map, &release);
  editor.Settle();
  EXPECT_EQ(editor.MainWindow()->focusWidget(), client);
  ASSERT_TRUE(editor.MenuId(175));
  EXPECT_TRUE(tolva::test::PumpEventsUntil([] { return Map() == nullptr; }));
}

}  // namespace
