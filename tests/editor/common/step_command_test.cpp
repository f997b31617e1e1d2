// The step base answers what a command leaves to it as the commands share
// it: back goes back one request or ends at the bottom one, a right click on
// a confirmation declines it, finish ends (or goes back where the step says
// so), and every way out of a step lets go of what it holds. A command whose
// run answers each kind gets each answer with its step; a request the stack
// cannot take gives its items back once.
#include "editor/common/step_command.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;
using tolva::test::UiStandIn;

// Guards g_log, so that a handler adding a line and the test taking the log cannot overlap.
std::mutex g_lock;
std::vector<std::string> g_log;

void Log(const std::string& line) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_log.push_back(line);
}

// Returns the lines and empties the log under one lock. Tests also call it first, to drop what an
// earlier case left behind.
std::vector<std::string> TakeLog() {
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<std::string> out;
  out.swap(g_log);
  return out;
}

enum : int { kMenu = 520, kNo = 40, kRunMenu = 521, kRunNo = 41, kFullMenu = 522, kFullNo = 42 };
enum Step { kPick = 1, kConfirm = 2 };

// A pick, then a confirmation of it: the pick holds, yes commits.
StepCommand PickConfirm() {
  StepCommand d;
  // The pick declares only its input, so back and finish there fall to the base and end the
  // command. The confirmation declares yes and leave, and finishBacks turns its finish into a step
  // back.
  d.steps = {{.step = kPick,
              .input =
                  [](StepCmd& c, const StepAns& a) {
                    // The pick request stays on the stack beneath the confirmation and is waited
                    // on again later, so its items are used up here rather than met a second time.
                    while (DIN_DropLastItem(a.req) > 0) {
                    }
                    Log("pick");
                    // Pushed on top of the pick, so closing the confirmation by whatever way
                    // brings the pick back without a new push.
                    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
                    return StepNext::kStay;
                  }},
             {.step = kConfirm,
              .yes =
                  [](StepCmd& c, const StepAns&) {
                    Log("yes");
                    // Yes has to close its own request. The expected log for this way is "pick",
                    // "yes" with no leave line: leave belongs to the ways the base handles.
                    c.CloseTop();
                    return StepNext::kStay;
                  },
              .leave = [](StepCmd&, const StepAns& a) { Log("leave " + std::to_string(a.kind)); },
              .finishBacks = true}};
  // The pick is the bottom request, so going back from it leaves nothing to return to and the
  // command finishes.
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, PROMPT_CORNER, kPick);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd&) { Log("finish"); };
  return d;
}

int Handler(const FuncTblRec* row, int flag, DinRequest* req) {
  // Built at the first call and shared by all later ones, so the declaration must not hold
  // anything that belongs to a single run of the command.
  static const StepCommand cmd = PickConfirm();
  return StepCommandCall(row, flag, req, cmd);
}

// The same pick and confirmation answered by a run: it logs each answer
// with its step; finish ends the command.
int RunHandler(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = StepRunCommand(
      {kPick, kConfirm}, [](StepCmd&, int step) { return step == kPick; },
      [](StepCmd& c) { c.Push(DIN_REQ_POINT, PROMPT_CORNER, kPick); },
      [](StepCmd& c, DinRequest*, const std::function<void(const StepRunAnswers&)>& use) {
        // The answers live on this call's stack and capture c by reference. They are valid only
        // while use(a) runs, so neither may be kept for later.
        StepRunAnswers a;
        a.input = [&c](int step, DinRequest* r) {
          while (DIN_DropLastItem(r) > 0) {
          }
          Log("input " + std::to_string(step));
          c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
        };
        // One function takes both answers to the confirmation. Each closes it, so the pick waits
        // again after a no just as after a yes.
        a.click = [&c](int step, bool yes) {
          Log((yes ? "yes " : "no ") + std::to_string(step));
          c.CloseTop();
        };
        a.finish = [&c](int step, DinRequest*) {
          Log("finish " + std::to_string(step));
          c.End(false);
        };
        // Only logs and closes nothing, so the pick goes on waiting after back. With PickConfirm,
        // by contrast, back at the pick ends the command.
        a.back = [](int step, DinRequest*) { Log("back " + std::to_string(step)); };
        a.panel = [](int step) { Log("panel " + std::to_string(step)); };
        // Ends without a log line, so a termination would show in the test only as a missing
        // "finish 1".
        a.terminate = [&c](int, DinRequest*) { c.End(false); };
        use(a);
      });
  return StepCommandCall(row, flag, req, cmd);
}

// Pushes value requests, each with its item record, until the stack takes no
// more; logs how many it took and ends.
int FullHandler(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = [] {
    StepCommand d;
    // Pushes until Push returns false, so the last item record made is one the stack refused.
    // Returning kEnd then takes the command out without waiting on any of the requests.
    d.start = [](StepCmd& c, int) {
      int pushed = 0;
      while (c.Push(DIN_REQ_INTEGER, PROMPT_ENTER_COPY_COUNT, kPick, 0, nullptr, nullptr, IntegerIO(0, 1, 9, 0)))
        ++pushed;
      // Logs whether anything was pushed, not how many: "pushed 1" means at least one, so the test
      // does not depend on the depth of the stack.
      Log("pushed " + std::to_string(pushed > 0));
      return StepNext::kEnd;
    };
    return d;
  }();
  return StepCommandCall(row, flag, req, cmd);
}

const FuncTblRec kTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {kMenu, kNo, Handler, 8, "Ｃ追加"},
    {kRunMenu, kRunNo, RunHandler, 8, "Ｃ移動"},
    {kFullMenu, kFullNo, FullHandler, 8, "Ｃ削除"},
    {-1, 0, nullptr, 0, nullptr},
};

// The lines the leave hook logs, built from the same constants, so the expected logs hold whatever
// values the answer kinds have.
const std::string kBack = "leave " + std::to_string(DIN_ANS_BACK);
const std::string kRight = "leave " + std::to_string(DIN_ANS_RCLICK);
const std::string kFinish = "leave " + std::to_string(DIN_ANS_FINISH);

TEST(StepCommand, TheBaseAnswersTheWaysOutOfEachStep) {
  struct Case {
    const char* way;
    std::function<void(UiStandIn&)> atConfirm;  // null: the way is taken at the pick
    std::function<void(UiStandIn&)> way_;
    int waitsOn;  // the request type waiting after: none (the menu's) or the pick
    std::vector<std::string> log;
  } cases[] = {
      {"back at the pick ends", nullptr, [](UiStandIn& ui) { ui.Back(); }, DIN_REQ_NONE, {"finish"}},
      {"finish at the pick ends", nullptr, [](UiStandIn& ui) { ui.Space(); }, DIN_REQ_NONE, {"finish"}},
      {"yes", [](UiStandIn& ui) { ui.Points({{5, 5}}); }, [](UiStandIn& ui) { ui.Click(true); }, DIN_REQ_POINT,
       {"pick", "yes"}},
      {"a right click declines", [](UiStandIn& ui) { ui.Points({{5, 5}}); },
       [](UiStandIn& ui) { ui.Click(false); }, DIN_REQ_POINT, {"pick", kRight}},
      {"back declines", [](UiStandIn& ui) { ui.Points({{5, 5}}); }, [](UiStandIn& ui) { ui.Back(); },
       DIN_REQ_POINT, {"pick", kBack}},
      {"finish goes back where the step says so", [](UiStandIn& ui) { ui.Points({{5, 5}}); },
       [](UiStandIn& ui) { ui.Space(); }, DIN_REQ_POINT, {"pick", kFinish}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    TakeLog();
    UiStandIn ui;
    ui.Start(kTable);
    ui.MenuRaw(kMenu);
    ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, PROMPT_CORNER), nullptr);
    if (c.atConfirm) {
      c.atConfirm(ui);
      ASSERT_NE(ui.WaitFor(DIN_REQ_CLICK, PROMPT_CONFIRM), nullptr);
    }
    c.way_(ui);
    const int prompt = c.waitsOn == DIN_REQ_NONE ? PROMPT_MENU : PROMPT_CORNER;
    // The log is read only after the next request is waiting. By then the answer has been fully
    // handled; reading sooner could miss its last lines.
    ASSERT_NE(ui.WaitFor(c.waitsOn, prompt), nullptr);
    EXPECT_EQ(TakeLog(), c.log);
    ui.Stop();
  }
}

// ---- the optional hooks ----

enum : int { kAroundMenu = 521, kAroundNo = 41, kAnyStep = 7 };
// The test sets the mode before the command starts and the panel hook changes it while the command
// runs, hence the atomic.
std::atomic<int> g_mode{1};
std::atomic<bool> g_goOn{false};

// Two modes the panel chooses: mode 1 names its pick step, mode 2 answers
// every step with one declaration. Every answer is logged before and after.
StepCommand Around(bool goOn) {
  StepCommand d;
  d.steps = {{.step = kPick,
              .mode = 1,
              .input =
                  [](StepCmd&, const StepAns& a) {
                    while (DIN_DropLastItem(a.req) > 0) {
                    }
                    Log("pick");
                    return StepNext::kStay;
                  }},
             {.step = kStepAny,
              .mode = 2,
              .input = [](StepCmd&, const StepAns& a) {
                while (DIN_DropLastItem(a.req) > 0) {
                }
                // Logs the step of the request answered, not the declaration's kStepAny, so the
                // expected line is "any 7".
                Log("any " + std::to_string(a.step));
                return StepNext::kStay;
              }}};
  d.mode = [] { return g_mode.load(); };
  d.start = [](StepCmd& c, int mode) {
    // Logs the mode twice, as passed in and as StepMode gives it, to show that both agree: "start
    // 2 2" after the panel change.
    Log("start " + std::to_string(mode) + " " + std::to_string(StepMode(c)));
    // In mode 2 the request carries kAnyStep, which no declaration names, so it can only be
    // answered through kStepAny.
    c.Push(DIN_REQ_POINT, mode == 1 ? PROMPT_CORNER : PROMPT_LINE, mode == 1 ? int{kPick} : int{kAnyStep});
    return StepNext::kStay;
  };
  d.finish = [](StepCmd&) { Log("finish"); };
  d.before = [](StepCmd&, const StepAns& a) { Log("before " + std::to_string(a.kind)); };
  // Hands the result back unchanged, so that logging does not alter what the answer leads to.
  d.after = [](StepCmd&, int result) {
    Log("after " + std::to_string(result));
    return result;
  };
  d.panelChange = [](StepCmd&, const StepAns& a) {
    // The mode must be stored before kRestart is returned, because the restart asks d.mode again
    // and runs start with it. The log shows start running inside the answer: "start 2 2" comes
    // before "after 0".
    g_mode = a.Value();
    return StepNext::kRestart;
  };
  d.dataKind = BAR_DATA_SIGNAL_ROUTE;
  // The two flags are opposites here. Without goOn, a finish that switched a mode off stops there
  // and shows the data kind again; with it, the same finish carries on and ends the command.
  d.modesOffShowsData = !goOn;
  d.modesOffGoesOn = goOn;
  return d;
}

int AroundHandler(const FuncTblRec* row, int flag, DinRequest* req) {
  // Both variants are built once and g_goOn is read at every call, so it must be set before the
  // command starts and left alone until it ends.
  static const StepCommand stops = Around(false), goesOn = Around(true);
  return StepCommandCall(row, flag, req, g_goOn ? goesOn : stops);
}

const FuncTblRec kAroundTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {kAroundMenu, kAroundNo, AroundHandler, 8, "配線"},
    {-1, 0, nullptr, 0, nullptr},
};

const std::string kBeforeInput = "before " + std::to_string(DIN_ANS_INPUT);
const std::string kBeforePanel = "before " + std::to_string(DIN_ANS_PANEL);
const std::string kBeforeFinish = "before " + std::to_string(DIN_ANS_FINISH);

TEST(StepCommand, TheOptionalHooksAnswerAroundTheSteps) {
  struct Case {
    const char* way;
    bool goOn;
    std::function<void(UiStandIn&)> way_;
    int waitsOn, prompt;
    std::vector<std::string> log;
    int dataKinds;  // the data kind shown again after the start's
  } cases[] = {
      {"before and after every answer", false, [](UiStandIn& ui) { ui.Points({{5, 5}}); }, DIN_REQ_POINT,
       PROMPT_CORNER, {"start 1 1", kBeforeInput, "pick", "after 0"}, 0},
      {"a panel change restarts in the mode it sets", false,
       [](UiStandIn& ui) {
         ui.Answer(DIN_ANS_PANEL, 2, nullptr);
         // A failed ASSERT returns from this lambda only, not from the test, which goes on to its
         // own wait.
         ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, PROMPT_LINE), nullptr);
         ui.Points({{5, 5}});
       },
       DIN_REQ_POINT, PROMPT_LINE,
       {"start 1 1", kBeforePanel, "start 2 2", "after 0", kBeforeInput, "any " + std::to_string(kAnyStep),
        "after 0"},
       0},
      {"finish that only switched a mode off shows the data kind again", false,
       [](UiStandIn& ui) {
         // Switches the mode on from outside the command, so that the finish that follows has
         // something to switch off.
         ENGENV_SetAbsZahyou(1);
         ui.Space();
       },
       DIN_REQ_POINT, PROMPT_CORNER, {"start 1 1", kBeforeFinish, "after 0"}, 1},
      {"finish goes on past a mode switched off", true,
       [](UiStandIn& ui) {
         ENGENV_SetAbsZahyou(1);
         ui.Space();
       },
       DIN_REQ_NONE, PROMPT_MENU, {"start 1 1", kBeforeFinish, "finish", "after 0"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    TakeLog();
    g_mode = 1;
    g_goOn = c.goOn;
    UiStandIn ui;
    ui.Start(kAroundTable);
    ui.MenuRaw(kAroundMenu);
    ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, PROMPT_CORNER), nullptr);
    // Clears the calls once the first request waits, so the showing of the data kind at the start
    // is not counted in dataKinds.
    ui.ClearCalls();
    c.way_(ui);
    ASSERT_NE(ui.WaitFor(c.waitsOn, c.prompt), nullptr);
    int shown = 0;
    for (const PortCall& call : ui.Calls(PortCall::kButtonBarKind)) shown += call.a == BAR_DATA_SIGNAL_ROUTE;
    EXPECT_EQ(shown, c.dataKinds);
    // Holds for every case: the mode was never on, or the finish switched it off.
    EXPECT_EQ(ENGENV_GetAbsZahyou(), 0);
    EXPECT_EQ(TakeLog(), c.log);
    ui.Stop();
  }
}

// Goes through pick and yes, pick and no, then back and finish at the pick. Each answer must
// arrive once, with the step of the request it answered: 1 for the pick, 2 for the confirmation.
TEST(StepCommand, ARunGetsEachAnswerWithItsStep) {
  TakeLog();
  UiStandIn ui;
  ui.Start(kTable);
  ui.MenuRaw(kRunMenu);
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, PROMPT_CORNER), nullptr);
  ui.Points({{5, 5}});
  ASSERT_NE(ui.WaitFor(DIN_REQ_CLICK, PROMPT_CONFIRM), nullptr);
  ui.Click(true);
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, PROMPT_CORNER), nullptr);
  ui.Points({{6, 6}});
  ASSERT_NE(ui.WaitFor(DIN_REQ_CLICK, PROMPT_CONFIRM), nullptr);
  ui.Click(false);
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, PROMPT_CORNER), nullptr);
  ui.Back();
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, PROMPT_CORNER), nullptr);
  ui.Space();
  ASSERT_NE(ui.WaitFor(DIN_REQ_NONE, PROMPT_MENU), nullptr);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"input 1", "yes 2", "input 1", "no 2", "back 1", "finish 1"}));
  ui.Stop();
}

TEST(StepCommand, ARequestTheStackCannotTakeFreesItsItemsOnce) {
  TakeLog();
  MsgBoxScript::Clear();
  UiStandIn ui;
  ui.Start(kTable);
  ui.MenuRaw(kFullMenu);
  ASSERT_NE(ui.WaitFor(DIN_REQ_NONE, PROMPT_MENU), nullptr);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"pushed 1"});
  // The refused push still has an item record to give back. A second free of it would show up as a
  // message box, so an empty list is the proof.
  EXPECT_TRUE(MsgBoxScript::Shown().empty()) << "the heap saw a block freed twice";
  ui.Stop();
}

}  // namespace
