// The main window's bars and every option panel, laid out at two window
// sizes: each control shows its whole text and keeps off its neighbours.
#include <gtest/gtest.h>

#include <QApplication>

#include <string>

#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_window.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "tests/editor/shell/layout_fit.h"

namespace {

using tolva::test::CheckBox;
using tolva::test::Rect;

// The parameter is the main window's size, so the whole check runs once for each size.
class LayoutFit : public ::testing::TestWithParam<QSize> {};

TEST_P(LayoutFit, BarsAndEveryPanelShowTheirTextsWhole) {
  auto* w = static_cast<QWidget*>(tolva::MAIN_CreateWindow(START_CONTINUE));
  ASSERT_NE(w, nullptr);
  w->resize(GetParam());
  w->show();
  // Pending resize and layout events have to be handled before geometry is measured; the grab then
  // renders the window, so painting is exercised too.
  QApplication::processEvents();
  w->grab();
  const std::string size = std::to_string(GetParam().width()) + "x" + std::to_string(GetParam().height());
  QWidget* client = w->findChild<QWidget*>("client");
  ASSERT_NE(client, nullptr);
  CheckBox(client, size);
  for (const char* bar : {"BtnFunc_CLASS", "Setting_Class", "Atr_CLASS"}) {
    QWidget* b = client->findChild<QWidget*>(bar);
    ASSERT_NE(b, nullptr) << bar;
    CheckBox(b, size);
  }

  // The state is the main window's, so it is fetched after the window was created.
  MainWndState* st = MAIN_GetState();
  ASSERT_NE(st, nullptr);
  int registered = 0;
  for (int n = 1; n <= 103; ++n) {
    auto* panel = static_cast<QWidget*>(PANEL_Window(st, n));
    // Numbers without a panel are skipped, so gaps between 1 and 103 are allowed.
    if (!panel) continue;
    const std::string where = size + " panel " + std::to_string(n);
    ASSERT_EQ(PANEL_Show(n), 1) << where;
    QApplication::processEvents();
    panel->grab();
    EXPECT_FALSE(panel->isWindow()) << where << " is a window of its own";
    EXPECT_EQ(panel->parentWidget(), client) << where;
    const MainRect list = st->menuListRect;
    // The panel hangs under the menu list and shares one pixel row with it: a list at y 100 with
    // height 300 puts the panel at y 399. Only the height is the panel's own.
    EXPECT_EQ(panel->geometry(), QRect(list.x, list.y + list.height - 1, list.width, panel->height())) << where;
    EXPECT_TRUE(client->rect().adjusted(-1, -1, 1, 1).contains(panel->geometry()))
        << where << " at " << Rect(panel->geometry()) << " lies off the client area " << Rect(client->rect());
    // The object name must be a number, since std::stoi throws on anything else. Panels that are
    // not registered under it are checked for their place but not for their controls.
    if (PANEL_WindowOf(std::stoi(panel->objectName().toStdString()))) {
      ++registered;
      CheckBox(panel, where);
    }
    EXPECT_EQ(PANEL_Hide(), 1);
  }
  // Without this the test would pass even if the loop had never examined a single panel's
  // controls.
  EXPECT_GT(registered, 0) << "the panels with controls were looked at";
  tolva::MAIN_DestroyWindow(w);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutFit, ::testing::Values(QSize(1024, 768), QSize(1600, 1000)),
                         [](const auto& info) {
                           // Test name suffixes may hold only letters, digits and underscores,
                           // hence the form 1024x768.
                           return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
