// The view and input commands of the menu and the settings bar in the running
// program: the typed-coordinate modes (relative to a clicked base, absolute,
// by a part's pin) answer a point request, the input grid steps through its
// pitches, the zoom list sets the zoom step, the pair-level button swaps the
// active level, the assign zoom shows a part; the scroll and auto-scale items
// leave an idle view alone. After each the view shows the design.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>

#include <string>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_context.h"
#include "core/base/grid/grid.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_session.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/system_table.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/view_area.h"
#include "keyin/quillet_test_hook.h"
#include "editor/common/net_disp_panel.h"
#include "tests/program/board_fixture.h"
#include "tests/program/net_name_choice.h"
#include "tests/program/program_harness.h"
#include "tests/program/sample_board_editor.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr const char* kPanPrompt = "中心を指定して下さい";
constexpr const char* kBasePrompt = "ベースポイントの位置を指定して下さい";

struct Area {
  int32_t x1, y1, x2, y2;
  bool operator==(const Area&) const = default;
  int32_t Cx() const { return int32_t((int64_t(x1) + x2) / 2); }
  int32_t Cy() const { return int32_t((int64_t(y1) + y2) / 2); }
  int32_t W() const { return x2 - x1; }
};

Area Shown() {
  const ViewWndState* st = VIEW_GetState();
  return {st->x1, st->y1, st->x2, st->y2};
}

// Within a design unit or two of the point: the shown area is placed by its
// centre and scale, which rounds. A clicked centre is within a pixel.
void ExpectCentre(const Area& a, int32_t x, int32_t y, int pixels_across = 0) {
  const int32_t near = pixels_across ? a.W() / pixels_across + 2 : 2;
  EXPECT_NEAR(a.Cx(), x, near);
  EXPECT_NEAR(a.Cy(), y, near);
}

void ExpectTheCoresDrawing(Editor& editor) {
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
}

QAbstractButton* SettingBarButton(Editor& editor, int id) {
  QWidget* bar = editor.MainWindow()->findChild<QWidget*>("Setting_Class");
  return bar ? bar->findChild<QAbstractButton*>(QString::number(id)) : nullptr;
}

struct ProgramViewInput : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(BuildBoard));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->WaitIdle());
    ASSERT_TRUE(editor->SetInputGrid(kMm));
  }
  void TearDown() override {
    quillet::ClearScript();
    editor.reset();
  }
  // パン from the menu, waiting for its centre.
  void StartPan() {
    ASSERT_TRUE(editor->Menu("パン"));
    ASSERT_TRUE(editor->WaitPrompt(kPanPrompt)) << editor->Prompt();
  }
  std::unique_ptr<Editor> editor;
};

TEST_F(ProgramViewInput, TheRelativeBaseIsTheClickedPointAndAPanCentreIsTypedFromIt) {
  ASSERT_TRUE(editor->MenuId(157));  // 相対値ベース座標
  ASSERT_TRUE(editor->WaitPrompt(kBasePrompt)) << editor->Prompt();
  EXPECT_TRUE(SETBAR_IndicatorOn(157)) << "the bar's 相 shows the mode";
  editor->Click(editor->Pixel(12 * kMm, 7 * kMm));
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(ENGENV_GetRelZahyou(), 1);
  const FmtXY base = ENV_GetRelBasePnt(ENV_Of(DDM_SessionContext()));
  EXPECT_EQ(base.x, 12 * kMm);
  EXPECT_EQ(base.y, 7 * kMm);

  // The next point is typed, counted from the base.
  quillet::ScriptAnswer({{"5", "-2"}});
  ASSERT_TRUE(editor->Menu("パン"));
  ASSERT_TRUE(editor->WaitIdle());
  ASSERT_EQ(quillet::ScriptedPrompts().size(), 1u) << "one coordinate box";
  ExpectCentre(Shown(), 17 * kMm, 5 * kMm);
  ExpectTheCoresDrawing(*editor);
}

TEST_F(ProgramViewInput, TheAbsoluteButtonDuringAPointRequestTakesTypedCoordinates) {
  StartPan();
  quillet::ScriptAnswer({{"20", "10"}});
  ASSERT_TRUE(editor->MenuId(156));  // 絶対値座標
  ASSERT_TRUE(editor->WaitIdle());
  ASSERT_EQ(quillet::ScriptedPrompts().size(), 1u) << "one coordinate box";
  ExpectCentre(Shown(), 20 * kMm, 10 * kMm);
  EXPECT_EQ(ENGENV_GetAbsZahyou(), 0) << "the mode ends with the command";
  EXPECT_FALSE(SETBAR_IndicatorOn(156));
  ExpectTheCoresDrawing(*editor);

  // The same from the bar's 絶.
  StartPan();
  quillet::ScriptAnswer({{"30", "15"}});
  QAbstractButton* abs = SettingBarButton(*editor, 156);
  ASSERT_NE(abs, nullptr);
  abs->click();
  ASSERT_TRUE(editor->WaitIdle());
  ExpectCentre(Shown(), 30 * kMm, 15 * kMm);
}

TEST_F(ProgramViewInput, TheInputGridStepsForwardAndBack) {
  GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
  auto slot = [&] { return GRD_GetInpGridGroup(grid, GRD_GetCurrentGridGroupNo(grid))->activeSlot; };
  QAbstractButton* name = SettingBarButton(*editor, 138);
  ASSERT_NE(name, nullptr);
  const int16_t first = slot();
  const QString firstName = name->text();
  ASSERT_TRUE(editor->MenuId(138));  // 入力グリッド変更: the next
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_NE(slot(), first);
  editor->Settle();
  EXPECT_NE(name->text(), firstName) << "the bar names the new grid";
  ExpectTheCoresDrawing(*editor);
  ASSERT_TRUE(editor->MenuId(193));  // 入力グリッド変更: the one before
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(slot(), first);
  editor->Settle();
  EXPECT_EQ(name->text(), firstName);
  ExpectTheCoresDrawing(*editor);
}

TEST_F(ProgramViewInput, TheAutoLockItemTurnsTheLockOnAndOff) {
  QAbstractButton* lock = SettingBarButton(*editor, SETBAR_LOCK);
  ASSERT_NE(lock, nullptr);
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const int before = ENV_GetLock(env);
  const QString caption = lock->text();
  ASSERT_TRUE(editor->MenuId(264));  // オートロック方向角
  ASSERT_TRUE(editor->WaitIdle());
  editor->Settle();
  EXPECT_NE(ENV_GetLock(env), before);
  EXPECT_NE(lock->text(), caption);
  ASSERT_TRUE(editor->MenuId(264));
  ASSERT_TRUE(editor->WaitIdle());
  editor->Settle();
  EXPECT_EQ(ENV_GetLock(env), before);
  EXPECT_EQ(lock->text(), caption);
}

// The bar's zoom list stores the chosen factor and runs 倍率指定ズーム, which
// marks the scale as chosen by hand; the view is left as it is.
TEST_F(ProgramViewInput, AFactorChosenInTheZoomListIsKeptAndTheMenuItemMarksTheScale) {
  auto* list = editor->MainWindow()->findChild<QComboBox*>("131");
  ASSERT_NE(list, nullptr);
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const int two = list->findText(" ×２");
  ASSERT_GT(two, 0);
  const Area before = Shown();
  list->setCurrentIndex(two);
  Q_EMIT list->activated(two);  // as a choice in the open list
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return ENV_GetScaleManualChange(env) == 1; }));
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(ENV_GetWinZoom(env), 2);
  EXPECT_TRUE(Shown() == before);
  ExpectTheCoresDrawing(*editor);

  // A zoom step clears the mark; the menu's item sets it again.
  ASSERT_TRUE(editor->Button(117));  // zoom up
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(ENV_GetScaleManualChange(env), 0);
  const Area zoomed = Shown();
  ASSERT_TRUE(editor->MenuId(131));  // 倍率指定ズーム
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(ENV_GetScaleManualChange(env), 1);
  EXPECT_TRUE(Shown() == zoomed);
}

struct IdleRow {
  int menu;
};
const IdleRow kIdleRows[] = {
    {.menu = 178},  // スクロール
    {.menu = 177},  // オートスケール
};

TEST_F(ProgramViewInput, TheScrollAndAutoScaleItemsLeaveAnIdleViewAlone) {
  for (const IdleRow& row : kIdleRows) {
    SCOPED_TRACE(row.menu);
    const Area before = Shown();
    ASSERT_TRUE(editor->MenuId(row.menu));
    ASSERT_TRUE(editor->WaitIdle());
    EXPECT_TRUE(Shown() == before);
    ExpectTheCoresDrawing(*editor);
  }
  // Within a point request the scroll item leaves the request waiting.
  StartPan();
  ASSERT_TRUE(editor->MenuId(178));
  ASSERT_TRUE(editor->WaitPrompt(kPanPrompt)) << editor->Prompt();
  editor->Click(editor->Pixel(20 * kMm, 20 * kMm));
  ASSERT_TRUE(editor->WaitIdle());
  ExpectCentre(Shown(), 20 * kMm, 20 * kMm, editor->View()->width());
}

TEST(ProgramPairLevel, TheMenuItemAndTheBarsButtonSwapTheActiveLevelWithItsPair) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* c) {
    if (!BuildBoard(c)) return false;
    int32_t rows = 0;
    LevelRec* level = TLV_LevelRows(DDM_Open_LevelTable(c), &rows);
    level[1].pairLevel = 2, level[2].pairLevel = 1;  // the two sides of the board
    return true;
  }));
  auto editor = std::make_unique<Editor>();
  ASSERT_TRUE(editor->Started());
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  const int16_t first = TLV_GetActiveLevel(levels);
  const int16_t pair = TLV_GetSwapLevel(levels, first);
  DDM_Close(ctx);
  ASSERT_NE(pair, first) << "the board's active level has a pair";
  auto active = [] {
    DDMContext* c = DDM_Open(ENGENV_WorkStore());
    const int16_t a = c ? TLV_GetActiveLevel(DDM_Open_LevelTable(c)) : -1;
    if (c) DDM_Close(c);
    return a;
  };
  ASSERT_TRUE(editor->MenuId(165));  // ペア層切り替え
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(active(), pair);
  ASSERT_TRUE(editor->Button(165));  // the bar's P
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(active(), first);
  ExpectTheCoresDrawing(*editor);
}

// The assign entries on the sample, whose parts carry their names.
struct ProgramAssignInput : SampleBoardEditor {
  void TearDown() override {
    quillet::ClearScript();
    SampleBoardEditor::TearDown();
  }
};

TEST_F(ProgramAssignInput, TheAssignZoomShowsThePinNamedAndAPanCentreTakesAPinByName) {
  const sample_board::Part& r1 = sample_board::kParts[1];
  quillet::ScriptAnswer({{"R1-2"}});
  ASSERT_TRUE(editor->MenuId(196));  // アサインズーム
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return quillet::ScriptedPrompts().size() == 1; }));
  ASSERT_TRUE(editor->WaitIdle());
  // The part fills the view about its pin.
  const Area shown = Shown();
  EXPECT_LT(shown.W(), 8 * r1.pins * sample_board::kPitch);
  for (int k = 0; k < r1.pins; ++k) {
    const FmtXY p = sample_board::PinPosition(r1, k);
    EXPECT_TRUE(p.x > shown.x1 && p.x < shown.x2 && p.y < shown.y1 && p.y > shown.y2) << k;
  }
  // The part is drawn marked while the view zooms onto it; a redraw shows
  // the design as it is.
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  EXPECT_GT(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0) << "the part marked";
  ASSERT_TRUE(editor->MenuId(130));  // 再表示
  ASSERT_TRUE(editor->WaitIdle());
  ExpectTheCoresDrawing(*editor);

  // A centre given by name: the bar's ア during the pan.
  ASSERT_TRUE(editor->Menu("パン"));
  ASSERT_TRUE(editor->WaitPrompt(kPanPrompt)) << editor->Prompt();
  const FmtXY pin1 = sample_board::PinPosition(r1, 0);
  quillet::ScriptAnswer({{"R1-1"}});
  ASSERT_TRUE(editor->MenuId(173));  // パンアサインズーム
  ASSERT_TRUE(editor->WaitIdle());
  ExpectCentre(Shown(), pin1.x, pin1.y);
}

// The bar's Ｎ (and the menu's 論理ﾈｯﾄﾘｽﾄ選択) runs the logical net display on
// the net chosen in the net list; the finish lets the net go.
TEST_F(ProgramAssignInput, TheNetListItemShowsTheChosenNetUntilTheFinish) {
  int rows = 0;
  ChooseNetWhenAsked(&rows, "SIG1");
  ASSERT_TRUE(editor->MenuId(192));  // 論理ﾈｯﾄﾘｽﾄ選択
  ASSERT_TRUE(editor->WaitPrompt("チェックする図形を指定してください")) << editor->Prompt();
  EXPECT_GE(rows, 5) << "the sample's nets";
  EXPECT_EQ(NetDispPanel_NetName(), "SIG1");
  const QImage before = editor->ViewImage();
  ExpectTheCoresDrawing(*editor);
  editor->Click(editor->Pixel(0, 0), true, true);  // the finish
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(NetDispPanel_NetName(), "");
  ExpectTheCoresDrawing(*editor);
  EXPECT_GT(DifferentPixels(editor->ViewImage(), before), 0) << "the net no longer marked";
}

}  // namespace
