/*
 * Plays a command whose behaviour comes from a script stored per function number, and logs what
 * each call saw. A test configures a script, the engine calls TestCommand with a row of that
 * number, and the handler copies the script, observes the request, then starts, keeps waiting or
 * ends. Scripts and logs are shared between the test and the handler's calls, so one mutex guards
 * both maps.
 */
#include "tests/editor/shell/test_commands.h"

#include <map>
#include <mutex>

#include "editor/shell/func_engine.h"

namespace tolva::test {
namespace {

std::mutex g_mutex;
std::map<int, ScriptedCommand> g_scripts;
std::map<int, std::vector<Seen>> g_seen;

// Returns a copy, so the script's callbacks run with g_mutex free and may themselves call SeenBy
// or Configure. A number that was never configured gets a default script, because operator[]
// inserts one.
ScriptedCommand ScriptOf(int func_no) {
  std::lock_guard<std::mutex> g(g_mutex);
  return g_scripts[func_no];
}

void Note(int func_no, Seen s) {
  std::lock_guard<std::mutex> g(g_mutex);
  g_seen[func_no].push_back(std::move(s));
}

Seen Observe(const FuncTblRec* row, int flag, const DinRequest* req) {
  Seen s;
  s.flag = flag;
  s.kind = DIN_GetAnswerKind(req);
  s.value = DIN_GetAnswerValue(req);
  s.items = DIN_GetItemCount(req);
  DIN_GetItemPoint(req, 1, &s.x, &s.y);
  s.integer = DIN_GetIntegerAnswer(req);
  s.real = DIN_GetFloatAnswer(req);
  s.text = DIN_GetStringAnswer(req);
  DIN_GetZahyouAnswer(req, &s.zx, &s.zy);
  s.work = FUNC_GetWork(row);
  s.thread = std::this_thread::get_id();
  return s;
}

int Start(const FuncTblRec* row, const ScriptedCommand& script) {
  if (!FUNC_Begin(row)) return 0;
  if (script.leakBytes) {
    void* block = FUNC_Alloc(row, script.leakBytes);
    if (script.leaked) *script.leaked = block;
  }
  if (script.finishAtStart) {
    FUNC_End(row);
    return 0;
  }
  DinRequest* req = CreateRequestNoLock(row->funcNo, script.type, 0, script.prompt, 0, script.record ? script.record() : nullptr);
  DIN_PushRequest(req);
  return 0;
}

}  // namespace

void TestCommands::Reset() {
  std::lock_guard<std::mutex> g(g_mutex);
  g_scripts.clear();
  g_seen.clear();
}

void TestCommands::Configure(int func_no, ScriptedCommand script) {
  std::lock_guard<std::mutex> g(g_mutex);
  g_scripts[func_no] = std::move(script);
}

std::vector<Seen> TestCommands::SeenBy(int func_no) {
  std::lock_guard<std::mutex> g(g_mutex);
  return g_seen[func_no];
}

std::vector<int> TestCommands::KindsSeenBy(int func_no) {
  std::vector<int> kinds;
  // Start calls are logged too, with flag 0, and are left out here.
  for (const Seen& s : SeenBy(func_no))
    if (s.flag == 1) kinds.push_back(s.kind);
  return kinds;
}

int TestCommand(const FuncTblRec* row, int flag, DinRequest* req) {
  ScriptedCommand script = ScriptOf(row->funcNo);
  // Taken before the callback and the steps below, which can change the request, for example by
  // dropping its points.
  Seen seen = Observe(row, flag, req);
  if (flag == 0) {
    Note(row->funcNo, std::move(seen));
    return Start(row, script);
  }

  DIN_SetBusy(req, 1);
  if (script.onAnswer) script.onAnswer(row, req);
  // Noted once the test's callback has run: a test that waits for the note
  // then finds whatever the callback gathered.
  Note(row->funcNo, std::move(seen));
  int kind = DIN_GetAnswerKind(req);
  // Decided ahead of nextNo, so a script that returns a stray number still answers a close request
  // with its closeReply.
  if (kind == DIN_ANS_CLOSE) {
    DIN_SetCloseReply(req, script.closeReply);
    DIN_SetBusy(req, 0);
    return 0;
  }
  if (kind == DIN_ANS_TERMINATE && script.ignoreTerminate) {
    DIN_SetBusy(req, 0);
    return 0;
  }
  // A termination is let through to the switch, so it ends the command even when nextNo is set.
  if (script.nextNo >= 0 && kind != DIN_ANS_TERMINATE) {
    DIN_SetBusy(req, 0);
    return script.nextNo;
  }
  switch (kind) {
    case DIN_ANS_INPUT:
      if (script.repeat) {
        while (DIN_DropLastItem(req) > 0) {
        }
        DIN_SetBusy(req, 0);
        return 0;
      }
      [[fallthrough]];
    case DIN_ANS_CLICK:
    case DIN_ANS_RCLICK:
    case DIN_ANS_FINISH:
    case DIN_ANS_BACK:
    case DIN_ANS_TERMINATE:
      if (script.resetModes) FUNC_ResetZahyouModes();
      // The request is not touched after this call, which is why seen was logged and kind was read
      // earlier.
      DIN_CloseRequestsEnd(1, req, row);
      return 0;
    default:
      DIN_SetBusy(req, 0);
      return 2;
  }
}

}  // namespace tolva::test
