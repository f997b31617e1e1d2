// What a new user meets first: the sample board opens from the menu and is
// drawn as the core draws it, and a command's option panel shows under the
// side menu list, inside the main window, with every caption whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <iterator>

#include "core/db/figures/figure_counts.h"
#include "core/db/store/design_context.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "platform/paths.h"
#include "tests/editor/shell/layout_fit.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

TEST(ProgramFirstHour, TheSeededSampleBoardOpensFromTheMenuAndIsDrawn) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  int32_t lines = 0, vias = 0, texts = 0, planes = 0, parts = 0, points = 0, sigVias = 0;
  FmtXY maxPt{}, minPt{};
  FIG_AllDataCount(ctx, &maxPt, &minPt, &lines, &vias, &texts, &planes, &parts, &points, &sigVias);
  EXPECT_EQ(parts, int32_t(std::size(sample_board::kParts)));
  EXPECT_EQ(texts, int32_t(std::size(sample_board::kTexts)));
  EXPECT_EQ(planes, 2);  // the ground plane and the board's shape
  DDM_Close(ctx);
  const QImage shown = editor.ViewImage();
  EXPECT_GT(LitPixels(shown), 1000) << "the board is drawn";
  EXPECT_EQ(DifferentPixels(shown, editor.DrawnDesign()), 0);
}

TEST(ProgramFirstHour, MoveShowsItsSelectionPanelWholeUnderTheSideList) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor(0, 1024, 768);
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.Menu("移動種類選択"));
  MainWndState* st = MAIN_GetState();
  ASSERT_NE(st, nullptr);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([st] {
    auto* p = static_cast<QWidget*>(PANEL_ActiveWindow(st));
    return p && p->isVisible();
  }));
  auto* panel = static_cast<QWidget*>(PANEL_ActiveWindow(st));
  QWidget* client = editor.MainWindow()->findChild<QWidget*>("client");
  EXPECT_FALSE(panel->isWindow()) << "a window of its own";
  EXPECT_EQ(panel->parentWidget(), client);
  const MainRect list = st->menuListRect;
  EXPECT_EQ(panel->geometry(), QRect(list.x, list.y + list.height - 1, list.width, panel->height()));
  for (const char* id : {"1593", "1624", "1626"})  // ﾚﾍﾞﾙ編集, チェイン, 追加選択
    EXPECT_NE(panel->findChild<QWidget*>(id), nullptr) << id;
  tolva::test::CheckBox(panel, "the move panel");
}

}  // namespace
