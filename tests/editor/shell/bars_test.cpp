// The settings bar, the attribute bar and the status line.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/system_table.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_state.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/status_bar.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/option_panels.h"
#include "tests/editor/shell/bar_recorders.h"
#include "tests/editor/shell/main_ops_recorder.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::ButtonRecorder;

// Runs the bars' logic without windows. Both bars write to one recorder, keyed by control id, and
// posts to the main window are recorded too. A test sends a command and then compares the recorded
// buttons with the environment table.
struct Bars : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  EnvironTable* env = nullptr;
  MainWndState state{};
  ButtonRecorder buttons;
  tolva::test::MainOpsRecorder main;
  void SetUp() override {
    store = WPS_OpenInMemory(4u << 20);
    ctx = DDM_Open(store);
    ASSERT_EQ(ENV_Initialize(ctx), 1);
    // The table is taken only after ENV_Initialize has succeeded, and through the session context,
    // so tests and bars work on the same values.
    env = ENV_Of(DDM_SessionContext());
    MAIN_SetState(&state);
    SETBAR_SetOps(&buttons);
    ATRBAR_SetOps(&buttons);
  }
  // The bars and the main state hold pointers to members of this fixture, so these are detached
  // first. The context is closed before the store it was opened on.
  void TearDown() override {
    SETBAR_SetOps(nullptr);
    ATRBAR_SetOps(nullptr);
    MAIN_SetState(nullptr);
    DDM_Close(ctx);
    WPS_Close(store);
  }
  std::string LockCaption() { return buttons.captions[SETBAR_LOCK]; }
};

// The free context alternates between ロック and OFF, the command context between 順自動 and 逆自動. Each
// context remembers its own lock while the other is in force, and the angle button is enabled only
// in the command context.
TEST_F(Bars, TheLockButtonCyclesWithinItsContext) {
  ENV_SetLock(env, 0);
  SETBAR_OnCreate();
  EXPECT_EQ(LockCaption(), "OFF");
  EXPECT_FALSE(buttons.enabled[SETBAR_ANGLE]);
  std::vector<std::string> seen;
  for (int i = 0; i < 2; ++i) {
    SETBAR_OnCommand(SETBAR_LOCK, 0);
    seen.push_back(LockCaption());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"ロック", "OFF"}));

  SETBAR_EnableLock(1);  // the first command context starts at "順自動"
  EXPECT_EQ(LockCaption(), "順自動");
  EXPECT_TRUE(buttons.enabled[SETBAR_ANGLE]);
  seen.clear();
  for (int i = 0; i < 2; ++i) {
    SETBAR_OnCommand(SETBAR_LOCK, 0);
    seen.push_back(LockCaption());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"逆自動", "順自動"}));
  // Command 322 takes the same step as the lock button.
  SETBAR_OnCommand(322, 0);
  EXPECT_EQ(LockCaption(), "逆自動");

  SETBAR_EnableLock(0);  // back to the free lock in force before
  EXPECT_EQ(LockCaption(), "OFF");
  EXPECT_FALSE(buttons.enabled[SETBAR_ANGLE]);
  SETBAR_EnableLock(1);  // and the command lock is kept for the next time
  EXPECT_EQ(LockCaption(), "逆自動");
  SETBAR_EnableLock(0);
}

TEST_F(Bars, ALockOtherThanOffStartsAsLockAndTheAngleTurnsOnlyInAutomaticModes) {
  ENV_SetLock(env, 3);
  ENV_SetLockAngle(env, 45);
  SETBAR_OnCreate();
  // Creating the bar turns the stored lock 3 into 1, the plain lock of the free context.
  EXPECT_EQ(ENV_GetLock(env), 1);
  EXPECT_EQ(LockCaption(), "ロック");
  SETBAR_OnCommand(SETBAR_ANGLE, 0);
  EXPECT_EQ(ENV_GetLockAngle(env), 45) << "lock 1: the angle stays";
  SETBAR_EnableLock(1);
  SETBAR_OnCommand(SETBAR_ANGLE, 0);
  EXPECT_EQ(ENV_GetLockAngle(env), 90);
  EXPECT_EQ(buttons.captions[SETBAR_ANGLE], "90ﾟ");
  SETBAR_OnCommand(SETBAR_ANGLE, 1);
  EXPECT_EQ(ENV_GetLockAngle(env), 90) << "only code 0 acts";
  SETBAR_OnCommand(SETBAR_AUTO_LOCK_TURN, 0);
  EXPECT_EQ(LockCaption(), "逆自動");
  SETBAR_EnableLock(0);
  // In the free context the same command works on the free pair. The lock restored by the call
  // above is ロック, so one step gives OFF.
  SETBAR_OnCommand(SETBAR_AUTO_LOCK_TURN, 0);
  EXPECT_EQ(LockCaption(), "OFF");
}

TEST_F(Bars, KeyLTogglesLeadInAndItsBoxButOnlyCodeZeroClicksCount) {
  SETBAR_OnCreate();
  ENV_SetLeadin(env, 0);
  SETBAR_OnCommand(328, 0);
  EXPECT_EQ(ENV_GetLeadin(env), 1);
  EXPECT_TRUE(buttons.checked[SETBAR_LEAD_IN]);
  // A real check box changes itself before it notifies. The recorder does not, so the test sets
  // the state by hand.
  buttons.checked[SETBAR_LEAD_IN] = false;  // the user unticks the box ...
  SETBAR_OnCommand(SETBAR_LEAD_IN, 1);      // ... but the notification is not a click
  EXPECT_EQ(ENV_GetLeadin(env), 1);
  SETBAR_OnCommand(SETBAR_LEAD_IN, 0);
  EXPECT_EQ(ENV_GetLeadin(env), 0);
  ENV_SetEdge(env, 1);
  // The code 5 is not looked at here. Command 329 switches the edge setting from 1 to 0 and
  // updates its box, unlike the box's own notification, which needs code 0.
  SETBAR_OnCommand(329, 5);
  EXPECT_EQ(ENV_GetEdge(env), 0);
  EXPECT_FALSE(buttons.checked[SETBAR_EDGE]);
}

TEST_F(Bars, GridSlotCommandsSkipEmptySlots) {
  ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
  GrdObject* grd = SYS_GetGridBlock(ctx);
  *grd = {};
  // A slot of -1 is empty. Only slot 1 is filled, so the step with 324 must reach it, and 325 then
  // finds no other slot, stays at 1 and beeps.
  for (int s = 0; s < kGrdSlots; ++s) grd->groups[0].slots[s] = -1;
  grd->groups[0].slots[1] = 2;
  // The name has eight characters and the button shows the first six.
  std::snprintf(grd->dsp[0].name, sizeof grd->dsp[0].name, "ABCDEFGH");
  SETBAR_OnCommand(324, 0);
  EXPECT_EQ(grd->groups[0].activeSlot, 1);
  EXPECT_EQ(buttons.captions[SETBAR_GRID_NEXT], "ABCDEF");
  SETBAR_OnCommand(325, 0);
  EXPECT_EQ(grd->groups[0].activeSlot, 1);
  EXPECT_EQ(tolva::test::Beeps().back(), plat::MB_ICONHAND);
}

TEST_F(Bars, OtherSettingsButtonsArePostedToTheMainWindow) {
  SETBAR_OnCommand(SETBAR_SHORTCUT, 0, 77);
  ASSERT_EQ(main.posts.size(), 1u);
  EXPECT_EQ(main.posts[0].first, 198u);
  // The third argument of the command travels with the post unchanged.
  EXPECT_EQ(main.posts[0].second, 77);
}

TEST_F(Bars, AttributeToggles) {
  // The button toggled itself before the command came. A released one is pressed again and nothing
  // is posted; only a press reaches the main window.
  buttons.checked[ATRBAR_VIA] = false;  // the click released the toggle
  ATRBAR_OnCommand(ATRBAR_VIA, 0);
  EXPECT_TRUE(buttons.checked[ATRBAR_VIA]);
  EXPECT_TRUE(main.posts.empty());
  buttons.checked[ATRBAR_VIA] = true;
  ATRBAR_OnCommand(ATRBAR_VIA, 0);
  ASSERT_EQ(main.posts.size(), 1u);

  ENV_SetPinNameDisp(env, 1);
  ATRBAR_OnCommand(ATRBAR_PIN, 0);
  EXPECT_EQ(ENV_GetPinNameDisp(env), 0);
  EXPECT_EQ(main.posts.back().first, 155u);

  ATRBAR_OnCommand(ATRBAR_FILL, 0);
  EXPECT_EQ(buttons.captions[ATRBAR_FILL], "図ﾍﾞﾀ");
  ATRBAR_OnCommand(ATRBAR_FILL, 0);
  EXPECT_EQ(buttons.captions[ATRBAR_FILL], "図ﾉｰﾏ");
  EXPECT_FALSE(buttons.checked[ATRBAR_FILL]);

  // The panels must exist first, because the contrast command addresses them by window.
  ASSERT_EQ(PANEL_CreateAll(&state), 1);
  ATRBAR_OnCommand(ATRBAR_CONTRAST, 0);
  EXPECT_EQ(env->contrast, 1);
  EXPECT_EQ(state.panels.contrastCopy, 1);
  EXPECT_EQ(buttons.captions[ATRBAR_CONTRAST], "ｺﾝﾄﾗｽﾄ");
  // Panels 29 to 32 are each told about control 1395. A positive id ticks the box and a negative
  // one unticks it, as the second click shows.
  std::vector<std::pair<plat::Hwnd, int>> checks;
  for (int n = 29; n <= 32; ++n) checks.push_back({PANEL_Window(&state, n), 1395});
  EXPECT_EQ(main.panelChecks, checks) << "the routing panels' contrast boxes follow";
  ATRBAR_OnCommand(ATRBAR_CONTRAST, 0);
  EXPECT_EQ(main.panelChecks.back(), std::make_pair(PANEL_Window(&state, 32), -1395));

  const size_t posts = main.posts.size();
  // With code 1 the command is ignored; the same command with code 0 adds exactly one post.
  ATRBAR_OnCommand(40136, 1);
  EXPECT_EQ(main.posts.size(), posts);
  ATRBAR_OnCommand(40136, 0);
  EXPECT_EQ(main.posts.size(), posts + 1);
}

// The engine's own rows, one scripted command under menu 40, and a closing row with -1.
constexpr FuncTblRec kTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {40, 40, tolva::test::TestCommand, 8, "a"},
    {-1, 0, nullptr, 0, nullptr},
};

TEST_F(Bars, SwitchingPinNamesOffAnswersTheWaitingRequestWithMenuZero) {
  tolva::test::TestCommands::Reset();
  tolva::test::ScriptedCommand script;
  script.prompt = 9;
  // The script must be in place before the menu starts the command. Its prompt 9 is what the test
  // then waits for.
  tolva::test::TestCommands::Configure(40, script);
  tolva::test::UiStandIn ui;
  ui.Start(kTable);
  ui.MenuRaw(40);
  // Waits until the command is really asking for a point. Sent earlier, the click would find no
  // request to answer.
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
  ENV_SetPinNameDisp(env, 1);
  ATRBAR_OnCommand(ATRBAR_PIN, 0);
  // A menu answer of id 0 while a command runs is refused by the level rule.
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] {
    for (const auto& c : ui.Calls(tolva::test::PortCall::kMainMessage))
      if (c.a == 1029) return true;
    return false;
  }, 3000));
  EXPECT_EQ(ENV_GetPinNameDisp(env), 0);
  ui.Stop();
}

TEST(AtrBar, CursorFieldInMillimetres) {
  // 12345678 units are 123.45678 mm, rounded to three decimals as 123.457, and -100000 are -1.000.
  EXPECT_EQ(ATRBAR_CursorText(12345678, -100000), " 123.457   -1.000");
}

TEST(StatusLine, NoTextClearsAndLongTextsAreCutAtACharacter) {
  SBAR_SetText("abc");
  EXPECT_EQ(SBAR_GetText(), "abc");
  SBAR_SetText(nullptr);
  EXPECT_EQ(SBAR_GetText(), "");
  // 1022 single bytes and one two-byte character make 1024, but only 1023 fit before the
  // terminator. Cutting there would leave half a character, so the whole character is dropped and
  // 1022 bytes remain.
  std::string longText(1022, 'x');
  longText += plat::ToSjis("あ");  // bytes 1022-1023 would need the terminator's place
  SBAR_SetText(longText.c_str());
  EXPECT_EQ(SBAR_GetText(), std::string(1022, 'x'));
  SBAR_Printf("%s %d", "n", 5);
  EXPECT_EQ(SBAR_GetText(), "n 5");
}

TEST(StatusLine, ProgressRuns) {
  auto squares = [](const char* one, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += plat::ToSjis(one);
    // The status text is compared byte for byte in Shift-JIS, so the squares are converted before
    // they are joined.
    return s;
  };
  // The last count shown is the process's: an earlier test may have left 0.
  SBAR_ShowProgress("", 1, 20);
  SBAR_ShowProgress("L", 0, 20);
  EXPECT_EQ(SBAR_GetText(), "L" + squares("□", 20));
  SBAR_ShowProgress("L", 20, 20);
  EXPECT_EQ(SBAR_GetText(), "L" + squares("■", 20));
  // The label is not compared. Count 20 is already shown, so the text keeps its old L.
  SBAR_ShowProgress("other", 20, 20);
  EXPECT_EQ(SBAR_GetText(), "L" + squares("■", 20)) << "the same count shows nothing new";
  // A count of 3 out of 20 gives 3 filled and 17 empty squares.
  SBAR_ShowProgress("M", 3, 20);
  EXPECT_EQ(SBAR_GetText(), "M" + squares("■", 3) + squares("□", 17));
}

TEST(ViewTexts, GatedTipsAndTheTopLineNeedTheSwitch) {
  WPSHandle store = WPS_OpenInMemory(4u << 20);
  DDMContext* ctx = DDM_Open(store);
  ASSERT_EQ(ENV_Initialize(ctx), 1);
  ENV_Of(DDM_SessionContext())->netNameGamenDisp = 0;
  const plat::Rect r{1, 2, 3, 4};
  // With the switch off, the rectangle comes back unchanged whether the first argument is 0 or 1.
  EXPECT_EQ(VIEW_DrawTipText(0, "tip", r, 1), r);
  EXPECT_EQ(VIEW_DrawTipText(1, "tip", r, 1), r);
  EXPECT_EQ(VIEW_DrawTopLine(1, "net"), 0);
  ENV_Of(DDM_SessionContext())->netNameGamenDisp = 1;
  // The same call returned 0 above, so only the switch makes the difference.
  EXPECT_EQ(VIEW_DrawTopLine(1, "net"), 1);
  DDM_Close(ctx);
  WPS_Close(store);
}

}  // namespace
