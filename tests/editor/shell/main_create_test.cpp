// Stopping the command thread with the main window: a thread that does not
// stop in time keeps what it works on.
#include "editor/shell/main_create.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"

namespace {

using namespace tolva::test;

const FuncTblRec kTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {520, 40, TestCommand, 8, "Ｃ追加"},
    {-1, 0, nullptr, 0, nullptr},
};

TEST(MainStopCommandThread, AThreadThatDoesNotStopInTimeKeepsItsCommandAndRequests) {
  TestCommands::Reset();
  std::atomic<bool> inside{false}, release{false};
  ScriptedCommand busy;
  busy.type = DIN_REQ_POINT;
  busy.prompt = 9;
  busy.repeat = true;
  busy.onAnswer = [&](const FuncTblRec*, DinRequest*) {
    inside = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  TestCommands::Configure(40, busy);
  UiStandIn ui;
  ui.Start(kTable);
  ui.MenuRaw(520);
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
  ui.Points({{1, 1}});
  for (int i = 0; i < 400 && !inside; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(inside) << "the command never got its point";

  const int requests = DIN_StackCount();
  EXPECT_FALSE(MAIN_StopCommandThread(nullptr, 100));
  // The command is still the running one, on its requests.
  ASSERT_NE(FUNC_GetCurrent(), nullptr);
  EXPECT_EQ(FUNC_GetCurrent()->funcNo, 40);
  EXPECT_EQ(DIN_StackCount(), requests);

  release = true;
  EXPECT_TRUE(MAIN_StopCommandThread(nullptr, 5000)) << "the thread ends once its step is done";
  EXPECT_EQ(DIN_StackCount(), 0);
}

}  // namespace
