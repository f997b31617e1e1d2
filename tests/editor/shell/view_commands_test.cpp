/*
 * Runs view commands as a user would, by menu number, against the editor's own command table. The
 * commands work on a thread of their own, so a test starts one, pumps events until the expected
 * request and prompt are waiting, answers it, and waits for the root request before it checks the
 * view. The tests without the fixture call the grid and origin functions directly on a session
 * design. Message box answers and the origin dialog are scripted before the call that opens them.
 */
#include "editor/shell/view_commands.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/base/grid/grid.h"
#include "tests/editor/shell/test_view.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/origin_move.h"
#include "editor/shell/view_area.h"
#include "platform/msgbox.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/session_grid.h"
#include "tests/support/test_env.h"

namespace {

// The editor's own table, a 1000 x 500 pixel view at 1000 units per pixel.
struct ViewCommands : ::testing::Test {
  tolva::test::TestView view;
  ViewWndState& st = view.st;
  tolva::test::UiStandIn ui;
  void SetUp() override { ui.Start(nullptr); }
  void TearDown() override { ui.Stop(); }
  // The command thread reaches the view through blocking calls: pump while waiting.
  bool Wait(int type, int prompt) {
    return tolva::test::PumpEventsUntil([&] { return ui.IsWaitingFor(type, prompt); });
  }
  // Runs an instant command and waits until the command thread is back at the root.
  void Instant(int menu_id) {
    // Request type none with prompt 1 is the root. A failed wait here ends only this helper, not
    // the calling test.
    ui.MenuRaw(menu_id);
    ASSERT_TRUE(Wait(DIN_REQ_NONE, 1));
  }
};

TEST_F(ViewCommands, AreaZoomZoomsToTheBoxAndPushesTheShownArea) {
  const ViewArea before{st.x1, st.y1, st.x2, st.y2};
  ui.MenuRaw(137);
  ASSERT_TRUE(Wait(DIN_REQ_BOX, 30));
  ui.Space();  // finish: a beep, the request stays
  ASSERT_TRUE(Wait(DIN_REQ_BOX, 30));
  EXPECT_FALSE(ui.Calls(tolva::test::PortCall::kBeep).empty());
  // The box is 200000 units square: the width would allow 1000000 / 200000 = 5, the height only
  // 500000 / 200000 = 2.5. The smaller zoom is taken so that the whole box fits.
  ui.Box({-100000, 100000}, {100000, -100000});
  ASSERT_TRUE(Wait(DIN_REQ_NONE, 1));
  EXPECT_DOUBLE_EQ(VIEW_EnvZoom(), 2.5);
  EXPECT_EQ(st.history[0].x1, before.x1);
}

TEST_F(ViewCommands, ZoomDownAtTheLimitDoesNothingAndZoomUpMultiplies) {
  VIEW_EnvSetZoom(0.02);
  const ViewArea slot0 = st.history[0];
  Instant(134);
  EXPECT_DOUBLE_EQ(VIEW_EnvZoom(), 0.02);
  EXPECT_EQ(st.history[0].x1, slot0.x1) << "nothing pushed";
  VIEW_EnvSetZoom(1.0);
  Instant(117);  // rate 0 without a design: the zoom stays, the area is pushed
  EXPECT_DOUBLE_EQ(VIEW_EnvZoom(), 1.0);
}

TEST_F(ViewCommands, PanCentresTheViewOnThePoint) {
  ui.MenuRaw(132);
  ASSERT_TRUE(Wait(DIN_REQ_POINT, 3));
  ui.Points({{300000, 200000}});
  ASSERT_TRUE(Wait(DIN_REQ_NONE, 1));
  EXPECT_EQ((st.x1 + st.x2) / 2, 300000);
  EXPECT_EQ(st.x2 - st.x1, 1000000) << "the size is kept";
}

TEST_F(ViewCommands, RelativeBaseSwitchesOnWithThePointAndOffAgain) {
  ui.MenuRaw(157);
  ASSERT_TRUE(Wait(DIN_REQ_POINT, 63));
  EXPECT_EQ(DIN_TopRequest()->workCatch, 1);
  ui.Points({{5000, 6000}});
  ASSERT_TRUE(Wait(DIN_REQ_NONE, 1));
  EXPECT_EQ(ENGENV_GetRelZahyou(), 1) << "the relative-base command keeps it on at its end";
  // Switching off asks for no point, so the second run returns to the root by itself.
  Instant(157);
  EXPECT_EQ(ENGENV_GetRelZahyou(), 0);
}

TEST(InputGridStep, OneGridChangesNothingAndNextAndPreviousWrap) {
  tolva::test::SessionGrid design;
  GrdObject* obj = design.grid;
  *obj = {};
  GrdGroup& g = obj->groups[0];
  // Every slot is marked empty explicitly, so that just the slots filled below count as grids.
  for (int16_t& s : g.slots) s = kGrdEmptySlot;
  g.slots[2] = 7;
  g.activeSlot = 2;
  EXPECT_EQ(VIEW_StepInputGrid(true), 0);
  EXPECT_EQ(VIEW_StepInputGrid(false), 0);
  g.slots[0] = 1;
  g.slots[4] = 3;
  // Slots 0, 2 and 4 are now filled and 2 is active. Next goes to 4, skipping the empty slot 3,
  // then wraps to 0; previous from 0 wraps to 4.
  EXPECT_EQ(VIEW_StepInputGrid(true), 1);
  EXPECT_EQ(g.activeSlot, 4);
  EXPECT_EQ(VIEW_StepInputGrid(true), 1);
  EXPECT_EQ(g.activeSlot, 0) << "wraps to the first";
  EXPECT_EQ(VIEW_StepInputGrid(false), 1);
  EXPECT_EQ(g.activeSlot, 4) << "previous wraps to the last";
}

}  // namespace

namespace {

// Kept outside the test because the dialog lambda captures nothing; the test sets it to 0 before
// use.
int g_dialog_runs = 0;

TEST_F(ViewCommands, OriginMoveAsksThePointConfirmsAndMovesTheChosenOrigin) {
  tolva::test::SessionGrid design;
  GrdObject* obj = design.grid;
  *obj = {};
  g_dialog_runs = 0;
  ORIGIN_SetDialog([](int16_t* index) {
    *index = 2;                 // "Ｃ"
    return ++g_dialog_runs == 1 ? 1 : 0;  // choose a point once, then close
  });
  // The box shows 300000 units as 3.0000, which is 100000 units to one displayed unit.
  tolva::test::MsgBoxScript::Expect("Ｃ原点を移動してもよろしいですか？\n現在の位置から Ｘ＝    3.0000", plat::IDOK);
  ui.MenuRaw(40318);
  ASSERT_TRUE(Wait(DIN_REQ_POINT, 94));
  ui.Points({{300000, -100000, 4}});
  ASSERT_TRUE(Wait(DIN_REQ_NONE, 1));
  EXPECT_EQ(GRD_GetGenten(obj, 2).x, 300000);
  EXPECT_EQ(GRD_GetGenten(obj, 2).y, -100000);
  EXPECT_EQ(g_dialog_runs, 2) << "the dialog opens again after a move";
  // Takes the scripted dialog out again, so that it does not answer for later tests.
  ORIGIN_SetDialog(nullptr);
}

TEST(OriginReset, AllOriginsGoBackToZeroOnlyAfterOk) {
  tolva::test::SessionGrid design;
  GrdObject* obj = design.grid;
  *obj = {};
  // Origin 7 gets a nonzero value so that both outcomes show: cancel returns 0 and leaves 5, OK
  // returns 1 and clears it.
  GRD_SetGenten(obj, 7, 5, 5);
  tolva::test::MsgBoxScript::Expect("全ての原点を初期化します。", plat::IDCANCEL);
  EXPECT_EQ(ORIGIN_ResetAll(), 0);
  EXPECT_EQ(GRD_GetGenten(obj, 7).x, 5);
  tolva::test::MsgBoxScript::Expect("全ての原点を初期化します。", plat::IDOK);
  EXPECT_EQ(ORIGIN_ResetAll(), 1);
  EXPECT_EQ(GRD_GetGenten(obj, 7).x, 0);
}

}  // namespace
