/*
 * Feeds mouse, timer and character events to the view's input handlers and checks which answers
 * reach the waiting command. Each test scripts a command by number, starts it from the menu, waits
 * for its request and then calls the handlers directly; the command's answers are recorded and
 * read back. A recorder stands in for the window, so pointer holding, XOR drawing and the popup
 * timer become counts and lists. Commands run on their own thread, so the checks pump events until
 * an answer has arrived. The later tests hold a command busy to see what happens to input given
 * meanwhile.
 */
#include "editor/shell/view_input.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "editor/shell/din_request.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/view_area.h"
#include "platform/msgbox.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::ScriptedCommand;
using tolva::test::TestCommands;

// Numbers 40 to 44 share one function; what each does comes from the script configured under its
// number. The row with -1 ends the table.
constexpr FuncTblRec kTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {40, 40, tolva::test::TestCommand, 8, "a"},
    {41, 41, tolva::test::TestCommand, 8, "b"},
    {42, 42, tolva::test::TestCommand, 8, "c"},
    {43, 43, tolva::test::TestCommand, 8, "d"},
    {44, 44, tolva::test::TestCommand, 8, "e"},
    {-1, 0, nullptr, 0, nullptr},
};

// Records what the input code asks of the window and draws nothing. Clearing over plays a floating
// window that covers the view at the pointer.
struct InputRecorder : ViewInputOps {
  bool over = true;
  std::vector<bool> holds;
  int crossHairs = 0, rubbers = 0;
  std::vector<int> timers;
  int popups = 0;
  bool PointOverView(int, int) override { return over; }
  void HoldPointer(bool hold) override { holds.push_back(hold); }
  void XorCrossHair(int, int) override { ++crossHairs; }
  void XorRubber(const std::vector<RubberStroke>&) override { ++rubbers; }
  void StartPopupTimer(int ms) override { timers.push_back(ms); }
  void ShowPopupMenu(int, int) override { ++popups; }
  void ShowCursorXY(int32_t, int32_t) override {}
};

// A 1000 x 500 view of 1000 units per pixel whose top-left is the origin.
struct ViewInput : ::testing::Test {
  ViewWndState st{};
  InputRecorder ops;
  tolva::test::UiStandIn ui;
  void SetUp() override {
    st.unitsPerPixel = st.unitsPerPixelY = 1000;
    st.clientWidth = 1000;
    st.clientHeight = 500;
    st.x2 = 1000000;
    st.y2 = -500000;
    VIEW_EnvSetZoom(1.0);
    // The centre and zoom kept in the environment are set to agree with the edges above: 0 to
    // 1000000 has its middle at 500000, and 0 to -500000 at -250000. Pixel (10, 20) is then design
    // point (10000, -20000).
    VIEW_EnvSetCenter(500000, -250000);
    VIEW_SetState(&st);
    VIEW_SetInputOps(&ops);
    TestCommands::Reset();
  }
  // The command thread is stopped first, while the recorder and the state it may still reach are
  // registered.
  void TearDown() override {
    ui.Stop();
    VIEW_SetInputOps(nullptr);
    VIEW_SetState(nullptr);
  }
  // Returns with command 40 waiting on a request of the given type, so that a click made next has
  // something to answer. close_reply is the command's reply when it is asked whether it may close:
  // 0 refuses.
  void Run(int type, int close_reply = 1) {
    ScriptedCommand script;
    script.type = type;
    script.prompt = 9;
    script.closeReply = close_reply;
    TestCommands::Configure(40, script);
    ui.Start(kTable);
    ui.MenuRaw(40);
    ASSERT_NE(ui.WaitFor(type, 9), nullptr);
  }
  void Left(int x = 10, int y = 20) {
    VIEW_OnLButtonDown(x, y);
    VIEW_OnLButtonUp(x, y);
  }
  void Right(bool shift = false) {
    VIEW_OnRButtonDown(0, 0);
    VIEW_OnRButtonUp(0, 0, shift);
  }
  // The answered calls the command got, waiting for n of them.
  std::vector<int> Kinds(size_t n) {
    // Gives up after 3 seconds and returns what has arrived, so a missing answer fails the
    // comparison instead of hanging the test. Because the whole list is returned, an answer too
    // many also fails it.
    tolva::test::PumpEventsUntil([&] { return TestCommands::KindsSeenBy(40).size() >= n; }, 3000);
    return TestCommands::KindsSeenBy(40);
  }
};

TEST_F(ViewInput, BothButtonsFinishWithoutAPoint) {
  Run(DIN_REQ_POINT);
  VIEW_OnRButtonDown(0, 0);
  VIEW_OnLButtonDown(10, 20);
  // Nothing may be answered yet. The finish is sent when the second button goes up, and the left
  // press made during the chord adds no item.
  VIEW_OnLButtonUp(10, 20);  // the right button is still held: nothing
  VIEW_OnRButtonUp(0, 0, false);
  EXPECT_EQ(Kinds(1), std::vector<int>{DIN_ANS_FINISH});
  EXPECT_EQ(TestCommands::SeenBy(40).back().items, 0);
}

TEST_F(ViewInput, RightClickGoesBackOrDropsTheLastPoint) {
  Run(DIN_REQ_TWO_POINTS);
  DinRequest* req = DIN_TopRequest();
  Left();
  EXPECT_EQ(DIN_GetItemCount(req), 1);
  // With a point already entered, a right click takes that point away and stays inside the
  // request. Only the next one, with no point left, is passed to the command as a step back.
  Right();
  EXPECT_EQ(DIN_GetItemCount(req), 0) << "one point back without leaving the command";
  EXPECT_TRUE(TestCommands::KindsSeenBy(40).empty());
  Right();
  EXPECT_EQ(Kinds(1), std::vector<int>{DIN_ANS_BACK});
}

TEST_F(ViewInput, ShiftRightClickFinishes) {
  Run(DIN_REQ_POINT);
  Right(true);
  EXPECT_EQ(Kinds(1), std::vector<int>{DIN_ANS_FINISH});
}

TEST_F(ViewInput, ALongRightPressAsksToCloseAndARefusalGivesAClick) {
  Run(DIN_REQ_POINT, /*close_reply=*/0);
  VIEW_OnRButtonDown(0, 0);
  ASSERT_EQ(ops.timers, std::vector<int>{250}) << "a delay of 0 arms 250 ms";
  // The recorder merely notes the delay, so the test fires the timer itself to make the press a
  // long one.
  VIEW_OnPopupTimer();
  VIEW_OnRButtonUp(0, 0, false);
  EXPECT_EQ(ops.popups, 0);
  const auto kinds = Kinds(2);
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(kinds[0], DIN_ANS_CLOSE);
  EXPECT_EQ(kinds[1], DIN_ANS_BACK) << "handled as a short click";
}

TEST_F(ViewInput, ALongRightPressThatMayCloseShowsThePopupMenu) {
  Run(DIN_REQ_POINT, 1);
  VIEW_OnRButtonDown(0, 0);
  VIEW_OnPopupTimer();
  VIEW_OnRButtonUp(0, 0, false);
  EXPECT_EQ(ops.popups, 1);
}

TEST_F(ViewInput, MultiPointRequestsAnswerOnTheirLastReleaseAndClicksAnswerOneAndTwo) {
  struct Case {
    int id, type, points;
  } cases[] = {{40, DIN_REQ_POINT, 1}, {41, DIN_REQ_TWO_POINTS, 2}, {42, DIN_REQ_BOX, 2},
               {43, DIN_REQ_THREE_POINTS, 3}};
  for (const Case& c : cases) {
    ScriptedCommand script;
    script.type = c.type;
    script.prompt = 9;
    // All scripts are in place before the engine starts, since one engine run serves every case
    // below.
    TestCommands::Configure(c.id, script);
  }
  ScriptedCommand click;
  click.type = DIN_REQ_CLICK;
  click.prompt = 9;
  TestCommands::Configure(44, click);
  ui.Start(kTable);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_NE(ui.WaitFor(DIN_REQ_NONE, 1), nullptr);
    ui.MenuRaw(c.id);
    ASSERT_NE(ui.WaitFor(c.type, 9), nullptr);
    // Gives all points but the last. For three points the clicks are at pixels 10 and 20, and the
    // final one at 100 is the one that answers.
    for (int i = 1; i < c.points; ++i) {
      Left(10 * i, 20);
      EXPECT_TRUE(TestCommands::KindsSeenBy(c.id).empty()) << i;
    }
    Left(100, 20);
    tolva::test::PumpEventsUntil([&] { return !TestCommands::KindsSeenBy(c.id).empty(); }, 3000);
    EXPECT_EQ(TestCommands::KindsSeenBy(c.id), std::vector<int>{DIN_ANS_INPUT});
    EXPECT_EQ(TestCommands::SeenBy(c.id).back().items, c.points);
  }
  ASSERT_NE(ui.WaitFor(DIN_REQ_NONE, 1), nullptr);
  ui.MenuRaw(44);
  ASSERT_NE(ui.WaitFor(DIN_REQ_CLICK, 9), nullptr);
  Left();
  tolva::test::PumpEventsUntil([&] { return TestCommands::KindsSeenBy(44).size() >= 1; }, 3000);
  // The command has to be back at the root before the menu can start it again. Answers add up per
  // command number, so the second run's answer follows the first in the list.
  ASSERT_NE(ui.WaitFor(DIN_REQ_NONE, 1), nullptr);
  ui.MenuRaw(44);
  ASSERT_NE(ui.WaitFor(DIN_REQ_CLICK, 9), nullptr);
  Right();
  tolva::test::PumpEventsUntil([&] { return TestCommands::KindsSeenBy(44).size() >= 2; }, 3000);
  EXPECT_EQ(TestCommands::KindsSeenBy(44), (std::vector<int>{DIN_ANS_CLICK, DIN_ANS_RCLICK}));
  EXPECT_EQ(TestCommands::SeenBy(44).back().items, 0);
}

TEST_F(ViewInput, APressOutsideTheWorkAreaOnlyBeeps) {
  st.x1 = 149995000;
  st.x2 = st.x1 + 1000000;
  // Moves the centre with the edges, as the two are kept separately.
  VIEW_EnvSetCenter(st.x1 + 500000, -250000);
  Run(DIN_REQ_POINT);
  Left(10, 20);  // 150,005,000
  ASSERT_FALSE(tolva::test::Beeps().empty());
  EXPECT_EQ(tolva::test::Beeps().back(), plat::MB_ICONHAND);
  EXPECT_EQ(DIN_GetItemCount(DIN_TopRequest()), 0);
  EXPECT_TRUE(TestCommands::KindsSeenBy(40).empty());
  Left(1, 20);  // 149,996,000: inside
  EXPECT_EQ(Kinds(1), std::vector<int>{DIN_ANS_INPUT});
  EXPECT_EQ(TestCommands::SeenBy(40).back().x, 149996000);
}

TEST_F(ViewInput, AFloatingWindowOverTheViewReleasesThePointer) {
  Run(DIN_REQ_POINT);
  VIEW_OnMouseMove(10, 10);
  EXPECT_EQ(st.pointerHeld, 1);
  EXPECT_EQ(st.crossHairShown, 1);
  EXPECT_EQ(st.rubberBandShown, 1);
  ops.over = false;
  // Losing the view has to undo everything the first move did: the hold is given up, and the
  // cross-hair and rubber band are drawn once more in XOR, which erases them.
  VIEW_OnMouseMove(11, 10);
  EXPECT_EQ(st.pointerHeld, 0);
  EXPECT_EQ(st.crossHairShown, 0);
  EXPECT_EQ(st.rubberBandShown, 0);
  EXPECT_EQ(ops.holds, (std::vector<bool>{true, false}));
  EXPECT_EQ(ops.crossHairs % 2, 0) << "every cross-hair drawn was removed";
  ops.over = true;
  VIEW_OnMouseMove(12, 10);
  EXPECT_EQ(st.pointerHeld, 1) << "moving back holds it again";
}

// Clicks given while the command works on the answer before: kept, then
// answered in order once it waits again (as the view does on the message).
struct KeptInput : ViewInput {
  // Both are atomic because the command thread spins on hold and counts answered while the test
  // thread clears the one and reads the other.
  std::atomic<bool> hold{true};
  std::atomic<int> answered{0};
  // repeat decides whether the command asks for another point after an answer or ends with it.
  void Start(int func_no, bool repeat) {
    ScriptedCommand script;
    script.type = DIN_REQ_POINT;
    script.prompt = 9;
    script.repeat = repeat;
    // The first answer keeps the command busy until the test lets it go.
    script.onAnswer = [this](const FuncTblRec*, DinRequest*) {
      if (answered++ == 0)
        while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    TestCommands::Configure(func_no, script);
  }
  // Looks through all recorded posts, so it stays true once the message has been posted.
  bool KeptPosted() {
    for (const auto& c : ui.Calls(tolva::test::PortCall::kPostView))
      if (c.a == DIN_MSG_KEPT_INPUT) return true;
    return false;
  }
};

TEST_F(KeptInput, ClicksWhileTheCommandWorksAreAnsweredInOrderWhenItWaits) {
  Start(40, true);
  ui.Start(kTable);
  ui.MenuRaw(40);
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
  Left(10, 20);
  // The clicks below must fall while the first answer is being worked on, so wait until the
  // command has taken it.
  tolva::test::PumpEventsUntil([&] { return answered.load() == 1; }, 3000);
  Left(30, 20);
  Left(50, 20);
  EXPECT_EQ(DIN_KeptInputCount(), 2);
  EXPECT_TRUE(TestCommands::KindsSeenBy(40).empty());
  hold = false;
  tolva::test::PumpEventsUntil(
      [&] {
        // There is no window to receive the message, so the predicate does the view's part and
        // hands over kept input on each pass.
        if (KeptPosted()) VIEW_HandKeptInput();
        return TestCommands::KindsSeenBy(40).size() >= 3;
      },
      3000);
  const auto seen = TestCommands::SeenBy(40);
  ASSERT_EQ(seen.size(), 4u);  // the start and three answers
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].kind, DIN_ANS_INPUT) << i;
    // The clicks at pixels 10, 30 and 50 are 10000, 30000 and 50000 units: 20000 * i - 10000 for i
    // = 1, 2, 3. A swapped order fails here.
    EXPECT_EQ(seen[i].x, static_cast<int>(20000 * i - 10000)) << i;
  }
  EXPECT_EQ(DIN_KeptInputCount(), 0);
}

TEST_F(KeptInput, InputKeptForACommandDiesWithItAndNeverReachesTheNext) {
  Start(40, false);
  ScriptedCommand next;
  next.type = DIN_REQ_POINT;
  next.prompt = 9;
  TestCommands::Configure(41, next);
  ui.Start(kTable);
  ui.MenuRaw(40);
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
  Left(10, 20);  // ends the command once it is let go
  tolva::test::PumpEventsUntil([&] { return answered.load() == 1; }, 3000);
  Left(30, 20);
  // A typed character is kept in the same queue as the click.
  VIEW_OnChar('y');
  EXPECT_EQ(DIN_KeptInputCount(), 2);
  hold = false;
  ASSERT_NE(ui.WaitFor(DIN_REQ_NONE, 1), nullptr);
  EXPECT_EQ(DIN_KeptInputCount(), 0);
  ui.MenuRaw(41);
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
  VIEW_HandKeptInput();
  // A predicate that stays false pumps for the full 100 ms, giving a stray answer time to show up.
  tolva::test::PumpEventsUntil([] { return false; }, 100);
  EXPECT_TRUE(TestCommands::KindsSeenBy(41).empty());
  EXPECT_EQ(TestCommands::KindsSeenBy(40), std::vector<int>{DIN_ANS_INPUT});
}

}  // namespace
