// The step base answers what a command leaves to it as the commands share
// it: back goes back one request or ends at the bottom one, a right click on
// a confirmation declines it, finish ends (or goes back where the step says
// so), and every way out of a step lets go of what it holds.
#include "editor/common/step_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"

namespace {

using tolva::test::UiStandIn;

std::mutex g_lock;
std::vector<std::string> g_log;

void Log(const std::string& line) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_log.push_back(line);
}

std::vector<std::string> TakeLog() {
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<std::string> out;
  out.swap(g_log);
  return out;
}

enum : int { kMenu = 520, kNo = 40 };
enum Step { kPick = 1, kConfirm = 2 };

// A pick, then a confirmation of it: the pick holds, yes commits.
StepCommand PickConfirm() {
  StepCommand d;
  d.steps = {{.step = kPick,
              .input =
                  [](StepCmd& c, const StepAns& a) {
                    while (DIN_DropLastItem(a.req) > 0) {
                    }
                    Log("pick");
                    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
                    return StepNext::kStay;
                  }},
             {.step = kConfirm,
              .yes =
                  [](StepCmd& c, const StepAns&) {
                    Log("yes");
                    c.CloseTop();
                    return StepNext::kStay;
                  },
              .leave = [](StepCmd&, const StepAns& a) { Log("leave " + std::to_string(a.kind)); },
              .finishBacks = true}};
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, PROMPT_CORNER, kPick);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd&) { Log("finish"); };
  return d;
}

int Handler(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = PickConfirm();
  return StepCommandCall(row, flag, req, cmd);
}

const FuncTblRec kTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {kMenu, kNo, Handler, 8, "Ｃ追加"},
    {-1, 0, nullptr, 0, nullptr},
};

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
    ASSERT_NE(ui.WaitFor(c.waitsOn, prompt), nullptr);
    EXPECT_EQ(TakeLog(), c.log);
    ui.Stop();
  }
}

}  // namespace
