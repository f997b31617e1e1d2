// The figure and taper panels in the real main window (offscreen): each built
// from its template with its controls, the enable operations reaching them
// from the command thread, and a click answering a waiting command.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <thread>

#include "editor/edit/taper_panels.h"
#include "editor/figure/fig_panels.h"
#include "editor/figure/taper_arc_panels.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_window.h"
#include "editor/shell/option_panels.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

// One panel to look up: its number, its template and the ids expected as buttons, edit fields and
// combo boxes. An empty list checks nothing and does not say that the panel has no such controls.
struct Built {
  int number, tmpl;
  std::vector<int> buttons, fields, lists;
};

TEST(FigPanelWindows, EachPanelIsBuiltFromItsTemplateAndTakesItsEnablingFromTheCommandThread) {
  auto* w = static_cast<QWidget*>(tolva::MAIN_CreateWindow(START_CONTINUE));
  ASSERT_NE(w, nullptr);
  w->show();
  QApplication::processEvents();
  MainWndState* st = MAIN_GetState();
  ASSERT_NE(st, nullptr);
  // The number finds the panel and the template gives its object name. The two are not
  // interchangeable: panels 7 and 12 are both built from template 154.
  const Built panels[] = {
      {7, 154, {}, {1091}, {}},
      {12, 154, {}, {1091}, {}},
      {8, 152, {1651, 1652}, {1093}, {}},
      {9, 153, {1648, 1649}, {1094}, {}},
      {18, 181, {}, {1267}, {}},
      {22, 205, {}, {1376, 1378}, {}},
      {54, 256, {1632, 1633}, {}, {}},
      {70, 283, {1703, 1735}, {1734}, {}},
      {71, 297, {1735}, {1734}, {}},
      {16, 179, {1215, 1216}, {1263, 1264, 1266}, {}},
      {17, 202, {1215, 1216, 1265}, {1263, 1264, 1266}, {1267, 1268}},
      {74, 287, {1215, 1216, 1217, 1218, 1265}, {1263, 1264, 1266}, {1267, 1268}},
      {103, 449, {1749, 1750, 1265}, {1745, 1753}, {1267, 1268}},
  };
  for (const Built& b : panels) {
    SCOPED_TRACE(b.number);
    auto* panel = static_cast<QWidget*>(PANEL_Window(st, b.number));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->objectName(), QString::number(b.tmpl));
    // A control's object name is its id in decimal, and the widget type in the search proves that
    // it was built as the right kind.
    for (int id : b.buttons) EXPECT_NE(panel->findChild<QAbstractButton*>(QString::number(id)), nullptr) << id;
    for (int id : b.fields) EXPECT_NE(panel->findChild<QLineEdit*>(QString::number(id)), nullptr) << id;
    for (int id : b.lists) EXPECT_NE(panel->findChild<QComboBox*>(QString::number(id)), nullptr) << id;
  }
  auto* join = static_cast<QWidget*>(PANEL_Window(st, 22));
  auto* corner = static_cast<QWidget*>(PANEL_Window(st, 70));
  auto* smd = static_cast<QWidget*>(PANEL_Window(st, 103));
  auto enabled = [](QWidget* panel, int id) { return panel->findChild<QWidget*>(QString::number(id))->isEnabled(); };
  // Called from a second thread, as a command would. Joining it ends the calls but not their
  // effect, which arrives through the event loop, so the results are pumped for.
  std::thread([&] {
    LineJoinPanelEnable(join, 0);
    CornerPanelEnableLineSelect(corner, 0);
    TaperPanel_EnableWidth(smd, 0);
  }).join();
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return !enabled(join, 1376); }));
  // The call for this panel was made last, so once it has arrived the checks below need no waits
  // of their own.
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return !enabled(smd, 1943); }));
  EXPECT_FALSE(enabled(join, 1378));
  EXPECT_FALSE(enabled(corner, 1703));
  // Only part of a panel is switched: 1735 here and 1745 on the other panel stay enabled beside
  // their disabled neighbours.
  EXPECT_TRUE(enabled(corner, 1735));
  EXPECT_FALSE(enabled(smd, 1753));
  EXPECT_TRUE(enabled(smd, 1745));
  LineJoinPanelEnable(join, 1);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return enabled(join, 1376) && enabled(join, 1378); }));
  tolva::MAIN_DestroyWindow(w);
}

// Command 40 stands in for the chamfer command next to the engine's own rows, and the row with -1
// ends the table.
constexpr FuncTblRec kTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {40, 40, tolva::test::TestCommand, 8, "chamfer"},
    {-1, 0, nullptr, 0, nullptr},
};

TEST(FigPanelWindows, ABoxClickOnTheChamferPanelAnswersTheWaitingCommandWithKindSevenValueZero) {
  using tolva::test::TestCommands;
  // The record of what commands saw outlives a single test, so it is emptied first.
  TestCommands::Reset();
  tolva::test::UiStandIn ui;
  tolva::test::PanelHarness chamfer(kChamferTemplate, kChamferPanelNo);
  ui.Start(kTable);
  ui.MenuRaw(40);
  // The command has to be waiting before the click, as the click answers the request that is open
  // at that moment.
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 40), nullptr);
  // Counted before the click, so that the wait below ends on a new answer and back() is not an
  // earlier one.
  const size_t before = TestCommands::SeenBy(40).size();
  chamfer.Click(kFigChamferBox);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return TestCommands::SeenBy(40).size() > before; }));
  const tolva::test::Seen seen = TestCommands::SeenBy(40).back();
  EXPECT_EQ(seen.flag, 1);
  EXPECT_EQ(seen.kind, DIN_ANS_PANEL);
  EXPECT_EQ(seen.value, 0);
  EXPECT_TRUE(chamfer.Checked(kFigChamferBox));
  ui.Stop();
}

}  // namespace
