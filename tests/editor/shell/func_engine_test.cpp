// The command engine end to end: the command thread runs a small table of
// scripted commands and the UI stand-in answers as the user and the main
// window's router would.
#include "editor/shell/func_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_internal.h"
#include "platform/sjis.h"
#include "platform/sync.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::ScriptedCommand;
using tolva::test::MsgBoxScript;
using tolva::test::PortCall;
using tolva::test::Seen;
using tolva::test::TestCommand;
using tolva::test::TestCommands;
using tolva::test::UiStandIn;

// Menu ids of the test table.
enum : int {
  kRelBase = 500,  // level 15, function 3
  kPan = 501,      // level 15, function 10
  kZoom = 502,     // level 15
  kTable = 510,    // level 10
  kEditA = 520,    // level 8
  kEditB = 521,    // level 8
  kViaFirst = 522, // level 8, function 727 on two rows
  kDialog = 523,   // level 8, run by the UI thread: no handler
  kViaSecond = 524,
  kInstant = 525,  // level 8, finishes within its start call
};

// The first three rows are copied from the engine's own table, so its built-in entries stay in
// front of the test commands. Order also matters for function 727: a lookup by number finds the
// kViaFirst row, even when the command was started from kViaSecond. The row with menu id -1 ends
// the table.
const FuncTblRec kTable_[] = {
    FuncTbl[0],
    FuncTbl[1],
    FuncTbl[2],
    {kRelBase, 3, TestCommand, 15, "相対値ベース座標"},
    {kPan, 10, TestCommand, 15, "パン"},
    {kZoom, 20, TestCommand, 15, "ズームアップ"},
    {kTable, 30, TestCommand, 10, "ラッツ表示切り替え"},
    {kEditA, 40, TestCommand, 8, "Ｃ追加"},
    {kEditB, 41, TestCommand, 8, "Ｃ移動"},
    {kViaFirst, 727, TestCommand, 8, "信号VIA変更"},
    {kDialog, 4, nullptr, 8, "ＰＣＢ情報"},
    {kViaSecond, 727, TestCommand, 8, "信号VIA変更"},
    {kInstant, 60, TestCommand, 8, "圧縮"},
    {-1, 0, nullptr, 0, nullptr},
};

// The request each command waits on first (prompt, type).
struct Asks {
  int type, prompt;
};
constexpr Asks kAskA{DIN_REQ_POINT, 9};
constexpr Asks kAskB{DIN_REQ_TWO_POINTS, 19};
constexpr Asks kAskZoom{DIN_REQ_BOX, 30};
constexpr Asks kAskPan{DIN_REQ_POINT, 10};
constexpr Asks kAskTable{DIN_REQ_CLICK, 8};
constexpr Asks kAskVia{DIN_REQ_POINT, 98};
constexpr Asks kAskRel{DIN_REQ_POINT, 63};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorded calls and scripts are static, so they are cleared first; otherwise a test would
    // see the calls of the one before it.
    TestCommands::Reset();
    TestCommands::Configure(40, Script(kAskA));
    TestCommands::Configure(41, Script(kAskB));
    TestCommands::Configure(20, Script(kAskZoom));
    TestCommands::Configure(10, Script(kAskPan));
    TestCommands::Configure(30, Script(kAskTable));
    TestCommands::Configure(727, Script(kAskVia));
    TestCommands::Configure(3, Script(kAskRel));
    ScriptedCommand instant;
    // This script asks for nothing, so the command is over before the root could notice a nested
    // wait.
    instant.finishAtStart = true;
    TestCommands::Configure(60, instant);
  }
  static ScriptedCommand Script(Asks a) {
    ScriptedCommand s;
    s.type = a.type;
    s.prompt = a.prompt;
    return s;
  }
  // Separate from SetUp, so a test can replace a script or set an engine switch before the command
  // thread begins.
  void Start() { ui_.Start(kTable_); }
  DinRequest* WaitFor(Asks a) { return ui_.WaitFor(a.type, a.prompt); }
  // The root's request has no input type and shows prompt 1. Its return tells a test that the
  // command has ended and its requests are closed.
  DinRequest* WaitRoot() { return ui_.WaitFor(DIN_REQ_NONE, 1); }
  // Starts a command through the command thread's menu selection and waits for its first request.
  void Run(int menu_id, Asks a) {
    ui_.MenuRaw(menu_id);
    // The assertion ends only this helper, so a test that goes on after it may report further
    // failures from the same cause.
    ASSERT_NE(WaitFor(a), nullptr);
  }
  UiStandIn ui_;
};

TEST_F(EngineTest, LoopStartsTheRootWhichWaitsForAMenuCommand) {
  Start();
  DinRequest* root = DIN_TopRequest();
  ASSERT_NE(root, nullptr);
  // Two numbers are in play at the root: the current command is the root itself, while the waiting
  // request belongs to the menu selection, which receives the menu answers.
  EXPECT_EQ(DIN_GetFuncNo(root), FUNC_NO_MENU_SELECT);
  EXPECT_EQ(DIN_GetType(root), DIN_REQ_NONE);
  EXPECT_EQ(FUNC_StackDepth(), 1);
  EXPECT_EQ(FUNC_GetCurrent()->funcNo, FUNC_NO_ROOT);
  EXPECT_EQ(ui_.LastStatus(), std::string(DIN_GetMessage(1)));
  EXPECT_TRUE(ui_.Calls(PortCall::kPostView).empty()) << "a type-0 request posts nothing";
  EXPECT_FALSE(ui_.Calls(PortCall::kRefreshPointer).empty());
}

TEST_F(EngineTest, CommandGetsItsStartCallThenTheAnsweredPoint) {
  Start();
  Run(kEditA, kAskA);
  auto post = ui_.LastPost();
  ASSERT_TRUE(post);
  EXPECT_EQ(post->a, DIN_MSG_POINTS);
  EXPECT_EQ(post->p, nullptr) << "point messages carry no buffer";
  EXPECT_EQ(FUNC_GetOwnerWindow(FUNC_GetCurrent()), ui_.MainWindow());
  EXPECT_EQ(FUNC_GetViewWindow(FUNC_GetCurrent()), ui_.ViewWindow());
  ui_.Points({{1000, -2000, 2}});
  ASSERT_NE(WaitRoot(), nullptr);
  std::vector<Seen> seen = TestCommands::SeenBy(40);
  // The handler is called twice. The start call has flag 0 and still carries the menu answer with
  // its menu id; the second has flag 1 and the point that was entered.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].flag, 0);
  EXPECT_EQ(seen[0].kind, DIN_ANS_MENU);
  EXPECT_EQ(seen[0].value, kEditA);
  EXPECT_EQ(seen[1].flag, 1);
  EXPECT_EQ(seen[1].kind, DIN_ANS_INPUT);
  EXPECT_EQ(seen[1].items, 1);
  EXPECT_EQ(std::make_pair(seen[1].x, seen[1].y), std::make_pair(1000, -2000));
  EXPECT_EQ(FUNC_StackDepth(), 1);
  EXPECT_EQ(ui_.Calls(PortCall::kMainMessage).back().a, 1029) << "a level-8 command's end";
}

// Replacement of a running level-8 command, through the command thread's menu
// selection and through the main window's router.
class ReplaceTest : public EngineTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Chooses kEditB while kEditA waits; true when it was forwarded.
  void ChooseB() {
    // With the parameter true the choice goes through the router on the test's own thread; with
    // false it is an answer that the command thread works through by itself.
    if (GetParam()) {
      ui_.ChooseMenu(kEditB);
    } else {
      ui_.MenuRaw(kEditB);
    }
  }
  // The kinds the running command sees: through the menu selection it first
  // gets the menu answer itself and passes it on.
  std::vector<int> WithMenuFirst(std::vector<int> kinds) {
    if (!GetParam()) kinds.insert(kinds.begin(), DIN_ANS_MENU);
    return kinds;
  }
};

// Replacement takes two steps: the running command is first asked whether it may close, and only
// after it agrees is it terminated. The new command then sits directly on the root, which gives a
// depth of 2.
TEST_P(ReplaceTest, RunningCommandThatAgreesIsClosedThenTerminated) {
  Start();
  Run(kEditA, kAskA);
  ChooseB();
  ASSERT_NE(WaitFor(kAskB), nullptr);
  EXPECT_EQ(TestCommands::KindsSeenBy(40), WithMenuFirst({DIN_ANS_CLOSE, DIN_ANS_TERMINATE}));
  std::vector<Seen> b = TestCommands::SeenBy(41);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].flag, 0);
  EXPECT_EQ(FUNC_StackDepth(), 2);
  EXPECT_EQ(FUNC_GetCurrent()->menuId, kEditB);
  if (GetParam()) {
    // Index 0 is the start call, so index 1 is the close request. This holds only for the router,
    // since the other way puts the menu answer at index 1.
    EXPECT_EQ(TestCommands::SeenBy(40)[1].thread, std::this_thread::get_id())
        << "the router closes on the UI thread";
  }
}

TEST_P(ReplaceTest, RunningCommandThatRefusesStaysAndTheNewOneDoesNotStart) {
  ScriptedCommand a = Script(kAskA);
  // A reply of 0 to the close request means that the command wants to stay.
  a.closeReply = 0;
  TestCommands::Configure(40, a);
  Start();
  Run(kEditA, kAskA);
  ChooseB();
  ASSERT_NE(WaitFor(kAskA), nullptr);
  EXPECT_EQ(TestCommands::KindsSeenBy(40), WithMenuFirst({DIN_ANS_CLOSE}));
  EXPECT_TRUE(TestCommands::SeenBy(41).empty());
  EXPECT_EQ(FUNC_GetCurrent()->menuId, kEditA);
  // The close request borrows the answer kind of the waiting request. Through the router nothing
  // had been answered, so it returns to 0; through the menu selection the menu answer was already
  // there and comes back.
  EXPECT_EQ(DIN_GetAnswerKind(DIN_TopRequest()), GetParam() ? 0 : DIN_ANS_MENU)
      << "the answer kind is put back after the close request";
  EXPECT_EQ(tolva::test::Beeps(), (std::vector<unsigned>{plat::MB_ICONHAND})) << "the refusal is heard";
}

// Runs the tests of ReplaceTest twice, first with false for the menu selection and then with true
// for the router.
INSTANTIATE_TEST_SUITE_P(ThroughMenuSelectionAndRouter, ReplaceTest, ::testing::Bool());

// The running table command has level 10 and the chosen edit has level 8, so the edit is turned
// down without the running command being asked to close.
TEST_F(EngineTest, HigherRunningLevelRefusesWithMessage1029) {
  Start();
  Run(kTable, kAskTable);
  ui_.ClearCalls();
  ui_.MenuRaw(kEditA);
  ASSERT_NE(WaitFor(kAskTable), nullptr);
  auto msgs = ui_.Calls(PortCall::kMainMessage);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].a, 1029);
  EXPECT_TRUE(TestCommands::SeenBy(40).empty());
  int running = 0;
  // The router gives the same refusal: it returns 0, names the running command's menu id and adds
  // a second message.
  EXPECT_EQ(ui_.ChooseMenu(kEditA, &running), 0);
  EXPECT_EQ(running, kTable);
  EXPECT_EQ(ui_.Calls(PortCall::kMainMessage).size(), 2u);
  EXPECT_EQ(TestCommands::KindsSeenBy(30), (std::vector<int>{DIN_ANS_MENU})) << "it only passed the menu on";
}

TEST_F(EngineTest, SameCommandBeepsAndTheRouterDoesNotForwardIt) {
  Start();
  Run(kEditA, kAskA);
  ui_.MenuRaw(kEditA);
  ASSERT_NE(WaitFor(kAskA), nullptr);
  ASSERT_EQ(tolva::test::Beeps().size(), 1u);
  EXPECT_EQ(tolva::test::Beeps()[0], plat::MB_ICONHAND);
  int running = 0;
  EXPECT_EQ(ui_.ChooseMenu(kEditA, &running), 0);
  // The value -1 sets this case apart from a refusal by level, where the id of the running command
  // is reported.
  EXPECT_EQ(running, -1);
  EXPECT_TRUE(ui_.IsWaitingFor(kAskA.type, kAskA.prompt)) << "nothing was answered";
  EXPECT_EQ(TestCommands::KindsSeenBy(40), (std::vector<int>{DIN_ANS_MENU})) << "handed to the menu selection";
}

TEST_F(EngineTest, ViewCommandNestsAndHandsBackWithTheRubberBandRedrawn) {
  Start();
  Run(kEditA, kAskA);
  // The pointer is kept to show that the edit gets this very request back after the zoom and not a
  // new one with the same prompt.
  DinRequest* a_req = DIN_TopRequest();
  Run(kZoom, kAskZoom);
  // Root, edit and zoom: a level-15 command is stacked on top of the edit and does not replace it.
  EXPECT_EQ(FUNC_StackDepth(), 3);
  EXPECT_EQ(TestCommands::KindsSeenBy(40), (std::vector<int>{DIN_ANS_MENU})) << "A only passed the menu on";
  ui_.ClearCalls();
  ui_.Box({0, 0}, {500, 500});
  ASSERT_EQ(WaitFor(kAskA), a_req);
  EXPECT_EQ(FUNC_GetCurrent()->menuId, kEditA);
  bool redrawn = false;
  // The feedback call has to name the edit's own request, since the zoom's request was on top just
  // before.
  for (const PortCall& c : ui_.Calls(PortCall::kFeedback))
    if (c.a == 1 && c.p == a_req) redrawn = true;
  EXPECT_TRUE(redrawn) << "A's cross-hair and rubber band are shown again";
  ui_.Points({{7, 8}});
  ASSERT_NE(WaitRoot(), nullptr);
  EXPECT_EQ(TestCommands::SeenBy(40).back().x, 7);
}

TEST_F(EngineTest, TwoViewCommandsNest) {
  Start();
  Run(kEditA, kAskA);
  Run(kZoom, kAskZoom);
  Run(kPan, kAskPan);
  // Root, edit, zoom and pan. The second view command nests on the first one as well.
  EXPECT_EQ(FUNC_StackDepth(), 4);
  EXPECT_TRUE(TestCommands::KindsSeenBy(20) == std::vector<int>{DIN_ANS_MENU});
  int running = 0;
  // The call reports success although termination was asked for, and the id it gives back is that
  // of the view command on top.
  EXPECT_EQ(ui_.CloseCurrent(true, &running), 1) << "view commands are not closed";
  EXPECT_EQ(running, kPan);
}

TEST_F(EngineTest, MenuIdZeroIsRefusedWhileACommandRunsAndIgnoredAtTheRoot) {
  Start();
  // At the root, id 0 leaves the stack as it was and sends no message. While an edit runs, the
  // same id is refused with message 1029.
  ui_.MenuRaw(0);
  ASSERT_NE(WaitRoot(), nullptr);
  EXPECT_EQ(FUNC_StackDepth(), 1) << "the root never begins twice";
  EXPECT_EQ(DIN_StackCount(), 1);
  EXPECT_TRUE(ui_.Calls(PortCall::kMainMessage).empty());
  Run(kEditA, kAskA);
  ui_.MenuRaw(0);
  ASSERT_NE(WaitFor(kAskA), nullptr);
  EXPECT_EQ(ui_.Calls(PortCall::kMainMessage).back().a, 1029);
  int running = 0;
  EXPECT_EQ(ui_.ChooseMenu(0, &running), 0);
}

TEST_F(EngineTest, CloseCurrentAsksTerminatesAndNeverClosesTheRoot) {
  Start();
  int running = 0;
  // With only the root on the stack there is nothing to close, so the result is 0 even though
  // termination is asked for.
  EXPECT_EQ(ui_.CloseCurrent(true, &running), 0);
  EXPECT_EQ(FUNC_StackDepth(), 1);
  Run(kEditA, kAskA);
  // With false the command is only asked. It sees a close request and goes on running when it
  // agrees.
  EXPECT_EQ(ui_.CloseCurrent(false, &running), 1);
  EXPECT_EQ(running, kEditA);
  EXPECT_EQ(FUNC_GetCurrent()->menuId, kEditA) << "asked only";
  EXPECT_EQ(ui_.CloseCurrent(true, &running), 1);
  EXPECT_EQ(FUNC_StackDepth(), 1);
  // The first close comes from the call that only asked; the second close and the termination come
  // from the call that ended the command.
  EXPECT_EQ(TestCommands::KindsSeenBy(40), (std::vector<int>{DIN_ANS_CLOSE, DIN_ANS_CLOSE, DIN_ANS_TERMINATE}));
  ui_.MenuRaw(kEditB);  // the command thread still serves the root's request
  ASSERT_NE(WaitFor(kAskB), nullptr);
}

TEST_F(EngineTest, ScrollAnswerGoesToTheViewsScrollRoutine) {
  Start();
  Run(kEditA, kAskA);
  ui_.Answer(DIN_ANS_SCROLL, 0x00010002, nullptr);
  // The edit waits on the same request again, so a scroll does not use up the input it is waiting
  // for.
  ASSERT_NE(WaitFor(kAskA), nullptr);
  auto scrolls = ui_.Calls(PortCall::kScroll);
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_EQ(scrolls[0].a, 1);
  EXPECT_EQ(TestCommands::KindsSeenBy(40), std::vector<int>{}) << "the command never saw the scroll";
}

TEST_F(EngineTest, ValueRequestsAreAnsweredThroughTheirRecords) {
  // Pairs an input made by the user with the check of what the handler then reads from the
  // request's record.
  struct Case {
    int type;
    std::function<void(UiStandIn&)> answer;
    std::function<void(const Seen&)> check;
  } cases[] = {
      {DIN_REQ_INTEGER, [](UiStandIn& ui) { ui.Integer(-42); }, [](const Seen& s) { EXPECT_EQ(s.integer, -42); }},
      {DIN_REQ_REAL, [](UiStandIn& ui) { ui.Real(12.25); }, [](const Seen& s) { EXPECT_EQ(s.real, 12.25); }},
      {DIN_REQ_STRING, [](UiStandIn& ui) { ui.String("U1表"); },
       [](const Seen& s) { EXPECT_EQ(s.text, plat::ToSjis("U1表")); }},
      {DIN_REQ_ZAHYOU, [](UiStandIn& ui) { ui.Zahyou(3, -4); },
       [](const Seen& s) { EXPECT_EQ(std::make_pair(s.zx, s.zy), std::make_pair(3, -4)); }},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The script is replaced while the command thread waits at the root, so the next start of
    // function 40 already asks for the new type.
    TestCommands::Configure(40, Script({c.type, 32}));
    Run(kEditA, {c.type, 32});
    c.answer(ui_);
    ASSERT_NE(WaitRoot(), nullptr);
    c.check(TestCommands::SeenBy(40).back());
  }
}

TEST_F(EngineTest, PickAndClickAnswers) {
  struct PickRecord {
    char path[520];
  };
  ScriptedCommand pick = Script({DIN_REQ_PART_FILE, 47});
  // The record comes from the shared heap because the request takes it over and frees it when it
  // closes.
  pick.record = [] { return MemAlloc(nullptr, sizeof(PickRecord), "test"); };
  void* seen_record = nullptr;
  // The pointer is only compared with null later, as its block is gone once the request has been
  // closed.
  pick.onAnswer = [&seen_record](const FuncTblRec*, DinRequest* req) { seen_record = req->items; };
  TestCommands::Configure(40, pick);
  Start();
  Run(kEditA, {DIN_REQ_PART_FILE, 47});
  EXPECT_EQ(ui_.LastPost()->a, DIN_MSG_PART_FILE);
  // The picked name is written straight into the request's own record, so the answer needs no data
  // of its own.
  ui_.Pick([](void* rec) { std::strcpy(static_cast<PickRecord*>(rec)->path, "c:\\lib\\a.pts"); });
  ASSERT_NE(WaitRoot(), nullptr);
  ASSERT_NE(seen_record, nullptr);

  Run(kTable, kAskTable);
  EXPECT_EQ(DIN_TopRequest()->cursorKind, 3);
  EXPECT_EQ(ui_.Calls(PortCall::kCursorKind).back().a, 3);
  // The argument false stands for the right button, as the recorded kind shows.
  ui_.Click(false);
  ASSERT_NE(WaitRoot(), nullptr);
  EXPECT_EQ(TestCommands::SeenBy(30).back().kind, DIN_ANS_RCLICK);
  Run(kEditB, kAskB);
  // The two-point request has no points yet. The space key ends it with a finish answer, which
  // does not need them.
  ui_.Space();
  ASSERT_NE(WaitRoot(), nullptr);
  EXPECT_EQ(TestCommands::SeenBy(41).back().kind, DIN_ANS_FINISH);
}

// ---- FUNC_End ------------------------------------------------------------------

TEST_F(EngineTest, EndRunsItsStepsInOrder) {
  ENGENV_SetCursorJump(1);
  // The end of a command stores the pointer position for a later cursor jump. These two numbers
  // are looked for in the engine's settings at the end of the test.
  ui_.SetPointerInView(true, 321, 123);
  Start();
  Run(kEditA, kAskA);
  // One coordinate mode is switched on, so the reset has something to report.
  ENGENV_SetAbsZahyou(1);
  ui_.ClearCalls();
  ui_.Back();
  ASSERT_NE(WaitRoot(), nullptr);
  std::vector<PortCall::Kind> order;
  for (const PortCall& c : ui_.Calls()) {
    // These kinds also come from requests being shown and closed, at places that are not part of
    // the order under test, so they are left out.
    if (c.kind == PortCall::kStatus || c.kind == PortCall::kCursorKind || c.kind == PortCall::kFeedback ||
        c.kind == PortCall::kRefreshPointer || c.kind == PortCall::kPostView)
      continue;
    // Repeats that follow each other are folded into one entry, so the list compares the order of
    // the steps and not how often a step reports.
    if (order.empty() || order.back() != c.kind) order.push_back(c.kind);
  }
  // The design is flushed after the command has reset its own modes and before the engine deals
  // with the modes again. The message to the main window comes last.
  const std::vector<PortCall::Kind> expected = {
      PortCall::kZahyouMode,  // the command's own reset of its modes when it ends
      PortCall::kFlushDesign, PortCall::kZahyouMode, PortCall::kButtonBarKind, PortCall::kReleaseCursor,
      PortCall::kMarkCaptured, PortCall::kMainMessage};
  EXPECT_EQ(order, expected);
  int x, y;
  ENGENV_GetCsrJmpXY(&x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(321, 123));
  EXPECT_EQ(ENGENV_GetAbsZahyou(), 0);
}

// The engine switches off the absolute and the third mode after a command. Relative input survives
// only function 3, whose purpose would be lost if its end cleared the mode; the pan has the same
// level 15 and still loses it, so the level does not decide.
TEST_F(EngineTest, EndKeepsRelativeInputOnlyAfterTheRelativeBasePointCommand) {
  struct Case {
    int menuId, funcNo;
    Asks asks;
    int relAfter;
  } cases[] = {{kRelBase, 3, kAskRel, 1}, {kPan, 10, kAskPan, 0}, {kEditA, 40, kAskA, 0}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menuId);
    ScriptedCommand s = Script(c.asks);
    s.resetModes = false;   // only FUNC_End switches the modes off
    TestCommands::Configure(c.funcNo, s);
    Run(c.menuId, c.asks);
    // The modes are switched on while the command waits, so it is the command's end that has to
    // deal with them.
    ENGENV_SetAbsZahyou(1);
    ENGENV_SetRelZahyou(1);
    ENGENV_SetAssInZahyou(nullptr, 1);
    ui_.Back();
    ASSERT_NE(WaitRoot(), nullptr);
    EXPECT_EQ(ENGENV_GetRelZahyou(), c.relAfter);
    EXPECT_EQ(ENGENV_GetAbsZahyou(), 0);
    EXPECT_EQ(ENGENV_GetAssInZahyou(), 0);
  }
}

TEST_F(EngineTest, EndReportsMemoryTheCommandDidNotGiveBack) {
  ScriptedCommand leaky = Script(kAskA);
  leaky.leakBytes = 100;
  void* leaked = nullptr;
  // The script stores the address of the block here, so the test can free it after the report.
  leaky.leaked = &leaked;
  TestCommands::Configure(40, leaky);
  Start();
  Run(kEditA, kAskA);
  // The count is kept with the command's row, and it is this number that the report quotes when
  // the command ends.
  EXPECT_EQ(FUNC_GetAllocBytes(FUNC_GetCurrent()), 100);
  // The text is announced before the command ends, because the box comes up on the command thread
  // as soon as Back is handled.
  MsgBoxScript::Expect("この機能の中で、100バイトのメモリーリークが発生しています．");
  ui_.Back();
  ASSERT_NE(WaitRoot(), nullptr);
  auto boxes = ui_.Calls(PortCall::kMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "この機能の中で、100バイトのメモリーリークが発生しています．\nお手数をかけますが、行った操作をメモして"
            "至急販売店までご連絡下さい．");
  EXPECT_EQ(boxes[0].caption, "Ｃ追加");
  EXPECT_EQ(boxes[0].a, static_cast<int>(plat::MB_OK | plat::MB_ICONINFORMATION));
  EXPECT_EQ(boxes[0].p, ui_.ViewWindow());
  EXPECT_EQ(FUNC_StackDepth(), 1) << "the command ends normally after the report";
  MemFree(nullptr, leaked, "test");  // the leak was the command's, not the test's
}

TEST_F(EngineTest, CountedAllocationsBalance) {
  ScriptedCommand script = Script(kAskA);
  script.onAnswer = [](const FuncTblRec* row, DinRequest*) {
    void* a = FUNC_Alloc(row, 10);
    // The count follows the new size and is not added up: 10 bytes that become 30 are counted as
    // 30, not 40.
    void* b = FUNC_ReAlloc(row, a, 30);
    EXPECT_EQ(FUNC_GetAllocBytes(row), 30);
    // Makes the next allocation fail; the value -1 further down switches the failures off again.
    MemTestFailAfter(0);
    MsgBoxScript::Expect("メモリ(Heap)の再確保に失敗しました．");
    EXPECT_EQ(FUNC_ReAlloc(row, b, 1000), nullptr);
    MemTestFailAfter(-1);
    EXPECT_EQ(FUNC_GetAllocBytes(row), 30) << "a failed re-allocation changes nothing";
    // The failed re-allocation left the old block valid, so it is b that is freed, and the count
    // goes from 30 back to 0.
    EXPECT_EQ(FUNC_Free(row, b), 1);
    EXPECT_EQ(FUNC_GetAllocBytes(row), 0);
  };
  TestCommands::Configure(40, script);
  Start();
  Run(kEditA, kAskA);
  ui_.Points({{1, 1}});
  ASSERT_NE(WaitRoot(), nullptr);
  // A count other than 0 at the end would have brought up the leak box.
  EXPECT_TRUE(ui_.Calls(PortCall::kMessageBox).empty()) << "no leak reported";
}

// ---- Working fields per function number ----------------------------------------

TEST_F(EngineTest, CommandStartedThroughItsSecondRowFindsItsWorkBuffer) {
  ScriptedCommand via = Script(kAskVia);
  // The command has to wait again after the first point; otherwise it would end, and its work
  // buffer with it, before the test could look.
  via.repeat = true;
  TestCommands::Configure(727, via);
  Start();
  ui_.MenuRaw(kViaSecond);
  ASSERT_NE(WaitFor(kAskVia), nullptr);
  const FuncTblRec* second = FUNC_GetCurrent();
  ASSERT_EQ(second->menuId, kViaSecond);
  // The block is taken from the shared heap because the engine frees the work buffer when the
  // command ends.
  void* block = MemAlloc(nullptr, 8, "test");
  FUNC_SetWork(second, block);  // as the command keeps its state at its start
  ui_.Points({{1, 1}});
  ASSERT_NE(WaitFor(kAskVia), nullptr);
  // Answers are routed by number and reach the first row with it.
  EXPECT_EQ(TestCommands::SeenBy(727).back().work, block);
  // The window fields are shared by function number too: the command was started from the second
  // row, and the first row still gives its view window.
  EXPECT_EQ(FUNC_GetViewWindow(FUNC_FindById(kViaFirst)), ui_.ViewWindow());
  ui_.Back();
  ASSERT_NE(WaitRoot(), nullptr);
  EXPECT_EQ(FUNC_GetWork(second), nullptr) << "freed by the end";
}

// ---- Stray function numbers ------------------------------------------------------

TEST_F(EngineTest, StrayFunctionNumberEndsTheCommandWithAMessage) {
  // Gives the number the command hands on after its answer and whether it ignores the termination
  // that follows. In the third case the engine has to unwind the stack without the command's help.
  struct Case {
    int nextNo;
    bool ignoreTerminate;
  } cases[] = {{555, false}, {FUNC_NO_SHARED, false}, {555, true}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nextNo << (c.ignoreTerminate ? " ignoring 99" : ""));
    ScriptedCommand a = Script(kAskA);
    a.nextNo = c.nextNo;
    a.ignoreTerminate = c.ignoreTerminate;
    TestCommands::Configure(40, a);
    Run(kEditA, kAskA);
    ui_.ClearCalls();
    // The message names the stray number, so the text is built from the case: 555 gives "機能番号 555
    // …".
    MsgBoxScript::Expect("機能番号 " + std::to_string(c.nextNo) + " の処理が登録されていません．");
    ui_.Points({{1, 1}});
    ASSERT_NE(WaitRoot(), nullptr);
    EXPECT_EQ(FUNC_StackDepth(), 1);
    // Only the root's request is left, although the command did not close its own in the third
    // case.
    EXPECT_EQ(DIN_StackCount(), 1) << "the command's requests are closed";
    EXPECT_EQ(TestCommands::KindsSeenBy(40).back(), DIN_ANS_TERMINATE);
    auto boxes = ui_.Calls(PortCall::kMessageBox);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].caption, "Ｃ追加");
    // Clears the recorded calls for the next round. The script for function 40 is set again at the
    // top of the loop.
    TestCommands::Reset();
  }
}

TEST_F(EngineTest, MenuCommandWithoutAHandlerIsNotCalled) {
  Start();
  // The row of kDialog has function number 4 and no handler, which is why the message names 4 and
  // not the menu id.
  MsgBoxScript::Expect("機能番号 4 の処理が登録されていません．");
  ui_.MenuRaw(kDialog);
  ASSERT_NE(WaitRoot(), nullptr);
  EXPECT_EQ(FUNC_StackDepth(), 1);
  ui_.MenuRaw(12345);  // no row at all: ignored
  ASSERT_NE(WaitRoot(), nullptr);
  // Still one box, the one for the missing handler: an id without a row adds none.
  EXPECT_EQ(ui_.Calls(PortCall::kMessageBox).size(), 1u);
}

TEST_F(EngineTest, CommandThatFinishesInItsStartCallLeavesTheRootWaiting) {
  Start();
  ui_.MenuRaw(kInstant);
  ASSERT_NE(WaitRoot(), nullptr);
  EXPECT_EQ(FUNC_StackDepth(), 1);
  // One recorded call, the start call; the root is then waiting again without an answer in
  // between.
  EXPECT_EQ(TestCommands::SeenBy(60).size(), 1u);
}

// ---- Answers while the command thread works ---------------------------------------

TEST_F(EngineTest, AnswerWhileTheHandlerWorksIsKeptNotTurnedIntoACompletion) {
  // The two events let the test hold the handler in the middle of its work. Both are used for two
  // points in turn and are not reset by the test, so a wait has to consume the signal.
  plat::Event working(false, false), proceed(false, false);
  ScriptedCommand a = Script(kAskA);
  a.repeat = true;
  a.onAnswer = [&](const FuncTblRec*, DinRequest* req) {
    // Only completed input is held up. The menu answer later in the test has to pass through here
    // without waiting for proceed.
    if (DIN_GetAnswerKind(req) != DIN_ANS_INPUT) return;
    working.Set();
    // The wait is bounded, so a failure in the test does not leave the command thread stuck in the
    // handler.
    EXPECT_EQ(proceed.Wait(UiStandIn::kWatchdogMs), plat::kWaitObject0);
  };
  TestCommands::Configure(40, a);
  Start();
  Run(kEditA, kAskA);
  DinRequest* req = DIN_TopRequest();
  ui_.Points({{5, 5}});
  ASSERT_EQ(working.Wait(UiStandIn::kWatchdogMs), plat::kWaitObject0);
  // The view would not answer a busy request; an answer that arrives anyway
  // (a completion, then a menu command) must neither reach the busy request
  // nor be taken as a click at (0, 0) when the command waits again.
  EXPECT_TRUE(DIN_IsBusy(req));
  // The result 1 says that the answer was accepted, but it is put aside: the request keeps the
  // kind and the single point that the handler is working on.
  EXPECT_EQ(DIN_Answer(DIN_ANS_INPUT, 0, nullptr), 1);
  EXPECT_EQ(DIN_GetAnswerKind(req), DIN_ANS_INPUT);
  EXPECT_EQ(DIN_GetItemCount(req), 1);
  proceed.Set();
  ASSERT_NE(WaitFor(kAskA), nullptr);
  EXPECT_EQ(TestCommands::KindsSeenBy(40), (std::vector<int>{DIN_ANS_INPUT}))
      << "the kept completion found no points and was dropped";

  ui_.Points({{6, 6}});
  ASSERT_EQ(working.Wait(UiStandIn::kWatchdogMs), plat::kWaitObject0);
  EXPECT_EQ(DIN_Answer(DIN_ANS_MENU, kZoom, nullptr), 1);
  EXPECT_EQ(DIN_GetAnswerKind(req), DIN_ANS_INPUT) << "not written into the busy request";
  proceed.Set();
  ASSERT_NE(WaitFor(kAskZoom), nullptr) << "kept for the next wait, then the zoom nests";
  std::vector<Seen> seen = TestCommands::SeenBy(40);
  // Index 0 is the start call, index 1 the point (5, 5) and index 2 the point (6, 6). The dropped
  // completion has left no entry between them.
  EXPECT_EQ(seen[2].x, 6);
  EXPECT_EQ(seen.back().kind, DIN_ANS_MENU);
}

TEST_F(EngineTest, ValueMessageForAClosedRequestIsIgnored) {
  // Both commands ask for a string with the same prompt, so neither the type nor the prompt can
  // tell an old message from a new one.
  TestCommands::Configure(40, Script({DIN_REQ_STRING, 17}));
  TestCommands::Configure(41, Script({DIN_REQ_STRING, 17}));
  Start();
  Run(kEditA, {DIN_REQ_STRING, 17});
  // The post is copied because the next command will replace the last one.
  PortCall old_post = *ui_.LastPost();
  void* buffer = const_cast<void*>(old_post.p);
  // The message is matched to the waiting request by its number, its parameter and its buffer
  // together; a fitting one gives back the request it belongs to.
  EXPECT_EQ(DIN_CheckViewMessage(old_post.a, old_post.w, buffer), DIN_TopRequest());
  EXPECT_EQ(DIN_CheckViewMessage(DIN_MSG_INTEGER, old_post.w, buffer), nullptr) << "another type's message";
  ASSERT_EQ(ui_.ChooseMenu(kEditB), 1);  // closes A's request on this thread
  ASSERT_NE(WaitFor({DIN_REQ_STRING, 17}), nullptr);
  EXPECT_EQ(DIN_CheckViewMessage(old_post.a, old_post.w, buffer), nullptr)
      << "the old message must not reach the new request, even at a reused address";
  PortCall new_post = *ui_.LastPost();
  EXPECT_NE(DIN_CheckViewMessage(new_post.a, new_post.w, const_cast<void*>(new_post.p)), nullptr);
  ui_.String("OK");
  ASSERT_NE(WaitRoot(), nullptr);
  EXPECT_EQ(TestCommands::SeenBy(41).back().text, "OK");
}

// ---- The command stack on its own -------------------------------------------------

TEST(FuncStackTest, PushPopAndBeginLimits) {
  FUNC_ResetEngine();
  EXPECT_EQ(FUNC_Pop(nullptr), nullptr);
  EXPECT_EQ(FUNC_StackDepth(), 0);
  const FuncTblRec* row = &FuncTbl[1];
  for (int i = 0; i < 15; ++i) ASSERT_EQ(FUNC_Push(row), row);
  EXPECT_EQ(FUNC_Begin(row), 1);
  EXPECT_EQ(FUNC_Begin(row), 0) << "16 commands are stacked";
  EXPECT_EQ(FUNC_Push(row), nullptr);
  EXPECT_EQ(FUNC_StackDepth(), 16);
  // The row is the same in all places, so the pop returns it again as the command now on top.
  EXPECT_EQ(FUNC_Pop(nullptr), row);
  FUNC_ResetEngine();
  EXPECT_EQ(FUNC_End(row), 0) << "nothing to end";
  EXPECT_EQ(FUNC_StackDepth(), 0);
}

// The result has one bit for each mode that was on. Relative input was off, so it is missing from
// the result and from the reported changes, and a second reset finds nothing and returns 0.
TEST(FuncModesTest, ResetReportsTheModesThatWereOn) {
  UiStandIn ui;
  ENGENV_SetAbsZahyou(1);
  ENGENV_SetAssInZahyou(nullptr, 1);
  EXPECT_EQ(FUNC_ResetZahyouModes(), ZAHYOU_ABS | ZAHYOU_ASSIN);
  EXPECT_EQ(ui.Calls(PortCall::kZahyouMode).size(), 2u) << "only the modes that were on";
  EXPECT_EQ(FUNC_ResetZahyouModes(), 0);
  FUNC_SetAssInZahyou(nullptr, 1);
  EXPECT_EQ(ENGENV_GetAssInZahyou(), 1);
  EXPECT_EQ(ui.Calls(PortCall::kZahyouMode).back().b, 1);
  ENGENV_SetCsrJmpXY(10, 20);
  // The call returns 1 even when the jump is switched off, so the result does not tell whether the
  // pointer was moved; only the recorded pointer call does.
  EXPECT_EQ(FUNC_CursorJump(nullptr), 1);
  EXPECT_TRUE(ui.Calls(PortCall::kSetPointer).empty()) << "cursor jump is off";
  ENGENV_SetCursorJump(1);
  FUNC_CursorJump(nullptr);
  ASSERT_EQ(ui.Calls(PortCall::kSetPointer).size(), 1u);
  // The pointer goes to the position stored above with x 10, which the switched-off call left in
  // place.
  EXPECT_EQ(ui.Calls(PortCall::kSetPointer)[0].a, 10);
}

}  // namespace
