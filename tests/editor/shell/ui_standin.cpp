// The scripted UI stand-in (see ui_standin.h).
//
// Lock order: the request layer's lock may be held while the engine calls the
// port (the wait hook, posts), so the stand-in never calls into the engine or
// the request layer while it holds its own mutex.
#include "tests/editor/shell/ui_standin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_internal.h"
#include "platform/sjis.h"

namespace tolva::test {
namespace {

UiStandIn* g_current = nullptr;

PortCall Call(PortCall::Kind kind, int a = 0, int b = 0, uintptr_t w = 0, const void* p = nullptr,
              const std::string& text = {}, const std::string& caption = {}) {
  PortCall c;
  c.kind = kind;
  c.a = a;
  c.b = b;
  c.w = w;
  c.p = p;
  c.text = text;
  c.caption = caption;
  return c;
}

}  // namespace

UiStandIn::UiStandIn() {
  g_current = this;
  SHELL_SetPort(this);
  ENGENV_SetFlushHook([] {
    if (g_current) g_current->MarkFlush();
  });
}

UiStandIn::~UiStandIn() {
  // The thread has to be gone before the request layer, the engine and the table it runs on are
  // reset below. The port is removed near the end, so effects raised during the teardown can still
  // be recorded.
  Stop();
  DINending();
  FUNC_ResetEngine();
  FUNC_UseTable(nullptr);
  ENGENV_SetFlushHook(nullptr);
  ENGENV_SetAbsZahyou(0);
  ENGENV_SetRelZahyou(0);
  ENGENV_SetAssInZahyou(nullptr, 0);
  ENGENV_SetCursorJump(0);
  ENGENV_SetCsrJmpXY(0, 0);
  ENGENV_SetConcurrentMode(0);
  ENGENV_SetMemberClient(nullptr);
  SHELL_SetPort(nullptr);
  g_current = nullptr;
}

// The table is set before the thread starts to run on it. A failed ASSERT leaves only this
// function, not the test that called it; running_ is set once the thread has started, so after an
// earlier failure Stop has nothing to do.
void UiStandIn::Start(const FuncTblRec* table) {
  FUNC_UseTable(table);
  FUNC_ResetEngine();
  ASSERT_EQ(DINinitialize(nullptr), 1);
  ASSERT_EQ(FUNC_StartCommandThread(), 1);
  running_ = true;
  DIN_SetEvent();
  ASSERT_NE(WaitFor(DIN_REQ_NONE, 1), nullptr) << "the root's request never waited";
}

void UiStandIn::Stop() {
  // Makes a second call harmless: the destructor calls Stop again after a test has done so itself.
  if (!running_) return;
  running_ = false;
  // Aborts instead of reporting a failure, because going on would destroy the port while a hung
  // handler might still call it.
  if (!FUNC_StopCommandThread(kWatchdogMs)) {
    std::fprintf(stderr, "command thread did not stop within %d ms: hung in a handler\n", kWatchdogMs);
    std::abort();
  }
}

DinRequest* UiStandIn::WaitFor(int type, int prompt) {
  std::unique_lock<std::mutex> lk(m_);
  // The predicate is tested before sleeping, so a wait that began before this call is found at
  // once. Waits on other types or prompts only wake the loop, which goes on until the wanted one
  // comes or the watchdog expires. The comparison uses the type and prompt copied by OnAnswerWait,
  // so the request is not read here without the request layer's lock.
  bool ok = cv_.wait_for(lk, std::chrono::milliseconds(kWatchdogMs),
                         [&] { return wait_ && wait_->type == type && wait_->prompt == prompt; });
  if (!ok) {
    if (wait_)
      ADD_FAILURE() << "expected a wait on type " << type << " prompt " << prompt << ", the command thread waits on type "
                    << wait_->type << " prompt " << wait_->prompt;
    else
      ADD_FAILURE() << "expected a wait on type " << type << " prompt " << prompt
                    << ", the command thread never waited";
    return nullptr;
  }
  return const_cast<DinRequest*>(wait_->req);
}

bool UiStandIn::IsWaitingFor(int type, int prompt) {
  std::lock_guard<std::mutex> g(m_);
  return wait_ && wait_->type == type && wait_->prompt == prompt;
}

// ---- Answers -----------------------------------------------------------------

DinRequest* UiStandIn::WaitingTop() {
  // Asks the request layer directly, without holding m_, as the lock order demands.
  DinRequest* top = DIN_TopRequest();
  bool armed = DIN_IsWaitArmed();
  EXPECT_TRUE(armed) << "answering while the command thread is not waiting";
  EXPECT_TRUE(top && !DIN_IsBusy(top)) << "answering a busy request";
  // EXPECT records a failure but does not stop, so the conditions are tested again; null tells the
  // callers to send no answer.
  return armed && top && !DIN_IsBusy(top) ? top : nullptr;
}

void UiStandIn::Deliver(int kind, int value, void* data) {
  {
    // The wait is forgotten before the answer goes out. DIN_Answer can wake the command thread,
    // which may record its next wait straight away; clearing afterwards would erase that one, and
    // WaitFor would run into its watchdog. The inner scope frees m_ before the request layer is
    // called.
    std::lock_guard<std::mutex> g(m_);
    wait_.reset();
  }
  EXPECT_EQ(DIN_Answer(kind, value, data), 1) << "answer kind " << kind << " was dropped";
}

void UiStandIn::Answer(int kind, int value, void* data) {
  if (WaitingTop()) Deliver(kind, value, data);
}

void UiStandIn::Points(std::initializer_list<ViewPoint> points) {
  DinRequest* top = WaitingTop();
  if (!top) return;
  // Each point becomes one item, and a single input answer follows them all: Box adds two items
  // and answers once.
  for (const ViewPoint& p : points)
    EXPECT_GT(DIN_AddItem(top, p.x, p.y, p.x, p.y, 0, 0, p.x, p.y, p.snapCode), 0) << "the request is full";
  Deliver(DIN_ANS_INPUT, 0, nullptr);
}

void* UiStandIn::PostedRecord(int type) {
  // The message, ticket and pointer of the last recorded post are handed back to
  // DIN_CheckViewMessage, which yields the request they belong to. Its items pointer is the value
  // record, returned only if the type matches; on null the callers write nothing and send no
  // answer.
  std::optional<PortCall> post = LastPost();
  DinRequest* req = post ? DIN_CheckViewMessage(post->a, post->w, const_cast<void*>(post->p)) : nullptr;
  EXPECT_TRUE(req && req->type == type) << "no value message of type " << type << " is current";
  return req && req->type == type ? req->items : nullptr;
}

void UiStandIn::Integer(int value) {
  if (auto* rec = static_cast<IntegerIORec*>(PostedRecord(DIN_REQ_INTEGER))) {
    rec->value = value;
    Answer(DIN_ANS_INPUT, 0, nullptr);
  }
}

void UiStandIn::Real(double value) {
  if (auto* rec = static_cast<FloatIORec*>(PostedRecord(DIN_REQ_REAL))) {
    rec->value = value;
    Answer(DIN_ANS_INPUT, 0, nullptr);
  }
}

void UiStandIn::String(const std::string& utf8) {
  if (auto* rec = static_cast<StringIORec*>(PostedRecord(DIN_REQ_STRING))) {
    std::string sjis = plat::ToSjis(utf8);
    // The length is compared in Shift-JIS bytes, not characters: two kanji count as 4. When it is
    // too long, ASSERT returns before the copy, so the record stays as it was and no answer goes
    // out. The copy below also writes the NUL, one byte beyond the counted length.
    ASSERT_LE(sjis.size(), static_cast<size_t>(rec->maxLength)) << "the keyboard box refuses a longer text";
    std::memcpy(StringIOText(rec), sjis.c_str(), sjis.size() + 1);
    Answer(DIN_ANS_INPUT, 0, nullptr);
  }
}

void UiStandIn::Zahyou(int x, int y) {
  if (auto* rec = static_cast<ZahyouIORec*>(PostedRecord(DIN_REQ_ZAHYOU))) {
    rec->x = x;
    rec->y = y;
    Answer(DIN_ANS_INPUT, 0, nullptr);
  }
}

void UiStandIn::Pick(const std::function<void(void* record)>& fill) {
  DinRequest* top = WaitingTop();
  if (!top) return;
  EXPECT_TRUE(top->type == DIN_REQ_PART_TABLE || top->type == DIN_REQ_PART_FILE);
  std::optional<PortCall> post = LastPost();
  // The last posted message must lead to the same request that is waiting; otherwise fill is not
  // run and the command gets no answer.
  ASSERT_TRUE(post && DIN_CheckViewMessage(post->a, post->w, const_cast<void*>(post->p)) == top);
  fill(top->items);
  Deliver(DIN_ANS_INPUT, 0, nullptr);
}

int UiStandIn::ChooseMenu(int menu_id, int* running) {
  int dummy;
  // Runs on the calling thread and may refuse the start; then no menu answer is sent and the
  // recorded wait stays. On success Deliver is used directly, without the checks that WaitingTop
  // makes for the other answers.
  int ok = FUNC_PrepareStart(menu_id, running ? running : &dummy);
  if (ok) Deliver(DIN_ANS_MENU, menu_id, nullptr);
  return ok;
}

int UiStandIn::CloseCurrent(bool terminate, int* running) {
  int dummy;
  return FUNC_CloseCurrent(running ? running : &dummy, terminate ? 1 : 0);
}

// ---- Records -------------------------------------------------------------------

void UiStandIn::Record(PortCall call) {
  std::lock_guard<std::mutex> g(m_);
  calls_.push_back(std::move(call));
}

void UiStandIn::MarkFlush() { Record(Call(PortCall::kFlushDesign)); }

std::vector<PortCall> UiStandIn::Calls() {
  std::lock_guard<std::mutex> g(m_);
  return calls_;
}

std::vector<PortCall> UiStandIn::Calls(PortCall::Kind kind) {
  std::vector<PortCall> out;
  // Calls() locks m_ itself and returns a copy, so this method must not hold the mutex, and moving
  // elements out leaves calls_ intact.
  for (PortCall& c : Calls())
    if (c.kind == kind) out.push_back(std::move(c));
  return out;
}

std::string UiStandIn::LastStatus() {
  auto s = Calls(PortCall::kStatus);
  return s.empty() ? std::string() : s.back().text;
}

void UiStandIn::ClearCalls() {
  std::lock_guard<std::mutex> g(m_);
  calls_.clear();
}

std::optional<PortCall> UiStandIn::LastPost() {
  auto posts = Calls(PortCall::kPostView);
  if (posts.empty()) return std::nullopt;
  return posts.back();
}

void UiStandIn::SetPointerInView(bool inside, int x, int y) {
  std::lock_guard<std::mutex> g(m_);
  pointer_inside_ = inside;
  pointer_x_ = x;
  pointer_y_ = y;
}

void UiStandIn::SetScrollResult(int func_no) {
  std::lock_guard<std::mutex> g(m_);
  scroll_result_ = func_no;
}

// ---- ShellPort -------------------------------------------------------------------

void UiStandIn::PostViewMessage(int msg, uintptr_t wparam, void* lparam) {
  Record(Call(PortCall::kPostView, msg, 0, wparam, lparam));
}
void UiStandIn::SendMainMessage(int msg, uintptr_t, intptr_t) { Record(Call(PortCall::kMainMessage, msg)); }
void UiStandIn::SetStatusText(const char* sjis) {
  Record(Call(PortCall::kStatus, 0, 0, 0, nullptr, sjis));
}
void UiStandIn::SetCursorKind(int kind) { Record(Call(PortCall::kCursorKind, kind)); }
void UiStandIn::ViewFeedback(const DinRequest* req, int on) { Record(Call(PortCall::kFeedback, on, 0, 0, req)); }
void UiStandIn::RefreshPointer() { Record(Call(PortCall::kRefreshPointer)); }
int UiStandIn::ViewScroll(const FuncTblRec*, int flag, DinRequest* req) {
  // Record takes m_, which is not recursive, so it has to finish before the lock below is taken.
  Record(Call(PortCall::kScroll, flag, 0, 0, req));
  std::lock_guard<std::mutex> g(m_);
  return scroll_result_;
}
int UiStandIn::MessageBox(plat::Hwnd owner, const std::string& text, const std::string& caption, unsigned style) {
  // Recorded before the platform call, so a test can find the box even while that call has not
  // returned.
  Record(Call(PortCall::kMessageBox, static_cast<int>(style), 0, 0, owner, text, caption));
  return plat::MessageBox(owner, text, caption, style);
}
int UiStandIn::ViewMessageBox(plat::Hwnd owner, const std::string& text, const std::string& caption,
                              unsigned style) {
  Record(Call(PortCall::kViewMessageBox, static_cast<int>(style), 0, 0, owner, text, caption));
  return plat::MessageBox(owner, text, caption, style);
}
void UiStandIn::MessageBeep(unsigned kind) {
  Record(Call(PortCall::kBeep, static_cast<int>(kind)));
  plat::MessageBeep(kind);
}
void UiStandIn::ShowZahyouMode(ZahyouModeBit mode, int on) { Record(Call(PortCall::kZahyouMode, mode, on)); }
void UiStandIn::SetButtonBarDataKind(int kind) { Record(Call(PortCall::kButtonBarKind, kind)); }
bool UiStandIn::PointerInView(int* x, int* y) {
  std::lock_guard<std::mutex> g(m_);
  *x = pointer_x_;
  *y = pointer_y_;
  return pointer_inside_;
}
void UiStandIn::SetPointerPos(int x, int y) { Record(Call(PortCall::kSetPointer, x, y)); }
void UiStandIn::ViewCursorToCenter() { Record(Call(PortCall::kCursorToCenter)); }
void UiStandIn::ViewReleaseCursor() { Record(Call(PortCall::kReleaseCursor)); }
void UiStandIn::MarkViewCaptured() { Record(Call(PortCall::kMarkCaptured)); }

void UiStandIn::OnAnswerWait(const DinRequest* req) {
  // Called under the request lock: the fields are stable.
  {
    std::lock_guard<std::mutex> g(m_);
    // Type and prompt are copied while the request lock keeps them stable; a null request is
    // stored as -1 for both. A newer wait replaces the older one.
    wait_ = Wait{req, req ? req->type : -1, req ? req->promptNo : -1};
  }
  // Notified after m_ is released, so the woken waiter can take it at once. No wake-up is lost,
  // since wait_ was changed under the mutex that WaitFor holds while testing it.
  cv_.notify_all();
}

}  // namespace tolva::test
