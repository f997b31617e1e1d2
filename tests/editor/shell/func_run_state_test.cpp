// The commands' per-run state: the engine makes it within a run, keeps it
// between the run's handler calls, gives every run its own and destroys it
// once, after the run's last use, whichever way the run ends.
#include "editor/shell/func_run_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_internal.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::UiStandIn;

// What happened to the states, in order: "made 3", "step 3:2" (state 3 seen
// at its second step), "ended 3" (read by its handler after the run ended),
// "destroyed 3".
std::mutex g_logLock;
std::vector<std::string> g_log;
int g_nextId = 0;

void Log(const std::string& line) {
  std::lock_guard<std::mutex> lock(g_logLock);
  g_log.push_back(line);
}

std::vector<std::string> TakeLog() {
  std::lock_guard<std::mutex> lock(g_logLock);
  std::vector<std::string> out;
  out.swap(g_log);
  return out;
}

struct Probe {
  int id = ++g_nextId;
  int steps = 0;
  Probe() { Log("made " + std::to_string(id)); }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;
  ~Probe() { Log("destroyed " + std::to_string(id)); }
  void Step() { Log("step " + std::to_string(id) + ":" + std::to_string(++steps)); }
};

// Function numbers of the test table.
enum : int {
  kNoA = 40,          // level 8
  kNoB = 41,          // level 8
  kNoPan = 10,        // level 15: nests on the others
  kNoVia = 727,       // two rows
  kNoStray = 50,      // answers an input with a number that has no row
  kNoStubborn = 51,   // the same, and ignores the terminate that follows
};
enum : int { kA = 520, kB = 521, kPan = 501, kViaFirst = 522, kViaSecond = 524, kStray = 530, kStubborn = 531 };
constexpr int kStrayNo = 555;

int PromptOf(int func_no) {
  switch (func_no) {
    case kNoB: return 19;
    case kNoPan: return 10;
    case kNoVia: return 98;
    default: return 9;
  }
}

// A command that steps its run's state at every call: inputs keep it waiting,
// back and finish end it, and it reads its state once more after the end.
int StateCommand(const FuncTblRec* row, int flag, DinRequest* req) {
  if (flag == 0) {
    if (!FUNC_Begin(row)) return 0;
    FUNC_RunState<Probe>(row).Step();
    DIN_PushStepRequest(row->funcNo, DIN_REQ_POINT, 0, PromptOf(row->funcNo), 0, nullptr, 0);
    return 0;
  }
  DIN_SetBusy(req, 1);
  Probe& p = FUNC_RunState<Probe>(row);
  p.Step();
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      while (DIN_DropLastItem(req) > 0) {
      }
      DIN_SetBusy(req, 0);
      return row->funcNo == kNoStray || row->funcNo == kNoStubborn ? kStrayNo : 0;
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, 1);
      DIN_SetBusy(req, 0);
      return 0;
    case DIN_ANS_TERMINATE:
      if (row->funcNo == kNoStubborn) {
        DIN_SetBusy(req, 0);
        return 0;
      }
      [[fallthrough]];
    case DIN_ANS_BACK:
    case DIN_ANS_FINISH: {
      const int id = p.id;
      DIN_CloseRequestsEnd(1, req, row);
      // Still the run's: a handler goes on using its state after the end.
      Log("ended " + std::to_string(id) + (FUNC_RunState<Probe>(row).id == id ? "" : " elsewhere"));
      return 0;
    }
    default: DIN_SetBusy(req, 0); return FUNC_NO_MENU_SELECT;
  }
}

const FuncTblRec kTable[] = {
    FuncTbl[0],
    FuncTbl[1],
    FuncTbl[2],
    {kPan, kNoPan, StateCommand, 15, "パン"},
    {kA, kNoA, StateCommand, 8, "Ｃ追加"},
    {kB, kNoB, StateCommand, 8, "Ｃ移動"},
    {kViaFirst, kNoVia, StateCommand, 8, "信号VIA変更"},
    {kViaSecond, kNoVia, StateCommand, 8, "信号VIA変更"},
    {kStray, kNoStray, StateCommand, 8, "Ｃ削除"},
    {kStubborn, kNoStubborn, StateCommand, 8, "Ｃ削除"},
    {-1, 0, nullptr, 0, nullptr},
};

bool Has(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

// The place of the line in the log; the log's size when absent.
size_t At(const std::vector<std::string>& log, const std::string& line) {
  return size_t(std::find(log.begin(), log.end(), line) - log.begin());
}

class RunStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TakeLog();
    g_nextId = 0;
  }
  void Start() { ui_.Start(kTable); }
  DinRequest* WaitFor(int func_no) { return ui_.WaitFor(DIN_REQ_POINT, PromptOf(func_no)); }
  DinRequest* WaitRoot() { return ui_.WaitFor(DIN_REQ_NONE, 1); }
  UiStandIn ui_;
};

// ---- Ways out --------------------------------------------------------------------

TEST(RunStateWaysOut, EveryWayOutDestroysTheStateOnceAfterItsLastUse) {
  struct Case {
    const char* way;
    int menuId;
    int funcNo;
    int then;  // the function number that waits afterwards (0: the root, -1: none)
    bool handlerEnds;  // the command's own handler ends the run
    std::function<void(UiStandIn&)> end;
  } cases[] = {
      {"finish", kA, kNoA, 0, true, [](UiStandIn& ui) { ui.Space(); }},
      {"cancel", kA, kNoA, 0, true, [](UiStandIn& ui) { ui.Back(); }},
      {"a new command through the router", kA, kNoA, kNoB, true, [](UiStandIn& ui) { ui.ChooseMenu(kB); }},
      {"a new command through the menu selection", kA, kNoA, kNoB, true, [](UiStandIn& ui) { ui.MenuRaw(kB); }},
      {"a handler error", kStray, kNoStray, 0, true,
       [](UiStandIn& ui) {
         MsgBoxScript::Expect("機能番号 555 の処理が登録されていません．");
         ui.Points({{1, 1}});
       }},
      {"a handler error, the terminate ignored", kStubborn, kNoStubborn, 0, false,
       [](UiStandIn& ui) {
         MsgBoxScript::Expect("機能番号 555 の処理が登録されていません．");
         ui.Points({{1, 1}});
       }},
      {"the engine stopped and reset", kA, kNoA, -1, false,
       [](UiStandIn& ui) {
         ui.Stop();
         FUNC_ResetEngine();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    TakeLog();
    g_nextId = 0;
    {
      UiStandIn ui;
      ui.Start(kTable);
      ui.MenuRaw(c.menuId);
      ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, PromptOf(c.funcNo)), nullptr);
      c.end(ui);
      if (c.then > 0) {
        ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, PromptOf(c.then)), nullptr);
      } else if (c.then == 0) {
        ASSERT_NE(ui.WaitFor(DIN_REQ_NONE, 1), nullptr);
      }
      const std::vector<std::string> log = TakeLog();
      EXPECT_EQ(std::count(log.begin(), log.end(), "made 1"), 1) << ::testing::PrintToString(log);
      ASSERT_EQ(std::count(log.begin(), log.end(), "destroyed 1"), 1) << ::testing::PrintToString(log);
      const size_t destroyed = At(log, "destroyed 1");
      for (size_t i = destroyed + 1; i < log.size(); ++i)
        EXPECT_EQ(log[i].find(" 1:"), std::string::npos) << "used after it was destroyed: " << log[i];
      if (c.handlerEnds) {
        ASSERT_TRUE(Has(log, "ended 1")) << ::testing::PrintToString(log);
        EXPECT_LT(At(log, "ended 1"), destroyed) << "destroyed before its handler returned";
      }
    }
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "destroyed 1"), 0) << "destroyed twice";
  }
}

// ---- One state per run --------------------------------------------------------------

TEST_F(RunStateTest, NestedAndRepeatedRunsEachGetTheirOwnState) {
  Start();
  ui_.MenuRaw(kA);
  ASSERT_NE(WaitFor(kNoA), nullptr);
  ui_.Points({{1, 1}});
  ASSERT_NE(WaitFor(kNoA), nullptr);
  // A view command nests on the edit command; it runs the same handler.
  ui_.MenuRaw(kPan);
  ASSERT_NE(WaitFor(kNoPan), nullptr);
  ui_.Points({{2, 2}});
  ASSERT_NE(WaitFor(kNoPan), nullptr);
  ui_.Back();
  ASSERT_NE(WaitFor(kNoA), nullptr);
  ui_.Points({{3, 3}});
  ASSERT_NE(WaitFor(kNoA), nullptr);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"made 1", "step 1:1", "step 1:2", "step 1:3", "made 2", "step 2:1",
                                                 "step 2:2", "step 2:3", "ended 2", "destroyed 2", "step 1:4"}))
      << "the menu answer is the edit command's third step; the nested run leaves it as it was";
  ui_.Back();
  ASSERT_NE(WaitRoot(), nullptr);
  ui_.MenuRaw(kA);
  ASSERT_NE(WaitFor(kNoA), nullptr);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"step 1:5", "ended 1", "destroyed 1", "made 3", "step 3:1"}))
      << "started again, the command starts from a fresh state";
}

TEST_F(RunStateTest, RowsSharingANumberShareTheRunsState) {
  Start();
  ui_.MenuRaw(kViaSecond);
  ASSERT_NE(WaitFor(kNoVia), nullptr);
  ui_.Points({{1, 1}});  // answered through the first row with the number
  ASSERT_NE(WaitFor(kNoVia), nullptr);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"made 1", "step 1:1", "step 1:2"}));
}

// A window reading the waiting command's state finds it by the command's
// handler, under a command nested on it too, makes none, and finds none once
// the run has ended.
TEST_F(RunStateTest, AWaitingCommandsStateIsFoundByItsHandlerWithoutMakingOne) {
  Start();
  EXPECT_EQ(FUNC_FindRunState<Probe>(StateCommand), nullptr) << "no run";
  ui_.MenuRaw(kA);
  ASSERT_NE(WaitFor(kNoA), nullptr);
  const Probe* edit = FUNC_FindRunState<Probe>(StateCommand);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->id, 1);
  EXPECT_EQ(FUNC_FindRunState<int>(StateCommand), nullptr) << "a type the run has not made";
  ui_.MenuRaw(kPan);
  ASSERT_NE(WaitFor(kNoPan), nullptr);
  const Probe* nested = FUNC_FindRunState<Probe>(StateCommand);
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->id, 2) << "the top-most run with the handler";
  EXPECT_EQ(FUNC_FindRunState<Probe>(FUNC_StackAt(FUNC_StackDepth() - 2)), edit) << "found by its row";
  ui_.Back();
  ASSERT_NE(WaitFor(kNoA), nullptr);
  EXPECT_EQ(FUNC_FindRunState<Probe>(StateCommand), edit);
  ui_.Back();
  ASSERT_NE(WaitRoot(), nullptr);
  EXPECT_EQ(FUNC_FindRunState<Probe>(StateCommand), nullptr) << "the run has ended";
  const std::vector<std::string> log = TakeLog();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("made", 0) == 0; }), 2)
      << ::testing::PrintToString(log);
}

// A helper that serves several commands and is handed no row puts its state
// in the run on top of the stack and finds it in whichever run holds it, the
// top-most first; it goes with that run.
TEST_F(RunStateTest, AHelpersStateGoesToTheTopRunAndIsFoundThroughAnyRun) {
  Start();
  EXPECT_EQ(FUNC_FindAnyRunState<int>(), nullptr);
  ui_.MenuRaw(kA);
  ASSERT_NE(WaitFor(kNoA), nullptr);
  ui_.MenuRaw(kPan);
  ASSERT_NE(WaitFor(kNoPan), nullptr);
  int* nested = FUNC_TopRunState<int>();
  ASSERT_NE(nested, nullptr);
  *nested = 2;
  EXPECT_EQ(FUNC_FindRunState<int>(FUNC_StackAt(FUNC_StackDepth() - 1)), nested) << "in the nested run";
  EXPECT_EQ(FUNC_FindRunState<int>(FUNC_StackAt(FUNC_StackDepth() - 2)), nullptr) << "not in the one below";
  EXPECT_EQ(FUNC_FindAnyRunState<int>(), nested);
  ui_.Back();
  ASSERT_NE(WaitFor(kNoA), nullptr);
  EXPECT_EQ(FUNC_FindAnyRunState<int>(), nullptr) << "gone with the nested run";
  int* edit = FUNC_TopRunState<int>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(*edit, 0) << "a fresh state";
  ui_.MenuRaw(kPan);
  ASSERT_NE(WaitFor(kNoPan), nullptr);
  EXPECT_EQ(FUNC_FindAnyRunState<int>(), edit) << "found under the nested run, which holds none";
  ui_.Back();
  ASSERT_NE(WaitFor(kNoA), nullptr);
  ui_.Back();
  ASSERT_NE(WaitRoot(), nullptr);
  EXPECT_EQ(FUNC_FindAnyRunState<int>(), nullptr) << "the run has ended";
}

// ---- Outside the command thread -------------------------------------------------------

TEST(RunStateOutsideARun, WithNoCommandOnTheStackAHelperGetsNoState) {
  UiStandIn ui;
  FUNC_ResetEngine();
  EXPECT_EQ(FUNC_TopRunState<int>(), nullptr);
  EXPECT_EQ(FUNC_FindAnyRunState<int>(), nullptr);
}

int LooseCommand(const FuncTblRec* row, int, DinRequest*) {
  FUNC_RunState<Probe>(row).Step();
  FUNC_RunState<Probe>(row).Step();
  return 0;
}

TEST(RunStateOutsideARun, AskedWithoutARunTheStateLastsForTheHandlerCall) {
  UiStandIn ui;
  FUNC_ResetEngine();
  TakeLog();
  g_nextId = 0;
  const FuncTblRec row{600, 60, LooseCommand, 8, "x"};
  FUNC_CallHandler(&row, 0, nullptr);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"made 1", "step 1:1", "step 1:2", "destroyed 1"}));
}

TEST(RunStateOutsideARun, ARunEndedOutsideAHandlerCallDestroysItsStateAtOnce) {
  UiStandIn ui;
  FUNC_ResetEngine();
  TakeLog();
  g_nextId = 0;
  const FuncTblRec row{600, 60, LooseCommand, 8, "x"};
  ASSERT_EQ(FUNC_Begin(&row), 1);
  FUNC_RunState<Probe>(&row).Step();
  FUNC_End(&row);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"made 1", "step 1:1", "destroyed 1"}));
  FUNC_ResetEngine();
}

}  // namespace
