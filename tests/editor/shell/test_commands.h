// A scripted command for engine tests: one handler that follows the handler
// protocol and does, per function number, what the test configured, recording
// every call it gets.
#pragma once
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editor/shell/din_request.h"
#include "editor/shell/func_table.h"

namespace tolva::test {

struct ScriptedCommand {
  int type = DIN_REQ_POINT;  // the request it pushes when it starts
  int prompt = 40;
  std::function<void*()> record;  // its item record (null: the default buffer)
  int closeReply = 1;        // answer to a close request
  bool repeat = false;       // on a complete input: drop the points and wait again (else end)
  bool ignoreTerminate = false;
  bool resetModes = true;    // FUNC_ResetZahyouModes when it ends
  int nextNo = -1;           // >= 0: returned on every answered call (a stray function number)
  size_t leakBytes = 0;      // counted bytes taken at the start and never given back
  void** leaked = nullptr;   // where the leaked block is handed to the test (to free it afterwards)
  bool finishAtStart = false;    // begins and ends within its start call
  // Runs on an answered call with the request busy, before the step decides.
  std::function<void(const FuncTblRec* row, DinRequest* req)> onAnswer;
};

// One call the handler got.
struct Seen {
  int flag = 0;
  int kind = -1;
  int value = 0;
  int items = 0;
  int x = 0, y = 0;  // item 1
  int integer = 0;
  double real = 0;
  std::string text;  // Shift-JIS
  int zx = 0, zy = 0;
  void* work = nullptr;
  std::thread::id thread;
};

struct TestCommands {
  static void Reset();
  static void Configure(int func_no, ScriptedCommand script);
  static std::vector<Seen> SeenBy(int func_no);
  // The kinds of the answered calls func_no got, in order.
  static std::vector<int> KindsSeenBy(int func_no);
};

int TestCommand(const FuncTblRec* row, int flag, DinRequest* req);

// The engine's rows that open every table a test builds.
#define TOLVA_TEST_ENGINE_ROWS                                                  \
  {0, FUNC_NO_RESPONSE_WAIT, CMD_ResponseWait, FUNC_LEVEL_ENGINE, "w"},         \
      {0, FUNC_NO_ROOT, CMD_RootApp, FUNC_LEVEL_ENGINE, "r"},                   \
      {0, FUNC_NO_MENU_SELECT, CMD_MenuSelect, FUNC_LEVEL_ENGINE, "m"}

}  // namespace tolva::test
