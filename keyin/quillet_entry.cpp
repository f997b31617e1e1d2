// The library's entry points: they fill a box request, run the keyboard box
// on the caller's parameter block and hand back its result.
//
// NOTES ON THE DESIGN
// (1) Module state is the parameter block and the character check given last
//     to QuilletInitialize, and the test hook. Nothing here creates or frees
//     the block; it belongs to the design.
// (2) One box at a time: a box asked for while one is open gets 0.
// (3) A call from a thread other than the UI thread runs the dialog there and
//     waits (Qt's widgets live on the UI thread only).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include "keyin/key_ids.h"
#include "keyin/keyboard_dialog.h"
#include "keyin/quillet.h"
#include "keyin/quillet_ask.h"
#include "keyin/quillet_strings.h"
#include "keyin/quillet_test_hook.h"
#include "platform/ui_thread.h"

namespace quillet {
namespace {

struct ModuleState {
  std::mutex mutex;  // guards what other threads may set (the block, the check, the hook)
  QuilletParam* param = nullptr;
  QuilletCharCheck check = nullptr;
  BoxHook hook;
  bool open = false;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

void DebugOut(int string_id) { std::fputs(QuilletLoadString(string_id), stderr); }

// Runs one box; its result, and for strings the accepted text.
int RunBox(plat::Hwnd owner, const BoxRequest& request, std::string* accepted) {
  ModuleState& st = State();
  QuilletParam* param;
  QuilletCharCheck check;
  BoxHook hook;
  {
    std::lock_guard<std::mutex> g(st.mutex);
    param = st.param;
    check = st.check;
    hook = st.hook;
    if (!param) {
      DebugOut(kStrNotInitialized);
      return 0;
    }
    if (st.open) return 0;
    st.open = true;
  }
  KeyboardBox box(param, check, request);
  box.SetOwner(owner);
  if (hook) hook(box);
  else plat::CallOnUiThread([&] { RunKeyboardDialog(box, owner); });
  {
    std::lock_guard<std::mutex> g(st.mutex);
    st.open = false;
  }
  if (accepted) *accepted = box.AcceptedText();
  return box.Done() ? box.Result() : kBoxEscape;
}

// Numeric boxes need somewhere to write and at least one value.
int RunNumeric(plat::Hwnd owner, const BoxRequest& req, const void* values) {
  if (!values || req.count < 1) return 0;
  return RunBox(owner, req, nullptr);
}

// The scripted answers of ScriptAnswer.
struct Script {
  std::deque<ScriptedAnswer> answers;
  std::vector<std::string> prompts;
};

Script& TheScript() {
  static Script script;
  return script;
}

void PlayScript(KeyboardBox& box) {
  Script& s = TheScript();
  s.prompts.push_back(box.Prompt());
  if (s.answers.empty()) return;
  ScriptedAnswer answer = std::move(s.answers.front());
  s.answers.pop_front();
  for (const std::string& line : answer.lines) {
    if (box.Done()) break;
    box.PressKey(kIdAc);
    box.TypeText(line);
    box.PressKey(kIdEnter);
  }
  if (!box.Done()) box.PressKey(answer.endKey);
}

}  // namespace

int32_t dtol(double x) {
  double r = x >= 0 ? std::trunc(x + 0.1) : std::trunc(x - 0.1);
  if (std::isnan(r)) return 0;
  return static_cast<int32_t>(std::clamp<double>(r, INT32_MIN, INT32_MAX));
}

void SetBoxHook(BoxHook hook) {
  std::lock_guard<std::mutex> g(State().mutex);
  State().hook = std::move(hook);
}

void ScriptAnswer(ScriptedAnswer answer) {
  TheScript().answers.push_back(std::move(answer));
  SetBoxHook(PlayScript);
}

void ClearScript() {
  TheScript().answers.clear();
  TheScript().prompts.clear();
  SetBoxHook(nullptr);
}

const std::vector<std::string>& ScriptedPrompts() { return TheScript().prompts; }

}  // namespace quillet

using quillet::BoxRequest;
using quillet::EntryMode;

QUILLET_API int QuilletInitialize(void* /*instance*/, QuilletParam* param, QuilletCharCheck check) {
  quillet::ModuleState& st = quillet::State();
  std::lock_guard<std::mutex> g(st.mutex);
  st.param = param;
  st.check = check;
  return 1;
}

QUILLET_API int QuilletString(plat::Hwnd owner, char* buf, int max_len, int show_initial, int check_mode) {
  return QuilletStringAsking(owner, buf, max_len, show_initial, check_mode, nullptr);
}

QUILLET_API int QuilletStringAsking(plat::Hwnd owner, char* buf, int max_len, int show_initial, int check_mode,
                                    const char* prompt) {
  if (!buf) return 0;
  BoxRequest req = quillet::StringRequest(buf, max_len, show_initial != 0, check_mode);
  req.promptText = prompt;
  std::string text;
  int result = quillet::RunBox(owner, req, &text);
  if (result != quillet::kBoxAccepted) return result;
  if (text.size() > static_cast<size_t>(req.maxLen)) {
    quillet::DebugOut(quillet::kStrTooLong);
    return 0;
  }
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return result;
}

QUILLET_API int QuilletInteger(plat::Hwnd owner, int32_t* values, int32_t min, int32_t max, int count,
                               int show_initial) {
  return quillet::RunNumeric(owner, quillet::IntegerRequest(values, min, max, count, show_initial != 0), values);
}

QUILLET_API int QuilletFloat(plat::Hwnd owner, double* values, double min, double max, int count,
                             int show_initial) {
  return quillet::RunNumeric(owner, quillet::RealRequest(values, min, max, count, show_initial != 0), values);
}

QUILLET_API int QuilletZahyou(plat::Hwnd owner, QuilletPoint* points, int32_t min, int32_t max, int count,
                              int show_initial) {
  BoxRequest req = quillet::CoordRequest(EntryMode::kCoord, points, min, max, min, max, count, show_initial != 0);
  return quillet::RunNumeric(owner, req, points);
}

QUILLET_API int QuilletZahyou2(plat::Hwnd owner, QuilletPoint* points, int32_t min_x, int32_t max_x,
                               int32_t min_y, int32_t max_y, int count, int show_initial) {
  BoxRequest req =
      quillet::CoordRequest(EntryMode::kCoord2, points, min_x, max_x, min_y, max_y, count, show_initial != 0);
  return quillet::RunNumeric(owner, req, points);
}
